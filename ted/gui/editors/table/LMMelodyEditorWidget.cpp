/*
 * Binds the page's own controls to parameter ids and stacks eight child editors, one for each
 * melody split. Parameters outside the splits are registered here with an empty block number; the
 * splits register theirs themselves under their index. setupEditor goes from controls to splits,
 * wave selectors and copy actions, and ends with the scroll area, whose width and event filter
 * depend on the finished children.
 */
#include <ted/gui/editors/table/LMMelodyEditorWidget.h>
#include "ui_LMMelodyEditorWidget.h"

#include <ted/gui/editors/table/LMMelodySplitUnitWidget.h>
#include <ted/gui/editors/table/SplitAreaWidth.h>

#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/gui/framework/controls/LFOWaveSelectWidget.h>

#include <QVBoxLayout>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::LMMelody::Id;

constexpr int kLMMelodySplits = 8;

} // namespace

LMMelodyEditorWidget::LMMelodyEditorWidget(QWidget *parent) : EditorWidgetBase(parent), ui(new Ui::LMMelodyEditorWidget)
{
    ui->setupUi(this);
}

LMMelodyEditorWidget::~LMMelodyEditorWidget()
{
    delete ui;
}

int LMMelodyEditorWidget::category() const
{
    return PS::LMMelody;
}

// The shared string table is asked for lists by category and parameter id, so the ids here must be
// the ones that setupEditor gives to the list controls.
void LMMelodyEditorWidget::reloadLists()
{
    data::PsItemStringTable &table = data::PsItemStringTable::instance();
    table.addTableList(PS::LMMelody, LMMELODY_PAN_KEYSCALING_TBL);
    table.addLfoWaveList(PS::LMMelody, LMMELODY_LFO_VIB_WAVE);
    table.addLfoWaveList(PS::LMMelody, LMMELODY_LFO_LFO_WAVE);
}

void LMMelodyEditorWidget::setupEditor()
{
    // Ranges and defaults given to the parts report values: none of them may reach the set.
    data::PsDataContainer::BusyScope busy(psDataContainer());
    const std::pair<EditorPartsMixin *, uint> bindings[] = {
        {ui->redamper, LMMELODY_REDAMPER_ENABLE},
        {ui->dcoNumber, LMMELODY_DCO_NUMBER},
        {ui->panKsTable, LMMELODY_PAN_KEYSCALING_TBL},
        {ui->volume, LMMELODY_VOLUME},
        {ui->lfoVibRate, LMMELODY_LFO_VIB_RATE},
        {ui->lfoVibAutoDelay, LMMELODY_LFO_VIB_AUTO_DELAY},
        {ui->lfoVibAutoRise, LMMELODY_LFO_VIB_AUTO_RISE},
        {ui->lfoVibAutoDepth, LMMELODY_LFO_VIB_AUTO_DEPTH},
        {ui->lfoVibModDepth, LMMELODY_LFO_VIB_MOD_DEPTH},
        {ui->lfoVibAfterDepth, LMMELODY_LFO_VIB_AFTER_DEPTH},
        {ui->lfoAmpRate, LMMELODY_LFO_LFO_RATE},
        {ui->lfoFilterAutoDelay, LMMELODY_LFO_LFO_FIL_AUTO_DELAY},
        {ui->lfoFilterAutoRise, LMMELODY_LFO_LFO_FIL_AUTO_RISE},
        {ui->lfoFilterAutoDepth, LMMELODY_LFO_LFO_FIL_AUTO_DEPTH},
        {ui->lfoFilterModDepth, LMMELODY_LFO_LFO_FIL_MOD_DEPTH},
        {ui->lfoFilterAfterDepth, LMMELODY_LFO_LFO_FIL_AFTER_DEPTH},
        {ui->lfoAmpAutoDelay, LMMELODY_LFO_LFO_AMP_AUTO_DELAY},
        {ui->lfoAmpAutoRise, LMMELODY_LFO_LFO_AMP_AUTO_RISE},
        {ui->lfoAmpAutoDepth, LMMELODY_LFO_LFO_AMP_AUTO_DEPTH},
        {ui->lfoAmpModDepth, LMMELODY_LFO_LFO_AMP_MOD_DEPTH},
        {ui->lfoAmpAfterDepth, LMMELODY_LFO_LFO_AMP_AFTER_DEPTH},
    };
    // An empty block number fits these values because the set holds them once; the split widgets
    // pass {split} or {split, velocity split} instead.
    for (const auto &[part, psId] : bindings)
        registerParts(part, psId, {}, 0);

    auto *splits = new QVBoxLayout;
    for (int i = 0; i < kLMMelodySplits; ++i) {
        // The split takes its data container from this page while being constructed, so the page's
        // container has to be in place by now.
        auto *split = new LMMelodySplitUnitWidget(i, this);
        addChildEditor(split);
        splits->addWidget(split);
    }
    ui->splitWidget->setLayout(splits);
    ui->splitWidget->setContentsMargins(0, 0, 0, 0);

    LFOWaveSelectWidget::addToPage(this, LMMELODY_LFO_VIB_WAVE, ui->lfoVibWave);
    LFOWaveSelectWidget::addToPage(this, LMMELODY_LFO_LFO_WAVE, ui->lfoAmpWave);

    addCopyAndPasteActions(this, tr("All LMMelody"), QStringLiteral(".+"));
    // The caret requires the bar to come first, which leaves out keys with anything before it. The
    // lookahead then drops the LFO keys: LMMELODY_VOLUME passes, LMMELODY_LFO_VIB_RATE does not.
    addCopyAndPasteActions(ui->basicGroupBox, tr("Basic"), QStringLiteral("^\\|LMMELODY_(?!LFO).+"));
    addCopyAndPasteActions(ui->lfoGroupBox, tr("LFO"), QStringLiteral("^\\|LMMELODY_LFO_"));
    addCopyAndPasteActions(ui->lfoVibGroupBox, tr("Vib"), QStringLiteral("^\\|LMMELODY_LFO_VIB_"));
    // This prefix also covers the second LFO's rate, wave and filter values, not just the
    // LMMELODY_LFO_LFO_AMP_ ones.
    addCopyAndPasteActions(ui->lfoAmpGroupBox, tr("Amp"), QStringLiteral("^\\|LMMELODY_LFO_LFO_"));
    // No caret here, so block numbers may stand before the bar; the names of the splits' key
    // ranges and of their velocity splits both match.
    addCopyAndPasteActions(ui->splitGroupBox, tr("All Split"), QStringLiteral("\\|LMMELODY_MELODY_SPLITS_"));

    // Wide enough for a split with its four velocity splits.
    fitScrollAreaToContentWidth(ui->scrollArea, ui->splitWidget);

    // Last, so that a drag anywhere over the splits scrolls the area.
    ui->scrollArea->installFilterToChildren();
}

} // namespace kub::ted::gui

#include "moc_LMMelodyEditorWidget.cpp"
