/*
 * Turns a click into a folder choice: the replaceable folderDialog function opens over the button
 * at defaultPath_, and gotDirectoryPath carries the answer on. defaultPath_ changes only through
 * setDefaultPath, so a choice alone does not move the next dialog's starting folder.
 */
#include <sk/source/gui/DirectoryDialogToolButton.h>

#include <sk/source/base/CheckedConnect.h>

#include <QFileDialog>
#include <QFileInfo>

namespace kub::skpr::gui {

DirectoryDialogToolButton::DirectoryDialogToolButton(QWidget *parent) : QToolButton(parent)
{
    kub::checkedConnect(this, SIGNAL(clicked()), this, SLOT(getDirectoryPath()));
}

void DirectoryDialogToolButton::setDefaultPath(QString path)
{
    defaultPath_ = path;
}

QString DirectoryDialogToolButton::systemFolderDialog(QWidget *parent, const QString &startFolder)
{
    return QFileDialog::getExistingDirectory(parent, QString(), startFolder, QFileDialog::ShowDirsOnly);
}

void DirectoryDialogToolButton::getDirectoryPath()
{
    const QString path = folderDialog(this, defaultPath_);
    // A cancelled dialog gives an empty path; a folder removed meanwhile is no choice either.
    if (!path.isEmpty() && QFileInfo::exists(path))
        emit gotDirectoryPath(path);
}

} // namespace kub::skpr::gui

#include "moc_DirectoryDialogToolButton.cpp"
