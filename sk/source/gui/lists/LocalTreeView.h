#pragma once

// A list of the data files of one category in one PC folder, the PC side of the librarian's drag
// and drop: its rows go to the instrument area list or the package editor; instrument areas
// dropped on it are received into files, package items are extracted, files from the desktop are
// copied in, rows dropped on a trash go to the recycle bin, and its files are renamed in place.
// Which folder it lists is the subclass's choice (directory()).
//
// The view shows the rows through a sorting proxy: the view's indexes are the proxy's, and every
// row is found again by the file name it shows, never by a row number of the source model.

#include <sk/source/gui/lists/BaseTreeView.h>

#include <sk/source/comm/BulkDumpCommand.h>
#include <sk/source/comm/KeyboardCommunicator.h>

#include <QDir>
#include <QFileInfoList>
#include <QHash>
#include <QItemSelection>

namespace kub::skpr::gui {

class LocalTreeViewSortFilterProxyModel;

class LocalTreeView : public BaseTreeView
{
    Q_OBJECT

public:
    explicit LocalTreeView(QWidget *parent);

    // Whether files with this suffix (with its dot, any case) may be dropped from the desktop:
    // the extensions of the current model's area categories, then ".ZPK" and ".MID".
    virtual bool isImportableSuffix(const QString &suffix) const;
    // The folder listed; asked anew at every use.
    virtual QDir directory() const = 0;

    // Copies the importable files among the paths into directory(); the caller reloads.
    void importFiles(const QStringList &paths);
    // Writes the dragged items of a package as new files in directory().
    void savePackageItems(const data::MimeData *data);
    // Queues the bulk receive of one instrument area into a new file of directory().
    void receiveArea(const data::DataCategory *category, int number, const comm::AreaItem &area);

    void dropItems(const QModelIndex &target, const QMimeData *data) override;
    data::MimeData *createMimeData(const QModelIndexList &indexes) override;
    QPixmap dragPixmap(const QModelIndexList &indexes) const override;
    bool acceptsFileUrls() const override;

public slots:
    virtual void reload(kub::skpr::data::const_DataCategory *category);
    virtual void reload(QFileInfoList files, QIcon icon);
    virtual void reload(QFileInfoList files, QHash<QString,QIcon> icons);
    virtual void reload();
    // Moves the selected files to the recycle bin; false when nothing was selected or a move failed.
    virtual bool deleteSelectedFile();
    void sendToTrash() override;

signals:
    void selected(QStringList paths);
    void entiretyKeyboardDropped();
    void fileDeleted();
    void fileRenamed();
    void multipleBulkSendEndCommandStarted();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;

    // The absolute paths in directory() of the files that the column-0 indexes show.
    QStringList filePaths(const QModelIndexList &indexes) const;
    // Where a command started from this list reports: these slots of the list, and the cancel and
    // suspend sources the main window set.
    comm::CommandReceiver commandReceiver(const char *startedSlot, const char *finishedSlot,
                                          const char *progressSlot);

    LocalTreeViewSortFilterProxyModel *proxy;

private slots:
    void emitCommandTitle(QVariant title);
    void emitCommandProgress(int current, int max);
    void onFinishBulkReceive(QVariant result);
    void emitSelectedFileName(QItemSelection selected, QItemSelection deselected);
};

} // namespace kub::skpr::gui
