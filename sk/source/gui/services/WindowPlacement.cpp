#include <sk/source/gui/services/WindowPlacement.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace kub::skpr::gui {

void centerOnPrimaryScreen(QWidget *window)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

} // namespace kub::skpr::gui
