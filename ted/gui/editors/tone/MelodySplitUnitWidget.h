#pragma once

#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace Ui {
class MelodySplitUnitWidget;
}

namespace kub::ted::gui {

class MelodyEditorWidget;

// One of the eight splits of a Melody set: the Split set it plays, its key and velocity ranges.
class MelodySplitUnitWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    MelodySplitUnitWidget(int splitIndex, MelodyEditorWidget *parent);
    ~MelodySplitUnitWidget() override;

    void setupEditor() override;
    int category() const override;

private slots:
    void copyCurrentSplit();
    void pasteCurrentSplit();

private:
    Ui::MelodySplitUnitWidget *ui;
    int splitIndex;
};

} // namespace kub::ted::gui
