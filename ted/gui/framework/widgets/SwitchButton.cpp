/*
 * Mouse presses and callers both go through setSide(), which stores the side, emits the signals
 * and schedules the repaint that picks the picture.
 */
#include <ted/gui/framework/widgets/SwitchButton.h>

#include <QMouseEvent>
#include <QPainter>

namespace kub {

SwitchButton::SwitchButton(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void SwitchButton::setSide(int side)
{
    if (side == switchState)
        return;
    // Stored before the signals, so a slot that reads state() gets the new side.
    switchState = side;
    if (side == 1)
        emit side2Pushed();
    else if (side == 0)
        emit side1Pushed();
    emit stateChanged(side);
    update();
}

void SwitchButton::setOrientation(Qt::Orientation orientation)
{
    // Needs no repaint, because the orientation decides only which half a press selects.
    switchOrientation = orientation;
}

void SwitchButton::setSidePixmaps(const QPixmap &side1, const QPixmap &side2)
{
    side1Pixmap = side1;
    side2Pixmap = side2;
    update();
}

void SwitchButton::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // The middle pixel belongs to the left or upper half: at a size of 100, x = 50 gives side 0
    // and y = 50 gives side 1.
    if (switchOrientation == Qt::Horizontal)
        setSide(pos.x() > width() / 2 ? 1 : 0);
    else if (switchOrientation == Qt::Vertical)
        setSide(pos.y() > height() / 2 ? 0 : 1);
}

void SwitchButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (switchState == 0)
        painter.drawPixmap(rect(), side1Pixmap);
    else if (switchState == 1)
        painter.drawPixmap(rect(), side2Pixmap);
}

} // namespace kub

#include "moc_SwitchButton.cpp"
