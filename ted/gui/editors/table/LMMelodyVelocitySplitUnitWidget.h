#pragma once

#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace Ui {
class LMMelodyVelocitySplitUnitWidget;
}

namespace kub::ted::gui {

// One of the four velocity splits of a melody split: the Split set it plays (whose editor its
// "Open Editor" asks for), its velocity range, maximum level, and velocity and controller level
// depth and curve.
class LMMelodyVelocitySplitUnitWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    LMMelodyVelocitySplitUnitWidget(int splitIndex, int velocitySplitIndex, QWidget *parent);
    ~LMMelodyVelocitySplitUnitWidget() override;

    void setupEditor() override;
    void reloadLists() override;
    int category() const override;

private:
    Ui::LMMelodyVelocitySplitUnitWidget *ui;
    int splitIndex;
    int velocitySplitIndex;
};

} // namespace kub::ted::gui
