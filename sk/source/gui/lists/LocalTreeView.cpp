/*
 * Lists the files of one folder that fit the current category and turns drops into new files
 * there. reload() rebuilds the source model, but the view works on the proxy above it, so row
 * numbers taken from a selection are proxy rows. dropItems() picks the route by where the drag
 * began: outside files are copied, package contents are written at once, and instrument areas are
 * queued by receiveArea() and saved later in onFinishBulkReceive(). Until reload(category) has set
 * a category, the plain reload() does nothing.
 */
#include <sk/source/gui/lists/LocalTreeView.h>

#include <sk/source/base/CheckedConnect.h>
#include <sk/source/gui/lists/DataPackageContentsTreeView.h>
#include <sk/source/gui/lists/LocalTreeViewDelegate.h>
#include <sk/source/gui/lists/LocalTreeViewSortFilterProxyModel.h>

#include <platform/win32/WholeFile.h>
#include <platform/win32/gui/ShellFileOperations.h>
#include <sk/source/comm/CommandResults.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/file/FileResult.h>
#include <sk/source/file/FileUtil.h>
#include <sk/source/file/KtFile.h>
#include <sk/source/file/PackageFile.h>
#include <sk/source/gui/FileTypeIcons.h>
#include <sk/source/gui/TranslucentPixmap.h>
#include <sk/source/gui/lists/KeyboardEntiretyLabel.h>
#include <sk/source/gui/lists/MimeData.h>
#include <sk/source/gui/services/MessageDialog.h>
#include <sk/source/gui/services/WaitingNotifierWindow.h>

#include <QDragEnterEvent>
#include <QFile>
#include <QHeaderView>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QUrl>

