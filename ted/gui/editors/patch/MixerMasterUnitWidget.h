#pragma once

#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace Ui {
class MixerMasterUnitWidget;
}

namespace kub::ted::gui {

// The stage setting's master volume and pan, bound and reloaded with the mixer's parts.
class MixerMasterUnitWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit MixerMasterUnitWidget(QWidget *parent);
    ~MixerMasterUnitWidget() override;

    Ui::MixerMasterUnitWidget *form() const { return ui; }

    void setupEditor() override;
    int category() const override;

private:
    Ui::MixerMasterUnitWidget *ui;
};

} // namespace kub::ted::gui
