/*
 * Reads and writes the two data file layouts, a single body or a table of bodies, and ties them to
 * the owner id the current keyboard model expects. Both parse methods check the header fields and
 * the checksum and end in acceptOwner, while serialise builds the image from the owner id and
 * bodies held in the object. The owner id starts at 0, so a new file needs initialise or
 * setOwnerId before it is written. data::currentKeyboardInfo must be set before initialise,
 * isValid or parse is called.
 */
#include <sk/source/file/KtFile.h>

#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/file/FileResult.h>
#include <sk/source/file/format/KtFormat.h>

#include <algorithm>

namespace kub::skpr::file {

namespace {

// Owner id 3 marks files of the firmware before 1.10, which the later firmware reads as its own.
constexpr quint32 PreviousOwnerId = 3;
constexpr quint32 TakingOverOwnerId = 4;

// Takes the list by value, so the caller's order survives. Comparing two sorted lists ignores
// order but still counts duplicates: {6, 3} matches {3, 6}, {3, 3} doesn't.
QList<int> sortedIds(QList<int> ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

QVariant KtFile::ownerId() const
{
    return QVariant::fromValue(uint(ownerId_));
}

void KtFile::setOwnerId(quint32 ownerId)
{
    ownerId_ = ownerId;
}

bool KtFile::isValid() const
{
    // An exact comparison without the takeover rule: id 3 under a model expecting 4 becomes valid
    // only once acceptOwner has stamped it.
    return ownerId_ == expectedOwnerId();
}

quint32 KtFile::expectedOwnerId() const
{
    return quint32(data::currentKeyboardInfo->fileOwnerIdOfCategoryId(ownerCategoryId()));
}

int KtFile::acceptOwner()
{
    const quint32 expected = expectedOwnerId();
    if (ownerId_ == expected)
        return FileResult::Ok;
    // Works in one direction only; id 4 under a model that expects 3 is a FormatError. The stamp
    // changes the object, not the file on disk, and the next serialise writes it.
    if (ownerId_ == PreviousOwnerId && expected == TakingOverOwnerId) {
        setOwnerId(TakingOverOwnerId);
        return FileResult::Ok;
    }
    return FileResult::FormatError;
}

QByteArray KtFile::magic() const
{
    return kt::typeMagic(typeName().toLatin1());
}

// --- one body ---------------------------------------------------------------------------------

void Kt0File::initialise()
{
    ownerId_ = expectedOwnerId();
}

int Kt0File::parse(const QByteArray &whole)
{
    quint32 format = 0, crc = 0, owner = 0, code = 0, length = 0;
    if (!whole.startsWith(magic()) || !kt::readWord(whole, 8, format) || format != quint32(formatValue()))
        return FileResult::FormatError;
    if (!kt::readWord(whole, 12, crc) || !kt::readWord(whole, 16, owner))
        return FileResult::FormatError;
    // Stored before the remaining checks, so ownerId still reports what the file carried when one
    // of them refuses it.
    ownerId_ = owner;
    if (!kt::readWord(whole, 20, code) || code != quint32(typeCode()))
        return FileResult::FormatError;
    // The size must match exactly: a length of 100 needs 100 bytes after the header, no more and
    // no fewer. The sum is made in 64 bits so that a length near the 32-bit limit can't wrap.
    if (!kt::readWord(whole, 24, length) || whole.size() != qint64(length) + kt::SingleBodyHeaderSize)
        return FileResult::FormatError;
    // The checksum is taken over data_, so the body has to be stored first; callers must go by the
    // result, not by the data, to know whether the file was accepted.
    setData(whole.mid(kt::SingleBodyHeaderSize));
    if (kt::crc32(data_) != crc)
        return FileResult::FormatError;
    return acceptOwner();
}

int Kt0File::serialise(QByteArray &out) const
{
    out = kt::singleBodyImage(typeName().toLatin1(), ownerId_, quint32(typeCode()), data_);
    return FileResult::Ok;
}

int Kt0File::headerSize() const
{
    return int(kt::SingleBodyHeaderSize);
}

void Kt0File::setEntries(const QList<Entry> &entries)
{
    // An empty list leaves the current body in place, and the id of the first entry isn't compared
    // with typeCode.
    if (!entries.isEmpty())
        setData(entries.first().body);
}

QList<KtFile::Entry> Kt0File::entries() const
{
    return {{typeCode(), data_}};
}

int Kt0File::formatValue() const
{
    return 0;
}

int Kt0File::ownerCategoryId() const
{
    return typeCode();
}

bool Kt0File::isMultiEntry() const
{
    return false;
}

// --- entry table ------------------------------------------------------------------------------

void Kt1File::initialise()
{
    ownerId_ = expectedOwnerId();
}

int Kt1File::parse(const QByteArray &whole)
{
    quint32 format = 0, crc = 0, owner = 0, count = 0;
    if (!whole.startsWith(magic()) || !kt::readWord(whole, 8, format) || format != quint32(formatValue()))
        return FileResult::FormatError;
    if (!kt::readWord(whole, 12, crc) || !kt::readWord(whole, 16, owner))
        return FileResult::FormatError;
    ownerId_ = owner;
    const QList<int> expectedIds = entryIds();
    // With the count equal to the expected one, the loop below can take its number of rows from
    // expectedIds.
    if (!kt::readWord(whole, 20, count) || count != quint32(expectedIds.size()))
        return FileResult::FormatError;

    QList<int> ids;
    QList<quint32> sizes;
    for (qsizetype row = 0; row < expectedIds.size(); ++row) {
        quint32 id = 0, size = 0;
        // Each row holds the id and, four bytes on, the size of its body; row 1 starts one
        // TableRowSize after TableStart.
        const qsizetype at = kt::TableStart + row * kt::TableRowSize;
        if (!kt::readWord(whole, at, id) || !kt::readWord(whole, at + 4, size))
            return FileResult::FormatError;
        ids.append(int(id));
        sizes.append(size);
    }
    if (sortedIds(ids) != sortedIds(expectedIds))
        return FileResult::FormatError;
    // The checksum covers the bodies behind the table; the ids were compared above and the sizes
    // are tested below.
    const QByteArrayView payload = QByteArrayView(whole).sliced(kt::TableStart + expectedIds.size() * kt::TableRowSize);
    if (kt::crc32(payload) != crc)
        return FileResult::FormatError;

    entries_.clear();
    qsizetype at = 0;
    for (qsizetype row = 0; row < ids.size(); ++row) {
        // Compares with what is left, so at never passes the end: with 10 payload bytes and sizes
        // 6 and 5, the second row finds 4 left and fails.
        if (payload.size() - at < qint64(sizes[row]))
            return FileResult::FormatError;
        // The payload is only a view into whole; toByteArray makes the copy that lets the entry
        // outlive it.
        entries_.append({ids[row], payload.sliced(at, sizes[row]).toByteArray()});
        at += sizes[row];
    }
    return acceptOwner();
}

int Kt1File::serialise(QByteArray &out) const
{
    out.clear();
    QList<int> held;
    for (const Entry &entry : entries_)
        held.append(entry.id);
    if (sortedIds(held) != sortedIds(entryIds()))
        return FileResult::FormatError;
    QList<kt::TableRow> rows;
    // Rows follow the order held in entries_, so a parsed file keeps its own row order when
    // written again.
    for (const Entry &entry : entries_)
        rows.append({quint32(entry.id), entry.body});
    out = kt::entryTableImage(typeName().toLatin1(), ownerId_, rows);
    return FileResult::Ok;
}

int Kt1File::headerSize() const
{
    return int(kt::TableStart + entryIds().size() * kt::TableRowSize);
}

void Kt1File::setEntries(const QList<Entry> &entries)
{
    entries_ = firstEntryOfEachId(entryIds(), entries);
}

QList<KtFile::Entry> Kt1File::entries() const
{
    return entries_;
}

int Kt1File::formatValue() const
{
    return 1;
}

bool Kt1File::isMultiEntry() const
{
    return true;
}

QList<KtFile::Entry> firstEntryOfEachId(const QList<int> &ids, const QList<KtFile::Entry> &entries)
{
    // Marks used entries so that a repeated id moves on to the next match: ids {3, 3} take the
    // first two entries of id 3, not the first one twice.
    QList<bool> taken(entries.size(), false);
    QList<KtFile::Entry> kept;
    for (const int id : ids) {
        for (qsizetype i = 0; i < entries.size(); ++i) {
            if (!taken[i] && entries[i].id == id) {
                taken[i] = true;
                kept.append(entries[i]);
                break;
            }
        }
    }
    return kept;
}

} // namespace kub::skpr::file
