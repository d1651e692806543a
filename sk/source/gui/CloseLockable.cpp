/*
 * Keeps one program-wide window pointer, null until setMainWindow() stores one; mainWindow() hands
 * it out.
 */
#include "CloseLockable.h"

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

} // namespace kub::skpr::gui
