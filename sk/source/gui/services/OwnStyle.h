#pragma once

// Bars and tab widgets are drawn in one fixed style whatever the application's style is; each
// widget gets a style object of its own.

class QObject;
class QStyle;
class QWidget;

namespace kub::skpr::gui {

// Gives widget a new Fusion style object owned by owner, which must outlive the widget's use of
// it (a form's owner, whose own children are destroyed after the form's widgets).
QStyle *setOwnFusionStyle(QWidget *widget, QObject *owner);

} // namespace kub::skpr::gui
