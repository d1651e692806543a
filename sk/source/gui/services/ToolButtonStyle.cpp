/*
 * Returns one constant sheet for QToolButton widgets: a pale gradient inside a rounded dark
 * border, turning white with bold text under the mouse.
 */
#include <sk/source/gui/services/ToolButtonStyle.h>

namespace kub::skpr::gui {

QString toolButtonStyleSheet()
{
    return QStringLiteral("QToolButton { background-color: qlineargradient( x1: 0, y1: 0, x2: 0.2, y2: 1, stop: 0 "
                          "#F7F7F7, stop: 1 #E7E7E7); color: black; border: 2px solid #191970; border-radius: 3px; } "
                          "QToolButton::hover { background-color:white; font: bold; }\n");
}

} // namespace kub::skpr::gui
