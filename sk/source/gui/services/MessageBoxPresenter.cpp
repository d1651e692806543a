#include <sk/source/gui/services/MessageBoxPresenter.h>

#include <sk/source/base/CheckedConnect.h>

#include <QApplication>

namespace kub::skpr::gui {

QMessageBox::StandardButton MessageBoxPresenter::exec(const MessageBoxContent &content, QObject *closeSender,
                                                      const char *closeSignal)
{
    QMessageBox box(content.icon, content.title, content.text, content.buttons);
    if (content.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(content.defaultButton);
    if (closeSender && closeSignal) {
        kub::checkedConnect(closeSender, closeSignal, &box, SLOT(reject()));
    }
    box.exec();
    // A box closed by the signal has no clicked button.
    QAbstractButton *clicked = box.clickedButton();
    return clicked ? box.standardButton(clicked) : QMessageBox::NoButton;
}

void MessageBoxPresenter::beep()
{
    QApplication::beep();
}

} // namespace kub::skpr::gui
