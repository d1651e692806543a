/*
 * Fills a list from the card's control file and builds the drag data for its entries. Each reload
 * ends in load, which clears the rows, lets fillRows check the volume and read the control file,
 * and falls back to a disabled list with one blank row when that fails. Rows hold no entry of
 * their own: entryAtRow finds it again in controlFile, so rows and controlFile must change
 * together. The subclass decides which entries are listed, and loaded tells it when the rows are
 * in place.
 */
#include <sk/source/gui/lists/CardAudioTreeView.h>

#include <sk/source/gui/lists/AudioSizeText.h>

#include <sk/source/gui/TranslucentPixmap.h>
#include <sk/source/gui/lists/MimeData.h>

#include <QHeaderView>
#include <QStandardItemModel>

namespace kub::skpr::gui {

namespace {

// One source shared by all card lists; while it is empty, fillRows asks getDiskFreeSpace.
CardAudioTreeView::DiskSpaceSource &diskSpaceSource()
{
    static CardAudioTreeView::DiskSpaceSource source;
    return source;
}

QStandardItem *numberItem(const QString &text)
{
    auto *item = new QStandardItem(text);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    item->setEditable(false);
    return item;
}

} // namespace

CardAudioTreeView::CardAudioTreeView(QWidget *parent) : BaseTreeView(parent) {}

void CardAudioTreeView::setDiskSpaceSource(DiskSpaceSource source)
{
    diskSpaceSource() = std::move(source);
}

QDir CardAudioTreeView::audioFolder(const QString &cardPath)
{
    return QDir(QDir(cardPath).filePath(file::CardAudioControlFile::FolderName));
}

QIcon CardAudioTreeView::cardAudioIcon()
{
    static const QIcon icon(QStringLiteral(":/images/sx4.png"));
    return icon;
}

QString CardAudioTreeView::sizeText(quint64 bytes) const
{
    return audioSizeText(bytes);
}

// Rows count only the listed kind, so isRecordable and listsEntry must agree, or a row would name
// another entry than it shows.
const CardAudioTreeView::Entry *CardAudioTreeView::entryAtRow(int row) const
{
    return isRecordable() ? controlFile.freeEntry(row) : controlFile.usedEntry(row);
}

int CardAudioTreeView::loadControlFile(const QString &cardPath)
{
    return controlFile.load(audioFolder(cardPath).filePath(file::CardAudioControlFile::FileName));
}

// Writes to the card of the last load, whichever control file is passed in.
int CardAudioTreeView::saveControlFile(const file::CardAudioControlFile &file) const
{
    return file.saveProtected(audioFolder(cardPath).filePath(file::CardAudioControlFile::FileName));
}

void CardAudioTreeView::reload(QDir sdDir)
{
    const bool present = sdDir.exists();
    // A missing folder leaves the old path in place, so reload() without an argument tries the
    // earlier card again.
    if (present)
        cardPath = sdDir.absolutePath();
    load(present);
}

void CardAudioTreeView::reload()
{
    load(!cardPath.isEmpty() && QDir(cardPath).exists());
}

void CardAudioTreeView::forgetCard()
{
    cardPath.clear();
    load(false);
}

void CardAudioTreeView::load(bool folderPresent)
{
    // Must come before the clearing, which would lose the scroll position and column widths.
    saveViewState();
    rows->clear();
    emit requireAudioSizeReset();
    if (!folderPresent || !fillRows()) {
        // No rows may name entries of a card that is not loaded.
        controlFile.initialise();
        emit cardLoadFailed();
        setDisabled(true);
        // The blank row keeps item(0, 0) below from being null; fillRows fails only before it has
        // added a row.
        rows->appendRow({new QStandardItem, new QStandardItem, new QStandardItem});
    }
    disableLastColumnSelection(rows);
    rows->item(0, 0)->setSizeHint(iconSize());
    rows->setHorizontalHeaderLabels({tr("File"), tr("Data Name"), tr("Size")});
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header()->setSectionResizeMode(1, QHeaderView::Stretch);
    header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    restoreViewState();
    // Comes last so that a subclass can measure the finished rows.
    loaded();
}

bool CardAudioTreeView::fillRows()
{
    const QDir card(cardPath);
    const DiskSpaceSource &source = diskSpaceSource();
    const DiskFreeSpace space = source ? source(card) : getDiskFreeSpace(card);
    // A total of zero, or more free than total, means that the volume cannot be used.
    if (space.totalBytes == 0 || space.freeBytesAvailable > space.totalBytes)
        return false;
    if (loadControlFile(cardPath) != 0)
        return false;

    // An earlier failed load may have left the list disabled.
    setEnabled(true);
    emit cardLoadSucceeded();
    quint64 listedBytes = 0;
    const QList<Entry> &entries = controlFile.entries();
    for (int i = 0; i < entries.size(); ++i) {
        const Entry &entry = entries.at(i);
        if (!listsEntry(entry))
            continue;
        // A negative size counts as zero instead of wrapping to a huge unsigned number.
        listedBytes += quint64(qMax<qint32>(0, entry.dataSize));
        auto *title = new QStandardItem(entryIcon(entry), entry.title);
        title->setEditable(false);
        // The number is the place among all entries: if only the first and third are listed, the
        // rows read 1 and 3.
        rows->appendRow({numberItem(QString::number(i + 1)), title,
                         numberItem(sizeText(quint64(qMax<qint32>(0, entry.dataSize))))});
    }
    // The total is what this list could fill, not the volume's size: 300 million bytes free and
    // 200 million listed make 500 million. Other files on the card are left out.
    emit notifyAudioSizeTotal(int(audioMegabytes(space.freeBytesAvailable + listedBytes)));
    emit notifyAudioSizeCurrent(int(audioMegabytes(listedBytes)));
    if (rows->rowCount() == 0) {
        QList<QStandardItem *> none{numberItem(QStringLiteral("-")), new QStandardItem(tr("No Data")),
                                    numberItem(QStringLiteral("-"))};
        // Enabled but not selectable, so the placeholder can be neither dragged nor deleted.
        for (QStandardItem *item : none)
            item->setFlags(Qt::ItemIsEnabled);
        rows->appendRow(none);
    }
    return true;
}

data::MimeData *CardAudioTreeView::createMimeData(const QModelIndexList &indexes)
{
    bool deletable = true;
    QList<Entry> entries;
    QStringList paths;
    const QDir folder = audioFolder(cardPath);
    for (const QModelIndex &index : indexes) {
        // A selected row brings an index per selectable column; taking column 0 alone adds each
        // entry once.
        if (index.column() != 0)
            continue;
        const Entry *entry = entryAtRow(index.row());
        // A free entry of size 0 has no recording to export.
        if (!entry || (!entry->isUsed() && entry->dataSize == 0))
            continue;
        // A recording stays on the card: it may be exported, not thrown away.
        if (!entry->isUsed())
            deletable = false;
        const QString path = file::CardAudioControlFile::entryFilePath(folder, *entry);
        if (path.isEmpty())
            continue;
        entries.append(*entry);
        paths.append(path);
    }
    // Null refuses the drag when no selected entry has a file.
    if (paths.isEmpty())
        return nullptr;
    auto *mimeData = new data::MimeData(this);
    mimeData->filePaths = paths;
    mimeData->cardAudioEntries = entries;
    mimeData->deletable = deletable;
    return mimeData;
}

QPixmap CardAudioTreeView::dragPixmap(const QModelIndexList &) const
{
    // The picture does not depend on what is dragged; a default entry stands for all.
    return scaledTranslucentPixmap(entryIcon(Entry()).pixmap(24, 24), 1, 0.5);
}

void CardAudioTreeView::resizeEvent(QResizeEvent *event)
{
    BaseTreeView::resizeEvent(event);
    emit resized();
}

} // namespace kub::skpr::gui

#include "moc_CardAudioTreeView.cpp"
