#pragma once

#include <ted/gui/framework/widgets/GrabbableScrollAreaMixin.h>

#include <QPoint>
#include <QPointer>
#include <QScrollArea>

namespace kub::ted::gui {

// The scroll area around an editor page: dragging with the right button, also over the page's
// controls, scrolls the page. After a drag, the release and the context menu that follows it are
// swallowed, so the control under the pointer neither clicks nor opens its menu; a right click
// without movement still opens the menu.
//
// Where the platform asks for the context menu at the press (X11, Wayland) rather than at the
// release (Windows), the request is held back until the release and then passed on unless the
// content was dragged.
class GrabbableScrollArea : public QScrollArea, public GrabbableScrollAreaMixin
{
    Q_OBJECT

public:
    explicit GrabbableScrollArea(QWidget *parent = nullptr);

    // Makes the area filter every widget inside it, and lets a parameter-bound control that opens
    // its own context menu end a grab. Called once the page's controls exist.
    void installFilterToChildren();
    // The same for the widgets below parent only, made inside the area after that call.
    void installFilterTo(QObject *parent);

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void afterMouseRelease();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private slots:
    void onMouseRelease();
    void onAfterMouseRelease();

private:
    bool grabbing = false;
    bool moved = false;
    // A context-menu request the platform made at the press, passed on at the release.
    QPointer<QWidget> heldMenuTarget;
    QPoint heldMenuPos;
    QPoint heldMenuGlobalPos;
};

} // namespace kub::ted::gui
