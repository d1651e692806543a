/*
 * Binds the system chorus, delay, reverb and resonance controls to stage setting parameters and
 * fills the dials from a preset when a chorus or reverb type is chosen. A type change is first
 * handled by the base class, then the preset is looked up from the value the container now holds
 * and set dial by dial. During that step undo recording is suspended and sending is held back. The
 * same two dial lists serve the preset loading and relatedParts, which keeps the parts reported
 * for a type equal to those its preset may change.
 */
#include <ted/gui/editors/zone/PatchSystemEffectWidget.h>

#include "ui_PatchSystemEffectWidget.h"

#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/data/effectpresets/SystemEffectPresets.h>
#include <ted/gui/framework/undo/UndoBuffer.h>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::Patch::Id;

} // namespace

PatchSystemEffectWidget::PatchSystemEffectWidget(QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::PatchSystemEffectWidget)
{
    ui->setupUi(this);
}

PatchSystemEffectWidget::~PatchSystemEffectWidget()
{
    delete ui;
}

int PatchSystemEffectWidget::category() const
{
    return PS::Patch;
}

void PatchSystemEffectWidget::setupEditor()
{
    const std::pair<EditorPartsMixin *, uint> bindings[] = {
        {ui->chorusType, PATCH_SYS_CHO_TYPE},
        {ui->chorusLFORate, PATCH_SYS_CHO_RATE},
        {ui->chorusLFODepth, PATCH_SYS_CHO_DEPTH},
        {ui->chorusFeedback, PATCH_SYS_CHO_FEEDBACK},
        {ui->chorusTone, PATCH_SYS_CHO_TONE},
        {ui->chorusDelayTime, PATCH_SYS_CHO_DELAY},
        {ui->chorusDelaySend, PATCH_CHORUS_TO_DELAY},
        {ui->chorusReverbSend, PATCH_CHORUS_TO_REVERB},
        {ui->chorusReturn, PATCH_CHORUS_RETURN},
        {ui->delayTime, PATCH_SYS_DEL_TIME},
        {ui->delayFeedback, PATCH_SYS_DEL_FEEDBACK},
        {ui->delayHighDamp, PATCH_SYS_DEL_HIGH_DAMP},
        {ui->delayReverbSend, PATCH_DELAY_TO_REVERB},
        {ui->delayReturn, PATCH_DELAY_RETURN},
        {ui->delayLevelL, PATCH_SYS_DEL_LEVEL_LEFT},
        {ui->delayLevelC, PATCH_SYS_DEL_LEVEL_CENTER},
        {ui->delayLevelR, PATCH_SYS_DEL_LEVEL_RIGHT},
        {ui->delayRatioL, PATCH_SYS_DEL_RATIO_LEFT},
        {ui->delayRatioC, PATCH_SYS_DEL_RATIO_CENTER},
        {ui->delayRatioR, PATCH_SYS_DEL_RATIO_RIGHT},
        {ui->delayTempoSync, PATCH_SYS_DEL_TEMPO_SYNC},
        {ui->reverbType, PATCH_SYS_REV_TYPE},
        {ui->reverbTime, PATCH_SYS_REV_FEEDBACK},
        {ui->reverbEarlyRef, PATCH_SYS_REV_ER_LEVEL},
        {ui->reverbHighDamp, PATCH_SYS_REV_DAMP},
        {ui->reverbTone, PATCH_SYS_REV_TONE},
        {ui->reverbReturn, PATCH_REVERB_RETURN},
        {ui->stringResoSend, PATCH_SYSTEM_RESO_STRING_RESONANCE},
        {ui->damperResoSend, PATCH_SYSTEM_RESO_DAMPER_RESONANCE},
    };
    // Empty block: each of these parameters exists once in the stage setting.
    for (const auto &[part, psId] : bindings)
        registerParts(part, psId, {}, 0);
    ui->scrollArea->installFilterToChildren();

    // Decided once: a model connected later does not change the row.
    if (skpr::data::currentKeyboardInfo && skpr::data::currentKeyboardInfo->hasDamperNoiseVolume()) {
        // Only one of the two noise controls is registered, the level or the on/off switch; the
        // row of the other is hidden and its control stays unbound.
        ui->damperNoiseWidget->hide();
        registerParts(ui->damperNoiseLevel, PATCH_ETC_ADDITIONAL_DAMPER_RESONANCE_NOISE_VOLUME, {}, 0);
    } else {
        ui->damperNoiseVolumeWidget->hide();
        registerParts(ui->damperNoiseEnable, PATCH_SYSTEM_RESO_DAMPER_RESONANCE_NOISE_ENABLE, {}, 0);
    }
}