namespace kub::skpr::gui {

namespace {

// The suffixes a desktop drop may bring: what the model's areas hold, packages and MIDI files.
// Built once from the model description current at first use.
const QStringList &importableSuffixes()
{
    // The list stays as first built for the rest of the run, so currentKeyboardInfo has to be set
    // before the first check; without it just the two suffixes added below are in it.
    static const QStringList suffixes = [] {
        QStringList list;
        if (const data::KeyboardInfo *info = data::currentKeyboardInfo) {
            for (const data::KeyboardInfo::AreaRecord &record : info->areaRecords) {
                // Stored in upper case because isImportableSuffix() raises its argument too:
                // ".mid" and ".Mid" both match ".MID".
                for (const QString &extension : record.category->fileExtensions())
                    list.append(extension.toUpper());
            }
        }
        list << QStringLiteral(".ZPK") << QStringLiteral(".MID");
        return list;
    }();
    return suffixes;
}

QString dottedSuffix(const QString &path)
{
    // Only the part after the last dot counts: "a.b.mid" gives ".mid", and a name without a dot
    // gives just ".".
    return QLatin1Char('.') + QFileInfo(path).suffix();
}

// Whether path names a place directly inside folder, after resolving any "." and "..".
bool liesDirectlyIn(const QString &path, const QDir &folder)
{
    // Compares the parent folder of the cleaned path: for the folder "/d", "/d/x/../a.mid" passes
    // as "/d/a.mid", while "/d/x/a.mid" does not.
    return QFileInfo(QDir::cleanPath(path)).absolutePath() == QDir::cleanPath(folder.absolutePath());
}

// A free path in folder, reserved as an empty file, for a file named after name, which comes
// from outside (a package's contents, written on Windows or here): only the part after its last
// slash or backslash counts, and its base name and suffix are each made safe.
QString freePathFor(const QDir &folder, const QString &name)
{
    // Splits at both kinds of slash, since QFileInfo takes a backslash for an ordinary character
    // outside Windows. "..\x\song.mid" is cut down to "song.mid".
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    const QFileInfo file(name.section(separators, -1));
    const QString suffix = file.completeSuffix();
    // The split is at the first dot: "a.b.mid" becomes the base name "a" and the suffix ".b.mid".
    return file::UniqueFilePath(folder, file::ToSafeFileName(file.baseName()),
                                suffix.isEmpty() ? QString() : QLatin1Char('.') + file::ToSafeFileName(suffix), true);
}

} // namespace

LocalTreeView::LocalTreeView(QWidget *parent)
    : BaseTreeView(parent), proxy(new LocalTreeViewSortFilterProxyModel(this))
{
    // The lists show alternative extensions with the system's icons.
    data::DataCategory::setFileTypeIconSource(&FileTypeIcon);
    proxy->setSourceModel(rows);
    setModel(proxy);
    // The delegate gets a function instead of a path, so each call yields the folder the list
    // shows at that moment.
    auto *delegate = new LocalTreeViewDelegate([this] { return directory(); }, this);
    setItemDelegate(delegate);
    kub::checkedConnect(delegate, SIGNAL(modelDataChanged()), this, SIGNAL(fileRenamed()));
    // The selection model belongs to the proxy set above.
    kub::checkedConnect(selectionModel(), SIGNAL(selectionChanged(QItemSelection,QItemSelection)), this,
                        SLOT(emitSelectedFileName(QItemSelection,QItemSelection)));
    // A file lands in the folder and not on a row, which is why dropItems() ignores its target
    // index.
    dropOnRowsOnly = false;
    // Names from A on, once the form switches sorting on.
    header()->setSortIndicator(0, Qt::AscendingOrder);
}

bool LocalTreeView::isImportableSuffix(const QString &suffix) const
{
    // The suffix must come with its dot, as dottedSuffix() builds it; "mid" alone is not found.
    return importableSuffixes().contains(suffix.toUpper());
}

void LocalTreeView::reload(data::const_DataCategory *category)
{
    // A null category leaves the rows and the remembered category as they are.
    if (!category)
        return;
    this->category = category;
    // Read unsorted, because the order of the rows is the proxy's business.
    const QFileInfoList files = directory().entryInfoList(category->nameFilters(), QDir::Files, QDir::Unsorted);
    QHash<QString, QIcon> icons;
    const QStringList extensions = category->fileExtensions();
    // The first extension is the category's own and gets its normal icon, the later ones the
    // alternative icon. The keys are in upper case to match the lookup made for each file.
    for (int i = 0; i < extensions.size(); ++i)
        icons.insert(extensions.at(i).toUpper(), category->icon(i > 0));
    reload(files, icons);
}

void LocalTreeView::reload(QFileInfoList files, QIcon icon)
{
    // The empty key tells the overload below that one icon serves all files, whatever their
    // suffix.
    reload(files, QHash<QString, QIcon>{{QString(), icon}});
}

void LocalTreeView::reload(QFileInfoList files, QHash<QString, QIcon> icons)
{
    // Has to come before clear(), which empties the model; restoreViewState() puts the state back
    // once the new rows exist.
    saveViewState();
    rows->clear();
    const QSize rowSize = iconSize();
    if (files.isEmpty()) {
        auto *name = new QStandardItem(tr("No File"));
        name->setSizeHint(rowSize);
        auto *size = new QStandardItem(QStringLiteral("-"));
        // Without these flags "No File" cannot be selected, renamed or dragged as if it were a
        // file.
        for (QStandardItem *item : {name, size})
            item->setFlags(item->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled));
        rows->appendRow({name, size});
    } else {
        const bool oneIcon = icons.contains(QString());
        for (const QFileInfo &file : std::as_const(files)) {
            const QIcon icon = oneIcon ? icons.value(QString()) : icons.value(QLatin1Char('.') + file.suffix().toUpper());
            auto *name = new QStandardItem(icon, file.fileName());
            name->setSizeHint(rowSize);
            auto *size = new QStandardItem(sizeText(quint64(file.size())));
            size->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            size->setData(qint64(file.size()), SizeRole);
            size->setEditable(false);
            rows->appendRow({name, size});
        }
    }
    clearSelection();
    // Resetting a model drops the selection without selectionChanged(), so listeners are told here
    // that nothing is selected.
    emit selected(QStringList());
    disableLastColumnSelection(rows);
    // clear() also removed the header titles, so they are set on every reload. The resize modes
    // need existing columns and therefore follow the rows.
    setColumnTitles({tr("File Name"), tr("Size")});
    restoreViewState();
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
}

