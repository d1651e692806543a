/*
 * Turns a package into queued bulk sends. The package is loaded from a temporary copy, matched
 * against the connected model and its memory, then split into one send per usable item. Check and
 * send share the sizes read from the instrument: the check uses them to judge whether the end
 * state fits, the send to order its items. Done from a send means that the commands were queued,
 * not that the instrument has taken the data. Items that cannot be read or parsed land in the
 * failure lists and leave the result unchanged.
 */
#include <sk/source/comm/PackageSender.h>

#include <sk/source/base/CheckedConnect.h>

#include <sk/source/data/DataCategory.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/etc/GenericChecker.h>
#include <sk/source/file/AbstractFile.h>
#include <sk/source/file/DataFileSendCheck.h>

#include <QFile>

#include <algorithm>

namespace kub::skpr::comm {

namespace PS = sysex::PS;

namespace {

// Agrees to every replace: a package overwrites the areas it names.
etc::AlwaysYesChecker *alwaysYes()
{
    // A static instance outlives send(), so the pointer handed over with a queued command stays
    // valid while that command waits.
    static etc::AlwaysYesChecker checker;
    return &checker;
}

} // namespace

PackageSender::PackageSender(KeyboardCommunicator *communicator, QObject *parent)
    : QObject(parent), communicator_(communicator)
{
}

void PackageSender::setReceiver(QObject *receiver, const char *startedSlot, const char *finishedSlot,
                                const char *progressMember, const char *newCommandMember)
{
    to_.receiver = receiver;
    to_.startedSlot = startedSlot;
    to_.finishedSlot = finishedSlot;
    to_.progressSlot = progressMember;
    if (receiver && newCommandMember)
        kub::checkedConnect(this, SIGNAL(newCommandRegistered()), receiver, newCommandMember);
}

int PackageSender::send(const QString &path)
{
    file::PackageFile package;
    const int loaded = loadPackage(path, package);
    return loaded != Done ? loaded : sendPackage(package);
}

int PackageSender::check(const QString &path)
{
    file::PackageFile package;
    const int loaded = loadPackage(path, package);
    return loaded != Done ? loaded : checkPackage(package);
}

int PackageSender::loadPackage(const QString &path, file::PackageFile &package)
{
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly))
        return CannotOpen;
    const QByteArray bytes = source.readAll();
    // Read from a private copy, so that the file may change while the sends wait their turn.
    if (!packageCopy_.open() || !packageCopy_.resize(0) || packageCopy_.write(bytes) != bytes.size()
        || !packageCopy_.flush())
        return CannotOpen;
    // load() gets only the name of the copy, which is why the bytes had to be flushed first: data
    // still in the write buffer would be missing from what it reads.
    if (!package.load(packageCopy_.fileName()))
        return CannotParse;
    package.readEntrySizes();
    return Done;
}

bool PackageSender::fitsMemory(const file::PackageFile::Group *group, const QList<unsigned> &sizes, unsigned capacity,
                               int headerSize)
{
    quint64 sum = 0;
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        // A slot the package leaves empty, or does not have, keeps what the instrument holds.
        const qint32 size = group && i < group->items.size() ? group->items[i].size : -1;
        // With capacity 1000, header size 28 and instrument sizes 300 and 400, an item of 528 in
        // the first slot and nothing in the second gives 500 + 400 = 900, which fits. An item of
        // 628 gives exactly 1000 and is refused, since the sum must stay below the capacity. The
        // qMax keeps an entry shorter than its header from wrapping round to a huge unsigned
        // number.
        sum += size >= 0 ? quint64(qMax(size - headerSize, 0)) : sizes[i];
    }
    return sum < capacity;
}

int PackageSender::checkPackage(const file::PackageFile &package)
{
    if (!communicator_)
        return NoCommunicator;
    const data::KeyboardInfo *info = data::currentKeyboardInfo;
    if (!info || !package.isModel(info->modelName().trimmed()))
        return OtherModel;
    for (const data::KeyboardInfo::AreaRecord &record : info->areaRecords) {
        if (!record.category || !record.category->hasMemoryLimit())
            continue;
        const QList<unsigned> sizes = communicator_->dataSizes(record.category->categoryId());
        instrumentSizes_.insert(record.category, sizes);
        // A list of another length cannot be matched to the areas by index, so nothing is summed
        // from it.
        if (sizes.size() != info->areaCount(record.category))
            return SizesNotRead;
        const int headerSize = record.category->createFile()->headerSize();
        if (!fitsMemory(package.group(record.category->tag()), sizes, unsigned(info->memoryCapacity(record.category)),
                        headerSize))
            return DoesNotFit;
    }
    return Done;
}

