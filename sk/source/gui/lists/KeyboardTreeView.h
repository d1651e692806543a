#pragma once

// The instrument's user areas of one category, one row per area. The rows are filled at once with
// placeholders; names and sizes are read lazily, only for the rows near the visible part, once the
// list has been still for a moment. PC files dropped on rows are sent to those areas, rows dragged
// to the trash are cleared, and for categories whose memory the instrument reports as a whole the
// list drives the memory bar above it.

#include <sk/source/gui/lists/RemoteTreeView.h>
#include <sk/source/gui/lists/SizeRole.h>

#include <sk/source/base/CommandErrorCode.h>
#include <sk/source/comm/KeyboardCommunicator.h>

#include <QHash>
#include <QMap>
#include <QSet>
#include <QTimer>

namespace kub::skpr::data {
class DataPackage;
}
namespace kub::skpr::etc {
class GenericChecker;
}

namespace kub::skpr::gui {

class KeyboardTreeView : public RemoteTreeView
{
    Q_OBJECT

public:
    enum Column { AreaColumn, NameColumn, SizeColumn };

    static inline const QString kLoadingText = QStringLiteral("<Loading>");
    static inline const QString kErrorText = QStringLiteral("<Error>");
    static inline const QString kQueuedText = QStringLiteral("<Queued>");
    static inline const QString kSendPicture = QStringLiteral(":/lcd/loading.lcd");
    static inline const QString kClearPicture = QStringLiteral(":/lcd/deleting.lcd");
    // The area reads wait until the list has been still this long.
    static constexpr int kAreaDataLoadDelayMs = 100;
    // Rows read beyond the visible ones, above and below.
    static constexpr int kRowsAroundVisible = 5;
    // Failed reads since the last reload that are tried again; the next one gives up with a message.
    static constexpr int kRetriedFailures = 4;

    explicit KeyboardTreeView(QWidget *parent = nullptr);

    void setReplaceChecker(etc::GenericChecker *checker) { replaceChecker = checker; }

    // The used part of a category memory in percent, both figures without the empty areas:
    // 0 when nothing is used, else 1 to 99, so a bar is never shown full nor empty while in use.
    static int usedPercent(qint64 used, qint64 total);

    void dropItems(const QModelIndex &target, const QMimeData *data) override;
    data::MimeData *createMimeData(const QModelIndexList &indexes) override;
    QPixmap dragPixmap(const QModelIndexList &indexes) const override;
    bool isBusyRow(const QModelIndex &index) const override;
    // A row still "<Loading>": it is read first, and a drop on it judged once it is.
    bool isPendingRow(const QModelIndex &index) const override;
    void prepareLandingRows(const QList<int> &landing) override;
    bool acceptsFileName(QString fileName) const override;
    void dropOntoSelf(const QModelIndex &target, const QMimeData *data) override;

    // Queues the sending of a data file to an area of category (null: the list's); areas outside
    // the category's user areas are left alone.
    virtual void sendFileToArea(const QString &path, const data::DataCategory *category, int area);
    // Queues writing the empty template into an area that holds data.
    virtual void clearArea(int area);

    // The area a row shows as it shows it.
    comm::AreaItem areaItemOfRow(int row) const;

public slots:
    void reload(kub::skpr::data::const_DataCategory *category);
    void reload();
    void applyDataPackage(const kub::skpr::data::DataPackage *package);
    void clearSelectedArea();
    void sendToTrash() override;
    void reloadMemoryBar(kub::skpr::data::const_DataCategory *category);
    void clearIgnoreRow();
    void procForBulkSessionIsEndWithNoError();

signals:
    void areaDeleteFinished();
    void notifyMemoryDisplayRequired(bool visible);
    void notifyCategoryCurrentMemory(int used);
    void notifyCategoryTotalMemory(int total);
    void notifyCategoryMemoryOk();
    void notifyCategoryMemoryError();
    void requireCategoryMemoryReset();
    void notifyError(comm::CommandErrorCode::T code, QString detail);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The rows are read only while the list is shown.
    void showEvent(QShowEvent *event) override;

private slots:
    void emitCommandProgress(int current, int max);
    void onStartBulkSend(QVariant info);
    void onFinishBulkSend(QVariant result);
    void onStartAreaClear(QVariant info);
    void onFinishAreaClear(QVariant result);
    void onFinishAreaDataLoad(QVariant result);
    void onFinishCategoryMemoryLoad(QVariant result);
    void areaDataLoadTimerSlot();

private:
    int firstAreaNumber() const;
    int areaCount() const;
    bool isEmptyArea(int area) const;
    void loadArea(int categoryId, int area);
    void applyAreaData(const QVariant &result);
    // Reads the rows not read yet and not under way.
    void loadUnreadRows(const QList<int> &landing);
    // Sends the drops whose landing rows are all read now, and refuses those that land on a busy
    // row; the others wait for their reads.
    void resolvePendingDrops();
    // Counts a failed read; false (after one message) once the failures are too many.
    bool allowRetry();
    void markLoadingRowsFailed();
    void finishWrite(const QVariant &result);
    comm::CommandReceiver commandReceiver();
    void enqueueWrite(const QList<data::DataCategory::TransferItem> &items, const QString &title,
                      etc::GenericChecker *checker, const comm::AreaItem &target, const QString &picture);

    QString rowText(int row, int column) const;
    void setRowCells(int row, const QString &name, const QIcon &icon, const QString &size, int bytes);
    void setRowState(int row, const QString &text);
    void setRowQueued(int row);
    void reloadQueuedRows();
    bool isIgnoredRow(const data::DataCategory *category, int row) const;
    void addIgnoredRow(const data::DataCategory *category, int row);
    void removeIgnoredRow(const data::DataCategory *category, int row);

    etc::GenericChecker *replaceChecker = nullptr;
    // Per category, the rows waiting for a write; what is read of them meanwhile is not shown.
    QMap<const data::DataCategory *, QSet<int>> ignoredRows;
    int failureCount = 0;
    QTimer areaDataLoadTimer;
    // Areas whose read is under way.
    QSet<int> requestedAreas;
    // Files dropped on rows that were not read yet, in the order they were dropped.
    struct PendingDrop {
        const data::DataCategory *category;
        QStringList paths;
        int firstRow;
        // One row per file from firstRow on, as far as the list goes.
        QList<int> landingRows(int rowCount) const;
    };
    QList<PendingDrop> pendingDrops;
};

} // namespace kub::skpr::gui
