/*
 * Each handler lets QListWidget treat the event first and then passes the right-button press, move
 * or release to the mixin's begin, scroll and end steps.
 */
#include <sk/source/gui/phrase/GrabbableListWidget.h>

#include <QMouseEvent>

namespace kub::skpr::gui {

GrabbableListWidget::GrabbableListWidget(QWidget *parent) : QListWidget(parent), GrabbableScrollAreaMixin(this) {}

void GrabbableListWidget::mousePressEvent(QMouseEvent *event)
{
    QListWidget::mousePressEvent(event);
    if (event->buttons() == Qt::RightButton)
        beginGrabScroll();
}

void GrabbableListWidget::mouseMoveEvent(QMouseEvent *event)
{
    QListWidget::mouseMoveEvent(event);
    if (event->buttons() == Qt::RightButton)
        grabScroll();
}

void GrabbableListWidget::mouseReleaseEvent(QMouseEvent *event)
{
    QListWidget::mouseReleaseEvent(event);
    // A released button is no longer in buttons(), so the release is recognized by button(), the
    // one that changed.
    if (event->button() == Qt::RightButton)
        endGrabScroll();
}

} // namespace kub::skpr::gui

#include "moc_GrabbableListWidget.cpp"
