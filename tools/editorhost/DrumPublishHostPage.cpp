/*
 * Fills twelve neighbouring drum keys with graded values and shows them on the drum page of a test
 * fixture. Set-up sends the values to the instrument's Work area, creates the fixture and places
 * its host widget in this page; a queued call then reads the instrument, selects the key group and
 * opens the envelopes. The page itself has no controls, and other code reaches it only through the
 * factory function at the end.
 */
#include <tools/editorhost/DrumPublishHostPage.h>

#include <sk/source/comm/KeyboardCommunicatorTed.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <tests/support/drum/DrumZone.h>
#include "ui_DrumEditorWidgetForPublish.h"

#include <QButtonGroup>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::Drum::Id;

// Stands for both the group's button id and its first key: 12 * 3 = 36, so the keys written are 36
// to 47.
constexpr int kHostDrumGroup = 3;

class DrumPublishHostPage : public EditorWidgetBase
{
public:
    explicit DrumPublishHostPage(QWidget *parent) : EditorWidgetBase(parent) {}

    int category() const override { return PS::Drum; }
    // Wide and high enough for the twelve units with their pitch envelopes open on the virtual
    // screen of the screenshots.
    QSize sizeHint() const override { return {2080, 1060}; }

    void setupEditor() override
    {
        seedInstrument();
        zone_ = std::make_unique<fixture::DrumZone>();
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(zone_->host.get());
        // Runs from the event loop after set-up has returned. The values are read first, so the
        // group is selected on a page that already has them; click() acts like a user's press,
        // with the button's signals.
        QTimer::singleShot(0, this, [this] {
            zone_->readFromInstrument();
            zone_->page->form()->buttonGroup->button(kHostDrumGroup)->click();
            zone_->page->togglePitchEnvelopes();
        });
    }

private:
    // Most values change with the unit number u, so that a unit showing another one's data stands
    // out. Volume, for example, falls from 250 to 118 and pan rises from 20 to 108.
    void seedInstrument()
    {
        auto *communicator = data::keyboardCommunicatorTed();
        for (int u = 0; u < 12; ++u) {
            const BlockNumber key{quint16(12 * kHostDrumGroup + u)};
            const auto send = [&](uint psId, const BlockNumber &block, int value) {
                communicator->sendParameterValue(PS::Drum, int(psId), value, 0, 0, block, PS::Work);
            };
            send(DRUM_DRUM_INSTRUMENTS_SPLITS_UI_NUMBER, key, 1 + u);
            send(DRUM_DRUM_INSTRUMENTS_VOLUME, key, 250 - 12 * u);
            send(DRUM_DRUM_INSTRUMENTS_PAN, key, 20 + 8 * u);
            send(DRUM_DRUM_INSTRUMENTS_ASSIGN_GROUP, key, u % 4);
            send(DRUM_DRUM_INSTRUMENTS_TVA_ENVELOPE_INIT_LEVEL, key, 0);
            send(DRUM_DRUM_INSTRUMENTS_TVA_ENVELOPE_ATTACK_TIME, key, 20 + 10 * u);
            send(DRUM_DRUM_INSTRUMENTS_TVA_ENVELOPE_ATTACK_LEVEL, key, 255);
            send(DRUM_DRUM_INSTRUMENTS_TVA_ENVELOPE_DECAY_TIME, key, 200 - 12 * u);
            send(DRUM_DRUM_INSTRUMENTS_TVA_ENVELOPE_DECAY_LEVEL, key, 60 + 10 * u);
            // The semitones, -6 to +5, go in as a signed 7-bit number above the nine lower bits.
            // Unit 0 gives -6 & 0x7F = 122, shifted to 0xF400; unit 6 gives 0.
            send(DRUM_DRUM_INSTRUMENTS_PITCH_PITCH_KEY_CENT, key, ((u - 6) & 0x7F) << 9);
            // The pitch envelope has a second block number below the key: the level is set in
            // block 0 and the rate in block 1.
            send(DRUM_DRUM_INSTRUMENTS_PITCH_ENVELOPE_LEVEL, {key.first(), 0}, 40 + 16 * u);
            send(DRUM_DRUM_INSTRUMENTS_PITCH_ENVELOPE_RATE, {key.first(), 1}, 100 + 70 * u);
        }
    }

    // Kept as a member because the queued call uses it after setupEditor() has returned. It is
    // released before the QWidget base deletes the remaining children.
    std::unique_ptr<fixture::DrumZone> zone_;
};

} // namespace

EditorWidgetBase *createDrumPublishHostPage(QWidget *parent)
{
    return new DrumPublishHostPage(parent);
}

} // namespace kub::ted::gui
