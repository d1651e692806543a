/*
 * Replaces the dial's own mouse and wheel handling: a left press stores an anchor of position and
 * value, and moves compute the value from it for as long as the slider is down.
 */
#include <ted/gui/framework/widgets/UpDownDial.h>

#include <QMouseEvent>
#include <QWheelEvent>

namespace kub {

UpDownDial::UpDownDial(QWidget *parent) : QDial(parent)
{
}

void UpDownDial::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setSliderDown(true);
    anchorY = event->position().toPoint().y();
    anchorValue = value();
}

void UpDownDial::mouseMoveEvent(QMouseEvent *event)
{
    if (!isSliderDown())
        return;
    const int y = event->position().toPoint().y();
    // Counting from the anchor keeps fractions from getting lost between moves. At 0.5 per pixel,
    // 3 pixels up from 10 gives 11.5, truncated to 11.
    const int v = int(anchorValue - (y - anchorY) * valuePerPixel_);
    setValue(v);
    // Past an end the anchor follows the mouse, so turning back changes the value at once.
    if (v < minimum() || v > maximum()) {
        anchorY = y;
        // setValue() has bounded the value, so the anchor takes the end of the range, not v.
        anchorValue = value();
    }
}

void UpDownDial::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        setSliderDown(false);
}

void UpDownDial::wheelEvent(QWheelEvent *event)
{
    setValue(event->angleDelta().y() >= 0 ? value() + wheelStep_ : value() - wheelStep_);
}

} // namespace kub

#include "moc_UpDownDial.cpp"
