#pragma once

#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace Ui {
class MelodyEditorWidget;
}

namespace kub::ted::gui {

// The page of a Melody set: volume, DCO number, redamper and pan table, the vibrato LFO and the
// second LFO (filter and amplitude), each with its wave selector, and the eight splits in units.
class MelodyEditorWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit MelodyEditorWidget(QWidget *parent = nullptr);
    ~MelodyEditorWidget() override;

    void setupEditor() override;
    void reloadLists() override;
    int category() const override;

private:
    Ui::MelodyEditorWidget *ui;
};

} // namespace kub::ted::gui
