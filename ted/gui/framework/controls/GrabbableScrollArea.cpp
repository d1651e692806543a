/*
 * Scrolls its content while the right button is dragged, over the area itself or over the child
 * widgets it filters. A press sets grabbing and a move during the grab sets moved, which tells a
 * drag from a plain right click. A context menu asked for during the grab is held back and posted
 * at the release only if nothing moved. installFilterToChildren() must run after the children
 * exist, as later ones are not filtered.
 */
#include <ted/gui/framework/controls/GrabbableScrollArea.h>

#include <sk/source/base/CheckedConnect.h>
#include <ted/gui/framework/page/EditorPartsMixin.h>

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMouseEvent>

namespace kub::ted::gui {

GrabbableScrollArea::GrabbableScrollArea(QWidget *parent) : QScrollArea(parent), GrabbableScrollAreaMixin(this)
{
    // Queued so that moved outlives the release: cleared directly, it would be false again before
    // eventFilter() tests it, and the child would get the release that ends a drag.
    kub::checkedConnect(this, SIGNAL(afterMouseRelease()), this, SLOT(onAfterMouseRelease()), Qt::QueuedConnection);
    setBackgroundRole(QPalette::Light);
}

void GrabbableScrollArea::mousePressEvent(QMouseEvent *event)
{
    QScrollArea::mousePressEvent(event);
    if (event->button() == Qt::RightButton) {
        beginGrabScroll();
        grabbing = true;
    }
}

void GrabbableScrollArea::mouseMoveEvent(QMouseEvent *event)
{
    QScrollArea::mouseMoveEvent(event);
    if (grabbing) {
        grabScroll();
        moved = true;
    }
}

void GrabbableScrollArea::mouseReleaseEvent(QMouseEvent *event)
{
    QScrollArea::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton)
        onMouseRelease();
}

void GrabbableScrollArea::onMouseRelease()
{
    grabbing = false;
    endGrabScroll();
    // The posted event passes eventFilter() again, where it is let through because grabbing is
    // down and moved is false. The event queue owns and deletes it.
    if (heldMenuTarget && !moved)
        QCoreApplication::postEvent(heldMenuTarget,
                                    new QContextMenuEvent(QContextMenuEvent::Mouse, heldMenuPos, heldMenuGlobalPos));
    heldMenuTarget.clear();
    emit afterMouseRelease();
}

void GrabbableScrollArea::onAfterMouseRelease()
{
    moved = false;
}

bool GrabbableScrollArea::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
            beginGrabScroll();
            grabbing = true;
        }
        break;
    case QEvent::MouseMove:
        if (grabbing) {
            grabScroll();
            moved = true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::RightButton)
            onMouseRelease();
        // Swallowed after a drag, so the child doesn't take the release for a click.
        if (moved)
            return true;
        break;
    case QEvent::ContextMenu: {
        auto *menuEvent = static_cast<QContextMenuEvent *>(event);
        // Where the menu event comes with the press, it isn't known yet whether a drag follows, so
        // target and positions are kept for the release. A menu asked for by keyboard isn't held.
        if (grabbing && menuEvent->reason() == QContextMenuEvent::Mouse && watched->isWidgetType()) {
            heldMenuTarget = static_cast<QWidget *>(watched);
            heldMenuPos = menuEvent->pos();
            heldMenuGlobalPos = menuEvent->globalPos();
            return true;
        }
        // Where the menu event comes after the release, moved is still set from the drag and
        // suppresses it.
        if (moved)
            return true;
        break;
    }
    default:
        break;
    }
    return QScrollArea::eventFilter(watched, event);
}

void GrabbableScrollArea::installFilterToChildren()
{
    installFilterTo(this);
}

void GrabbableScrollArea::installFilterTo(QObject *parent)
{
    for (QObject *child : parent->children()) {
        if (auto *widget = qobject_cast<QWidget *>(child)) {
            widget->installEventFilter(this);
            if (auto *part = dynamic_cast<EditorPartsMixin *>(widget)) {
                // The request ends the grab as a release would, so grabbing doesn't stay set if a
                // menu opened by it takes the mouse.
                kub::checkedConnect(part->widget(), SIGNAL(customContextMenuRequested(QPoint)),
                                    this, SLOT(onMouseRelease()));
            }
        }
        installFilterTo(child);
    }
}

} // namespace kub::ted::gui

#include "moc_GrabbableScrollArea.cpp"
