#pragma once

namespace kub::ted::gui {

// While the waiting window shows, a long apply of parameter data lets the event loop come round
// (user input held back) every few values, so the window stays painted and the program does not
// freeze through a reload.
void keepWaitingWindowPaintedDuringApplies();

} // namespace kub::ted::gui
