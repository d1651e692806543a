#pragma once

#include <ted/gui/framework/page/EditorWidgetBase.h>

class QLabel;

namespace kub::ted::gui {

class PsSelectionDialog;

// The editor forms' area selection dialog, set into the page so a picture shows it, beside the
// parameter-set file list with a few marked names and its filter field. OK or Cancel shows the
// answer below the dialog and starts it again.
class SelectionHostPage : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit SelectionHostPage(QWidget *parent = nullptr);

    int category() const override;
    void setupEditor() override;

private slots:
    void showAnswer();

private:
    PsSelectionDialog *newDialog();

    QLabel *answer_ = nullptr;
    PsSelectionDialog *dialog_ = nullptr;
};

} // namespace kub::ted::gui
