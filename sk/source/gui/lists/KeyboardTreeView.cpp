/*
 * Lists the areas of one category of the connected instrument, reads them lazily, and writes or
 * clears them through the communicator. reload fills the rows with a loading text; a timer later
 * requests the rows in and near view, and the answers fill the cells. A dropped file waits in
 * pendingDrops until its rows are known, then marks its row as queued and goes to the
 * communicator, and finishWrite leads back to reading. The name texts double as row state and
 * ignoredRows holds the rows awaiting a write, so both must be kept in step.
 */
#include <sk/source/gui/lists/KeyboardTreeView.h>

#include <sk/source/base/CheckedConnect.h>
#include <sk/source/gui/TranslucentPixmap.h>
#include <sk/source/gui/services/MessageDialog.h>

#include <sk/source/comm/CommandResults.h>
#include <sk/source/data/DataCategories.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/etc/GenericChecker.h>
#include <sk/source/etc/settings/Settings.h>
#include <sk/source/file/AbstractFile.h>
#include <sk/source/file/DataFileSendCheck.h>
#include <sk/source/file/DataPackage.h>
#include <sk/source/gui/lists/MimeData.h>

#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QStandardItemModel>

#include <algorithm>

namespace kub::skpr::gui {

using comm::CommandErrorCode::T;
namespace ErrorCode = comm::CommandErrorCode;
using data::DataCategory;

namespace {

// Area reads have this queue number, which lets reload and allowRetry drop the waiting ones.
constexpr int kAreaQueue = 3;
constexpr int kSizeColumnLetters = 13;

// Compares the exact type and allows no conversion. QVariant::value would return a
// default-constructed record for a foreign type, which could pass for a real answer.
template <typename Record>
bool holds(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<Record>();
}

// Clearing asks nobody: the empty template replaces whatever the area holds.
etc::GenericChecker *alwaysYesChecker()
{
    // Created at the first clearing and never deleted, so the plain pointer handed out with a
    // queued write stays valid.
    static etc::AlwaysYesChecker *checker = new etc::AlwaysYesChecker;
    return checker;
}

} // namespace

KeyboardTreeView::KeyboardTreeView(QWidget *parent) : RemoteTreeView(parent)
{
    // Starting a running single-shot timer begins its wait anew, so a burst of viewport events
    // ends in one pass over the visible rows.
    areaDataLoadTimer.setInterval(kAreaDataLoadDelayMs);
    areaDataLoadTimer.setSingleShot(true);
    kub::checkedConnect(&areaDataLoadTimer, SIGNAL(timeout()), this, SLOT(areaDataLoadTimerSlot()));
    viewport()->installEventFilter(this);
}

// Keeps the extremes apart from a real 0 or 100: 5 of 1000 would round down to 0 and is shown as
// 1, and a full 1000 of 1000 is shown as 99. Nothing used, or no total, gives 0.
int KeyboardTreeView::usedPercent(qint64 used, qint64 total)
{
    if (used <= 0 || total <= 0)
        return 0;
    return int(std::clamp<qint64>(used * 100 / total, 1, 99));
}

// Rows count from 0 and areas from this number, so area = firstAreaNumber() + row throughout the
// class. Without a current model or a category it is 0, and areaCount is 0 as well.
int KeyboardTreeView::firstAreaNumber() const
{
    const data::KeyboardInfo *info = data::currentKeyboardInfo;
    return info && category ? info->firstAreaNumber(category) : 0;
}

int KeyboardTreeView::areaCount() const
{
    const data::KeyboardInfo *info = data::currentKeyboardInfo;
    return info && category ? info->areaCount(category) : 0;
}

// --- rows -------------------------------------------------------------------------------------

QString KeyboardTreeView::rowText(int row, int column) const
{
    const QStandardItem *item = rows->item(row, column);
    return item ? item->text() : QString();
}

// The size cell holds two values: the text shown, and the plain byte count under SizeRole. An
// empty size text is also what tells isEmptyArea and areaItemOfRow that the area has nothing to
// offer. A row that does not exist is skipped.
void KeyboardTreeView::setRowCells(int row, const QString &name, const QIcon &icon, const QString &size, int bytes)
{
    QStandardItem *nameItem = rows->item(row, NameColumn);
    QStandardItem *sizeItem = rows->item(row, SizeColumn);
    if (!nameItem || !sizeItem)
        return;
    nameItem->setText(name);
    nameItem->setIcon(icon);
    sizeItem->setText(size);
    sizeItem->setData(bytes, SizeRole);
}

// Blanks icon and size along with setting the text. A row in any such state therefore counts as
// empty and can be neither dragged out nor cleared.
void KeyboardTreeView::setRowState(int row, const QString &text)
{
    setRowCells(row, text, spaceIcon(), QString(), 0);
}

// Marks the row twice on purpose: the text is lost when the rows are rebuilt, while the ignored
// set survives and lets reload put the text back, even after another category was shown in
// between.
void KeyboardTreeView::setRowQueued(int row)
{
    setRowState(row, kQueuedText);
    addIgnoredRow(category, row);
}

// Changes the text only and requests nothing. Callers run areaDataLoadTimerSlot afterwards, which
// looks for rows with the loading text.
void KeyboardTreeView::reloadQueuedRows()
{
    for (int row = 0; row < rows->rowCount(); ++row) {
        if (rowText(row, NameColumn) == kQueuedText)
            setRowState(row, kLoadingText);
    }
}

void KeyboardTreeView::markLoadingRowsFailed()
{
    for (int row = 0; row < rows->rowCount(); ++row) {
        // The size test spares an area whose data happen to be named like the loading text: once
        // read, it shows a size.
        if (rowText(row, NameColumn) == kLoadingText && rowText(row, SizeColumn).isEmpty())
            setRowState(row, kErrorText);
    }
}

bool KeyboardTreeView::isIgnoredRow(const DataCategory *category, int row) const
{
    return ignoredRows.value(category).contains(row);
}

void KeyboardTreeView::addIgnoredRow(const DataCategory *category, int row)
{
    ignoredRows[category].insert(row);
}

void KeyboardTreeView::removeIgnoredRow(const DataCategory *category, int row)
{
    // The local rows hides the member of the same name: here it is an iterator to a set of row
    // numbers, not the item model.
    const auto rows = ignoredRows.find(category);
    if (rows != ignoredRows.end())
        rows->remove(row);
}

void KeyboardTreeView::clearIgnoreRow()
{
    ignoredRows.clear();
}

// Drops the marks of all categories, not just the one shown, then requests the visible rows at
// once instead of waiting for the timer. Rows still marked would have their answers discarded by
// applyAreaData.
void KeyboardTreeView::procForBulkSessionIsEndWithNoError()
{
    clearIgnoreRow();
    reloadQueuedRows();
    areaDataLoadTimerSlot();
}

// Covers rows still unread, failed, or waiting for a write. isPendingRow picks out the unread ones
// that will resolve by themselves; resolvePendingDrops waits for those and gives up on the rest.
bool KeyboardTreeView::isBusyRow(const QModelIndex &index) const
{
    const QString name = rowText(index.row(), NameColumn);
    return name == kLoadingText || name == kErrorText || isIgnoredRow(category, index.row());
}

bool KeyboardTreeView::isPendingRow(const QModelIndex &index) const
{
    return rowText(index.row(), NameColumn) == kLoadingText && !isIgnoredRow(category, index.row());
}

void KeyboardTreeView::prepareLandingRows(const QList<int> &landing)
{
    // Read as the visible rows are, so the drop finds them known.
    loadUnreadRows(landing);
}

// Requests the given rows even if they lie outside the visible range. Areas already asked for are
// skipped, so it may be called repeatedly while a drop is waiting.
void KeyboardTreeView::loadUnreadRows(const QList<int> &landing)
{
    if (!category || !communicator || !communicator->isConnected())
        return;
    for (int row : landing) {
        const int area = firstAreaNumber() + row;
        if (row < rows->rowCount() && !requestedAreas.contains(area) && isPendingRow(rows->index(row, NameColumn)))
            loadArea(category->categoryId(), area);
    }
}

// Goes by the size text, so unread, queued and failed rows count as empty too, as do areas before
// the first or after the last row.
bool KeyboardTreeView::isEmptyArea(int area) const
{
    return area < firstAreaNumber() || rowText(area - firstAreaNumber(), SizeColumn).isEmpty();
}

comm::AreaItem KeyboardTreeView::areaItemOfRow(int row) const
{
    comm::AreaItem item;
    item.checkArea = true;
    if (!rowText(row, SizeColumn).isEmpty()) {
        item.exists = true;
        item.name = rowText(row, NameColumn);
        // Takes the byte count stored beside the text, because the text is formatted for reading
        // and for tone data does not show the reported size.
        item.size = rows->item(row, SizeColumn)->data(SizeRole).toInt();
    }
    return item;
}

// --- reloading --------------------------------------------------------------------------------

void KeyboardTreeView::reload()
{
    reload(category);
}

// Rebuilds the rows for the category and discards reads still queued for the old list. Nothing is
// requested here directly: the rows start with the loading text and the timer does the rest.
// Without a connection a single blank row is shown.
void KeyboardTreeView::reload(data::const_DataCategory *newCategory)
{
    if (!newCategory)
        return;
    if (newCategory != category)
        scrollToTop();
    saveViewState();
    category = newCategory;
    // Gives the new list its full number of retries, and allows the communication error message to
    // appear again.
    failureCount = 0;
    rows->clear();
    // Reads of the previous list are dropped; parameter writes queued beside them still go out.
    if (communicator)
        communicator->clearQueuedQueries(kAreaQueue);
    reloadMemoryBar(category);

    if (!communicator || !communicator->isConnected()) {
        pendingDrops.clear(); // no rows will be read for them
        rows->appendRow({new QStandardItem, new QStandardItem, new QStandardItem});
    } else {
        const data::KeyboardInfo *info = data::currentKeyboardInfo;
        const int count = areaCount();
        for (int row = 0; row < count; ++row) {
            auto *number = new QStandardItem(info->dataNumberText(category->categoryId(), sysex::PS::User, row));
            auto *name = new QStandardItem(spaceIcon(), kLoadingText);
            auto *size = new QStandardItem;
            number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            size->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            rows->appendRow({number, name, size});
            // A row with a write outstanding gets its queued text back. The others start the
            // timer, which still fires just once however often the loop starts it.
            if (isIgnoredRow(category, row))
                setRowQueued(row);
            else
                areaDataLoadTimer.start();
        }
        if (count > 0)
            rows->item(0, AreaColumn)->setSizeHint(iconSize());
        disableLastColumnSelection(rows);
    }

    setColumnTitles({tr("Area"), tr("Data Name"), tr("Size")});
    header()->setStretchLastSection(false); // the names take the room, the sizes keep theirs
    header()->setSectionResizeMode(AreaColumn, QHeaderView::ResizeToContents);
    header()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    header()->setSectionResizeMode(SizeColumn, QHeaderView::Fixed);
    header()->resizeSection(SizeColumn, kSizeColumnLetters * fontMetrics().horizontalAdvance(QLatin1Char('M')));
    // Needed when the category changes: an answer for another category returns before it takes its
    // area out of the set, so leftover numbers would stop the same areas of this list from being
    // requested.
    requestedAreas.clear();
    restoreViewState();
}

// --- lazy reading of the area data ------------------------------------------------------------

bool KeyboardTreeView::eventFilter(QObject *watched, QEvent *event)
{
    // Any event of the viewport (paint, scroll, mouse, resize) postpones the reads, so they are
    // made once the list has come to rest.
    if (watched == viewport())
        areaDataLoadTimer.start();
    return RemoteTreeView::eventFilter(watched, event);
}

void KeyboardTreeView::showEvent(QShowEvent *event)
{
    RemoteTreeView::showEvent(event);
    areaDataLoadTimer.start();
}

void KeyboardTreeView::areaDataLoadTimerSlot()
{
    // A list that is not shown has no visible rows: it reads nothing until it is shown.
    if (!category || !isVisible())
        return;
    const int count = rows->rowCount();
    // indexAt finds nothing below the last row of a short list, so an invalid bottom means the
    // last row, and an invalid top means row 0.
    const QModelIndex top = indexAt(QPoint(0, 0));
    const QModelIndex bottom = indexAt(QPoint(0, viewport()->height()));
    const int topRow = top.isValid() ? top.row() : 0;
    const int bottomRow = bottom.isValid() ? bottom.row() : count - 1;
    // The range is widened at both ends and cut to the rows that exist. If kRowsAroundVisible were
    // 5, rows 10 to 20 in view would request 5 to 25, and rows 2 to 12 would request 0 to 17.
    const int first = qMax(topRow - kRowsAroundVisible, 0);
    const int last = qMin(bottomRow + kRowsAroundVisible, qMin(areaCount(), count) - 1);
    for (int row = first; row <= last; ++row) {
        const int area = firstAreaNumber() + row;
        if (!requestedAreas.contains(area) && rowText(row, NameColumn) == kLoadingText)
            loadArea(category->categoryId(), area);
    }
}

// Translates the list's area number into the category's global number for the request;
// applyAreaData converts it back with localNumber.
void KeyboardTreeView::loadArea(int categoryId, int area)
{
    const DataCategory *areaCategory = DataCategory::fromCategoryId(categoryId, 0);
    if (!communicator || !areaCategory)
        return;
    communicator->requestAreaData(areaCategory->areaCategoryId(), areaCategory->globalNumber(area),
                                  areaCategory->memoryKind(), this, SLOT(onFinishAreaDataLoad(QVariant)), kAreaQueue,
                                  Qt::QueuedConnection);
    // The queued connection delivers the answer from the event loop, after this line. If the slot
    // ran during the request, its removal would come first and the area would stay listed as
    // requested.
    requestedAreas.insert(area);
}

// Any answer, failed ones included, may settle the last row a waiting drop depends on, so the
// drops are looked at again after each one.
void KeyboardTreeView::onFinishAreaDataLoad(QVariant result)
{
    applyAreaData(result);
    resolvePendingDrops();
}

void KeyboardTreeView::applyAreaData(const QVariant &result)
{
    if (!holds<comm::AreaData>(result))
        return;
    const auto data = result.value<comm::AreaData>();
    // A read for a list shown before does not touch this one.
    if (!category || DataCategory::fromCategoryId(data.category, data.number) != category)
        return;
    const int area = category->localNumber(data.number);
    const int row = area - firstAreaNumber();
    // Comes before the checks for range, cancellation and errors, so that an area whose read came
    // to nothing can be requested again.
    requestedAreas.remove(area);
    if (row < 0 || row >= rows->rowCount())
        return;
    // Dropped from the queue by a reload or a page change; whoever dropped it reads anew.
    if (data.errorCode == ErrorCode::Cancelled)
        return;

    if (data.errorCode != ErrorCode::None) {
        // While retries remain, the same area is requested again and its row keeps the loading
        // text. After that this row and the others still loading turn to the error text, which
        // makes them busy rather than pending.
        if (!allowRetry()) {
            setRowState(row, kErrorText);
            markLoadingRowsFailed();
        } else if (communicator && communicator->isConnected() && !isIgnoredRow(category, row)) {
            loadArea(category->categoryId(), area);
        }
        return;
    }
    // The answer may describe the area as it was before the write that is still waiting, so the
    // queued text stays and the area is read again later.
    if (isIgnoredRow(category, row))
        return;
    if (!data.exists) {
        setRowCells(row, QString(), spaceIcon(), QString(), 0);
        return;
    }
    const QString name = category->isSettingCategory() ? category->displayName() : data.name;
    // Tone data always have the size of the category's template, whatever the instrument counts.
    const bool tone = qobject_cast<const data::ToneDataCategory *>(category) != nullptr;
    const int shownSize = tone ? category->emptyDataSize() : data.size;
    // A negative size is raised to 0 before the cast, which would otherwise turn it into a huge
    // unsigned number. The reported size goes into SizeRole unchanged, even where the text shows
    // the template's.
    setRowCells(row, name, category->icon24(), sizeText(quint64(qMax(shownSize, 0))), data.size);
}

// Counts failures of area reads and memory queries together until the next reload. If
// kRetriedFailures were 3, the first three failures would return true, the fourth would clear the
// queue and show the message once, and later ones would just return false.
bool KeyboardTreeView::allowRetry()
{
    if (failureCount < kRetriedFailures) {
        ++failureCount;
        return true;
    }
    if (failureCount == kRetriedFailures) {
        if (communicator)
            communicator->clearQueuedQueries(kAreaQueue);
        MessageDialog::request(MessageDialog::CommunicationError);
    }
    ++failureCount;
    return false;
}

// --- memory bar -------------------------------------------------------------------------------

void KeyboardTreeView::reloadMemoryBar(data::const_DataCategory *memoryCategory)
{
    if (!communicator || !communicator->isConnected() || !memoryCategory || !memoryCategory->showsMemoryUsage()) {
        emit notifyMemoryDisplayRequired(false);
        return;
    }
    // A total of 0 stands until the answer arrives; onFinishCategoryMemoryLoad then sends 100 as
    // the total and the percentage as the current value.
    emit notifyCategoryTotalMemory(0);
    emit notifyMemoryDisplayRequired(true);
    // A transfer under way asks again when it ends.
    if (!communicator->isQueueEmpty(comm::KeyboardCommunicator::kHeavyQueue) || comm::BulkDumpCommand::isAnyRunning())
        return;
    const data::KeyboardInfo *info = data::currentKeyboardInfo;
    const comm::CategoryMemoryCommandInfo memoryInfo{memoryCategory->emptyAreaSize(),
                                                     info ? info->areaCount(memoryCategory) : 0};
    communicator->requestCategoryMemory(memoryCategory->categoryId(), QVariant::fromValue(memoryInfo), this,
                                        SLOT(onFinishCategoryMemoryLoad(QVariant)));
}

void KeyboardTreeView::onFinishCategoryMemoryLoad(QVariant result)
{
    // A value of another type is treated like a failed query and ends up in the retry branch at
    // the bottom, as does a total of zero.
    const bool record = holds<comm::CategoryMemoryCommandResult>(result);
    const auto memory = record ? result.value<comm::CategoryMemoryCommandResult>() : comm::CategoryMemoryCommandResult{};
    // Dropped by a reload, which asks anew.
    if (record && memory.errorCode == ErrorCode::Cancelled)
        return;
    if (record && memory.errorCode == ErrorCode::None) {
        const DataCategory *memoryCategory = DataCategory::fromCategoryId(memory.category, 0);
        if (memoryCategory != category)
            return; // asked for a list shown before
        qint64 used = memory.used;
        qint64 total = memory.areaSize;
        // Every area takes this much even when empty; the bar shows what the data take.
        if (memoryCategory->emptyAreaSize() > 0) {
            // With 10 areas of 100 bytes each when empty, 1500 used of 3000 become 500 of 2000,
            // and the bar shows 25 percent instead of 50.
            const qint64 empty = qint64(memoryCategory->emptyAreaSize()) * areaCount();
            used -= empty;
            total -= empty;
        }
        used = qMax<qint64>(used, 0);
        total = qMax<qint64>(total, 0);
        if (total > 0) {
            emit requireCategoryMemoryReset();
            emit notifyCategoryTotalMemory(100);
            emit notifyCategoryCurrentMemory(usedPercent(used, total));
            emit notifyCategoryMemoryOk();
            return;
        }
        qDebug() << "Category Memory Total is Zero!";
    }
    if (allowRetry()) {
        reloadMemoryBar(category);
    } else {
        emit notifyCategoryMemoryError();
        // The reads have been dropped from the queue by now, so the loading rows would wait
        // forever. Once they are marked failed they no longer count as pending, and the call below
        // can discard the drops that were waiting for them.
        markLoadingRowsFailed();
        resolvePendingDrops();
    }
}

// --- dragging out -----------------------------------------------------------------------------

data::MimeData *KeyboardTreeView::createMimeData(const QModelIndexList &indexes)
{
    if (!category)
        return nullptr;
    QList<int> dragged;
    for (int row : uniqueSortedRows(indexes)) {
        const int area = firstAreaNumber() + row;
        if (!isEmptyArea(area))
            dragged.append(area);
    }
    if (dragged.isEmpty())
        return nullptr;
    auto *mime = new data::MimeData(this);
    mime->areas = dragged;
    // Records name and byte count of each area as shown when the drag starts, so the receiver has
    // something to compare the area with.
    for (int area : std::as_const(dragged))
        mime->areaChecks.insert(area, areaItemOfRow(area - firstAreaNumber()));
    mime->category = category;
    mime->deletable = category->isDeletable();
    return mime;
}

QPixmap KeyboardTreeView::dragPixmap(const QModelIndexList &) const
{
    if (!category)
        return {};
    return scaledTranslucentPixmap(category->icon24().pixmap(QSize(24, 24), QIcon::Normal, QIcon::On), 1.0, 0.5);
}

// --- sending and clearing ---------------------------------------------------------------------

bool KeyboardTreeView::acceptsFileName(QString fileName) const
{
    return category && category->fileExtensions().contains(u'.' + QFileInfo(fileName).suffix().toUpper());
}

void KeyboardTreeView::dropOntoSelf(const QModelIndex &, const QMimeData *) {}

void KeyboardTreeView::dropItems(const QModelIndex &target, const QMimeData *data)
{
    if (!category || !target.isValid() || !data)
        return;
    // A drag that started in this list carries areas but no file paths, so it ends at the empty
    // check below.
    const auto *mime = qobject_cast<const data::MimeData *>(data);
    const QStringList paths = mime ? mime->filePaths : acceptableLocalFiles(data, category->fileExtensions());
    if (paths.isEmpty())
        return;
    // Rows far below the visible ones may not be read yet: the drop waits for them, then the
    // busy rule judges it on what they hold.
    pendingDrops.append({category, paths, target.row()});
    resolvePendingDrops();
}

// Lists the rows the files would fill, cut at the end of the list: three files dropped on row 8 of
// 10 land on rows 8 and 9. The third is turned away later by the range check in sendFileToArea.
QList<int> KeyboardTreeView::PendingDrop::landingRows(int rowCount) const
{
    QList<int> landing;
    for (int row = firstRow; row < rowCount && row - firstRow < paths.size(); ++row)
        landing.append(row);
    return landing;
}

// Works through the drops in the order they were made and stops at the first one with an unread
// landing row; later drops wait behind it. One busy row discards the whole drop. Since sending
// marks its rows as queued, a second drop waiting for the same rows is then discarded as busy.
void KeyboardTreeView::resolvePendingDrops()
{
    while (!pendingDrops.isEmpty()) {
        const PendingDrop &next = pendingDrops.first();
        if (next.category != category) {
            pendingDrops.removeFirst(); // the list shows other areas now
            continue;
        }
        const QList<int> landing = next.landingRows(rows->rowCount());
        bool unread = false;
        bool busy = false;
        for (int row : landing) {
            const QModelIndex index = rows->index(row, NameColumn);
            unread = unread || isPendingRow(index);
            busy = busy || (isBusyRow(index) && !isPendingRow(index));
        }
        if (unread) {
            loadUnreadRows(landing); // again, should a page change have dropped a read
            return;
        }
        // Taken out by value before anything is sent: next refers into the list, and the entry
        // must be gone should sending lead back into this method.
        const PendingDrop drop = pendingDrops.takeFirst();
        if (busy)
            continue; // a row it lands on waits for a write or could not be read
        for (qsizetype i = 0; i < drop.paths.size(); ++i)
            sendFileToArea(drop.paths[i], drop.category, firstAreaNumber() + drop.firstRow + int(i));
    }
}

comm::CommandReceiver KeyboardTreeView::commandReceiver()
{
    return {this,         SLOT(onStartBulkSend(QVariant)), SLOT(onFinishBulkSend(QVariant)),
            SLOT(emitCommandProgress(int,int)), cancelSender, cancelSignal, suspendSender, suspendSignal};
}

// Uses the communicator without a test, so callers must have checked it. The signal follows the
// enqueueing, when the command is already in place.
void KeyboardTreeView::enqueueWrite(const QList<data::DataCategory::TransferItem> &items, const QString &title,
                                    etc::GenericChecker *checker, const comm::AreaItem &target,
                                    const QString &picture)
{
    communicator->enqueueBulkSend(items, title, checker, target, picture, commandReceiver());
    emit newCommandRegistered();
}

// Checks everything before it marks the row: range, readability, content for this model, and
// bodies to transfer. A file that fails leaves the list unchanged. A null category stands for the
// one shown; another category is allowed and is how a data package reaches areas outside the list.
void KeyboardTreeView::sendFileToArea(const QString &path, const DataCategory *areaCategory, int area)
{
    if (!areaCategory)
        areaCategory = category;
    const data::KeyboardInfo *info = data::currentKeyboardInfo;
    if (!communicator || !replaceChecker || !areaCategory || !info)
        return;
    // Silently ends the files of a drop that run past the last area.
    if (area < info->firstAreaNumber(areaCategory) || area > info->lastAreaNumber(areaCategory))
        return;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        emit notifyError(ErrorCode::FileRead, QString());
        return;
    }
    const QString fileName = QFileInfo(path).fileName();
    int result = 0;
    const QSharedPointer<file::AbstractFile> dataFile =
        file::parseDataFileForSend(areaCategory, info->modelName().trimmed(), file.readAll(), &result);
    const QList<DataCategory::TransferItem> items = dataFile ? areaCategory->transferItems(*dataFile, area)
                                                             : QList<DataCategory::TransferItem>();
    if (result == 0 && items.isEmpty())
        result = 3; // a data file without the bodies the category's areas need
    if (result != 0) {
        MessageDialog::requestFileError(result, fileName);
        return;
    }

