#include <ted/gui/editors/zone/ZoneTones.h>

#include <ped/gui/selector/EditDataSelector.h>
#include <sk/source/comm/AreaSwitchInfo.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/gui/framework/page/EditorPartsMixin.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace kub::ted::gui {

namespace PS = skpr::sysex::PS;

bool isToneSyncExcluded(data::PsDataContainer *container, EditorPartsMixin *source, EditorPartsMixin *target)
{
    QWidget *sourceWidget = source->widget();
    if (EditorWidgetBase::partPsId(sourceWidget) != skpr::sysex::PsParam::Patch::PATCH_PART_TONE_NUM)
        return false;
    const BlockNumber targetBlock = EditorWidgetBase::partPsBlock(target->widget());
    const uint targetIndex = targetBlock.isEmpty() ? 0 : targetBlock.first();
    const QString key = container->key(EditorWidgetBase::partPsId(sourceWidget),
                                       EditorWidgetBase::partPsBlock(sourceWidget),
                                       EditorWidgetBase::partPsIndex(sourceWidget));
    const int toneNumber = int(container->valueFromStringByKey(source->valueString(), key));
    int category = 0;
    bool preset = false;
    int index = 0;
    skpr::data::ToneAreaSwitchInfo::toneNumberToArea(toneNumber, &category, &preset, &index);
    switch (category) {
    case PS::Drum:
        // Unsigned, so that index 0 wraps round and passes.
        return targetIndex - 1 <= 2;
    case PS::LayerTone:
        return targetIndex >= 2;
    default:
        return false;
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

} // namespace kub::ted::gui
