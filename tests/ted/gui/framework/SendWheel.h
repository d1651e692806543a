#pragma once

// One wheel turn over the middle of a widget: a positive delta turns away from the user.

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>

inline void sendWheel(QWidget *widget, int delta)
{
    const QPointF centre(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent event(centre, widget->mapToGlobal(centre), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}
