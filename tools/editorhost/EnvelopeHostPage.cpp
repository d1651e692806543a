/*
 * Shows two envelope editors on data the page supplies itself, in two phases. Set-up sends sample
 * levels and rates to the instrument and builds the child editors; a zero timer then receives the
 * parameters into the container and reloads the controls. The values on screen have thus made the
 * round trip through the instrument.
 */
#include <tools/editorhost/EnvelopeHostPage.h>

#include <ted/gui/editors/envelope/SplitEnvelopeEditorWidgets.h>

#include <sk/source/comm/KeyboardCommunicatorTed.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsWholeSet.h>

#include <QComboBox>
#include <QVBoxLayout>
#include <QTimer>

namespace kub::ted::gui {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::Split::Id;

namespace {
constexpr int kEnvelope = 2;
constexpr uint kTvaLevel = SPLIT_TVA_ENV_STEP_RATE_LEVEL_LEVEL;
constexpr uint kTvaRate = SPLIT_TVA_ENV_STEP_RATE_LEVEL_RATE;
constexpr uint kPitchLevel = SPLIT_PITCH_ENV_LEVEL;
constexpr uint kPitchRate = SPLIT_PITCH_ENV_RATE;
} // namespace

EnvelopeHostPage::EnvelopeHostPage(QWidget *parent) : EditorWidgetBase(parent) {}

int EnvelopeHostPage::category() const
{
    return PS::Split;
}

void EnvelopeHostPage::setupEditor()
{
    seedInstrument();
    auto *layout = new QVBoxLayout(this);
    tva_ = new SplitTvaEnvelopeEditorWidget(this);
    auto *pitch = new SplitPitchEnvelopeEditorWidget(this);
    addChildEditor(tva_);
    addChildEditor(pitch);
    layout->addWidget(tva_);
    layout->addWidget(pitch);
    // The host ends the container's busy state after set-up; values can be stored from then on.
    QTimer::singleShot(0, this, [this] { loadFromInstrument(); });
}

// Sends to the container's current number, the same one loadFromInstrument reads back, so the two
// must keep using the same number and the Work area.
void EnvelopeHostPage::seedInstrument()
{
    auto *communicator = data::keyboardCommunicatorTed();
    const int number = psDataContainer()->number;
    const int levels[] = {0, 16383, 12800, 9600, 8000, 4000, 0};
    const int rates[] = {0, 900, 700, 500, 400, 600, 300};
    for (quint16 step = 0; step < 7; ++step) {
        // TVA steps are addressed by envelope and step, so step 3 here is block {2, 3}; the pitch
        // envelope below has the step alone.
        const BlockNumber block{kEnvelope, step};
        communicator->sendParameterValue(PS::Split, kTvaLevel, levels[step], 0, number, block, PS::Work);
        communicator->sendParameterValue(PS::Split, kTvaRate, rates[step], 0, number, block, PS::Work);
    }
    // Written as offsets from 8192: the steps come to 6692, 10192 and 8192.
    const int pitchLevels[] = {8192 - 1500, 8192 + 2000, 8192};
    const int pitchRates[] = {0, 800, 400};
    for (quint16 step = 0; step < 3; ++step) {
        communicator->sendParameterValue(PS::Split, kPitchLevel, pitchLevels[step], 0, number, {step}, PS::Work);
        communicator->sendParameterValue(PS::Split, kPitchRate, pitchRates[step], 0, number, {step}, PS::Work);
    }
}

void EnvelopeHostPage::loadFromInstrument()
{
    data::PsDataContainer *container = psDataContainer();
    data::PsReceiveAllParameters(container, PS::Work, container->number);
    // Envelope 2 is chosen before the reload, so that the reload already runs with that envelope
    // selected.
    tva_->findChild<QComboBox *>(QStringLiteral("envelopeNumber"))->setCurrentIndex(kEnvelope);
    reloadAllParts();
}

} // namespace kub::ted::gui

#include "moc_EnvelopeHostPage.cpp"
