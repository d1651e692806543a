#include <sk/source/gui/services/MessageBoxPresenter.h>

#include <QApplication>

namespace kub::skpr::gui {

QMessageBox::StandardButton MessageBoxPresenter::exec(const MessageBoxContent &content, QObject *closeSender,
                                                      const char *closeSignal)
{
    QMessageBox box(content.icon, content.title, content.text, content.buttons);
    if (content.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(content.defaultButton);
    if (closeSender && closeSignal) {
        const bool wired = QObject::connect(closeSender, closeSignal, &box, SLOT(reject()));
        Q_ASSERT(wired);
        Q_UNUSED(wired);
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
