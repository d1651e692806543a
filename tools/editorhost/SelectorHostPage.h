#pragma once

#include <ted/gui/framework/page/EditorWidgetBase.h>

class QLabel;

namespace kub::ped::gui {
class EditDataSelector;
}

namespace kub::ted::gui {

// The parameter edit mode's data selector, set into the page so a picture shows it, on the
// category, memory type and row EDITORHOST_SELECTOR names ("category,memType,row"; default
// "5,1,2": the user Melody tones, row 2 current). The first user Melody tones are named on the
// instrument first, and the row "002" carries the edited mark. OK or Cancel shows the answer and
// starts a fresh selector.
class SelectorHostPage : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit SelectorHostPage(QWidget *parent = nullptr);

    int category() const override;
    void setupEditor() override;

private slots:
    void showAnswer();

private:
    ped::gui::EditDataSelector *newSelector();

    QLabel *answer_ = nullptr;
    ped::gui::EditDataSelector *selector_ = nullptr;
};

} // namespace kub::ted::gui
