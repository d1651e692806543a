#pragma once

#include <Qt>

namespace kub::skpr::gui {

// Where the lists keep a row's byte size, beside the size text they show.
constexpr int SizeRole = Qt::UserRole + 100;

} // namespace kub::skpr::gui
