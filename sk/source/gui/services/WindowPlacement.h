#pragma once

class QWidget;

namespace kub::skpr::gui {

// Moves window so that the centre of its frame is the centre of the primary screen's available
// area (the screen without task bars).
void centerOnPrimaryScreen(QWidget *window);

} // namespace kub::skpr::gui