void LocalTreeView::reload()
{
    if (category)
        reload(category);
}

QStringList LocalTreeView::filePaths(const QModelIndexList &indexes) const
{
    const QDir folder = directory();
    QStringList paths;
    for (const QModelIndex &index : indexes) {
        // A selected row can bring an index for each column; only the first holds the file name,
        // so each row gives one path.
        if (index.column() == 0)
            paths.append(folder.absoluteFilePath(index.data().toString()));
    }
    return paths;
}

// Returns true only if something was selected and every file could be moved.
bool LocalTreeView::deleteSelectedFile()
{
    const QModelIndexList indexes = selectedIndexes();
    if (indexes.isEmpty())
        return false;
    // Noted now because reload() replaces the rows and makes these indexes invalid.
    const int firstRow = indexes.first().row();
    const int firstColumn = indexes.first().column();
    bool allMoved = true;
    {
        // The inner block ends the waiting window before a message can open.
        WaitingNotifierWindow waiting;
        waiting.showIfPermitted();
        // The &= still calls moveToRecycleBin() after a failure, so one file that cannot be moved
        // does not keep the rest from being tried.
        for (const QString &path : filePaths(indexes))
            allMoved &= moveToRecycleBin(path);
    }
    if (!allMoved)
        MessageDialog::request(MessageDialog::FileWriteError);
    reload();
    // The file that moved up into the first deleted row.
    const QModelIndex next = proxy->index(firstRow, firstColumn);
    // Invalid when the deleted row was the last: with rows 0 to 4, deleting row 4 leaves no row 4,
    // and nothing is selected.
    if (next.isValid())
        selectionModel()->select(next, QItemSelectionModel::Select);
    return allMoved;
}

void LocalTreeView::sendToTrash()
{
    // The result is not needed here: a failed move has already been reported, and the signal is
    // sent either way.
    deleteSelectedFile();
    emit fileDeleted();
}

void LocalTreeView::importFiles(const QStringList &paths)
{
    QStringList importable;
    for (const QString &path : paths) {
        // Judged by the suffixes of all the model's areas, not just the listed category, so a
        // copied file may belong to another category and not appear in this list.
        if (isImportableSuffix(dottedSuffix(path)))
            importable.append(path);
    }
    if (!importable.isEmpty())
        shellCopyFiles(importable, directory().absolutePath());
}

void LocalTreeView::savePackageItems(const data::MimeData *data)
{
    if (!data->package || !data->category)
        return;
    const file::PackageFile &package = *data->package;
    const QString tag = data->category->tag();
    const QDir folder = directory();
    // Each item stands alone: one that cannot be read or written is reported, and the loop goes on
    // with the next.
    for (const int item : data->areas) {
        const QString name = package.itemName(tag, item);
        QByteArray bytes;
        // itemData() returns 0 on success; an item without any bytes is treated as unreadable as
        // well.
        if (package.itemData(tag, item, bytes) != 0 || bytes.isEmpty()) {
            MessageDialog::request(MessageDialog::FileReadError, QFileInfo(name).fileName());
            continue;
        }
        const QString path = freePathFor(folder, name);
        // The name is reserved as an empty file of ours; anything else stays untouched.
        const bool ours = liesDirectlyIn(path, folder) && QFileInfo(path).size() == 0;
        if (!ours || !writeWholeFile(path, bytes)) {
            // Takes the reserved file away again, so a failed write leaves no empty or partial
            // file in the folder.
            if (ours)
                QFile::remove(path);
            MessageDialog::request(MessageDialog::FileWriteError);
        }
    }
}

