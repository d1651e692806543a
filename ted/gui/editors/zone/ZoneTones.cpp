/*
 * Splits global tone numbers into category, memory and index, and puts them together again, so
 * that zone pages can filter, label and choose tones. toneNumberToArea is the common first step of
 * the zone rule, the label and the dialog, while toneNumberOfSelection goes the opposite way for
 * what the dialog returns. The link filter reduces a part to its tone number and leaves the
 * decision to zoneTakesTone.
 */
#include <ted/gui/editors/zone/ZoneTones.h>

#include <ped/gui/selector/EditDataSelector.h>
#include <sk/source/comm/AreaSwitchInfo.h>
#include <sk/source/data/DataCategory.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/gui/framework/page/EditorPartsMixin.h>
#include <ted/gui/framework/form/EditorFormDialogs.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <QWidget>

#include <memory>

namespace kub::ted::gui {

namespace PS = skpr::sysex::PS;

bool isToneSyncExcluded(data::PsDataContainer *container, EditorPartsMixin *source, EditorPartsMixin *target)
{
    QWidget *sourceWidget = source->widget();
    if (EditorWidgetBase::partPsId(sourceWidget) != skpr::sysex::PsParam::Patch::PATCH_PART_TONE_NUM)
        return false;
    const BlockNumber targetBlock = EditorWidgetBase::partPsBlock(target->widget());
    // A target part with an empty block is treated as zone 0.
    const uint targetIndex = targetBlock.isEmpty() ? 0 : targetBlock.first();
    // The part holds its value as display text; the key built from its id, block and index tells
    // the container which parameter's texts turn it back into a number.
    const QString key = container->key(EditorWidgetBase::partPsId(sourceWidget),
                                       EditorWidgetBase::partPsBlock(sourceWidget),
                                       EditorWidgetBase::partPsIndex(sourceWidget));
    const int toneNumber = int(container->valueFromStringByKey(source->valueString(), key));
    return !zoneTakesTone(toneNumber, targetIndex);
}

bool zoneTakesTone(int toneNumber, uint zone)
{
    int category = 0;
    bool preset = false;
    int index = 0;
    skpr::data::ToneAreaSwitchInfo::toneNumberToArea(toneNumber, &category, &preset, &index);
    switch (category) {
    // Zones count from 0 here: zones 1, 2 and 3 give 0, 1 and 2 and are refused, while zone 4
    // gives 3 and passes.
    case PS::Drum:
        // Unsigned, so that zone 0 wraps round and passes.
        return zone - 1 > 2;
    case PS::LayerTone:
        return zone < 2;
    default:
        return true;
    }
}

QPair<QString, QString> toneDisplayNameForZone(int toneNumber, int zone)
{
    int category = 0;
    bool preset = false;
    int index = 0;
    if (!skpr::data::ToneAreaSwitchInfo::toneNumberToArea(toneNumber, &category, &preset, &index))
        return {};
    return ped::gui::EditDataSelector::keyboardCurrentDataNumberAndName(
        category, ushort(zone), preset ? PS::Preset : PS::User, index);
}

std::optional<ped::gui::EditDataSelector::Selection> selectToneForZone(int toneNumber, int zone)
{
    using ped::gui::EditDataSelector;
    // A parentless owner, so the dialog is a window of its own and goes with it.
    auto owner = std::make_unique<QWidget>();
    auto *selector = new EditDataSelector(owner.get());
    // The dialog opens on index 0 of the preset melody tones unless the lookup overwrites these
    // values.
    int toneCategory = skpr::sysex::PS::Melody;
    bool preset = true;
    int index = 0;
    skpr::data::ToneAreaSwitchInfo::toneNumberToArea(toneNumber, &toneCategory, &preset, &index);
    selector->disableTimbresForZone(uint(zone));
    EditDataSelector::Selection selection;
    selection.memType = preset ? skpr::sysex::PS::Preset : skpr::sysex::PS::User;
    selection.category = uint(toneCategory);
    selection.number = index;
    selector->setCurrentData(&selection);
    if (EditorFormDialogs::instance().exec(selector) != QDialog::Accepted)
        return std::nullopt;
    // The result is built before owner goes out of scope and takes the selector with it, so no
    // pointer into the dialog may be returned here.
    return selector->selection();
}

int toneNumberOfSelection(bool preset, int category, int number, int zone)
{
    // User tones are numbered from 0 in the selector. With 200 presets in the category, user
    // number 3 becomes 203. If the category or the current model is unavailable, the number goes
    // on without this shift.
    if (!preset) {
        const skpr::data::DataCategory *dataCategory = skpr::data::DataCategory::fromCategoryId(category, 0);
        skpr::data::KeyboardInfo *model = skpr::data::currentKeyboardInfo;
        if (dataCategory && model)
            number += int(model->presetNameList(dataCategory).size());
    }
    return skpr::data::ToneAreaSwitchInfo(category, zone).toKeyboardNumber(number);
}

} // namespace kub::ted::gui
