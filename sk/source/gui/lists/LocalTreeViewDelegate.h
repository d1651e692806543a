#pragma once

// Renames a PC folder list's file when its name cell is edited. The typed name keeps the file's
// extension, stays in the list's folder and never replaces another file; a refused rename leaves
// the cell as it was, without a message.

#include <QDir>
#include <QStyledItemDelegate>

#include <functional>

namespace kub::skpr::gui {

class LocalTreeViewDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // directory gives the folder the list shows, asked anew at every rename.
    LocalTreeViewDelegate(std::function<QDir()> directory, QObject *parent);

    // The name a rename of oldName asks for when newName is typed: the old extension is added
    // when the typed one differs from it (compared ignoring case).
    static QString requestedFileName(const QString &oldName, const QString &typedName);

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

signals:
    void modelDataChanged() const;

private:
    std::function<QDir()> directory;
};

} // namespace kub::skpr::gui