    const int row = area - info->firstAreaNumber(areaCategory);
    const QString title = tr("Sending \"") + fileName + tr("\" to ") + areaCategory->displayName() + u' '
                          + info->dataNumberText(areaCategory->categoryId(), sysex::PS::User, row);
    // The rows show the list's category only: for another one the area is not checked against
    // what a row shows, and nothing is marked but its place among the waiting writes.
    comm::AreaItem target;
    if (areaCategory == category) {
        // The row has to be recorded before it is marked: setRowQueued blanks name and size, and
        // the area would then look empty to the check made before writing.
        target = areaItemOfRow(row);
        setRowQueued(row);
    } else {
        addIgnoredRow(areaCategory, row);
    }
    enqueueWrite(items, title, replaceChecker, target, kSendPicture);
}

// Clearing is a write of the category's empty template, so it follows the same path as a sent
// file. Areas without a size are skipped, which includes rows already queued; clearing twice
// therefore enqueues one write.
void KeyboardTreeView::clearArea(int area)
{
    if (!communicator || !category || isEmptyArea(area) || !category->isDeletable())
        return;
    const int row = area - firstAreaNumber();
    const QSharedPointer<file::AbstractFile> empty = category->createFile();
    empty->parse(category->emptyTemplateData(area));
    const QList<DataCategory::TransferItem> items = category->transferItems(*empty, area);
    if (items.isEmpty())
        return;
    qDebug() << category->tag();
    setRowQueued(row);
    const QString title = tr("Deleting ") + category->displayName() + tr(" Area ")
                          + data::currentKeyboardInfo->dataNumberText(category->categoryId(), sysex::PS::User, row);
    // The AreaItem is left at its defaults, so this write passes no recorded content of the area
    // along.
    enqueueWrite(items, title, alwaysYesChecker(), comm::AreaItem{}, kClearPicture);
}

