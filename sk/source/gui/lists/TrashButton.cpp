/*
 * Shows a drag through a temporary checked state and hands the dropped data to
 * TrashLabel::throwAway, which does the deletable check. Leaving and dropping both go through
 * release, without which the button would stay checked.
 */
#include <sk/source/gui/lists/TrashButton.h>

#include <sk/source/gui/lists/TrashLabel.h>

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QMessageBox>

namespace kub::skpr::gui {

void TrashButton::showButtonMessage()
{
    QMessageBox::about(this, QString(), tr("If you drop item to this button, delete items."));
}

void TrashButton::dragEnterEvent(QDragEnterEvent *event)
{
    event->accept();
    // setChecked has no effect on a button that isn't checkable, so this comes first.
    setCheckable(true);
    setChecked(true);
}

void TrashButton::dragLeaveEvent(QDragLeaveEvent *event)
{
    event->accept();
    release();
}

void TrashButton::dropEvent(QDropEvent *event)
{
    event->accept();
    release();
    TrashLabel::throwAway(event->mimeData());
}

void TrashButton::release()
{
    setChecked(false);
    setCheckable(false);
}

} // namespace kub::skpr::gui

#include "moc_TrashButton.cpp"
