#include <ted/gui/editors/tone/MelodyEditorWidget.h>

#include <ted/gui/editors/tone/MelodySplitUnitWidget.h>
#include "ui_MelodyEditorWidget.h"

#include <ted/data/PsItemStringTable.h>
#include <ted/gui/framework/controls/LFOWaveSelectWidget.h>

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;

constexpr uint kPanKsTable = 3;   // MELODY_PAN_KEYSCALING_TBL
constexpr uint kSplitNumber = 4;  // MELODY_MELODY_SPLITS_NUMBER
constexpr uint kVibWave = 9;      // MELODY_LFO_VIB_WAVE
constexpr uint kLfoWave = 16;     // MELODY_LFO_LFO_WAVE
constexpr int kSplitCount = 8;

} // namespace

MelodyEditorWidget::MelodyEditorWidget(QWidget *parent) : EditorWidgetBase(parent), ui(new Ui::MelodyEditorWidget)
{
    ui->setupUi(this);
}

MelodyEditorWidget::~MelodyEditorWidget()
{
    delete ui;
}

int MelodyEditorWidget::category() const
{
    return PS::Melody;
}

void MelodyEditorWidget::reloadLists()
{
    data::PsItemStringTable &table = data::PsItemStringTable::instance();
    table.addPresetPsNames(PS::Melody, kSplitNumber, PS::Split);
    table.addTableList(PS::Melody, kPanKsTable);
    table.addLfoWaveList(PS::Melody, kVibWave);
    table.addLfoWaveList(PS::Melody, kLfoWave);
}

void MelodyEditorWidget::setupEditor()
{
    const std::pair<EditorPartsMixin *, uint> bindings[] = {
        {ui->redamper, 2},
        {ui->dcoNumber, 1},
        {ui->panKsTable, kPanKsTable},
        {ui->volume, 0},
        {ui->lfoVibRate, 10},
        {ui->lfoVibAutoDelay, 11},
        {ui->lfoVibAutoRise, 12},
        {ui->lfoVibAutoDepth, 13},
        {ui->lfoVibModDepth, 14},
        {ui->lfoVibAfterDepth, 15},
        {ui->lfoAmpRate, 17},
        {ui->lfoFilterAutoDelay, 18},
        {ui->lfoFilterAutoRise, 19},
        {ui->lfoFilterAutoDepth, 20},
        {ui->lfoFilterModDepth, 21},
        {ui->lfoFilterAfterDepth, 22},
        {ui->lfoAmpAutoDelay, 23},
        {ui->lfoAmpAutoRise, 24},
        {ui->lfoAmpAutoDepth, 25},
        {ui->lfoAmpModDepth, 26},
        {ui->lfoAmpAfterDepth, 27},
    };
    for (const auto &[part, psId] : bindings)
        registerParts(part, psId, {}, 0);

    auto *splits = new QVBoxLayout;
    for (int i = 0; i < kSplitCount; ++i) {
        auto *unit = new MelodySplitUnitWidget(i, this);
        addChildEditor(unit);
        splits->addWidget(unit);
    }
    ui->splitGroupBox->setLayout(splits);
    ui->splitGroupBox->setContentsMargins(0, 0, 0, 0);

    LFOWaveSelectWidget::addToPage(this, kVibWave, ui->lfoVibWave);
    LFOWaveSelectWidget::addToPage(this, kLfoWave, ui->lfoAmpWave);

    addCopyAndPasteActions(this, tr("All Melody"), QStringLiteral(".+"));
    addCopyAndPasteActions(ui->basicGroupBox, tr("Basic"), QStringLiteral("^\\|MELODY_(?!LFO).+"));
    addCopyAndPasteActions(ui->lfoGroupBox, tr("LFO"), QStringLiteral("^\\|MELODY_LFO_"));
    addCopyAndPasteActions(ui->lfoVibGroupBox, tr("Vib"), QStringLiteral("^\\|MELODY_LFO_VIB_"));
    addCopyAndPasteActions(ui->lfoAmpGroupBox, tr("Amp"), QStringLiteral("^\\|MELODY_LFO_LFO_"));
    addCopyAndPasteActions(ui->splitGroupBox, tr("All Split"), QStringLiteral("\\|MELODY_MELODY_SPLITS_"));
}

} // namespace kub::ted::gui
