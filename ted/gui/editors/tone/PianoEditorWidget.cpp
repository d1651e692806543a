/*
 * Binds the LFO controls of the Piano page and builds the two layer units and the wave selectors.
 * What belongs to a layer is edited by its PianoLayerWidget; the page itself only registers
 * parameters that exist once per set. setupEditor works in a fixed order, because the scroll
 * area's width is measured from the finished layers. reloadLists fills the shared string table,
 * including lists for parameters that lie inside the layers.
 */
#include <ted/gui/editors/tone/PianoEditorWidget.h>

#include <ted/gui/editors/tone/PianoLayerWidget.h>
#include "ui_PianoEditorWidget.h"

#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/gui/framework/controls/LFOWaveSelectWidget.h>

#include <QScrollBar>
#include <QVBoxLayout>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::Piano::Id;

// Piano parameter ids.
constexpr uint kPianoTuneTable = PIANO_PIANO_LAYER_TUNE_TBL;
constexpr uint kPianoPanKsTable = PIANO_PIANO_LAYER_PAN_KEYSCALING_TBL;
constexpr uint kPianoSplitNumber = PIANO_PIANO_LAYER_KEY_SPLITS_PIANO_SPLITS_NUMBER;
constexpr uint kPianoVibWave = PIANO_LFO_VIB_WAVE;
constexpr uint kPianoLfoWave = PIANO_LFO_LFO_WAVE;
// Layer indexes are 0 and 1; each is handed to its unit on construction.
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
    table.addLfoWaveList(PS::Piano, kPianoVibWave);
    table.addLfoWaveList(PS::Piano, kPianoLfoWave);
    table.addTableList(PS::Piano, kPianoTuneTable);
    table.addTableList(PS::Piano, kPianoPanKsTable);
    // No block number is passed, so this one registration names the parameter without regard to
    // layer, key or split.
    table.addPresetPsNames(PS::Piano, kPianoSplitNumber, PS::Split);
}

void PianoEditorWidget::setupEditor()
{
    // The one LFO rate sits on the control named after the amplitude.
    const std::pair<EditorPartsMixin *, uint> bindings[] = {
        {ui->lfoVibRate, PIANO_LFO_VIB_RATE},
        {ui->lfoVibAutoDelay, PIANO_LFO_VIB_AUTO_DELAY},
        {ui->lfoVibAutoRise, PIANO_LFO_VIB_AUTO_RISE},
        {ui->lfoVibAutoDepth, PIANO_LFO_VIB_AUTO_DEPTH},
        {ui->lfoVibModDepth, PIANO_LFO_VIB_MOD_DEPTH},
        {ui->lfoVibAfterDepth, PIANO_LFO_VIB_AFTER_DEPTH},
        {ui->lfoAmpRate, PIANO_LFO_LFO_RATE},
        {ui->lfoFilterAutoDelay, PIANO_LFO_LFO_FIL_AUTO_DELAY},
        {ui->lfoFilterAutoRise, PIANO_LFO_LFO_FIL_AUTO_RISE},
        {ui->lfoFilterAutoDepth, PIANO_LFO_LFO_FIL_AUTO_DEPTH},
        {ui->lfoFilterModDepth, PIANO_LFO_LFO_FIL_MOD_DEPTH},
        {ui->lfoFilterAfterDepth, PIANO_LFO_LFO_FIL_AFTER_DEPTH},
        {ui->lfoAmpAutoDelay, PIANO_LFO_LFO_AMP_AUTO_DELAY},
        {ui->lfoAmpAutoRise, PIANO_LFO_LFO_AMP_AUTO_RISE},
        {ui->lfoAmpAutoDepth, PIANO_LFO_LFO_AMP_AUTO_DEPTH},
        {ui->lfoAmpModDepth, PIANO_LFO_LFO_AMP_MOD_DEPTH},
        {ui->lfoAmpAfterDepth, PIANO_LFO_LFO_AMP_AFTER_DEPTH},
    };
    // The empty block number marks parameters outside the layers.
    for (const auto &[part, psId] : bindings)
        registerParts(part, psId, {}, 0);

    auto *layers = new QVBoxLayout;
    for (int layer = 0; layer < kLayerCount; ++layer) {
        auto *unit = new PianoLayerWidget(layer, this);
        addChildEditor(unit);
        layers->addWidget(unit);
    }
    // The panel needs its layout before the width is measured below, since its minimum size hint
    // comes from the units in that layout.
    ui->layerPanel->setLayout(layers);

    LFOWaveSelectWidget::addToPage(this, kPianoVibWave, ui->lfoVibWave);
    LFOWaveSelectWidget::addToPage(this, kPianoLfoWave, ui->lfoAmpWave);

    // Comes after the layers and wave selectors have been added, so that they already exist when
    // the children are gone through.
    ui->scrollArea->installFilterToChildren();

    // Wide enough for a whole layer with its four splits: only the height scrolls.
    const QMargins margins = ui->oscillators->layout()->contentsMargins();
    // The scroll bar is counted whether or not it is showing, so that its appearance takes no room
    // from the layers. The frame counts twice, for the left and the right edge: a panel of 900
    // with margins of 9 and 9, a bar of 15 and a frame of 1 gives 900 + 18 + 15 + 2 = 935.
    const int width = ui->layerPanel->minimumSizeHint().width() + margins.left() + margins.right() +
                      ui->scrollArea->verticalScrollBar()->sizeHint().width() + 2 * ui->scrollArea->frameWidth();
    // The form's own minimum is only ever raised: a larger one set there stays.
    ui->scrollArea->setMinimumWidth(qMax(ui->scrollArea->minimumWidth(), width));
}

} // namespace kub::ted::gui

#include "moc_PianoEditorWidget.cpp"
