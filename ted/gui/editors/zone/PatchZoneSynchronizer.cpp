/*
 * Decides for a pair of linked zone controls whether the target is left out of the
 * synchronization, asking the page about resonance return levels and the shared tone rule about
 * everything else.
 */
#include <ted/gui/editors/zone/PatchZoneSynchronizer.h>

#include <ted/gui/editors/zone/PatchZoneWidget.h>
#include <ted/gui/editors/zone/ZoneTones.h>

#include <sk/source/ps/PsParameterNames.h>
#include <ted/gui/framework/page/EditorPartsMixin.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace kub::ted::gui {

PatchZoneSynchronizer::PatchZoneSynchronizer(data::PsDataContainer *container, PatchZoneWidget *page)
    : PartsSynchronizer(container, page), container_(container), page_(page)
{
}

bool PatchZoneSynchronizer::isSyncExcluded(EditorPartsMixin *source, EditorPartsMixin *target)
{
    const uint psId = EditorWidgetBase::partPsId(source->widget());
    const BlockNumber targetBlock = EditorWidgetBase::partPsBlock(target->widget());
    // The first block number is the zone; an empty block counts as zone 0.
    const int targetZone = targetBlock.isEmpty() ? 0 : targetBlock.first();
    // The target's zone decides here, not the source's, and the tone rule is not consulted.
    if (psId == skpr::sysex::PsParam::Patch::PATCH_PART_RESONANCE_RETURN_LEVEL)
        return !page_->isZoneResonanceReturnEnabled(targetZone);
    return isToneSyncExcluded(container_, source, target);
}

} // namespace kub::ted::gui

#include "moc_PatchZoneSynchronizer.cpp"
