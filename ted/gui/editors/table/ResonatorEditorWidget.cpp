/*
 * Edits the resonator set and, on request, spreads one fader's change over several blocks.
 * setupEditor binds the controls to parameter ids and blocks; filling the key selector then runs
 * changeResonatorBlock, which rewrites the block of the damper-resonator faders and reloads them.
 * A changed value arrives in setPsDataValue, where syncNoise and syncReso choose between writing
 * one key and writing many. switchingBlock keeps values reported during a key switch from being
 * spread.
 */
#include <ted/gui/editors/table/ResonatorEditorWidget.h>
#include "ui_ResonatorEditorWidget.h"

#include <sk/source/base/CheckedConnect.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/gui/editors/envelope/KeyNameList.h>
#include <ted/gui/framework/page/EditorPartsMixin.h>

#include <QVariantList>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::Resonator::Id;

constexpr int kResonatorKeys = 88;

// A check box's state as a sync flag; the partly checked state keeps what the flag was.
void followCheckState(bool &flag, int checkBoxState)
{
    if (checkBoxState == Qt::Unchecked)
        flag = false;
    else if (checkBoxState == Qt::Checked)
        flag = true;
}

} // namespace

ResonatorEditorWidget::ResonatorEditorWidget(QWidget *parent) : EditorWidgetBase(parent), ui(new Ui::ResonatorEditorWidget)
{
    ui->setupUi(this);
    // Connected before setupEditor fills the selector, so the first selection already reaches
    // changeResonatorBlock.
    kub::checkedConnect(ui->DR_AssignKeySelect, SIGNAL(currentIndexChanged(int)), this, SLOT(changeResonatorBlock(int)));
    kub::checkedConnect(ui->DamperNoiseSync, SIGNAL(stateChanged(int)), this, SLOT(ChangeSyncNoise(int)));
    // The signal reports changes alone, so the flag takes the box's initial state by a direct
    // call; the same goes for syncReso below.
    ChangeSyncNoise(ui->DamperNoiseSync->checkState());
    kub::checkedConnect(ui->DamperResoSync, SIGNAL(stateChanged(int)), this, SLOT(ChangeSyncReso(int)));
    ChangeSyncReso(ui->DamperResoSync->checkState());
}

ResonatorEditorWidget::~ResonatorEditorWidget()
{
    delete ui;
}

int ResonatorEditorWidget::category() const
{
    return PS::Resonator;
}

// The faders that follow the key selector. One left out here would go on editing the block it was
// registered with, whatever key is selected.
QList<SimpleFader *> ResonatorEditorWidget::damperResoFaders() const
{
    return {ui->DR_HPFCutoff,      ui->DR_CF_Feedback,  ui->DR_CF_Read,        ui->DR_CF_Write,
            ui->DR_DE_LevelOffset, ui->DR_DE_DecayRate, ui->DR_DE_ReleaseRate, ui->DR_RE_LevelOffset,
            ui->DR_RE_DecayRate,   ui->DR_RE_ReleaseRate};
}

QList<SimpleFader *> ResonatorEditorWidget::damperNoiseRowOf(const QWidget *widget) const
{
    // Rows group by parameter, columns by block 0 to 3, so a hit on DN_HPFCutoff2 answers all four
    // cutoff faders.
    const QList<QList<SimpleFader *>> rows{
        {ui->DN_HPFCutoff0, ui->DN_HPFCutoff1, ui->DN_HPFCutoff2, ui->DN_HPFCutoff3},
        {ui->DN_DE_LevelOffset0, ui->DN_DE_LevelOffset1, ui->DN_DE_LevelOffset2, ui->DN_DE_LevelOffset3},
        {ui->DN_DE_DecayRate0, ui->DN_DE_DecayRate1, ui->DN_DE_DecayRate2, ui->DN_DE_DecayRate3},
        {ui->DN_DE_ReleaseRate0, ui->DN_DE_ReleaseRate1, ui->DN_DE_ReleaseRate2, ui->DN_DE_ReleaseRate3},
    };
    for (const QList<SimpleFader *> &row : rows) {
        if (row.contains(widget))
            return row;
    }
    return {};
}

