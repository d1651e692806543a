#pragma once

// The window that refuses to close while a waiting window is up: the main window registers
// itself here when its construction starts, and waiting windows set and clear its lock.

namespace kub::skpr::gui {

class CloseLockable
{
public:
    virtual void setCloseLocked(bool locked) = 0;

    // The one main window of the process; null before it exists. GUI thread only.
    static CloseLockable *mainWindow();
    static void setMainWindow(CloseLockable *window);
    // Locks or unlocks the main window, when there is one.
    static void setMainWindowCloseLocked(bool locked);

protected:
    ~CloseLockable() = default;
};

} // namespace kub::skpr::gui
