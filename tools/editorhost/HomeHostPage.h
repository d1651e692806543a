#pragma once

#include <ted/gui/framework/page/EditorWidgetBase.h>

class QLabel;

namespace kub::ted::gui {

// The parameter edit mode's home page with its four zone boxes (nothing in the program shows
// it); the label below names the tab a button announces.
class HomeHostPage : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit HomeHostPage(QWidget *parent = nullptr);

    int category() const override;
    void setupEditor() override;

private slots:
    void showTab(uint num);

private:
    QLabel *announced_ = nullptr;
};

} // namespace kub::ted::gui
