#pragma once

// A list widget that also scrolls by dragging its content with the right mouse button.

#include <ted/gui/framework/widgets/GrabbableScrollAreaMixin.h>

#include <QListWidget>

namespace kub::skpr::gui {

class GrabbableListWidget : public QListWidget, public ted::gui::GrabbableScrollAreaMixin
{
    Q_OBJECT

public:
    explicit GrabbableListWidget(QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

} // namespace kub::skpr::gui
