/*
 * Gives the abstract wave file list its ".wav" answers: the name filter, the icon and a route for
 * each kind of entry, where recordings start an audio export and 44100 Hz audio is copied as a
 * file.
 */
#include <sk/source/gui/lists/WaveFileTreeView.h>

#include <sk/source/file/FileUtil.h>
#include <sk/source/gui/FileTypeIcons.h>
#include <sk/source/gui/TranslucentPixmap.h>

namespace kub::skpr::gui {

WaveFileTreeView::WaveFileTreeView(QWidget *parent) : AbstractWaveFileTreeView(parent) {}

QStringList WaveFileTreeView::nameFilters() const
{
    return {QStringLiteral("*.wav")};
}

QIcon WaveFileTreeView::fileIcon() const
{
    return WaveFileIcon();
}

void WaveFileTreeView::exportRecordedEntry(const QString &path, const Entry &entry)
{
    startRecordedAudioExport(path, entry, exportTitle(entry));
}

// Starts no command, so an entry at 42819 Hz leaves this list unchanged.
void WaveFileTreeView::exportEntry42819(const QString &, const Entry &) {}

void WaveFileTreeView::exportEntry44100(const QString &path, const Entry &entry)
{
    startFileCopy(path, entry, QStringLiteral(".wav"), exportTitle(entry));
}

QPixmap WaveFileTreeView::dragPixmap(const QModelIndexList &) const
{
    return scaledTranslucentPixmap(fileIcon().pixmap(24, 24), 1.0, 0.5);
}

} // namespace kub::skpr::gui

#include "moc_WaveFileTreeView.cpp"
