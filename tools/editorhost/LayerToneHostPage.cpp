/*
 * Shows a layer tone whose six oscillators were given graded values in the instrument beforehand.
 * setupEditor() seeds, lets the base class build the editor and queues the load; the load reads
 * the set, opens the envelopes and queues the scrolling. Each queued step depends on the one
 * before it being finished, so the order matters.
 */
#include <tools/editorhost/LayerToneHostPage.h>

#include <sk/source/comm/KeyboardCommunicatorTed.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsWholeSet.h>

#include <QScrollArea>
#include <QTabWidget>
#include <QScrollBar>
#include <QTimer>

namespace kub::ted::gui {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::LayerTone::Id;

namespace {
// The first four ids take one block number, the oscillator; the two envelope ids take the
// oscillator and the step.
constexpr uint kSplitUiNumber = LAYERTONE_LAYERTONE_OSC_SPLIT_UI_NUMBER;
constexpr uint kVolume = LAYERTONE_LAYERTONE_OSC_AMP_VOLUME;
constexpr uint kPan = LAYERTONE_LAYERTONE_OSC_AMP_PAN;
constexpr uint kCutoff = LAYERTONE_LAYERTONE_OSC_FILTER_CUTOFF;
constexpr uint kAmpLevel = LAYERTONE_LAYERTONE_OSC_AMP_AMP_ENVELOPE_LEVEL;
constexpr uint kAmpTime = LAYERTONE_LAYERTONE_OSC_AMP_AMP_ENVELOPE_TIME;
} // namespace

LayerToneHostPage::LayerToneHostPage(QWidget *parent) : LayerToneEditorWidget(parent) {}

void LayerToneHostPage::setupEditor()
{
    seedInstrument();
    LayerToneEditorWidget::setupEditor();
    // The host ends the container's busy state after set-up; values can be stored from then on.
    QTimer::singleShot(0, this, [this] { loadFromInstrument(); });
}

void LayerToneHostPage::seedInstrument()
{
    auto *communicator = data::keyboardCommunicatorTed();
    const int number = psDataContainer()->number;
    const auto send = [&](uint psId, const BlockNumber &block, int value) {
        communicator->sendParameterValue(PS::LayerTone, int(psId), value, 0, number, block, PS::Work);
    };
    for (quint16 osc = 0; osc < 6; ++osc) {
        // Over oscillators 0 to 5 the split number runs from 12 to 317, volume from 110 to 65, pan
        // from 24 to 104 and cutoff from 127 to 72.
        send(kSplitUiNumber, {osc}, 12 + 61 * osc);
        send(kVolume, {osc}, 110 - 9 * osc);
        send(kPan, {osc}, 24 + 16 * osc);
        send(kCutoff, {osc}, 127 - 11 * osc);
        // A plucked envelope that decays more slowly from oscillator to oscillator.
        const int levels[] = {0, 127, 100 - 8 * osc, 70, 50, 20, 0};
        // Times 1 and 3 grow with the oscillator, from 20 to 40 and from 100 to 120, while level 2
        // above falls from 100 to 60.
        const int times[] = {0, 20 + 4 * osc, 90, 100 + 4 * osc, 110, 100, 120};
        for (quint16 step = 0; step < 7; ++step) {
            send(kAmpLevel, {osc, step}, levels[step]);
            send(kAmpTime, {osc, step}, times[step]);
        }
    }
}

void LayerToneHostPage::loadFromInstrument()
{
    data::PsDataContainer *container = psDataContainer();
    data::PsReceiveAllParameters(container, PS::Work, container->number);
    reloadAllParts();
    // Opening the envelopes changes the height of the units, which is why the scroll position is
    // worked out in a later timer and not here.
    toggleAmpEnvelopes();
    // EDITORHOST_LAYERTONE=lfo shows the LFO tab instead.
    if (qEnvironmentVariable("EDITORHOST_LAYERTONE") == QLatin1String("lfo"))
        findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentIndex(2);
    // Once the units have their new height: the first unit's amplifier envelope at the top.
    QTimer::singleShot(0, this, [this] {
        auto *area = findChild<QScrollArea *>(QStringLiteral("scrollArea"));
        const QWidget *envelope = editorUnits().first()->findChild<QWidget *>(QStringLiteral("ampEnvelopeGroupBox"));
        // The position is taken relative to the scrolled widget, not the viewport, so it does not
        // depend on the current scroll offset. mapTo() requires that widget to be an ancestor of
        // the envelope.
        area->verticalScrollBar()->setValue(envelope->mapTo(area->widget(), QPoint()).y());
    });
}

} // namespace kub::ted::gui

#include "moc_LayerToneHostPage.cpp"
