#include <ted/gui/editors/tone/ToneEditorWidgetSub.h>

#include <sk/source/base/CheckedConnect.h>
#include <ted/gui/editors/tone/ToneDspEditorWidget.h>
#include "ui_ToneEditorWidgetSub.h"

#include <ted/data/PsItemStringTable.h>
#include <ted/gui/framework/controls/LFOWaveSelectWidget.h>

#include <QLayout>

namespace kub::ted::gui {

namespace PS = skpr::sysex::PS;

namespace {

// Tone parameters of this page's own lists and wave selectors.
constexpr uint kVibWave = 52;          // TONE_TONE_LFO_VIB_WAVE
constexpr uint kLfoWave = 59;          // TONE_TONE_LFO_LFO_WAVE
constexpr uint kKffKeyOffTable = 46;   // TONE_TONE_KFF_KEYOFF_TOUCH_TBL
constexpr uint kTvfKeyOffTable = 44;   // TONE_TONE_TVF_KEYOFF_TOUCH_TBL
constexpr uint kTvaKeyOffTable = 42;   // TONE_TONE_TVA_KEYOFF_TOUCH_TBL

} // namespace

ToneEditorWidgetSub::ToneEditorWidgetSub(QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::ToneEditorWidgetSub), dspEditor(new ToneDspEditorWidget(this))
{
    ui->setupUi(this);
    kub::checkedConnect(dspEditor, SIGNAL(closed(bool)), ui->dspEditButton, SLOT(setEnabled(bool)));
    dspEditor->close();
}

ToneEditorWidgetSub::~ToneEditorWidgetSub()
{
    delete ui;
}

int ToneEditorWidgetSub::category() const
{
    return PS::Tone;
}

void ToneEditorWidgetSub::reloadLists()
{
    auto &table = data::PsItemStringTable::instance();
    table.addLfoWaveList(PS::Tone, kVibWave);
    table.addLfoWaveList(PS::Tone, kLfoWave);
    table.addTableList(PS::Tone, kKffKeyOffTable);
    table.addTableList(PS::Tone, kTvfKeyOffTable);
    table.addTableList(PS::Tone, kTvaKeyOffTable);
}

void ToneEditorWidgetSub::setupEditor()
{
    registerParts(ui->level, 41, {}, 0);                   // TONE_TONE_LEVEL
    registerParts(ui->tvfTouchSense, 4, {}, 0);            // TONE_TONE_KEYON_PRONOUNCE_TVF_TOUCH_SENS
    registerParts(ui->tvaTouchSense, 5, {}, 0);            // TONE_TONE_KEYON_PRONOUNCE_TVA_TOUCH_SENS
    registerParts(ui->octaveShift, 39, {}, 0);             // TONE_TONE_OCT_SHIFT
    registerParts(ui->chorusSend, 49, {}, 0);              // TONE_TONE_SYS_FX_SEND_CHO_SEND
    registerParts(ui->reverbSend, 50, {}, 0);              // TONE_TONE_SYS_FX_SEND_REV_SEND
    registerParts(ui->delaySend, 51, {}, 0);               // TONE_TONE_SYS_FX_SEND_DEL_SEND
    registerParts(ui->lfoVibRate, 53, {}, 0);              // TONE_TONE_LFO_VIB_RATE
    registerParts(ui->lfoVibAutoDelay, 54, {}, 0);         // TONE_TONE_LFO_VIB_AUTO_DELAY
    registerParts(ui->lfoVibAutoRise, 55, {}, 0);          // TONE_TONE_LFO_VIB_AUTO_RISE
    registerParts(ui->lfoVibAutoDepth, 56, {}, 0);         // TONE_TONE_LFO_VIB_AUTO_DEPTH
    registerParts(ui->lfoVibModDepth, 57, {}, 0);          // TONE_TONE_LFO_VIB_MOD_DEPTH
    registerParts(ui->lfoVibAfterDepth, 58, {}, 0);        // TONE_TONE_LFO_VIB_AFTER_DEPTH
    registerParts(ui->tvfCutoff, 12, {}, 0);               // TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_CUTOFF
    registerParts(ui->tvfResonance, 13, {}, 0);            // TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_RESONANCE
    registerParts(ui->tvfEnvelopeDepth, 14, {}, 0);        // TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_ENVELOPE_DEPTH
    registerParts(ui->lfoAmpRate, 60, {}, 0);              // TONE_TONE_LFO_LFO_RATE
    registerParts(ui->lfoAmpAutoDelay, 66, {}, 0);         // TONE_TONE_LFO_LFO_AMP_AUTO_DELAY
    registerParts(ui->lfoAmpAutoRise, 67, {}, 0);          // TONE_TONE_LFO_LFO_AMP_AUTO_RISE
    registerParts(ui->lfoAmpAutoDepth, 68, {}, 0);         // TONE_TONE_LFO_LFO_AMP_AUTO_DEPTH
    registerParts(ui->lfoAmpModDepth, 69, {}, 0);          // TONE_TONE_LFO_LFO_AMP_MOD_DEPTH
    registerParts(ui->lfoAmpAfterDepth, 70, {}, 0);        // TONE_TONE_LFO_LFO_AMP_AFTER_DEPTH
    registerParts(ui->lfoFilterAutoDelay, 61, {}, 0);      // TONE_TONE_LFO_LFO_FIL_AUTO_DELAY
    registerParts(ui->lfoFilterAutoRise, 62, {}, 0);       // TONE_TONE_LFO_LFO_FIL_AUTO_RISE
    registerParts(ui->lfoFilterAutoDepth, 63, {}, 0);      // TONE_TONE_LFO_LFO_FIL_AUTO_DEPTH
    registerParts(ui->lfoFilterModDepth, 64, {}, 0);       // TONE_TONE_LFO_LFO_FIL_MOD_DEPTH
    registerParts(ui->lfoFilterAfterDepth, 65, {}, 0);     // TONE_TONE_LFO_LFO_FIL_AFTER_DEPTH
    registerParts(ui->stretchTuning, 73, {}, 0);           // TONE_TONE_STRETCH_TUNING
    registerParts(ui->keyOnKffTouchSense, 3, {}, 0);       // TONE_TONE_KEYON_PRONOUNCE_KFF_TOUCH_SENS
    registerParts(ui->keyOffKffTouchSense, 21, {}, 0);     // TONE_TONE_KEYOFF_PRONOUNCE_KFF_TOUCH_SENS
    registerParts(ui->keyOffTvfTouchSense, 22, {}, 0);     // TONE_TONE_KEYOFF_PRONOUNCE_TVF_TOUCH_SENS
    registerParts(ui->keyOffTvaTouchSense, 23, {}, 0);     // TONE_TONE_KEYOFF_PRONOUNCE_TVA_TOUCH_SENS
    registerParts(ui->kffCutoff, 8, {}, 0);                // TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_KFF_CUTOFF
    registerParts(ui->kffGain, 9, {}, 0);                  // TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_KFF_GAIN
    registerParts(ui->kffKeyOffDepth, 47, {}, 0);          // TONE_TONE_KFF_RATE_KEYOFF_DEPTH
    registerParts(ui->kffKeyOffTouchTable, kKffKeyOffTable, {}, 0);
    // The TVF and TVA release depths show the stored number itself, drawn from 0.
    registerParts(ui->tvfKeyOffDepth, 45, {}, 0);          // TONE_TONE_TVF_RATE_KEYOFF_DEPTH
    ui->tvfKeyOffDepth->setCenterValue(0);
    registerParts(ui->tvfKeyOffTouchTable, kTvfKeyOffTable, {}, 0);
    registerParts(ui->tvaKeyOffDepth, 43, {}, 0);          // TONE_TONE_TVA_RATE_KEYOFF_DEPTH
    ui->tvaKeyOffDepth->setCenterValue(0);
    registerParts(ui->tvaKeyOffTouchTable, kTvaKeyOffTable, {}, 0);
    registerParts(ui->tvfKeyOffCutoff, 30, {}, 0);         // TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_TVF_CUTOFF
    registerParts(ui->tvfKeyOffResonance, 31, {}, 0);      // TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_TVF_RESONANCE
    registerParts(ui->tvfKeyOffEnvelopeDepth, 32, {}, 0);  // TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_TVF_ENVELOPE_DEPTH
    registerParts(ui->kffKeyOffCutoff, 26, {}, 0);         // TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_KFF_CUTOFF
    registerParts(ui->kffKeyOffGain, 27, {}, 0);           // TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_KFF_GAIN
    registerParts(ui->dynamicPan, 75, {}, 0);              // TONE_TONE_DYNAMIC_PANNING
    registerParts(ui->postDSP, 76, {}, 0);                 // TONE_TONE_DSPPAN
    registerParts(ui->portamento, 94, {}, 0);              // TONE_TONE_ADDITIONAL_PORTAMENTO_ONOFF
    registerParts(ui->legato, 95, {}, 0);                  // TONE_TONE_ADDITIONAL_LEGATO_ONOFF
    registerParts(ui->monoMode, 96, {}, 0);                // TONE_TONE_ADDITIONAL_MONOMODE_ONOFF
    registerParts(ui->portamentoTime, 93, {}, 0);          // TONE_TONE_ADDITIONAL_PORTAMENTO_TIME

    // The pan mode is kept in the data but not offered.
    ui->groupBoxPanMode->hide();

    dspEditor->setPsDataContainer(psDataContainer());
    dspEditor->reloadListsRecursively();
    addDetachedChildEditor(dspEditor);

    LFOWaveSelectWidget::addToPage(this, kVibWave, ui->lfoVibWave);
    LFOWaveSelectWidget::addToPage(this, kLfoWave, ui->lfoAmpWave);
    // Each selector fills its holder to the edge.
    ui->lfoVibWave->layout()->setContentsMargins(0, 0, 0, 0);
    ui->lfoAmpWave->layout()->setContentsMargins(0, 0, 0, 0);
}

void ToneEditorWidgetSub::on_dspEditButton_clicked()
{
    dspEditor->setVisible(true);
    ui->dspEditButton->setEnabled(false);
}

} // namespace kub::ted::gui
