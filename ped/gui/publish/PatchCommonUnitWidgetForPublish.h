#pragma once

#include <ted/gui/editors/patch/PatchCommonUnitWidget.h>

namespace kub::ted::gui {

// The stage setting's Common tab as the parameter edit mode names it; it behaves as its base.
class PatchCommonUnitWidgetForPublish : public PatchCommonUnitWidget
{
    Q_OBJECT

public:
    explicit PatchCommonUnitWidgetForPublish(QWidget *parent = nullptr);
};

} // namespace kub::ted::gui
