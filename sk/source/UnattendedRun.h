#pragma once

// Runs with nobody in front of the screen: the process tests and the start-up benchmark set
// TONALIS_UNATTENDED. Message boxes then go to the error output and take their default answer,
// the program says on its output when the main window is shown, and it ends when its input
// closes. A line "close" on its input closes the main window as the user would, and the program
// says "Last window closed" when it is gone. "visit" walks the parameter edit page as a user's
// first look round would (every tab and inner tab, eleven stage settings chosen, a melody, a drum
// and a layer tone in zone 1) and says "Visited"; "stall" says "Longest stall: <n> ms", the
// longest the event loop did not come round from the window's first paint until its tabs were
// built, once that is over.

class QWidget;

namespace kub::skpr {

class UnattendedRun
{
public:
    static bool isRequested();
    // Before the first box can appear.
    static void takeOverMessageBoxes();
    // Once the event loop runs: "Main window shown: connected" (or "disconnected"), then the
    // answers above, and quitting when the input closes.
    static void reportShown(QWidget *window, bool connected);
};

} // namespace kub::skpr