void LocalTreeView::receiveArea(const data::DataCategory *category, int number, const comm::AreaItem &area)
{
    if (!communicator || !category)
        return;
    const data::KeyboardInfo *info = data::currentKeyboardInfo;
    const int first = info->firstAreaNumber(category);
    // The title counts from the category's first area: with first 100 and number 103,
    // dataNumberText() is given 3.
    const QString title = tr("Receiving from ") + category->displayName() + tr(" Area ")
                          + info->dataNumberText(category->categoryId(), sysex::PS::User, number - first);

    // The command reads the whole area before anything is written: a folder that takes no file
    // is found out now, not after the transfer.
    const QString probePath = file::UniqueRandomFilePath(directory(), QStringLiteral("dummy"), false);
    QFile probe(probePath);
    // NewOnly makes the open fail if the name is taken, so the probe can never overwrite a file.
    // Opening creates it, hence the removal below.
    if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        MessageDialog::requestCommandError(comm::CommandErrorCode::FileWrite, QVariant());
        return;
    }
    probe.close();
    probe.remove();

    const QList<int> path = category->numberPath(category->localLevel(), number);
    const QList<int> ids = category->numberingCategoryIds();
    QList<comm::TransferItem> items;
    // Pairs the category and the area number of each level, stopping at the shorter list: three
    // ids with two numbers give two items. Their data stays empty here and is taken from the
    // result once the command has finished.
    for (int level = 0; level < ids.size() && level < path.size(); ++level)
        items.append({ids.at(level), category->memoryKind(), path.at(level), QByteArray()});

    // Only queues the command; the file is written in onFinishBulkReceive().
    communicator->enqueueBulkReceive(items, title, area,
                                     commandReceiver(SLOT(emitCommandTitle(QVariant)),
                                                     SLOT(onFinishBulkReceive(QVariant)),
                                                     SLOT(emitCommandProgress(int,int))));
    emit newCommandRegistered();
}

comm::CommandReceiver LocalTreeView::commandReceiver(const char *startedSlot, const char *finishedSlot,
                                                     const char *progressSlot)
{
    comm::CommandReceiver to;
    to.receiver = this;
    to.startedSlot = startedSlot;
    to.finishedSlot = finishedSlot;
    to.progressSlot = progressSlot;
    to.cancelSource = cancelSender;
    // A signal goes along only with its sender, so the command never gets a signal name without an
    // object to connect it to.
    to.cancelSignal = cancelSender ? cancelSignal : nullptr;
    to.suspendSource = suspendSender;
    to.suspendSignal = suspendSender ? suspendSignal : nullptr;
    return to;
}

void LocalTreeView::emitCommandTitle(QVariant title)
{
    emit commandStarted(title);
}

void LocalTreeView::emitCommandProgress(int current, int max)
{
    emit commandProgress(current, max);
}

void LocalTreeView::onFinishBulkReceive(QVariant received)
{
    // Sent before the outcome is judged, so listeners hear of the end of failed receives too.
    emit commandFinished(received);
    const auto result = received.metaType() == QMetaType::fromType<comm::BulkReceiveCommandResult>()
                                ? received.value<comm::BulkReceiveCommandResult>()
                                : comm::BulkReceiveCommandResult();
    // A receive that completed but reports an error (its area name could not be read) is a
    // failure too: its file would carry a name that is not the area's.
    if (!result.completed || result.errorCode != comm::CommandErrorCode::None) {
        if (communicator)
            communicator->rejectBulkDump(result.category, result.number);
        MessageDialog::requestCommandError(comm::CommandErrorCode::T(result.errorCode), QVariant());
        return;
    }

    // The transfer ended with the last additional item if there was one, otherwise with the area
    // itself; that pair is what endMultipleBulkSend() is given.
    const int lastCategory = result.items.isEmpty() ? result.category : result.items.last().categoryId;
    const int lastNumber = result.items.isEmpty() ? result.number : result.items.last().areaNumber;
    if (communicator && communicator->endMultipleBulkSend(lastCategory, lastNumber))
        emit multipleBulkSendEndCommandStarted();

    // Taken from the result and not from the list's category, which may have changed while the
    // command was waiting or running.
    const data::DataCategory *fileCategory = data::DataCategory::fromCategoryId(result.category, result.number);
    if (!fileCategory) {
        MessageDialog::requestFileFormatError(QVariant());
        return;
    }
    const QString name = fileCategory->isSettingCategory()
                                 ? file::DatedFileBaseName(data::currentKeyboardInfo->modelName())
                                 : result.areaName.trimmed();
    // Reserved as an empty file, so no other file is ever replaced by the save below.
    const QString path = file::UniqueFilePath(directory(), file::ToSafeFileName(name),
                                              fileCategory->fileExtension(), true);

    // The area itself comes first, followed by the items received with it in their order.
    QList<file::KtFile::Entry> entries{{result.category, result.data}};
    for (const comm::TransferItem &item : result.items)
        entries.append({item.categoryId, item.data});
    const QSharedPointer<file::AbstractFile> data = fileCategory->createFile();
    auto *kt = dynamic_cast<file::KtFile *>(data.data());
    // Starts as an error so that a category whose file is not a KtFile ends in the error branch
    // below.
    int saved = file::FileResult::WriteError;
    if (kt) {
        kt->setEntries(entries);
        saved = kt->save(path);
    }
    if (saved != file::FileResult::Ok) {
        // Removes the reserved file if the save left it empty.
        if (QFileInfo(path).size() == 0)
            QFile::remove(path);
        MessageDialog::requestFileError(saved, QVariant());
    }
    // Also runs after a failed save, so the list matches what is in the folder.
    reload();
}

