#include "ToneEditorWidgetSub.h"

#include "ToneDspEditorWidget.h"
#include "ui_ToneEditorWidgetSub.h"

#include <LFOWaveSelectWidget.h>
#include <PsItemStringTable.h>

#include <QHBoxLayout>

namespace kub::ted::gui {

namespace PS = skpr::sysex::PS;

namespace {

// Tone parameters of this page's own lists and wave selectors.
constexpr uint kVibWave = 52;          // TONE_TONE_LFO_VIB_WAVE
constexpr uint kLfoWave = 59;          // TONE_TONE_LFO_LFO_WAVE
constexpr uint kKffKeyOffTable = 46;   // TONE_TONE_KFF_KEYOFF_TOUCH_TBL
constexpr uint kTvfKeyOffTable = 44;   // TONE_TONE_TVF_KEYOFF_TOUCH_TBL
constexpr uint kTvaKeyOffTable = 42;   // TONE_TONE_TVA_KEYOFF_TOUCH_TBL

void placeAlone(QWidget *holder, QWidget *widget)
{
    auto *layout = new QHBoxLayout(holder);
    layout->addWidget(widget);
    holder->setContentsMargins(0, 0, 0, 0);
}

} // namespace

ToneEditorWidgetSub::ToneEditorWidgetSub(QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::ToneEditorWidgetSub), dspEditor(new ToneDspEditorWidget(this))
{
    ui->setupUi(this);
    const bool ok = connect(dspEditor, SIGNAL(closed(bool)), ui->dspEditButton, SLOT(setEnabled(bool)));
    Q_ASSERT(ok);
    Q_UNUSED(ok);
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
    // The dials of this form join here once the bound dial exists; until then they stay unbound.
    registerParts(ui->stretchTuning, 73, {}, 0);       // TONE_TONE_STRETCH_TUNING
    registerParts(ui->kffKeyOffTouchTable, kKffKeyOffTable, {}, 0);
    registerParts(ui->tvfKeyOffTouchTable, kTvfKeyOffTable, {}, 0);
    registerParts(ui->tvaKeyOffTouchTable, kTvaKeyOffTable, {}, 0);
    registerParts(ui->dynamicPan, 75, {}, 0);          // TONE_TONE_DYNAMIC_PANNING
    registerParts(ui->postDSP, 76, {}, 0);             // TONE_TONE_DSPPAN
    registerParts(ui->portamento, 94, {}, 0);          // TONE_TONE_ADDITIONAL_PORTAMENTO_ONOFF
    registerParts(ui->legato, 95, {}, 0);              // TONE_TONE_ADDITIONAL_LEGATO_ONOFF
    registerParts(ui->monoMode, 96, {}, 0);            // TONE_TONE_ADDITIONAL_MONOMODE_ONOFF
    registerParts(ui->portamentoTime, 93, {}, 0);      // TONE_TONE_ADDITIONAL_PORTAMENTO_TIME

    // The pan mode is kept in the data but not offered.
    ui->groupBoxPanMode->hide();

    dspEditor->setPsDataContainer(psDataContainer());
    dspEditor->reloadListsRecursively();
    addDetachedChildEditor(dspEditor);

    auto *vibWave = new LFOWaveSelectWidget(PS::Tone, kVibWave, this);
    auto *lfoWave = new LFOWaveSelectWidget(PS::Tone, kLfoWave, this);
    addChildEditor(vibWave);
    addChildEditor(lfoWave);
    placeAlone(ui->lfoVibWave, vibWave);
    placeAlone(ui->lfoAmpWave, lfoWave);
}

void ToneEditorWidgetSub::on_dspEditButton_clicked()
{
    dspEditor->setVisible(true);
    ui->dspEditButton->setEnabled(false);
}

} // namespace kub::ted::gui
