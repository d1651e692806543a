/*
 * Constructs the stage setting's Master tab by handing the parent on to its base.
 */
#include <ped/gui/publish/PatchMasterEffectWidgetForPublish.h>

namespace kub::ted::gui {

PatchMasterEffectWidgetForPublish::PatchMasterEffectWidgetForPublish(QWidget *parent) : PatchMasterEffectWidget(parent)
{
}

} // namespace kub::ted::gui

#include "moc_PatchMasterEffectWidgetForPublish.cpp"
