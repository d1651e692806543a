#include <ted/gui/editors/tone/PianoEditorWidget.h>

#include <ted/gui/editors/tone/PianoLayerWidget.h>
#include "ui_PianoEditorWidget.h"

#include <ted/data/PsItemStringTable.h>
#include <ted/gui/framework/controls/LFOWaveSelectWidget.h>

#include <QScrollBar>
#include <QVBoxLayout>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;

// Piano parameter ids.
constexpr uint kTuneTable = 1;     // PIANO_PIANO_LAYER_TUNE_TBL
constexpr uint kPanKsTable = 6;    // PIANO_PIANO_LAYER_PAN_KEYSCALING_TBL
constexpr uint kSplitNumber = 9;   // PIANO_PIANO_LAYER_KEY_SPLITS_PIANO_SPLITS_NUMBER
constexpr uint kVibWave = 11;      // PIANO_LFO_VIB_WAVE
constexpr uint kLfoWave = 18;      // PIANO_LFO_LFO_WAVE
constexpr int kLayerCount = 2;

} // namespace

PianoEditorWidget::PianoEditorWidget(QWidget *parent) : EditorWidgetBase(parent), ui(new Ui::PianoEditorWidget)
{
    ui->setupUi(this);
}

PianoEditorWidget::~PianoEditorWidget()
{
    delete ui;
}

int PianoEditorWidget::category() const
{
    return PS::Piano;
}

// The layers register their own list for the tune table after this, and theirs is the one shown.
void PianoEditorWidget::reloadLists()
{
    data::PsItemStringTable &table = data::PsItemStringTable::instance();
    table.addLfoWaveList(PS::Piano, kVibWave);
    table.addLfoWaveList(PS::Piano, kLfoWave);
    table.addTableList(PS::Piano, kTuneTable);
    table.addTableList(PS::Piano, kPanKsTable);
    table.addPresetPsNames(PS::Piano, kSplitNumber, PS::Split);
}

void PianoEditorWidget::setupEditor()
{
    // The one LFO rate (19) sits on the control named after the amplitude.
    const std::pair<EditorPartsMixin *, uint> bindings[] = {
        {ui->lfoVibRate, 12},         {ui->lfoVibAutoDelay, 13},    {ui->lfoVibAutoRise, 14},
        {ui->lfoVibAutoDepth, 15},    {ui->lfoVibModDepth, 16},     {ui->lfoVibAfterDepth, 17},
        {ui->lfoAmpRate, 19},         {ui->lfoFilterAutoDelay, 20}, {ui->lfoFilterAutoRise, 21},
        {ui->lfoFilterAutoDepth, 22}, {ui->lfoFilterModDepth, 23},  {ui->lfoFilterAfterDepth, 24},
        {ui->lfoAmpAutoDelay, 25},    {ui->lfoAmpAutoRise, 26},     {ui->lfoAmpAutoDepth, 27},
        {ui->lfoAmpModDepth, 28},     {ui->lfoAmpAfterDepth, 29},
    };
    for (const auto &[part, psId] : bindings)
        registerParts(part, psId, {}, 0);

    auto *layers = new QVBoxLayout;
    for (int layer = 0; layer < kLayerCount; ++layer) {
        auto *unit = new PianoLayerWidget(layer, this);
        addChildEditor(unit);
        layers->addWidget(unit);
    }
    ui->layerPanel->setLayout(layers);

    LFOWaveSelectWidget::addToPage(this, kVibWave, ui->lfoVibWave);
    LFOWaveSelectWidget::addToPage(this, kLfoWave, ui->lfoAmpWave);

    ui->scrollArea->installFilterToChildren();

    // Wide enough for a whole layer with its four splits: only the height scrolls.
    const QMargins margins = ui->oscillators->layout()->contentsMargins();
    const int width = ui->layerPanel->minimumSizeHint().width() + margins.left() + margins.right() +
                      ui->scrollArea->verticalScrollBar()->sizeHint().width() + 2 * ui->scrollArea->frameWidth();
    ui->scrollArea->setMinimumWidth(qMax(ui->scrollArea->minimumWidth(), width));
}

} // namespace kub::ted::gui
