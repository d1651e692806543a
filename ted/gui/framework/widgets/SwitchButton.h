#pragma once

#include <QPixmap>
#include <QWidget>

namespace kub {

// A two-sided switch that shows one of two pictures; a press on one half of the widget chooses
// that side (horizontal: the right half is side 1; vertical: the upper half is side 1).
class SwitchButton : public QWidget
{
    Q_OBJECT

public:
    explicit SwitchButton(QWidget *parent = nullptr);

    int state() const { return switchState; }
    // Side 0 or 1; announces only a change.
    void setSide(int side);

    Qt::Orientation orientation() const { return switchOrientation; }
    void setOrientation(Qt::Orientation orientation);
    // The pictures of side 0 and side 1, drawn scaled over the whole widget.
    void setSidePixmaps(const QPixmap &side1, const QPixmap &side2);

signals:
    void side1Pushed();
    void side2Pushed();
    void stateChanged(int state);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    Qt::Orientation switchOrientation = Qt::Horizontal;
    QPixmap side1Pixmap;
    QPixmap side2Pixmap;
    int switchState = 0;
};

} // namespace kub