void KeyboardTreeView::clearSelectedArea()
{
    const int first = firstAreaNumber();
    for (int row : uniqueSortedRows(selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList()))
        clearArea(first + row);
}

void KeyboardTreeView::sendToTrash()
{
    clearSelectedArea();
}

// Sends each element to the area and category it names, whatever the list shows. These sends do
// not wait in pendingDrops, so rows not read yet are recorded as they stand. Relative paths are
// taken from the main data folder, absolute ones are used as they are.
void KeyboardTreeView::applyDataPackage(const data::DataPackage *package)
{
    if (!package)
        return;
    const QString folder = etc::Settings::instance()->mainDataDirectory;
    etc::Settings::createDirectoryIfMissing(folder);
    const QDir dataFolder(folder);
    for (const data::DataPackageElement &element : package->elements)
        sendFileToArea(dataFolder.filePath(element.filePath), element.category, element.areaNum);
}

// --- following the writes ---------------------------------------------------------------------

void KeyboardTreeView::emitCommandProgress(int current, int max)
{
    emit commandProgress(current, max);
}

void KeyboardTreeView::onStartBulkSend(QVariant info)
{
    const QString title = holds<comm::BulkSendCommandInfo>(info) ? info.value<comm::BulkSendCommandInfo>().name
                                                                 : QString();
    emit commandStarted(QVariant(title));
}

