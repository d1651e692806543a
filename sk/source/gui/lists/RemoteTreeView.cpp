/*
 * Lets the base class handle each drop first, then passes one that started in this view and lands
 * on a row to dropOntoSelf.
 */
#include <sk/source/gui/lists/RemoteTreeView.h>

#include <QDropEvent>

namespace kub::skpr::gui {

RemoteTreeView::RemoteTreeView(QWidget *parent) : BaseTreeView(parent) {}

bool RemoteTreeView::acceptsFileUrls() const
{
    return true;
}

void RemoteTreeView::dropEvent(QDropEvent *event)
{
    BaseTreeView::dropEvent(event);
    if (!comesFromThisView(event->mimeData()))
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    // Empty space below the rows gives an invalid index, so there is no target.
    if (!index.isValid())
        return;
    dropOntoSelf(index, event->mimeData());
    event->accept();
}

} // namespace kub::skpr::gui

#include "moc_RemoteTreeView.cpp"
