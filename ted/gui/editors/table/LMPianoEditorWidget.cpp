/*
 * Binds tuning, pitch and LFO controls to parameters that the set holds once, and adds a child
 * editor for each of the two channels. The channel widgets register the channel values themselves,
 * but this page also requests the lists those values use. During setupEditor the container is held
 * busy, and the scroll area is adjusted only after the children are in the layout.
 */
#include <ted/gui/editors/table/LMPianoEditorWidget.h>
#include "ui_LMPianoEditorWidget.h"

#include <ted/gui/editors/table/LMPianoLayerWidget.h>
#include <ted/gui/editors/table/SplitAreaWidth.h>

#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/gui/framework/controls/LFOWaveSelectWidget.h>

#include <QVBoxLayout>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::LMPiano::Id;

constexpr int kLMPianoChannels = 2;

} // namespace

LMPianoEditorWidget::LMPianoEditorWidget(QWidget *parent) : EditorWidgetBase(parent), ui(new Ui::LMPianoEditorWidget)
{
    ui->setupUi(this);
}

LMPianoEditorWidget::~LMPianoEditorWidget()
{
    delete ui;
}

int LMPianoEditorWidget::category() const
{
    return PS::LMPiano;
}

// Includes lists for parameters that this page does not bind: the pan key scaling table, which
// LMPianoLayerWidget registers and requests as well, and the Split names for the key splits. Both
// tuning tables get the same kind of list, requested under separate ids.
void LMPianoEditorWidget::reloadLists()
{
    data::PsItemStringTable &table = data::PsItemStringTable::instance();
    table.addLfoWaveList(PS::LMPiano, LMPIANO_LFO_VIB_WAVE);
    table.addLfoWaveList(PS::LMPiano, LMPIANO_LFO_LFO_WAVE);
    table.addTableList(PS::LMPiano, LMPIANO_PIANO_CHANNEL_PAN_KEYSCALING_TBL);
    table.addUserPsNames(PS::LMPiano, LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_NUMBER, PS::Split);
    table.addStretchTuneList(PS::LMPiano, LMPIANO_TUNE_TBL1);
    table.addStretchTuneList(PS::LMPiano, LMPIANO_TUNE_TBL2);
}

void LMPianoEditorWidget::setupEditor()
{
    // Ranges and defaults given to the parts report values: none of them may reach the set.
    data::PsDataContainer::BusyScope busy(psDataContainer());
    // The second LFO has one rate for both its filter and its amp depths, so lfoAmpRate takes
    // LMPIANO_LFO_LFO_RATE and has no filter counterpart.
    const std::pair<EditorPartsMixin *, uint> bindings[] = {
        {ui->tuneTable1, LMPIANO_TUNE_TBL1},
        {ui->tuneTable2, LMPIANO_TUNE_TBL2},
        {ui->semitone, LMPIANO_PITCH_KEYCENT_PITCH_KEY},
        {ui->cent, LMPIANO_PITCH_KEYCENT_PITCH_CENT},
        {ui->lfoVibRate, LMPIANO_LFO_VIB_RATE},
        {ui->lfoVibAutoDelay, LMPIANO_LFO_VIB_AUTO_DELAY},
        {ui->lfoVibAutoRise, LMPIANO_LFO_VIB_AUTO_RISE},
        {ui->lfoVibAutoDepth, LMPIANO_LFO_VIB_AUTO_DEPTH},
        {ui->lfoVibModDepth, LMPIANO_LFO_VIB_MOD_DEPTH},
        {ui->lfoVibAfterDepth, LMPIANO_LFO_VIB_AFTER_DEPTH},
        {ui->lfoAmpRate, LMPIANO_LFO_LFO_RATE},
        {ui->lfoFilterAutoDelay, LMPIANO_LFO_LFO_FIL_AUTO_DELAY},
        {ui->lfoFilterAutoRise, LMPIANO_LFO_LFO_FIL_AUTO_RISE},
        {ui->lfoFilterAutoDepth, LMPIANO_LFO_LFO_FIL_AUTO_DEPTH},
        {ui->lfoFilterModDepth, LMPIANO_LFO_LFO_FIL_MOD_DEPTH},
        {ui->lfoFilterAfterDepth, LMPIANO_LFO_LFO_FIL_AFTER_DEPTH},
        {ui->lfoAmpAutoDelay, LMPIANO_LFO_LFO_AMP_AUTO_DELAY},
        {ui->lfoAmpAutoRise, LMPIANO_LFO_LFO_AMP_AUTO_RISE},
        {ui->lfoAmpAutoDepth, LMPIANO_LFO_LFO_AMP_AUTO_DEPTH},
        {ui->lfoAmpModDepth, LMPIANO_LFO_LFO_AMP_MOD_DEPTH},
        {ui->lfoAmpAfterDepth, LMPIANO_LFO_LFO_AMP_AFTER_DEPTH},
    };
    // Empty block number: these values belong to the whole set, while channel values are
    // registered under {channel}.
    for (const auto &[part, psId] : bindings)
        registerParts(part, psId, {}, 0);

    auto *channelBox = new QVBoxLayout;
    for (int channel = 0; channel < kLMPianoChannels; ++channel) {
        auto *channelWidget = new LMPianoLayerWidget(channel, this);
        addChildEditor(channelWidget);
        channelBox->addWidget(channelWidget);
        // Appended in channel order, so the index into channels() is the channel number as long as
        // setup runs once.
        channelWidgets.append(channelWidget);
    }
    ui->layerPanel->setLayout(channelBox);

    LFOWaveSelectWidget::addToPage(this, LMPIANO_LFO_VIB_WAVE, ui->lfoVibWave);
    LFOWaveSelectWidget::addToPage(this, LMPIANO_LFO_LFO_WAVE, ui->lfoAmpWave);

    // The filter goes to the children of the area, so the channels must have been added before
    // this.
    ui->scrollArea->installFilterToChildren();

    // Wide enough for a whole channel with its eight splits.
    fitScrollAreaToContentWidth(ui->scrollArea, ui->layerPanel);
}

} // namespace kub::ted::gui

#include "moc_LMPianoEditorWidget.cpp"
