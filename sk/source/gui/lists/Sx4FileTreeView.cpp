/*
 * Supplies the wave file list with its ".sx4" filter, its icon and its export rules, where
 * recordings and 42819 Hz entries share one startFileCopy call.
 */
#include <sk/source/gui/lists/Sx4FileTreeView.h>

namespace kub::skpr::gui {

Sx4FileTreeView::Sx4FileTreeView(QWidget *parent) : AbstractWaveFileTreeView(parent) {}

QStringList Sx4FileTreeView::nameFilters() const
{
    return {QStringLiteral("*.sx4")};
}

QIcon Sx4FileTreeView::fileIcon() const
{
    return QIcon(QStringLiteral(":/images/tonewave.png"));
}

void Sx4FileTreeView::exportRecordedEntry(const QString &path, const Entry &entry)
{
    startFileCopy(path, entry, QStringLiteral(".sx4"), QString());
}

void Sx4FileTreeView::exportEntry42819(const QString &path, const Entry &entry)
{
    exportRecordedEntry(path, entry);
}

// Does nothing, so a 44100 Hz entry starts no copy here.
void Sx4FileTreeView::exportEntry44100(const QString &, const Entry &) {}

} // namespace kub::skpr::gui

#include "moc_Sx4FileTreeView.cpp"
