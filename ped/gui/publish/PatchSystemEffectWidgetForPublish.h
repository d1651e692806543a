#pragma once

#include <ted/gui/editors/zone/PatchSystemEffectWidget.h>

namespace kub::ted::gui {

// The stage setting's System tab as the parameter edit mode names it; it behaves as its base.
class PatchSystemEffectWidgetForPublish : public PatchSystemEffectWidget
{
    Q_OBJECT

public:
    explicit PatchSystemEffectWidgetForPublish(QWidget *parent = nullptr);
};

} // namespace kub::ted::gui