void LocalTreeView::emitSelectedFileName(QItemSelection, QItemSelection)
{
    // The signal's arguments hold only what changed, so the whole selection is read anew.
    emit selected(filePaths(selectionModel()->selectedIndexes()));
}

void LocalTreeView::dropItems(const QModelIndex &, const QMimeData *mime)
{
    const auto *dragged = qobject_cast<const data::MimeData *>(mime);
    // Data that is not our own MimeData comes from outside the program's lists; for the rest the
    // source widget decides.
    if (!dragged) {
        importFiles(acceptableLocalFiles(mime, {}));
    } else if (qobject_cast<KeyboardEntiretyLabel *>(dragged->source)) {
        emit entiretyKeyboardDropped();
    } else if (qobject_cast<DataPackageContentsTreeView *>(dragged->source)) {
        savePackageItems(dragged);
    } else {
        for (const int number : dragged->areas) {
            // An area that came without its AreaItem is skipped, as the receive command needs one.
            if (dragged->areaChecks.contains(number))
                receiveArea(category, number, dragged->areaChecks.value(number));
        }
    }
    // Shows what was copied or saved just now. Areas only queued above appear with the reload in
    // onFinishBulkReceive().
    reload();
}

data::MimeData *LocalTreeView::createMimeData(const QModelIndexList &indexes)
{
    auto *mime = new data::MimeData(this);
    mime->filePaths = filePaths(indexes);
    // The same paths again as URLs, the form in which other programs accept dragged files.
    mime->setUrls(localFileUrls(mime->filePaths));
    mime->category = category;
    return mime;
}

QPixmap LocalTreeView::dragPixmap(const QModelIndexList &) const
{
    if (!category)
        return QPixmap();
    return scaledTranslucentPixmap(category->icon24().pixmap(24, 24, QIcon::Normal), 1.0, 0.5);
}

bool LocalTreeView::acceptsFileUrls() const
{
    return true;
}

void LocalTreeView::dragEnterEvent(QDragEnterEvent *event)
{
    // The base class answers first. Its answer stands for drags from our own lists and is replaced
    // below for all others.
    BaseTreeView::dragEnterEvent(event);
    const QMimeData *data = event->mimeData();
    if (qobject_cast<const data::MimeData *>(data))
        return;
    for (const QUrl &url : data->urls()) {
        // One fitting file is enough to accept the drag; importFiles() leaves out the others when
        // they are dropped.
        if (url.isLocalFile() && isImportableSuffix(dottedSuffix(url.toLocalFile()))) {
            event->accept();
            return;
        }
    }
    event->ignore();
}

void LocalTreeView::dragMoveEvent(QDragMoveEvent *event)
{
    BaseTreeView::dragMoveEvent(event);
}

} // namespace kub::skpr::gui

#include "moc_LocalTreeView.cpp"
