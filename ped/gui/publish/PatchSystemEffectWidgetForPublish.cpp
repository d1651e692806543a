/*
 * Constructs the stage setting's System tab by handing the parent on to its base.
 */
#include <ped/gui/publish/PatchSystemEffectWidgetForPublish.h>

namespace kub::ted::gui {

PatchSystemEffectWidgetForPublish::PatchSystemEffectWidgetForPublish(QWidget *parent) : PatchSystemEffectWidget(parent)
{
}

} // namespace kub::ted::gui

#include "moc_PatchSystemEffectWidgetForPublish.cpp"
