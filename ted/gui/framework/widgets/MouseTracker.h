#pragma once

// The fader's drag strip: a raised panel that, between a press and a release of any button,
// turns horizontal mouse movement into signed pixel steps.

#include <QFrame>

namespace kub::ted::gui {

class MouseTracker : public QFrame
{
    Q_OBJECT

public:
    explicit MouseTracker(QWidget *parent = nullptr);

signals:
    void tracking(int dx);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int lastX = 0;
    bool dragging = false;
};

} // namespace kub::ted::gui
