#include <sk/source/gui/services/WaitingNotifierWindow.h>

#include <sk/source/gui/services/CloseLockable.h>
#include <sk/source/gui/services/InputInterlude.h>
#include <sk/source/gui/services/WindowPlacement.h>
#include "ui_WaitingNotifierWindow.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMutex>

#include <atomic>

namespace kub::skpr::gui {

namespace {

// Guards nestingCount and suppressed.
QMutex nestingMutex;
int nestingCount = 0;
bool suppressed = false;
std::atomic_bool shown{false};

} // namespace

WaitingNotifierWindow::WaitingNotifierWindow(QWidget *parent)
    : QDialog(parent)
    , ui_(std::make_unique<Ui::WaitingNotifierWindow>())
{
    QMutexLocker lock(&nestingMutex);
    ++nestingCount;
    if (nestingCount > 1 || suppressed) {
        lock.unlock();
        hide();
        return;
    }
    lock.unlock();

    permitted_ = true;
    ui_->setupUi(this);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    centerOnPrimaryScreen(this);
    setWindowModality(Qt::ApplicationModal);
    setModal(true);
    setWindowOpacity(0.9);
}

WaitingNotifierWindow::~WaitingNotifierWindow()
{
    close();
    ui_.reset();

    QMutexLocker lock(&nestingMutex);
    if (--nestingCount == 0) {
        lock.unlock();
        InputInterlude::deliverWaitingInput();
        CloseLockable::setMainWindowCloseLocked(false);
    }
}

void WaitingNotifierWindow::showIfPermitted()
{
    if (!permitted_)
        return;
    CloseLockable::setMainWindowCloseLocked(true);
    shown = true;
    // Shown while a mouse button is held (a drag's press, or its first move, waits for a read), the
    // window blocks no other: a blocked window drops the press it was given, and the drag's moves
    // and release, which come once the work is over, would reach nothing. Input waits for the work
    // either way.
    setWindowModality(QGuiApplication::mouseButtons() == Qt::NoButton ? Qt::ApplicationModal : Qt::NonModal);
    show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void WaitingNotifierWindow::closeEvent(QCloseEvent *event)
{
    QDialog::closeEvent(event);
    // A nested window never showed; closing it leaves the outer one's flag alone.
    if (permitted_)
        shown = false;
}

void WaitingNotifierWindow::setSuppressed(bool suppress)
{
    QMutexLocker lock(&nestingMutex);
    suppressed = suppress;
}

bool WaitingNotifierWindow::isShown()
{
    return shown;
}

} // namespace kub::skpr::gui

#include "moc_WaitingNotifierWindow.cpp"
