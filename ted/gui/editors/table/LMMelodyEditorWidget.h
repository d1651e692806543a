#pragma once

// The LM melody page: the basic values, two LFOs and the eight melody splits, each with its key
// range and four velocity splits, in a scroll area.

#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace Ui {
class LMMelodyEditorWidget;
}

namespace kub::ted::gui {

class LMMelodyEditorWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit LMMelodyEditorWidget(QWidget *parent = nullptr);
    ~LMMelodyEditorWidget() override;

    void setupEditor() override;
    void reloadLists() override;
    int category() const override;

    Ui::LMMelodyEditorWidget *form() const { return ui; }

private:
    Ui::LMMelodyEditorWidget *ui;
};

} // namespace kub::ted::gui