bool ResonatorEditorWidget::spreadsOverKeys(const QWidget *widget) const
{
    const QList<const QWidget *> spread{ui->DR_HPFCutoff,      ui->DR_DE_LevelOffset, ui->DR_DE_DecayRate,
                                        ui->DR_DE_ReleaseRate, ui->DR_RE_LevelOffset, ui->DR_RE_DecayRate,
                                        ui->DR_RE_ReleaseRate};
    return spread.contains(widget);
}

void ResonatorEditorWidget::setupEditor()
{
    // Ranges and defaults given to the faders report values: none of them may reach the set.
    data::PsDataContainer::BusyScope busy(psDataContainer());
    const QList<QPair<EditorPartsMixin *, uint>> common{
        {ui->Enable, RESONATOR_ENABLE},
        {ui->DamperAtkRate, RESONATOR_DAMPER_ENV_ATK_RATE},
        {ui->Volume, RESONATOR_TOTAL_VOLUME},
        {ui->ResoAtkRate, RESONATOR_RESO_ENV_ATK_RATE},
        {ui->ResoToneNum, RESONATOR_RESO_TONE_NUMBER},
        {ui->TouchTbl, RESONATOR_DAMPER_NOISE_TOUCH_TBL},
        {ui->KeyscalingTbl, RESONATOR_DAMPER_NOISE_KEYSCALING_TBL},
    };
    // Registered with an empty block: these values do not depend on the selected key.
    for (const auto &[part, psId] : common)
        registerParts(part, psId, {}, 0);

    const QList<QPair<EditorPartsMixin *, uint>> damperReso{
        {ui->DR_HPFCutoff, RESONATOR_DAMPERRESO_HPF_CUTOFF},
        {ui->DR_CF_Read, RESONATOR_DAMPERRESO_COMBFILTER_READ},
        {ui->DR_CF_Write, RESONATOR_DAMPERRESO_COMBFILTER_WRITE},
        {ui->DR_CF_Feedback, RESONATOR_DAMPERRESO_COMBFILTER_FEEDBACK},
        {ui->DR_DE_LevelOffset, RESONATOR_DAMPERRESO_DAMPERENV_LEVEL_OFFSET},
        {ui->DR_DE_DecayRate, RESONATOR_DAMPERRESO_DAMPERENV_DECAY_RATE},
        {ui->DR_DE_ReleaseRate, RESONATOR_DAMPERRESO_DAMPERENV_RELEASE_RATE},
        {ui->DR_RE_LevelOffset, RESONATOR_DAMPERRESO_RESOENV_LEVEL_OFFSET},
        {ui->DR_RE_DecayRate, RESONATOR_DAMPERRESO_RESOENV_DECAY_RATE},
        {ui->DR_RE_ReleaseRate, RESONATOR_DAMPERRESO_RESOENV_RELEASE_RATE},
    };
    // The 0 stands in for the key: changeResonatorBlock replaces this element and skips faders
    // whose block is empty.
    for (const auto &[part, psId] : damperReso)
        registerParts(part, psId, {0}, 0);

    // Here each inner list is one block, the other way round from damperNoiseRowOf. Its order must
    // match noiseIds, since the loop pairs them by position.
    const QList<QList<SimpleFader *>> damperNoise{
        {ui->DN_HPFCutoff0, ui->DN_DE_LevelOffset0, ui->DN_DE_DecayRate0, ui->DN_DE_ReleaseRate0},
        {ui->DN_HPFCutoff1, ui->DN_DE_LevelOffset1, ui->DN_DE_DecayRate1, ui->DN_DE_ReleaseRate1},
        {ui->DN_HPFCutoff2, ui->DN_DE_LevelOffset2, ui->DN_DE_DecayRate2, ui->DN_DE_ReleaseRate2},
        {ui->DN_HPFCutoff3, ui->DN_DE_LevelOffset3, ui->DN_DE_DecayRate3, ui->DN_DE_ReleaseRate3},
    };
    const uint noiseIds[] = {RESONATOR_DAMPERNOISE_HPF_CUTOFF, RESONATOR_DAMPERNOISE_DAMPERENV_LEVEL_OFFSET,
                             RESONATOR_DAMPERNOISE_DAMPERENV_DECAY_RATE, RESONATOR_DAMPERNOISE_DAMPERENV_RELEASE_RATE};
    for (int block = 0; block < damperNoise.size(); ++block) {
        for (int i = 0; i < 4; ++i)
            registerParts(damperNoise[block][i], noiseIds[i], {quint16(block)}, 0);
    }

    // Filling the empty selector selects key 0.
    ui->DR_AssignKeySelect->addItems(KeyNameList());
}

