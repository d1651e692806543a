/*
 * Lists the *.ZPK files of the current folder, leaving out subfolders of that name, and hands them
 * to the base list with one shared icon, from which the picture shown during a drag is also made.
 */
#include <sk/source/gui/lists/DataPackageFileTreeView.h>

#include <sk/source/gui/TranslucentPixmap.h>

namespace kub::skpr::gui {

DataPackageFileTreeView::DataPackageFileTreeView(QWidget *parent)
    : PcTreeView(parent), packageIcon(QStringLiteral(":/images/package.png"))
{
}

void DataPackageFileTreeView::reload()
{
    // Name filters without QDir::CaseSensitive match any case.
    const QFileInfoList files =
        directory().entryInfoList({QStringLiteral("*.ZPK")}, QDir::Files, QDir::Unsorted);
    LocalTreeView::reload(files, packageIcon);
}

QPixmap DataPackageFileTreeView::dragPixmap(const QModelIndexList &) const
{
    return scaledTranslucentPixmap(packageIcon.pixmap(24, 24), 1, 0.5);
}

} // namespace kub::skpr::gui

#include "moc_DataPackageFileTreeView.cpp"
