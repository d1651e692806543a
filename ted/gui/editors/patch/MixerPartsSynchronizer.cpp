/*
 * Decides for a pair of linked controls whether the target must be left out. Resonance is judged
 * by the target's part, the return level also by the page's current state, and everything else is
 * left to the tone rule shared with the zone code.
 */
#include <ted/gui/editors/patch/MixerPartsSynchronizer.h>

#include <ted/gui/editors/patch/MixerEditorWidget.h>
#include <ted/gui/editors/zone/ZoneTones.h>

#include <sk/source/ps/PsParameterNames.h>
#include <ted/gui/framework/page/EditorPartsMixin.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace kub::ted::gui {

MixerPartsSynchronizer::MixerPartsSynchronizer(data::PsDataContainer *container, MixerEditorWidget *page)
    : PartsSynchronizer(container, page), container_(container), page_(page)
{
}

bool MixerPartsSynchronizer::isSyncExcluded(EditorPartsMixin *source, EditorPartsMixin *target)
{
    using enum skpr::sysex::PsParam::Patch::Id;
    // Only parts 1-4 have resonance.
    constexpr quint16 kLastResonancePart = 3;
    const uint psId = EditorWidgetBase::partPsId(source->widget());
    const BlockNumber targetBlock = EditorWidgetBase::partPsBlock(target->widget());
    const quint16 targetPart = targetBlock.isEmpty() ? 0 : targetBlock.first();
    // Parts count from 0, so a target of 4 is excluded by the first test and the page is asked
    // about parts 0 to 3 only.
    if (psId == PATCH_PART_RESONANCE_RETURN_LEVEL)
        return targetPart > kLastResonancePart || !page_->isPartResonanceReturnEnabled(targetPart);
    if (psId == PATCH_PART_RESONANCE_ENABLE)
        return targetPart > kLastResonancePart;
    return isToneSyncExcluded(container_, source, target);
}

} // namespace kub::ted::gui

#include "moc_MixerPartsSynchronizer.cpp"
