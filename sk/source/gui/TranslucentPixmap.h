#pragma once

#include <QPixmap>

namespace kub::skpr::gui {

// The drag pictures: source scaled by scale (aspect ratio kept, smooth) with every pixel at the
// same opacity; the source's own transparency is replaced.
QPixmap scaledTranslucentPixmap(const QPixmap &source, double scale, double opacity);

} // namespace kub::skpr::gui
