/*
 * Constructs the stage setting's Common tab by handing the parent to its base.
 */
#include <ped/gui/publish/PatchCommonUnitWidgetForPublish.h>

namespace kub::ted::gui {

PatchCommonUnitWidgetForPublish::PatchCommonUnitWidgetForPublish(QWidget *parent) : PatchCommonUnitWidget(parent)
{
}

} // namespace kub::ted::gui

#include "moc_PatchCommonUnitWidgetForPublish.cpp"
