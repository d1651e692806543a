#pragma once

#include <QDial>

namespace kub {

// A dial turned by dragging the mouse up and down, not around the knob, and by the wheel.
class UpDownDial : public QDial
{
    Q_OBJECT

public:
    explicit UpDownDial(QWidget *parent = nullptr);

    int valuePerPixel() const { return int(valuePerPixel_); }
    void setValuePerPixel(double value) { valuePerPixel_ = value; }
    int wheelStep() const { return wheelStep_; }
    void setWheelStep(int step) { wheelStep_ = step; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    int wheelStep_ = 1;
    double valuePerPixel_ = 1.0;
    int anchorY = 0;
    int anchorValue = 0;
};

} // namespace kub
