#pragma once

#include <QString>

namespace kub::skpr::gui {

// The style sheet of the program's tool buttons.
QString toolButtonStyleSheet();

} // namespace kub::skpr::gui
