/*
 * Fills the list from the folder's MIDI files, all with the same icon, and announces each finished
 * reload.
 */
#include <sk/source/gui/phrase/MidiFileTreeView.h>

#include <sk/source/file/FileUtil.h>
#include <sk/source/gui/FileTypeIcons.h>
#include <sk/source/gui/TranslucentPixmap.h>

namespace kub::skpr::gui {

MidiFileTreeView::MidiFileTreeView(QWidget *parent) : PcTreeView(parent) {}

QPixmap MidiFileTreeView::dragPixmap(const QModelIndexList &) const
{
    return scaledTranslucentPixmap(MidiFileIcon().pixmap(24, 24), 1.0, 0.5);
}

void MidiFileTreeView::reload()
{
    if (reloading)
        return;
    reloading = true;
    // Name filters ignore case, so "SONG.MID" is listed too.
    const QFileInfoList files =
            directory().entryInfoList({QStringLiteral("*.mid")}, QDir::Files, QDir::Unsorted);
    LocalTreeView::reload(files, MidiFileIcon());
    // The flag must still be set here: a directly connected slot can call reload() again before
    // emit returns, and that call has to end at the test above.
    emit reloaded();
    reloading = false;
}

} // namespace kub::skpr::gui

#include "moc_MidiFileTreeView.cpp"
