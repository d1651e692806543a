#pragma once

#include <ted/gui/editors/zone/PatchMasterEffectWidget.h>

namespace kub::ted::gui {

// The stage setting's Master tab as the parameter edit mode names it; it behaves as its base.
class PatchMasterEffectWidgetForPublish : public PatchMasterEffectWidget
{
    Q_OBJECT

public:
    explicit PatchMasterEffectWidgetForPublish(QWidget *parent = nullptr);
};

} // namespace kub::ted::gui
