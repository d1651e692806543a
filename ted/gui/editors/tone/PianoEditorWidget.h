#pragma once

#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace Ui {
class PianoEditorWidget;
}

namespace kub::ted::gui {

// The page of a Piano set: the vibrato LFO and the second LFO (filter and amplitude), each with
// its wave selector, and the two layers in units.
class PianoEditorWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit PianoEditorWidget(QWidget *parent = nullptr);
    ~PianoEditorWidget() override;

    void setupEditor() override;
    void reloadLists() override;
    int category() const override;

private:
    Ui::PianoEditorWidget *ui;
};

} // namespace kub::ted::gui