// Points the damper-resonator faders at the key's block and shows its values. Under the busy
// container the values the faders report meanwhile are dropped: a switch stores and sends nothing.
void ResonatorEditorWidget::changeResonatorBlock(int bn)
{
    // A combo box reports -1 when nothing is selected, which is no block.
    if (bn < 0)
        return;
    // Read by setPsDataValue: with syncReso on, a value reported by reloadWidget would otherwise
    // be spread over all 88 keys.
    switchingBlock = true;
    {
        data::PsDataContainer::BusyScope busy(psDataContainer());
        for (SimpleFader *fader : damperResoFaders()) {
            QVariantList block = fader->property(kPsBlockProperty).toList();
            if (block.isEmpty())
                continue;
            // Selector index and block number are the same: index 39 makes the block {39}. The
            // property has to change before the reload, so that the fader shows the new key's
            // value.
            block[0] = QVariant::fromValue(qint64(bn));
            fader->setProperty(kPsBlockProperty, block);
            reloadWidget(fader);
        }
    }
    switchingBlock = false;
}

void ResonatorEditorWidget::ChangeSyncNoise(int checkBoxState)
{
    followCheckState(syncNoise, checkBoxState);
}

void ResonatorEditorWidget::ChangeSyncReso(int checkBoxState)
{
    followCheckState(syncReso, checkBoxState);
}

// Two stages, each writing (storing and sending) under its keys; a change that no "Sync All"
// spreads writes its own key in both. What a sync spreads is undone with the change.
void ResonatorEditorWidget::setPsDataValue(QWidget *partWidget, const QString &value)
{
    data::PsDataContainer *container = psDataContainer();
    if (!container)
        return;

    const QList<SimpleFader *> noiseRow = damperNoiseRowOf(partWidget);
    // With the box on, a new value on DN_HPFCutoff2 goes to that parameter in blocks 0 to 3.
    if (syncNoise && !noiseRow.isEmpty()) {
        for (SimpleFader *fader : noiseRow) {
            // The old value has to be noted before it is overwritten, or undo could not bring it
            // back.
            spread_.noteBefore(container, psDataKey(fader));
            EditorWidgetBase::setPsDataValue(fader, value);
        }
        // The other faders of the row did not report the change themselves and have to be shown
        // the new value.
        reloadAllParts();
    } else {
        EditorWidgetBase::setPsDataValue(partWidget, value);
    }

    // With syncReso on, a part that spreadsOverKeys refuses, such as a comb filter fader, matches
    // neither branch and keeps just the first stage's write.
    if (!syncReso || switchingBlock) {
        EditorWidgetBase::setPsDataValue(partWidget, value);
    } else if (spreadsOverKeys(partWidget)) {
        const uint psId = partPsId(partWidget);
        const uint index = partPsIndex(partWidget);
        for (int key = 0; key < kResonatorKeys; ++key) {
            // Keys are built directly for blocks 0 to 87, since the page has faders for just one
            // of these blocks at a time.
            const QString keyText = container->key(psId, {quint16(key)}, index);
            spread_.noteBefore(container, keyText);
            container->setValueStringByKey(keyText, value);
        }
    }
    if (const auto *part = dynamic_cast<const EditorPartsMixin *>(partWidget))
        spread_.recordIfSettled(this, part);
}

} // namespace kub::ted::gui

#include "moc_ResonatorEditorWidget.cpp"
