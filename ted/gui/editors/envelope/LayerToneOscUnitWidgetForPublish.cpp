#include <ted/gui/editors/envelope/LayerToneOscUnitWidgetForPublish.h>

#include "ui_LayerToneOscUnitWidget.h"

namespace kub::ted::gui {

void LayerToneOscUnitWidgetForPublish::setupEditor()
{
    ui->pronounciationKeyOffLabel->hide();
    LayerToneOscUnitWidget::setupEditor();
}

int LayerToneOscUnitWidgetForPublish::unitVariant() const
{
    return 2;
}

} // namespace kub::ted::gui

#include "moc_LayerToneOscUnitWidgetForPublish.cpp"