void PatchSystemEffectWidget::reloadLists()
{
    registerItemLists();
}

void PatchSystemEffectWidget::registerItemLists()
{
    auto &table = data::PsItemStringTable::instance();
    // The position is the stored value in this and the following lists, so new entries belong at
    // the end. Here "Off" is 0, "1/4" is 1 and "2" is 10.
    table.addItems(PS::Patch, PATCH_SYS_DEL_TEMPO_SYNC,
                   {QStringLiteral("Off"), QStringLiteral("1/4"), QStringLiteral("1/3"), QStringLiteral("3/8"),
                    QStringLiteral("1/2"), QStringLiteral("2/3"), QStringLiteral("3/4"), QStringLiteral("1"),
                    QStringLiteral("4/3"), QStringLiteral("3/2"), QStringLiteral("2")});
    table.addItems(PS::Patch, PATCH_SYS_REV_TYPE,
                   {QStringLiteral("Room"), QStringLiteral("Hall1"), QStringLiteral("Hall2"), QStringLiteral("Plate")});
    table.addItems(PS::Patch, PATCH_SYS_CHO_TYPE,
                   {QStringLiteral("Light Cho"), QStringLiteral("Chorus"), QStringLiteral("FB Chorus"),
                    QStringLiteral("Flanger")});
}

// Every dial a chorus preset may change. A dial left out here would be neither set by loadPreset
// nor reported by relatedParts. The type control is not included, as it is the one that triggers
// the loading.
QList<EditorPartsMixin *> PatchSystemEffectWidget::chorusPresetParts() const
{
    return {ui->chorusLFORate,   ui->chorusLFODepth,  ui->chorusFeedback,   ui->chorusTone,
            ui->chorusDelayTime, ui->chorusDelaySend, ui->chorusReverbSend, ui->chorusReturn};
}

QList<EditorPartsMixin *> PatchSystemEffectWidget::reverbPresetParts() const
{
    return {ui->reverbTime, ui->reverbEarlyRef, ui->reverbHighDamp, ui->reverbTone, ui->reverbReturn};
}

// Adds the dials that a type change overwrites to the base's parts. Delay has no type control, so
// its parts get only what the base returns.
QList<EditorPartsMixin *> PatchSystemEffectWidget::relatedParts(EditorPartsMixin *part)
{
    QList<EditorPartsMixin *> parts = EditorWidgetBase::relatedParts(part);
    if (part == ui->chorusType)
        parts += chorusPresetParts();
    else if (part == ui->reverbType)
        parts += reverbPresetParts();
    return parts;
}

void PatchSystemEffectWidget::setPsDataValue(QWidget *partWidget, const QString &value)
{
    // Has to come first: loadPreset reads the type back from the container, and before this call
    // it would find the previous type and load that preset.
    EditorWidgetBase::setPsDataValue(partWidget, value);
    // Also ends the call for a dial that reports its new value while a preset is loading, so one
    // preset never starts another.
    if (partWidget != ui->chorusType && partWidget != ui->reverbType)
        return;
    // The dials' own reports are part of the type's one undo entry, which the caller records.
    const UndoBuffer::Suspension unrecorded(undoBuffer());
    loadPreset(partWidget, partWidget == ui->chorusType ? chorusPresetParts() : reverbPresetParts());
}

void PatchSystemEffectWidget::loadPreset(QWidget *typeWidget, const QList<EditorPartsMixin *> &dials)
{
    data::PsDataContainer *container = psDataContainer();
    // The parameter id tells chorus from reverb, and the stored value picks the type within it.
    const QList<data::PresetValue> preset =
        data::systemEffectTypePreset(partPsId(typeWidget), container->valueByKey(psDataKey(typeWidget)));

    // Stored and shown, not sent: the instrument sets the same values when it gets the type.
    const data::PsDataContainer::SendLevelScope unsent(container);
    // Dials and preset entries are matched by parameter id, so their order does not matter:
    // reverbTime takes the entry for PATCH_SYS_REV_FEEDBACK, the id it is bound to. A dial without
    // an entry keeps its value, and an empty preset changes nothing.
    for (EditorPartsMixin *dial : dials) {
        const uint psId = partPsId(dial->widget());
        for (const data::PresetValue &value : preset)
            if (value.psId == psId)
                dial->setValue(QString::number(value.value));
    }
}

} // namespace kub::ted::gui

#include "moc_PatchSystemEffectWidget.cpp"
