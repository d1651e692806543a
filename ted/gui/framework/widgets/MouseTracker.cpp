/*
 * Each move is measured from the previous one, not from the press, so a receiver has to add up the
 * steps it gets.
 */
#include <ted/gui/framework/widgets/MouseTracker.h>

#include <QMouseEvent>

namespace kub::ted::gui {

MouseTracker::MouseTracker(QWidget *parent)
    : QFrame(parent)
{
    setFrameShadow(QFrame::Raised);
}

void MouseTracker::mousePressEvent(QMouseEvent *event)
{
    lastX = qRound(event->position().x());
    dragging = true;
    setFrameShadow(QFrame::Sunken);
    event->accept();
}

void MouseTracker::mouseMoveEvent(QMouseEvent *event)
{
    if (dragging) {
        const int x = qRound(event->position().x());
        const int dx = x - lastX;
        // Moving the origin along makes the steps add up: from 100 to 103 and then to 101 gives 3
        // and -2.
        lastX = x;
        emit tracking(dx);
    }
    event->accept();
}

void MouseTracker::mouseReleaseEvent(QMouseEvent *event)
{
    dragging = false;
    setFrameShadow(QFrame::Raised);
    event->accept();
}

} // namespace kub::ted::gui

#include "moc_MouseTracker.cpp"
