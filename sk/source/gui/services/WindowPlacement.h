#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

namespace kub::skpr::gui {

// Moves window so that the centre of its frame is the centre of the primary screen's available
// area (the screen without task bars).
void centerOnPrimaryScreen(QWidget *window);

// Where a window asked for geometry (its client area; frame adds the margins of its frame around
// it) shows inside available: a frame larger than the area is made as large as the area, then a
// frame reaching beyond the right or bottom edge is moved left or up until it fits, and one above
// or left of the area is moved down or right. Computed in 64 bits, so that a stored rectangle whose
// edges lie near the limits of int never overflows.
QRect fittedWindowGeometry(const QRect &geometry, const QMargins &frame, const QRect &available);

} // namespace kub::skpr::gui
