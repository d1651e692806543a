/*
 * Binds the Melody page's controls to the parameters of a Melody set and adds what is built in
 * code: the split units, the two wave selectors and the context actions. The constructor only
 * creates the form, while setupEditor does the binding and building. reloadLists supplies the
 * shared string table with the choices for parameters that are picked by name.
 */
#include <ted/gui/editors/tone/MelodyEditorWidget.h>

#include <ted/gui/editors/tone/MelodySplitUnitWidget.h>
#include "ui_MelodyEditorWidget.h"

#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/gui/framework/controls/LFOWaveSelectWidget.h>

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::Melody::Id;

constexpr uint kMelodyPanKsTable = MELODY_PAN_KEYSCALING_TBL;
constexpr uint kMelodySplitNumber = MELODY_MELODY_SPLITS_NUMBER;
constexpr uint kMelodyVibWave = MELODY_LFO_VIB_WAVE;
constexpr uint kMelodyLfoWave = MELODY_LFO_LFO_WAVE;
// Split indexes run from 0 to 7; each unit uses its index as the block number of its parameters.
constexpr int kMelodySplitCount = 8;

} // namespace

MelodyEditorWidget::MelodyEditorWidget(QWidget *parent) : EditorWidgetBase(parent), ui(new Ui::MelodyEditorWidget)
{
    ui->setupUi(this);
}

MelodyEditorWidget::~MelodyEditorWidget()
{
    // The form object is no QObject, so no parent deletes it; the widgets it points to go with the
    // page.
    delete ui;
}

int MelodyEditorWidget::category() const
{
    return PS::Melody;
}

void MelodyEditorWidget::reloadLists()
{
    data::PsItemStringTable &table = data::PsItemStringTable::instance();
    // The names come from the Split category, because a split's number refers to a Split set and
    // not to a Melody set.
    table.addPresetPsNames(PS::Melody, kMelodySplitNumber, PS::Split);
    table.addTableList(PS::Melody, kMelodyPanKsTable);
    table.addLfoWaveList(PS::Melody, kMelodyVibWave);
    table.addLfoWaveList(PS::Melody, kMelodyLfoWave);
}

void MelodyEditorWidget::setupEditor()
{
    const std::pair<EditorPartsMixin *, uint> bindings[] = {
        {ui->redamper, MELODY_REDAMPER_ENABLE},
        {ui->dcoNumber, MELODY_DCO_NUMBER},
        {ui->panKsTable, kMelodyPanKsTable},
        {ui->volume, MELODY_VOLUME},
        {ui->lfoVibRate, MELODY_LFO_VIB_RATE},
        {ui->lfoVibAutoDelay, MELODY_LFO_VIB_AUTO_DELAY},
        {ui->lfoVibAutoRise, MELODY_LFO_VIB_AUTO_RISE},
        {ui->lfoVibAutoDepth, MELODY_LFO_VIB_AUTO_DEPTH},
        {ui->lfoVibModDepth, MELODY_LFO_VIB_MOD_DEPTH},
        {ui->lfoVibAfterDepth, MELODY_LFO_VIB_AFTER_DEPTH},
        {ui->lfoAmpRate, MELODY_LFO_LFO_RATE},
        {ui->lfoFilterAutoDelay, MELODY_LFO_LFO_FIL_AUTO_DELAY},
        {ui->lfoFilterAutoRise, MELODY_LFO_LFO_FIL_AUTO_RISE},
        {ui->lfoFilterAutoDepth, MELODY_LFO_LFO_FIL_AUTO_DEPTH},
        {ui->lfoFilterModDepth, MELODY_LFO_LFO_FIL_MOD_DEPTH},
        {ui->lfoFilterAfterDepth, MELODY_LFO_LFO_FIL_AFTER_DEPTH},
        {ui->lfoAmpAutoDelay, MELODY_LFO_LFO_AMP_AUTO_DELAY},
        {ui->lfoAmpAutoRise, MELODY_LFO_LFO_AMP_AUTO_RISE},
        {ui->lfoAmpAutoDepth, MELODY_LFO_LFO_AMP_AUTO_DEPTH},
        {ui->lfoAmpModDepth, MELODY_LFO_LFO_AMP_MOD_DEPTH},
        {ui->lfoAmpAfterDepth, MELODY_LFO_LFO_AMP_AFTER_DEPTH},
    };
    // These parameters exist once per set, hence the empty block number; the split units pass
    // their index there.
    for (const auto &[part, psId] : bindings)
        registerParts(part, psId, {}, 0);

    auto *splits = new QVBoxLayout;
    for (int i = 0; i < kMelodySplitCount; ++i) {
        auto *unit = new MelodySplitUnitWidget(i, this);
        addChildEditor(unit);
        splits->addWidget(unit);
    }
    // Installing the layout makes the group box the parent of the units, which were created as
    // children of the page.
    ui->splitGroupBox->setLayout(splits);
    ui->splitGroupBox->setContentsMargins(0, 0, 0, 0);

    LFOWaveSelectWidget::addToPage(this, kMelodyVibWave, ui->lfoVibWave);
    LFOWaveSelectWidget::addToPage(this, kMelodyLfoWave, ui->lfoAmpWave);

    addCopyAndPasteActions(this, tr("All Melody"), QStringLiteral(".+"));
    // The lookahead rejects names that go on with LFO after the prefix: "|MELODY_VOLUME" matches,
    // "|MELODY_LFO_VIB_RATE" does not.
    addCopyAndPasteActions(ui->basicGroupBox, tr("Basic"), QStringLiteral("^\\|MELODY_(?!LFO).+"));
    addCopyAndPasteActions(ui->lfoGroupBox, tr("LFO"), QStringLiteral("^\\|MELODY_LFO_"));
    addCopyAndPasteActions(ui->lfoVibGroupBox, tr("Vib"), QStringLiteral("^\\|MELODY_LFO_VIB_"));
    // This takes in the filter parameters too, such as MELODY_LFO_LFO_FIL_AUTO_DELAY, since they
    // share the second LFO's prefix.
    addCopyAndPasteActions(ui->lfoAmpGroupBox, tr("Amp"), QStringLiteral("^\\|MELODY_LFO_LFO_"));
    // Without the ^ of the group patterns above, text may stand before the bar.
    addCopyAndPasteActions(ui->splitGroupBox, tr("All Split"), QStringLiteral("\\|MELODY_MELODY_SPLITS_"));
}

} // namespace kub::ted::gui

#include "moc_MelodyEditorWidget.cpp"