void KeyboardTreeView::onStartAreaClear(QVariant info)
{
    onStartBulkSend(info);
}

void KeyboardTreeView::onFinishBulkSend(QVariant result)
{
    emit commandFinished(result);
    finishWrite(result);
}

void KeyboardTreeView::onFinishAreaClear(QVariant result)
{
    emit areaDeleteFinished();
    finishWrite(result);
}

// Ends each write, good or bad. After a success the queued marks stay until the communicator
// reports the end of the whole series, and then all go at once. After a failure or a cancel just
// the row concerned is released, the queued rows are set to loading, and the visible ones are
// requested again.
void KeyboardTreeView::finishWrite(const QVariant &result)
{
    const auto write = holds<comm::BulkSendCommandResult>(result) ? result.value<comm::BulkSendCommandResult>()
                                                                  : comm::BulkSendCommandResult{};
    const DataCategory *written = DataCategory::fromCategoryId(write.category, write.number);
    const data::KeyboardInfo *info = data::currentKeyboardInfo;

    if (written && write.errorCode == ErrorCode::None) {
        if (communicator && communicator->endMultipleBulkSend(write.category, write.number))
            procForBulkSessionIsEndWithNoError();
        reloadMemoryBar(category);
        return;
    }
    if (communicator)
        communicator->rejectBulkDump(write.category, write.number);
    if (write.errorCode != ErrorCode::Cancelled) {
        // A result without a failure of its own names no category of ours, or is no result at
        // all: whatever happened to the area, the list cannot count it as written.
        const bool failure = write.errorCode > ErrorCode::None && write.errorCode < ErrorCode::Unset;
        const T code = failure ? T(write.errorCode) : ErrorCode::Communication;
        // Numbers the area from 1 for the user: with a first area number of 0, local number 4 is
        // reported as area 5.
        const QString detail = written && info ? tr("Send to %1 area %2")
                                                     .arg(written->displayName())
                                                     .arg(written->localNumber(write.number)
                                                          - info->firstAreaNumber(written) + 1)
                                               : QString();
        emit notifyError(code, detail);
    }
    // Released before the reads below are requested, because applyAreaData discards answers for
    // rows still in the ignored set and the row would never show its content.
    if (written && info)
        removeIgnoredRow(written, written->localNumber(write.number) - info->firstAreaNumber(written));
    reloadQueuedRows();
    areaDataLoadTimerSlot();
    reloadMemoryBar(category);
}

} // namespace kub::skpr::gui

#include "moc_KeyboardTreeView.cpp"