QList<unsigned> PackageSender::instrumentSizes(const data::DataCategory *category)
{
    auto known = instrumentSizes_.find(category);
    if (known == instrumentSizes_.end())
        known = instrumentSizes_.insert(category, communicator_->dataSizes(category->categoryId()));
    return *known;
}

void PackageSender::putFreeingFirst(QList<ItemSend> &sends, const QList<unsigned> &sizes)
{
    const auto frees = [&sizes](const ItemSend &send) {
        qint64 bytes = 0;
        for (const data::DataCategory::TransferItem &item : send.items)
            bytes += item.data.size();
        // An index past the end of the sizes counts as freeing, which also keeps at() within its
        // range.
        return send.index >= sizes.size() || bytes <= qint64(sizes.at(send.index));
    };
    // Say the areas hold 100 and 500 bytes, the capacity is 700 and the new items take 300 and
    // 200. In index order the first send would lead to 300 + 500 = 800, too much. With the second
    // item first, the totals are 300 and then 500. The partition is stable, so index order
    // survives within each part.
    std::stable_partition(sends.begin(), sends.end(), frees);
}

QList<PackageSender::ItemSend> PackageSender::itemSends(const file::PackageFile &package,
                                                        const data::KeyboardInfo::AreaRecord &record,
                                                        const data::KeyboardInfo &info)
{
    const data::DataCategory *category = record.category;
    const QString model = info.modelName().trimmed();
    QList<ItemSend> sends;
    for (int i = 0; i < record.areaCount; ++i) {
        QByteArray bytes;
        const int r = package.itemData(category->tag(), i, bytes);
        if (r == 1)
            continue; // an empty slot
        const QString name = package.itemName(category->tag(), i);
        // Any code other than 0 and 1 is a real read failure: the item is noted by name and the
        // rest of the package still goes out.
        if (r != 0) {
            readFailures_ << name;
            continue;
        }
        QString title = QStringLiteral("Sending \"%1\"").arg(name);
        // The target text gets its own arg() call, so a percent marker within the item's name is
        // not replaced by it.
        if (category->namesTargetArea())
            title += QStringLiteral(" to %1 %2")
                         .arg(category->displayName(), info.dataNumberText(category->categoryId(), PS::User, i));
        int result = 0;
        const auto dataFile = file::parseDataFileForSend(category, model, bytes, &result);
        if (result != 0 || !dataFile) {
            formatFailures_ << name;
            continue;
        }
        // The index counts from 0 within the record, while the transfer needs the instrument's
        // area number: with firstArea 10, item 2 goes to area 12.
        sends.append({i, category->transferItems(*dataFile, record.firstArea + i), title});
    }
    return sends;
}

int PackageSender::sendPackage(const file::PackageFile &package)
{
    if (!communicator_)
        return NoCommunicator;
    // Sizes read for an earlier package may be out of date: this send's own check reads them again.
    instrumentSizes_.clear();
    if (!skipCheck) {
        if (const int checked = checkPackage(package); checked != Done)
            return checked;
    }
    // Tested again because skipCheck bypasses checkPackage, which otherwise stops on a null info.
    const data::KeyboardInfo *info = data::currentKeyboardInfo;
    if (!info)
        return OtherModel;
    readFailures_.clear();
    formatFailures_.clear();
    // The cancel and suspend members are read here, into a copy of the receiver slots, so they
    // must be set before send() is called.
    KeyboardCommunicator::ReceiverSlots to = to_;
    to.cancelSource = cancelSource;
    to.cancelSignal = cancelSignal;
    to.suspendSource = suspendSource;
    to.suspendSignal = suspendSignal;

    for (const data::KeyboardInfo::AreaRecord &record : info->areaRecordsByGroup(info->areaRecords)) {
        if (!record.category)
            continue;
        QList<ItemSend> sends = itemSends(package, record, *info);
        // The instrument checks its free memory at each send: an item that takes more than its area
        // holds now goes after those that give memory back, so a package whose end state fits is
        // never refused half-way for its order alone.
        if (record.category->hasMemoryLimit() && !sends.isEmpty())
            putFreeingFirst(sends, instrumentSizes(record.category));
        for (const ItemSend &send : std::as_const(sends)) {
            communicator_->enqueueBulkSend(send.items, send.title, alwaysYes(), AreaCheck{},
                                           QStringLiteral(":/lcd/loading.lcd"), to);
            emit newCommandRegistered();
        }
    }
    return Done;
}

} // namespace kub::skpr::comm

#include "moc_PackageSender.cpp"
