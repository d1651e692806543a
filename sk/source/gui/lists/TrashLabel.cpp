#include <sk/source/gui/lists/TrashLabel.h>

#include <sk/source/gui/lists/BaseTreeView.h>
#include <sk/source/gui/lists/MimeData.h>

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDropEvent>

namespace kub::skpr::gui {

TrashLabel::TrashLabel(QWidget *parent)
    : QLabel(parent), normalPicture(QStringLiteral(":/images/trash.png")), activePicture(QStringLiteral(":/images/trash2.png"))
{
    setPixmap(normalPicture);
}

bool TrashLabel::isDeletable(const QMimeData *data)
{
    const auto *ours = qobject_cast<const data::MimeData *>(data);
    return ours && ours->deletable;
}

void TrashLabel::throwAway(const QMimeData *data)
{
    // A drop is only delivered where the drag was accepted; data that may not be deleted is
    // refused here as well, so a drop that reaches the trash some other way deletes nothing.
    if (!isDeletable(data))
        return;
    if (auto *list = qobject_cast<BaseTreeView *>(static_cast<const data::MimeData *>(data)->source))
        list->sendToTrash();
}

void TrashLabel::dragEnterEvent(QDragEnterEvent *event)
{
    if (!isDeletable(event->mimeData())) {
        event->ignore();
        return;
    }
    event->accept();
    setPixmap(activePicture);
}

void TrashLabel::dragLeaveEvent(QDragLeaveEvent *event)
{
    event->accept();
    setPixmap(normalPicture);
}

void TrashLabel::dropEvent(QDropEvent *event)
{
    event->accept();
    setPixmap(normalPicture);
    throwAway(event->mimeData());
}

} // namespace kub::skpr::gui

#include "moc_TrashLabel.cpp"
