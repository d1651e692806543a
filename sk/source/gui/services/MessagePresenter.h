#pragma once

// What puts a message box in front of the user. The message service asks every box through one
// presenter, so tests can record the boxes and answer them without a modal loop.

#include <QMessageBox>
#include <QString>

namespace kub::skpr::gui {

struct MessageBoxContent {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

class MessagePresenter
{
public:
    virtual ~MessagePresenter() = default;

    // Runs the box modally on the GUI thread and returns the pressed button. When closeSender is
    // given, its closeSignal closes the box unanswered (NoButton).
    virtual QMessageBox::StandardButton exec(const MessageBoxContent &box, QObject *closeSender = nullptr,
                                             const char *closeSignal = nullptr) = 0;
    // The system's question sound.
    virtual void beep() = 0;
};

} // namespace kub::skpr::gui
