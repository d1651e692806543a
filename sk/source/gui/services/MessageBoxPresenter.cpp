#include <sk/source/gui/services/MessageBoxPresenter.h>

#include <sk/source/base/CheckedConnect.h>

#include <QApplication>

namespace kub::skpr::gui {

QMessageBox::StandardButton MessageBoxPresenter::exec(const MessageBoxContent &content, QObject *closeSender,
                                                      const char *closeSignal)
{
    const std::unique_ptr<QMessageBox> built = build(content);
    QMessageBox &box = *built;
    if (closeSender && closeSignal) {
        kub::checkedConnect(closeSender, closeSignal, &box, SLOT(reject()));
    }
    box.exec();
    // A box closed by the signal has no clicked button.
    QAbstractButton *clicked = box.clickedButton();
    return clicked ? box.standardButton(clicked) : QMessageBox::NoButton;
}

std::unique_ptr<QMessageBox> MessageBoxPresenter::build(const MessageBoxContent &content)
{
    auto box = std::make_unique<QMessageBox>(content.icon, content.title, QString(), content.buttons);
    // Texts carry names from outside (files, packages, areas): shown as written, never as markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(content.text);
    if (content.defaultButton != QMessageBox::NoButton)
        box->setDefaultButton(content.defaultButton);
    return box;
}

void MessageBoxPresenter::beep()
{
    QApplication::beep();
}

} // namespace kub::skpr::gui
