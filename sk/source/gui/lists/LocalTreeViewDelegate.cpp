/*
 * Carries an in-place edit through to the disk before the list shows it. setModelData completes
 * the typed name with requestedFileName, resolves both names in the folder the callback returns at
 * that moment, and renames the file. Only after a successful rename does it write the cell and
 * emit modelDataChanged, so each early return leaves the model as it was.
 */
#include <sk/source/gui/lists/LocalTreeViewDelegate.h>

#include <platform/win32/gui/ShellFileOperations.h>

#include <QFileInfo>
#include <QLineEdit>

namespace kub::skpr::gui {

LocalTreeViewDelegate::LocalTreeViewDelegate(std::function<QDir()> directory, QObject *parent)
    : QStyledItemDelegate(parent)
    , directory(std::move(directory))
{
}

QString LocalTreeViewDelegate::requestedFileName(const QString &oldName, const QString &typedName)
{
    // suffix() is the part after the last dot: for "a.mid", typing "b" gives "b.mid", while
    // "b.MID" stays as typed.
    const QString oldSuffix = QFileInfo(oldName).suffix();
    if (QFileInfo(typedName).suffix().compare(oldSuffix, Qt::CaseInsensitive) != 0)
        return typedName + QLatin1Char('.') + oldSuffix;
    return typedName;
}

void LocalTreeViewDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *lineEdit = qobject_cast<QLineEdit *>(editor);
    if (!lineEdit)
        return;
    const QString oldName = index.data().toString();
    const QString newName = requestedFileName(oldName, lineEdit->text());
    if (newName == oldName)
        return;

    const QDir folder = directory();
    const QString oldPath = QDir::cleanPath(folder.absoluteFilePath(oldName));
    const QString newPath = QDir::cleanPath(folder.absoluteFilePath(newName));
    // A typed separator or parent reference would move the file out of the list's folder.
    if (QFileInfo(oldPath).absolutePath() != QFileInfo(newPath).absolutePath())
        return;
    if (!renameFileChecked(oldPath, newPath))
        return;

    // The base class copies the editor's text into the model, so the editor must hold the
    // completed name first.
    lineEdit->setText(newName);
    QStyledItemDelegate::setModelData(editor, model, index);
    emit modelDataChanged();
}

} // namespace kub::skpr::gui

#include "moc_LocalTreeViewDelegate.cpp"
