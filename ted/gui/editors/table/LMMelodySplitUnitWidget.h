#pragma once

#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace Ui {
class LMMelodySplitUnitWidget;
}

namespace kub::ted::gui {

// One of the eight melody splits of an LM melody set: its key range, copy and paste of that key
// range to another split, and its four velocity splits side by side.
class LMMelodySplitUnitWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    LMMelodySplitUnitWidget(int splitIndex, EditorWidgetBase *parent);
    ~LMMelodySplitUnitWidget() override;

    void setupEditor() override;
    int category() const override;

private slots:
    void copyCurrentSplit();
    void pasteCurrentSplit();

private:
    Ui::LMMelodySplitUnitWidget *ui;
    int splitIndex;
};

} // namespace kub::ted::gui
