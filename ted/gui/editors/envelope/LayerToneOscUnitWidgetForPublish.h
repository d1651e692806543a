#pragma once

#include <ted/gui/editors/envelope/LayerToneOscUnitWidget.h>

namespace kub::ted::gui {

// The oscillator unit the layer-tone page builds, as the parameter edit mode shows it: without
// the start trigger's hint.
class LayerToneOscUnitWidgetForPublish : public LayerToneOscUnitWidget
{
    Q_OBJECT

public:
    using LayerToneOscUnitWidget::LayerToneOscUnitWidget;

    void setupEditor() override;
    int unitVariant() const override;
};

} // namespace kub::ted::gui
