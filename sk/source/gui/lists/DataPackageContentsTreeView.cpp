/*
 * Edits one category at a time of an in-memory package whose stored items are read from a private
 * temporary copy. New, Open and Save replace the whole package, and load is where a file becomes
 * the current package. A drop or a clear changes items through setItem, sets modified, and then
 * calls reload, which rebuilds the rows from the package and emits a copy of it. Body sizes are
 * cached per category to feed the memory bar and the capacity check for drops. The cache must
 * therefore be cleared whenever the package is replaced, and an entry reset whenever its item
 * changes.
 */
#include <sk/source/gui/lists/DataPackageContentsTreeView.h>

#include <sk/source/gui/TranslucentPixmap.h>
#include <sk/source/gui/services/MessageDialog.h>
#include <sk/source/gui/services/SaveFileDialog.h>
#include <sk/source/gui/services/WaitingNotifierWindow.h>

#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/etc/settings/Settings.h>
#include <sk/source/file/AbstractFile.h>
#include <sk/source/file/DataFileSendCheck.h>
#include <sk/source/file/FileUtil.h>
#include <sk/source/gui/lists/MimeData.h>
#include <sk/source/ps/PsCatalog.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QStandardItemModel>

namespace kub::skpr::gui {

using data::KeyboardInfo;

namespace {

QStandardItem *alignedItem(const QString &text)
{
    auto *item = new QStandardItem(text);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

DataPackageContentsTreeView::DataPackageContentsTreeView(QWidget *parent)
    : RemoteTreeView(parent), workingCopy(std::make_unique<QTemporaryFile>())
{
    // Opening is what creates the temporary file on disk. The lambda below looks at the member
    // when the program quits, so it removes whichever copy load put there last.
    workingCopy->open();
    // The program ends without tearing its windows down; the copy must not outlive it.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { workingCopy->remove(); });
}

DataPackageContentsTreeView::~DataPackageContentsTreeView() = default;

QString DataPackageContentsTreeView::packageFileFilter()
{
    return QCoreApplication::translate("", "Package Files (*.ZPK)");
}

// Integer division rounds down, hence the last line: with base 1000 and capacity 2000, a use of
// 1001 gives 100 / 1000 = 0 and is raised to 1, while 1500 gives 50. The first test avoids a
// division by zero when the empty areas already take the whole capacity.
int DataPackageContentsTreeView::memoryPercent(qint64 used, qint64 base, qint64 capacity)
{
    if (capacity <= base)
        return used == base ? 0 : 100;
    const int percent = int((used - base) * 100 / (capacity - base));
    return used != base && percent == 0 ? 1 : percent;
}

QDir DataPackageContentsTreeView::dataDirectory()
{
    const QString path = etc::Settings::instance()->mainDataDirectory;
    etc::Settings::createDirectoryIfMissing(path);
    return QDir(path);
}

QString DataPackageContentsTreeView::systemOpenFileDialog(QWidget *parent, const QString &title, const QString &start,
                                                          const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, title, start, filter);
}

QString DataPackageContentsTreeView::systemSaveFileDialog(QWidget *parent, const QString &title,
                                                          const QString &proposed, const QString &filter)
{
    // The dialog asks before it replaces an existing file, and a typed name gets ".ZPK".
    return gui::saveFileName(parent, title, proposed, filter);
}

bool DataPackageContentsTreeView::confirmSaveIfModified()
{
    if (!modified || package.isEmpty())
        return true;
    // Yes passes on the result of save, so cancelling the file dialog or failing to write also
    // stops the caller. Any answer other than Yes or No counts as cancel.
    switch (MessageDialog::askSavePackageChanges()) {
    case QMessageBox::Yes:
        return save();
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

// Resets path, flag and size cache together with the package before the signal goes out, so that
// whoever lists in response finds a consistent state. No rows are rebuilt here directly.
void DataPackageContentsTreeView::initialize()
{
    packageFilePath.clear();
    const KeyboardInfo *model = data::currentKeyboardInfo;
    package = file::PackageFile::emptyForCategories(model->categoryTagsAndCounts(), model->modelName().trimmed());
    modified = false;
    bodySizeCache.clear();
    emit allReloadRequired();
}

void DataPackageContentsTreeView::initializeWithConfirm()
{
    if (confirmSaveIfModified())
        initialize();
}

void DataPackageContentsTreeView::openFile()
{
    const QString path = openFileDialog(this, tr("Open Package File"), dataDirectory().absolutePath(),
                                        packageFileFilter());
    // A file that could not be read leaves the package, and what is unsaved in it, as it was.
    if (!path.isEmpty() && load(path))
        modified = false;
}

void DataPackageContentsTreeView::openFileWithConfirm()
{
    if (confirmSaveIfModified())
        openFile();
}

// Keeps the old category just long enough for reload() to compare the two. It scrolls to the top
// when they differ; a repeated listing of the same category keeps its scroll position.
void DataPackageContentsTreeView::reload(data::const_DataCategory *category)
{
    previousCategory = this->category;
    this->category = category;
    reload();
}

void DataPackageContentsTreeView::reload(QString filePath)
{
    load(filePath);
}

// Does all the work that can fail on local objects first, and touches the members only from the
// move of the copy onwards. It leaves modified alone, so a caller that wants the package to count
// as unchanged must clear the flag itself after success.
bool DataPackageContentsTreeView::load(const QString &filePath)
{
    WaitingNotifierWindow waiting;
    waiting.showIfPermitted();

    const QString fileName = QFileInfo(filePath).fileName();
    QFile source(filePath);
    if (!source.open(QIODevice::ReadOnly)) {
        MessageDialog::request(MessageDialog::FileReadError, fileName);
        return false;
    }
    const QByteArray bytes = source.readAll();
    // The new copy replaces the working copy only once it holds a package: the current package
    // reads its stored items from the old one.
    auto copy = std::make_unique<QTemporaryFile>();
    // The package is loaded from the copy by file name below, so the bytes must have left the
    // write buffer; without the flush a truncated package could be read. A short write is treated
    // like a failed read.
    if (!copy->open() || copy->write(bytes) != bytes.size() || !copy->flush()) {
        MessageDialog::request(MessageDialog::FileReadError, fileName);
        return false;
    }
    file::PackageFile loaded;
    if (!loaded.load(copy->fileName())) {
        MessageDialog::request(MessageDialog::FileFormatError, fileName);
        return false;
    }
    loaded.readEntrySizes();
    // Destroying the previous QTemporaryFile deletes the old copy, so the package that read from
    // it is replaced directly afterwards.
    workingCopy = std::move(copy);
    package = loaded;
    packageFilePath = filePath;
    // The cached sizes belong to the items of the previous package. They must be gone before
    // reload, which computes the memory bar from them.
    bodySizeCache.clear();
    reload();
    emit allReloadRequired();
    return true;
}

bool DataPackageContentsTreeView::save()
{
    // A package without a path gets a proposal made of model name, underscore and today's date as
    // yyMMdd. Otherwise the known path is proposed; absoluteFilePath returns an absolute one
    // unchanged.
    const QDir directory = dataDirectory();
    const QString proposed =
        packageFilePath.isEmpty()
            ? file::UniqueFilePath(directory, package.modelName + u'_' + today().toString(QStringLiteral("yyMMdd")),
                                   QStringLiteral(".ZPK"), false)
            : directory.absoluteFilePath(packageFilePath);
    const QString chosen = saveFileDialog(this, tr("Save Package File"), proposed, packageFileFilter());
    if (chosen.isEmpty())
        return false;
    package.clearMissingLocalItems();
    if (!package.save(chosen)) {
        MessageDialog::request(MessageDialog::FileWriteError);
        return false;
    }
    // Reads the written file back, so that package, working copy, path and size cache all belong
    // to the file now on disk.
    load(chosen);
    modified = false;
    return true;
}

// Rebuilds the list from scratch. The view state is saved before the rows are cleared and restored
// after the new ones and the column modes are in place. A null category, or one for which the
// package has no group, disables the list and sends an invalid value, which tells listeners to
// show nothing.
void DataPackageContentsTreeView::reload()
{
    if (previousCategory != category)
        scrollToTop();
    previousCategory = category;
    saveViewState();
    // The neutral label goes out first and is replaced further down when the package has a path,
    // so a new package keeps it.
    emit notifyPackageFileName(tr("Package File"));
    rows->clear();

    const file::PackageFile::Group *group = category ? package.group(category->tag()) : nullptr;
    if (!group) {
        setEnabled(false);
        emit reloaded(QVariant());
        return;
    }
    setEnabled(true);
    const KeyboardInfo *model = packageModel();
    if (!model)
        return;

    const QString tag = category->tag();
    const int count = int(group->items.size());
    for (int index = 0; index < count; ++index) {
        // A file that was deleted or renamed meanwhile is no longer in the package; nothing the
        // user changed here, so the package does not count as modified.
        file::PackageFile::Item item = package.item(tag, index);
        if (!item.inPackage && !QFileInfo::exists(item.localPath)) {
            // Emptying the item changes the group's content but not its number of items, so count
            // stays valid. The item is fetched again because the local variable is a copy.
            setItem(index, QString());
            item = package.item(tag, index);
        }
        // A negative size marks an item without data. Its row still appears, with a blank icon and
        // no size, so that row numbers and item indexes stay the same.
        const bool filled = item.size >= 0;
        auto *area = alignedItem(model->dataNumberText(category->categoryId(), sysex::PS::User, index));
        auto *name = new QStandardItem(filled ? category->icon24() : spaceIcon(), item.dataName);
        auto *size = alignedItem(filled ? sizeText(quint64(item.size)) : QString());
        rows->appendRow({area, name, size});
    }
    if (QStandardItem *first = rows->item(0, 0))
        first->setSizeHint(iconSize());
    disableLastColumnSelection(rows);
    setColumnTitles({tr("Area"), tr("File Name"), tr("Size")});

    reloadMemoryBar(category);
    emit reloaded(QVariant::fromValue(package));
    if (!packageFilePath.isEmpty()) {
        const QString fileName = QFileInfo(packageFilePath).fileName();
        // A name of 20 characters is shown whole; one of 25 becomes its first 20 characters plus
        // the three dots. The suffix counts towards the length.
        emit notifyPackageFileName(fileName.size() > kMaximumNameLength
                                       ? fileName.left(kMaximumNameLength) + QStringLiteral("...")
                                       : fileName);
    }
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header()->setSectionResizeMode(1, QHeaderView::Stretch);
    header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    restoreViewState();
}

// Looks the model up by the name stored in the package, not by the model currently selected, since
// a package made for another model may be open. Each failed lookup shows the message again, so
// callers ask once and keep the pointer.
const KeyboardInfo *DataPackageContentsTreeView::packageModel() const
{
    const KeyboardInfo *model = KeyboardInfo::findByModelName(package.modelName);
    if (!model)
        MessageDialog::requestFileFormatError(QFileInfo(packageFilePath).fileName());
    return model;
}

// An empty path empties the item. The modified flag is left to the caller, because reload also
// uses this to drop files that have vanished.
void DataPackageContentsTreeView::setItem(int index, const QString &path)
{
    package.setItemLocalFile(category->tag(), index, path);
    QList<int> &sizes = bodySizeCache[category];
    // -1 means "not measured yet". If the list is still shorter than index, nothing needs
    // resetting, as itemBodySize pads it with -1 on demand.
    if (index < sizes.size())
        sizes[index] = -1;
}

// Measures the parsed body rather than the file, and remembers the result. The list grows as
// needed: asking for index 3 in an empty list first appends four entries of -1. An item that is
// empty or cannot be read counts as one empty area, since even such an area takes memory.
int DataPackageContentsTreeView::itemBodySize(const data::DataCategory *category, int index)
{
    QList<int> &sizes = bodySizeCache[category];
    while (sizes.size() <= index)
        sizes.append(-1);
    if (sizes.at(index) < 0) {
        QByteArray bytes;
        if (package.itemData(category->tag(), index, bytes) != 0 || bytes.isEmpty()) {
            sizes[index] = category->emptyAreaSize();
        } else {
            const QSharedPointer<file::AbstractFile> parsed = category->createFile();
            parsed->parse(bytes);
            sizes[index] = int(parsed->data().size());
        }
    }
    return sizes.at(index);
}

// Sums over the model's areas, empty ones included, so the result is comparable with the base that
// reloadMemoryBar computes. The first call for a category may read and parse all its items; later
// calls use the cache.
int DataPackageContentsTreeView::usedMemory(const data::DataCategory *category, const KeyboardInfo *model)
{
    if (!category->showsMemoryUsage())
        return 0;
    int used = 0;
    for (int index = 0; index < model->areaCount(category); ++index)
        used += itemBodySize(category, index);
    return used;
}

// Hides the bar first, so that the early returns leave it hidden, and shows it again only after
// total and current value have been sent. A category without a limit shows 0 percent.
void DataPackageContentsTreeView::reloadMemoryBar(data::const_DataCategory *category)
{
    emit notifyMemoryDisplayRequired(false);
    if (!category || !category->showsMemoryUsage())
        return;
    const KeyboardInfo *model = packageModel();
    if (!model)
        return;
    // This is what the category takes with all areas empty: 10 areas of 16 bytes give 160.
    // memoryPercent subtracts it from both use and capacity.
    const int base = category->emptyAreaSize() * model->areaCount(category);
    int percent = 0;
    if (category->hasMemoryLimit())
        percent = memoryPercent(usedMemory(category, model), base, model->memoryCapacity(category));
    emit notifyCategoryTotalMemory(100);
    emit notifyCategoryCurrentMemory(percent);
    emit notifyMemoryDisplayRequired(true);
}

// Puts the files into consecutive rows starting at the target, replacing what is there. The loop
// stops at the first file that is unusable, lies past the last row or does not fit; files placed
// before it stay.
void DataPackageContentsTreeView::dropItems(const QModelIndex &target, const QMimeData *data)
{
    if (!target.isValid() || !category)
        return;
    const auto *ours = qobject_cast<const data::MimeData *>(data);
    const QStringList paths = ours ? ours->filePaths : acceptableLocalFiles(data, category->fileExtensions());
    if (paths.isEmpty())
        return;
    const KeyboardInfo *model = packageModel();
    if (!model)
        return;

    bool memoryFull = false;
    for (int i = 0; i < paths.size(); ++i) {
        const int index = target.row() + i;
        int result = 0;
        const QSharedPointer<file::AbstractFile> dropped =
            file::loadDataFileForSend(category, package.modelName, paths.at(i), &result);
        if (result != 0) {
            MessageDialog::requestFileError(result, QFileInfo(paths.at(i)).fileName());
            break;
        }
        if (index >= rows->rowCount())
            break;
        if (category->hasMemoryLimit()) {
            // The replaced item is taken off before the new one is added: with 900 used, an old
            // body of 100 and a new one of 150, 950 are needed. A capacity of 950 refuses this,
            // 951 accepts it. Because setItem resets the size entry, the next file is measured
            // against the use including this one.
            const qint64 needed =
                qint64(usedMemory(category, model)) - itemBodySize(category, index) + dropped->data().size();
            // Compared unsigned, as the instrument counts its memory. The package must stay below
            // the capacity, as the package send checks it: what this list accepts is then sent.
            if (quint64(model->memoryCapacity(category)) <= quint64(needed)) {
                memoryFull = true;
                break;
            }
        }
        setItem(index, paths.at(i));
        modified = true;
    }
    // The rows are rebuilt before the message, so the user sees which files were taken. This also
    // runs after a partial drop.
    reload();
    if (memoryFull)
        MessageDialog::requestMemoryFull();
}

// The areas here are row numbers starting at 0, not the instrument's area numbers. Empty rows are
// left out, and a selection without any filled row yields null.
data::MimeData *DataPackageContentsTreeView::createMimeData(const QModelIndexList &indexes)
{
    if (!category)
        return nullptr;
    QList<int> filled;
    for (const int row : uniqueSortedRows(indexes)) {
        if (package.item(category->tag(), row).size >= 0)
            filled.append(row);
    }
    if (filled.isEmpty())
        return nullptr;
    auto *mimeData = new data::MimeData(this);
    mimeData->areas = filled;
    mimeData->category = category;
    // Points at the list's own member, so the receiver of the drop reads the package as it is at
    // that moment and must not keep the pointer beyond the life of this list.
    mimeData->package = &package;
    return mimeData;
}

QPixmap DataPackageContentsTreeView::dragPixmap(const QModelIndexList &) const
{
    if (!category)
        return QPixmap();
    return scaledTranslucentPixmap(category->icon24().pixmap(24, 24), 1, 0.5);
}

bool DataPackageContentsTreeView::acceptsFileName(QString fileName) const
{
    // The suffix is upper-cased before the lookup, so the category has to list its extensions in
    // upper case with the dot.
    return category && category->fileExtensions().contains(u'.' + QFileInfo(fileName).suffix().toUpper());
}

void DataPackageContentsTreeView::dropOntoSelf(const QModelIndex &, const QMimeData *) {}

// The flag is set inside the loop, so clearing with nothing selected leaves the package
// unmodified. Rows that were already empty do count as a change.
void DataPackageContentsTreeView::clearSelectedArea()
{
    if (category) {
        for (const int row : uniqueSortedRows(selectedIndexes())) {
            setItem(row, QString());
            modified = true;
        }
    }
    reload();
}

void DataPackageContentsTreeView::sendToTrash()
{
    clearSelectedArea();
}

} // namespace kub::skpr::gui

#include "moc_DataPackageContentsTreeView.cpp"
