/*
 * Shows the layer-tone page of a separate zone fixture inside a plain host page. The oscillators
 * and one Spec switch are written to the instrument before the fixture is created; its host widget
 * then goes into the layout. Two nested zero-delay timers follow: the outer one reads the values
 * and opens the envelopes, the inner one scrolls to them. The page class is local, and callers get
 * it through the factory function at the end.
 */
#include <tools/editorhost/LayerTonePublishHostPage.h>

#include <sk/source/comm/KeyboardCommunicatorTed.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <tests/support/layertone/LayerToneZone.h>

#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::LayerTone::Id;

// Counted from zero, so this is zone 2. The seeds and the fixture both use it and must address the
// same zone.
constexpr int kHostZone = 1;

class LayerTonePublishHostPage : public EditorWidgetBase
{
public:
    explicit LayerTonePublishHostPage(QWidget *parent) : EditorWidgetBase(parent) {}

    int category() const override { return PS::LayerTone; }
    // Wide enough for the six units on the virtual screen of the screenshots.
    QSize sizeHint() const override { return {1250, 780}; }

    void setupEditor() override
    {
        seedInstrument();
        zone_ = std::make_unique<fixture::LayerToneZone>(kHostZone);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // The layout makes this page the widget's parent. zone_, being a member, is destroyed
        // before the base class deletes its remaining children, so a widget the fixture deletes
        // has left the page by then.
        layout->addWidget(zone_->host.get());
        // With this as context object, the timer is dropped if the page is destroyed first.
        QTimer::singleShot(0, this, [this] {
            zone_->readFromInstrument();
            zone_->page->toggleAmpEnvelopes();
            // Once the units have their new height: the first unit's amplifier envelope in view.
            QTimer::singleShot(0, this, [this] {
                auto *area = zone_->page->findChild<QScrollArea *>(QStringLiteral("scrollArea"));
                const QWidget *envelope =
                    zone_->page->editorUnits().first()->findChild<QWidget *>(QStringLiteral("ampEnvelopeGroupBox"));
                // An envelope 300 pixels down the content gives the value 300, which the scroll
                // bar limits to its own maximum.
                area->verticalScrollBar()->setValue(envelope->mapTo(area->widget(), QPoint()).y());
            });
        });
    }

private:
    void seedInstrument()
    {
        auto *communicator = data::keyboardCommunicatorTed();
        const auto send = [&](uint psId, const BlockNumber &block, int value) {
            communicator->sendParameterValue(PS::LayerTone, int(psId), value, 0, kHostZone, block, PS::Work);
        };
        for (quint16 osc = 0; osc < 6; ++osc) {
            // From oscillator 0 to 5 the split number goes from 20 to 285, volume from 112 to 62
            // and pan from 30 to 100.
            send(LAYERTONE_LAYERTONE_OSC_SPLIT_UI_NUMBER, {osc}, 20 + 53 * osc);
            send(LAYERTONE_LAYERTONE_OSC_AMP_VOLUME, {osc}, 112 - 10 * osc);
            send(LAYERTONE_LAYERTONE_OSC_AMP_PAN, {osc}, 30 + 14 * osc);
            const int levels[] = {0, 127, 96 - 8 * osc, 72, 48, 16, 0};
            const int times[] = {0, 24 + 6 * osc, 88, 104, 112, 96, 120};
            for (quint16 step = 0; step < 7; ++step) {
                send(LAYERTONE_LAYERTONE_OSC_AMP_AMP_ENVELOPE_LEVEL, {osc, step}, levels[step]);
                send(LAYERTONE_LAYERTONE_OSC_AMP_AMP_ENVELOPE_TIME, {osc, step}, times[step]);
            }
        }
        // This goes to number 0 of Spec with no blocks, not to kHostZone like the writes above.
        communicator->sendParameterValue(PS::Spec, skpr::sysex::PsParam::Spec::SPEC_INIT_BY_WAVE, 1, 0, 0, {}, PS::Work);
    }

    std::unique_ptr<fixture::LayerToneZone> zone_;
};

} // namespace

EditorWidgetBase *createLayerTonePublishHostPage(QWidget *parent)
{
    return new LayerTonePublishHostPage(parent);
}

} // namespace kub::ted::gui
