/*
 * Shows the drum editor with one key's data as the instrument returns it. Set-up sends a few
 * values to the instrument, builds the editor as a child and queues the read for the event loop;
 * the read then asks for the parameters one by one, refreshes the parts and selects the key. The
 * write has to come before the read, or the picture would not show the sent values.
 */
#include <tools/editorhost/DrumHostPage.h>

#include <ted/gui/editors/tone/DrumEditorWidget.h>

#include <sk/source/comm/KeyboardCommunicatorTed.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>

#include <QComboBox>
#include <QTimer>
#include <QVBoxLayout>

namespace kub::ted::gui {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::Drum::Id;

namespace {
// Serves both as the block number of the key's parameters and as its index in the key selector.
constexpr quint16 kKey = 36;
constexpr uint kParameterCount = 49; // the Drum parameters, ids 0-48
} // namespace

DrumHostPage::DrumHostPage(QWidget *parent) : EditorWidgetBase(parent) {}

int DrumHostPage::category() const
{
    return PS::Drum;
}

// The child editor must exist before the queued call runs, as loadFromInstrument() uses drum_
// without checking it.
void DrumHostPage::setupEditor()
{
    seedInstrument();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    drum_ = new DrumEditorWidget(this);
    addChildEditor(drum_);
    layout->addWidget(drum_);
    // The host ends the container's busy state after set-up; values can be stored from then on.
    QTimer::singleShot(0, this, [this] { loadFromInstrument(); });
}

void DrumHostPage::seedInstrument()
{
    auto *communicator = data::keyboardCommunicatorTed();
    const int number = psDataContainer()->number;
    const QList<QPair<uint, int>> values{{DRUM_DRUM_INSTRUMENTS_ASSIGN_GROUP, 3},
                                         {DRUM_DRUM_INSTRUMENTS_RX_NOTEOFF, 1},
                                         {DRUM_DRUM_INSTRUMENTS_PITCH_PITCH_KEY_CENT, 0x0403}, // +2 semitones, 3/512
                                         {DRUM_DRUM_INSTRUMENTS_DSP, 1}};
    // The key is the only block number given, so these ids must be parameters with a single block
    // dimension.
    for (const auto &[psId, value] : values)
        communicator->sendParameterValue(PS::Drum, psId, value, 0, number, {kKey}, PS::Work);
}

// The kit-wide parameters and those of key 36: the whole kit takes too long for a picture.
void DrumHostPage::loadFromInstrument()
{
    data::PsDataContainer *container = psDataContainer();
    for (uint psId = 0; psId < kParameterCount; ++psId) {
        // The number of block dimensions decides what is read: none means one kit-wide value, one
        // means the value of key 36, and two mean every inner block of that key. An inner size of
        // 2 gives the blocks 36:0 and 36:1.
        const auto sizes = skpr::sysex::PsGetParameterAttrib(PS::Drum, psId).blockSizes;
        QList<BlockNumber> blocks;
        if (sizes.empty())
            blocks.append(BlockNumber{});
        else if (sizes.size() == 1)
            blocks.append(BlockNumber{kKey});
        else
            for (quint16 inner = 0; inner < sizes[1]; ++inner)
                blocks.append(BlockNumber{kKey, inner});
        for (const BlockNumber &block : blocks)
            container->receiveValue(psId, PS::Work, container->number, block, 0);
    }
    // Refreshes the parts once, after all values have been asked for, rather than after each one.
    reloadAllParts();
    drum_->findChild<QComboBox *>(QStringLiteral("assignKeySelect"))->setCurrentIndex(kKey);
}

} // namespace kub::ted::gui

#include "moc_DrumHostPage.cpp"
