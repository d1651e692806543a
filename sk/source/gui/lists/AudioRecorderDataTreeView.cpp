/*
 * Empty overrides switch off the drop and delete handling that comes with RemoteTreeView.
 */
#include <sk/source/gui/lists/AudioRecorderDataTreeView.h>

#include <sk/source/gui/lists/MimeData.h>

namespace kub::skpr::gui {

AudioRecorderDataTreeView::AudioRecorderDataTreeView(QWidget *parent) : RemoteTreeView(parent) {}

void AudioRecorderDataTreeView::dropItems(const QModelIndex &, const QMimeData *) {}

data::MimeData *AudioRecorderDataTreeView::createMimeData(const QModelIndexList &)
{
    // An object without items, not null: BaseTreeView::startItemDrag gives up on null before the
    // drag begins.
    return new data::MimeData(this);
}

void AudioRecorderDataTreeView::dropOntoSelf(const QModelIndex &, const QMimeData *) {}

void AudioRecorderDataTreeView::sendToTrash() {}

} // namespace kub::skpr::gui

#include "moc_AudioRecorderDataTreeView.cpp"
