/*
 * Keeps the registered window in one pointer that does not own it; a lock requested while it is
 * null is not remembered for a later window.
 */
#include <sk/source/gui/services/CloseLockable.h>

namespace kub::skpr::gui {

namespace {
CloseLockable *theMainWindow = nullptr;
}

CloseLockable *CloseLockable::mainWindow()
{
    return theMainWindow;
}

void CloseLockable::setMainWindow(CloseLockable *window)
{
    theMainWindow = window;
}

void CloseLockable::setMainWindowCloseLocked(bool locked)
{
    if (theMainWindow)
        theMainWindow->setCloseLocked(locked);
}

} // namespace kub::skpr::gui
