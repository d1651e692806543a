/*
 * Binds the controls of a form to Tone parameters, so that the base class can carry values between
 * them and the container, and manages a DSP editor that opens as a window of its own. The
 * constructor builds the form and the closed DSP window; setupEditor() then registers the controls
 * and passes the page's container on to that window. reloadLists() supplies the item names for the
 * wave and touch table parameters, using the same constants as the bindings. The DSP button and
 * the window take turns: opening disables the button, and the window's closed signal sets its
 * state again.
 */
#include <ted/gui/editors/tone/ToneEditorWidgetSub.h>

#include <sk/source/base/CheckedConnect.h>
#include <ted/gui/editors/dsp/ToneDspEditorWidget.h>
#include "ui_ToneEditorWidgetSub.h"

#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/gui/framework/controls/LFOWaveSelectWidget.h>

#include <QLayout>

namespace kub::ted::gui {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::Tone::Id;

namespace {

// Tone parameters of this page's own lists and wave selectors.
constexpr uint kToneVibWave = TONE_TONE_LFO_VIB_WAVE;
// This wave and the rate bound to lfoAmpRate have no filter counterpart on the page, whereas
// delay, rise and the depths are bound separately for amp and filter.
constexpr uint kToneLfoWave = TONE_TONE_LFO_LFO_WAVE;
// Each touch table parameter is named in reloadLists() and again in setupEditor(). Sharing one
// constant keeps the list that is filled and the control that shows it on the same parameter.
constexpr uint kKffKeyOffTable = TONE_TONE_KFF_KEYOFF_TOUCH_TBL;
constexpr uint kTvfKeyOffTable = TONE_TONE_TVF_KEYOFF_TOUCH_TBL;
constexpr uint kTvaKeyOffTable = TONE_TONE_TVA_KEYOFF_TOUCH_TBL;

} // namespace

// The DSP editor is created with this page as its parent, before the form exists; anything that
// touches a form control has to wait for setupUi().
ToneEditorWidgetSub::ToneEditorWidgetSub(QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::ToneEditorWidgetSub), dspEditor(new ToneDspEditorWidget(this))
{
    ui->setupUi(this);
    // The signal's bool goes straight into setEnabled(), so closed() decides the button's state.
    // The connection needs the button, which setupUi() has just created.
    kub::checkedConnect(dspEditor, SIGNAL(closed(bool)), ui->dspEditButton, SLOT(setEnabled(bool)));
    // The window starts out closed; on_dspEditButton_clicked() shows it.
    dspEditor->close();
}

ToneEditorWidgetSub::~ToneEditorWidgetSub()
{
    // The form object only holds pointers and is no QObject, so it needs this delete. The widgets
    // it points to are children of the page and go with it.
    delete ui;
}

int ToneEditorWidgetSub::category() const
{
    return PS::Tone;
}

// The names go into the shared item table under category and parameter, not into the page's
// controls, so other users of these Tone parameters see the same lists.
void ToneEditorWidgetSub::reloadLists()
{
    auto &table = data::PsItemStringTable::instance();
    table.addLfoWaveList(PS::Tone, kToneVibWave);
    table.addLfoWaveList(PS::Tone, kToneLfoWave);
    table.addTableList(PS::Tone, kKffKeyOffTable);
    table.addTableList(PS::Tone, kTvfKeyOffTable);
    table.addTableList(PS::Tone, kTvaKeyOffTable);
}

// Every control is registered with an empty block and index 0, unlike those of the wave split
// units, which pass a split number as the block. The container should be set before this runs,
// because it is handed on to the DSP editor below.
void ToneEditorWidgetSub::setupEditor()
{
    registerParts(ui->level, TONE_TONE_LEVEL, {}, 0);
    registerParts(ui->tvfTouchSense, TONE_TONE_KEYON_PRONOUNCE_TVF_TOUCH_SENS, {}, 0);
    registerParts(ui->tvaTouchSense, TONE_TONE_KEYON_PRONOUNCE_TVA_TOUCH_SENS, {}, 0);
    registerParts(ui->octaveShift, TONE_TONE_OCT_SHIFT, {}, 0);
    registerParts(ui->chorusSend, TONE_TONE_SYS_FX_SEND_CHO_SEND, {}, 0);
    registerParts(ui->reverbSend, TONE_TONE_SYS_FX_SEND_REV_SEND, {}, 0);
    registerParts(ui->delaySend, TONE_TONE_SYS_FX_SEND_DEL_SEND, {}, 0);
    registerParts(ui->lfoVibRate, TONE_TONE_LFO_VIB_RATE, {}, 0);
    registerParts(ui->lfoVibAutoDelay, TONE_TONE_LFO_VIB_AUTO_DELAY, {}, 0);
    registerParts(ui->lfoVibAutoRise, TONE_TONE_LFO_VIB_AUTO_RISE, {}, 0);
    registerParts(ui->lfoVibAutoDepth, TONE_TONE_LFO_VIB_AUTO_DEPTH, {}, 0);
    registerParts(ui->lfoVibModDepth, TONE_TONE_LFO_VIB_MOD_DEPTH, {}, 0);
    registerParts(ui->lfoVibAfterDepth, TONE_TONE_LFO_VIB_AFTER_DEPTH, {}, 0);
    registerParts(ui->tvfCutoff, TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_CUTOFF, {}, 0);
    registerParts(ui->tvfResonance, TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_RESONANCE, {}, 0);
    registerParts(ui->tvfEnvelopeDepth, TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_ENVELOPE_DEPTH, {}, 0);
    registerParts(ui->lfoAmpRate, TONE_TONE_LFO_LFO_RATE, {}, 0);
    registerParts(ui->lfoAmpAutoDelay, TONE_TONE_LFO_LFO_AMP_AUTO_DELAY, {}, 0);
    registerParts(ui->lfoAmpAutoRise, TONE_TONE_LFO_LFO_AMP_AUTO_RISE, {}, 0);
    registerParts(ui->lfoAmpAutoDepth, TONE_TONE_LFO_LFO_AMP_AUTO_DEPTH, {}, 0);
    registerParts(ui->lfoAmpModDepth, TONE_TONE_LFO_LFO_AMP_MOD_DEPTH, {}, 0);
    registerParts(ui->lfoAmpAfterDepth, TONE_TONE_LFO_LFO_AMP_AFTER_DEPTH, {}, 0);
    registerParts(ui->lfoFilterAutoDelay, TONE_TONE_LFO_LFO_FIL_AUTO_DELAY, {}, 0);
    registerParts(ui->lfoFilterAutoRise, TONE_TONE_LFO_LFO_FIL_AUTO_RISE, {}, 0);
    registerParts(ui->lfoFilterAutoDepth, TONE_TONE_LFO_LFO_FIL_AUTO_DEPTH, {}, 0);
    registerParts(ui->lfoFilterModDepth, TONE_TONE_LFO_LFO_FIL_MOD_DEPTH, {}, 0);
    registerParts(ui->lfoFilterAfterDepth, TONE_TONE_LFO_LFO_FIL_AFTER_DEPTH, {}, 0);
    registerParts(ui->stretchTuning, TONE_TONE_STRETCH_TUNING, {}, 0);
    registerParts(ui->keyOnKffTouchSense, TONE_TONE_KEYON_PRONOUNCE_KFF_TOUCH_SENS, {}, 0);
    registerParts(ui->keyOffKffTouchSense, TONE_TONE_KEYOFF_PRONOUNCE_KFF_TOUCH_SENS, {}, 0);
    registerParts(ui->keyOffTvfTouchSense, TONE_TONE_KEYOFF_PRONOUNCE_TVF_TOUCH_SENS, {}, 0);
    registerParts(ui->keyOffTvaTouchSense, TONE_TONE_KEYOFF_PRONOUNCE_TVA_TOUCH_SENS, {}, 0);
    registerParts(ui->kffCutoff, TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_KFF_CUTOFF, {}, 0);
    registerParts(ui->kffGain, TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_KFF_GAIN, {}, 0);
    registerParts(ui->kffKeyOffDepth, TONE_TONE_KFF_RATE_KEYOFF_DEPTH, {}, 0);
    registerParts(ui->kffKeyOffTouchTable, kKffKeyOffTable, {}, 0);
    // The TVF and TVA release depths show the stored number itself, drawn from 0.
    registerParts(ui->tvfKeyOffDepth, TONE_TONE_TVF_RATE_KEYOFF_DEPTH, {}, 0);
    ui->tvfKeyOffDepth->setCenterValue(0);
    registerParts(ui->tvfKeyOffTouchTable, kTvfKeyOffTable, {}, 0);
    registerParts(ui->tvaKeyOffDepth, TONE_TONE_TVA_RATE_KEYOFF_DEPTH, {}, 0);
    ui->tvaKeyOffDepth->setCenterValue(0);
    registerParts(ui->tvaKeyOffTouchTable, kTvaKeyOffTable, {}, 0);
    // These five key-off offsets pair with the key-on offsets bound above as tvfCutoff,
    // tvfResonance, tvfEnvelopeDepth, kffCutoff and kffGain. A control name without a key-off mark
    // stands for the key-on value, so check the parameter before changing a binding.
    registerParts(ui->tvfKeyOffCutoff, TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_TVF_CUTOFF, {}, 0);
    registerParts(ui->tvfKeyOffResonance, TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_TVF_RESONANCE, {}, 0);
    registerParts(ui->tvfKeyOffEnvelopeDepth, TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_TVF_ENVELOPE_DEPTH, {}, 0);
    registerParts(ui->kffKeyOffCutoff, TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_KFF_CUTOFF, {}, 0);
    registerParts(ui->kffKeyOffGain, TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_KFF_GAIN, {}, 0);
    registerParts(ui->dynamicPan, TONE_TONE_DYNAMIC_PANNING, {}, 0);
    registerParts(ui->postDSP, TONE_TONE_DSPPAN, {}, 0);
    registerParts(ui->portamento, TONE_TONE_ADDITIONAL_PORTAMENTO_ONOFF, {}, 0);
    registerParts(ui->legato, TONE_TONE_ADDITIONAL_LEGATO_ONOFF, {}, 0);
    registerParts(ui->monoMode, TONE_TONE_ADDITIONAL_MONOMODE_ONOFF, {}, 0);
    registerParts(ui->portamentoTime, TONE_TONE_ADDITIONAL_PORTAMENTO_TIME, {}, 0);

    // The pan mode is kept in the data but not offered.
    ui->groupBoxPanMode->hide();

    // The DSP editor edits the same container as the page. It has both the container and its lists
    // in place before it is handed over as a child editor.
    dspEditor->setPsDataContainer(psDataContainer());
    dspEditor->reloadListsRecursively();
    addDetachedChildEditor(dspEditor);

    // The two waves get selectors placed in holder widgets of the form instead of a
    // registerParts() call. The constants are those whose lists reloadLists() fills.
    LFOWaveSelectWidget::addToPage(this, kToneVibWave, ui->lfoVibWave);
    LFOWaveSelectWidget::addToPage(this, kToneLfoWave, ui->lfoAmpWave);
    // Each selector fills its holder to the edge.
    ui->lfoVibWave->layout()->setContentsMargins(0, 0, 0, 0);
    // Both holders must have a layout by now, since layout() returns null for a widget without
    // one.
    ui->lfoAmpWave->layout()->setContentsMargins(0, 0, 0, 0);
}

// No connect call is needed, because setupUi() ties this slot to the button by its name. Renaming
// either one breaks the link without a compile error.
void ToneEditorWidgetSub::on_dspEditButton_clicked()
{
    dspEditor->setVisible(true);
    // The button stays disabled while the window is open; the connection made in the constructor
    // sets it again when the window reports that it closed.
    ui->dspEditButton->setEnabled(false);
}

} // namespace kub::ted::gui

#include "moc_ToneEditorWidgetSub.cpp"
