/*
 * Turns the control file's bytes into a list of audio entries plus a current-entry choice, lets
 * callers edit the list, and writes it back. Parsing cuts the image into 32-byte records and stops
 * at the current-entry record; serialising puts that record last again. Entries are addressed
 * either by list position or as the n-th used or free one, and entryIndex translates the second
 * into the first. A failed parse sets rejected_, which saveProtected checks before it touches the
 * disk. Work on the audio files themselves goes through entryFilePath, so a name from the card
 * becomes a path in one place.
 */
#include <sk/source/file/CardAudioControlFile.h>

#include <platform/win32/FileNames.h>
#include <platform/win32/FileSystem.h>
#include <sk/source/file/FileResult.h>

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>

namespace kub::skpr::file {

namespace {

// Offsets of the entry record.
constexpr int BaseNameOffset = 0;
constexpr int SuffixOffset = 8;
constexpr int KindOffset = 11;
constexpr int DataSizeOffset = 12;
constexpr int SecondsOffset = 16;
constexpr int TitleOffset = 20;

// The current-entry record: 0xFF, then 0x00 from byte 12, the flag and the number at 20 and 21,
// 0xFF from byte 22.
constexpr int CurrentZeroOffset = 12;
constexpr int CurrentFlagOffset = 20;
constexpr int CurrentNumberOffset = 21;
constexpr int CurrentTailOffset = 22;

// Bytes 0 to 11 are 0xFF, 12 to 19 are 0x00 and 20 to 31 are 0xFF. With flag and number left at
// 0xFF this already is the record for no current entry, so toRecord only fills those two bytes in
// for a real one.
QByteArray currentEntryTemplate()
{
    QByteArray record(CardAudioControlFile::RecordSize, char(0xFF));
    record.replace(CurrentZeroOffset, CurrentFlagOffset - CurrentZeroOffset,
                   QByteArray(CurrentFlagOffset - CurrentZeroOffset, '\0'));
    return record;
}

// Text up to the first zero byte of a field.
QString fieldText(const QByteArray &record, int offset, int length)
{
    const QByteArray field = record.mid(offset, length);
    // A text as long as its field has no zero byte, such as a base name of 8 characters; the whole
    // field is then the text.
    const qsizetype end = field.indexOf('\0');
    return QString::fromLatin1(end < 0 ? field : field.left(end));
}

// Replaces as many bytes as it writes, so the record keeps its length. The text must fit its
// field, or it runs into the next one; Entry::serialise makes sure of that by calling isValid
// first.
void putText(QByteArray &record, int offset, const QString &text)
{
    const QByteArray bytes = text.toLatin1();
    record.replace(offset, bytes.size(), bytes);
}

qint32 int32At(const QByteArray &record, int offset)
{
    quint32 value = 0;
    // Little-endian, read from the highest byte down: 10 27 00 00 (hex) gives 0, 0, 0x27 and then
    // 0x2710, which is 10000. The cast to quint8 keeps bytes from 0x80 up from being sign-extended
    // into the higher bits.
    for (int i = 3; i >= 0; --i)
        value = value << 8 | quint8(record.at(offset + i));
    return qint32(value);
}

void putInt32(QByteArray &record, int offset, qint32 value)
{
    qToLittleEndian(value, record.data() + offset);
}

// Stored titles are filled up with spaces to 12 characters and come back from parse that way, so
// both sides of a title comparison pass through here.
QString withoutTrailingSpace(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

} // namespace

// --- Entry ------------------------------------------------------------------------------------

bool CardAudioControlFile::Entry::parse(const QByteArray &record)
{
    if (record.size() != RecordSize)
        return false;
    baseName = fieldText(record, BaseNameOffset, BaseNameLength);
    suffix = fieldText(record, SuffixOffset, SuffixLength);
    // Stored unchecked, as a value from 0 to 255; CardAudioControlFile::parse is what refuses a
    // kind above Rate44100.
    kind = quint8(record.at(KindOffset));
    dataSize = int32At(record, DataSizeOffset);
    seconds = int32At(record, SecondsOffset);
    title = fieldText(record, TitleOffset, TitleLength);
    return true;
}

QByteArray CardAudioControlFile::Entry::serialise() const
{
    if (!isValid())
        return {};
    QByteArray record(RecordSize, '\0');
    putText(record, BaseNameOffset, baseName);
    putText(record, SuffixOffset, suffix);
    record[KindOffset] = char(kind);
    putInt32(record, DataSizeOffset, dataSize);
    putInt32(record, SecondsOffset, seconds);
    // Unlike the two name fields, which end in zero bytes, the title is padded with spaces. It
    // fills bytes 20 to 31, up to the end of the record.
    putText(record, TitleOffset, title.leftJustified(TitleLength, QLatin1Char(' ')));
    return record;
}

bool CardAudioControlFile::Entry::isValid() const
{
    // The length limits match the field widths of the record, which putText relies on.
    return baseName.size() <= BaseNameLength && suffix.size() <= SuffixLength && title.size() <= TitleLength
            && kind >= Free && kind <= Rate44100;
}

QString CardAudioControlFile::Entry::fileName() const
{
    return baseName + QLatin1Char('.') + suffix;
}

// --- CurrentEntry -----------------------------------------------------------------------------

CardAudioControlFile::CurrentEntry::CurrentEntry(bool none, int number)
{
    if (!none) {
        flag_ = 0;
        // Numbers out of range are clamped, so 120 becomes 99 and -5 becomes 0. When none is set,
        // flag and number both keep their default of 0xFF.
        number_ = quint8(qBound(0, number, HighestNumber));
    }
}

CardAudioControlFile::CurrentEntry::CurrentEntry(const QByteArray &record)
{
    if (record.size() != RecordSize)
        return;
    const quint8 flag = quint8(record.at(CurrentFlagOffset));
    if (flag != 0 && flag != NoneFlag)
        return;
    flag_ = flag;
    // The none record's number byte 0xFF also becomes 99 here. That has no effect on writing, as
    // toRecord leaves the number out when the flag says none.
    number_ = qMin(quint8(record.at(CurrentNumberOffset)), quint8(HighestNumber));
}

// Stricter than the constructor that takes a record: each fixed byte must match, and flag and
// number must agree. It cannot take a valid entry for the closing record, because byte 11, the
// kind of an entry, must be 0xFF here while a valid kind is at most 2.
bool CardAudioControlFile::CurrentEntry::isCurrentEntryRecord(const QByteArray &record)
{
    static const QByteArray expected = currentEntryTemplate();
    if (record.size() != RecordSize || record.left(CurrentFlagOffset) != expected.left(CurrentFlagOffset)
        || record.mid(CurrentTailOffset) != expected.mid(CurrentTailOffset))
        return false;
    const quint8 flag = quint8(record.at(CurrentFlagOffset));
    const quint8 number = quint8(record.at(CurrentNumberOffset));
    return (flag == 0 && number <= HighestNumber) || (flag == NoneFlag && number == 0xFF);
}

QByteArray CardAudioControlFile::CurrentEntry::toRecord() const
{
    QByteArray record = currentEntryTemplate();
    if (!isNone()) {
        record[CurrentFlagOffset] = char(flag_);
        record[CurrentNumberOffset] = char(number_);
    }
    return record;
}

// --- the file ---------------------------------------------------------------------------------

void CardAudioControlFile::initialise()
{
    entries_.clear();
    current_ = CurrentEntry();
    rejected_ = false;
}

int CardAudioControlFile::parse(const QByteArray &whole)
{
    entries_.clear();
    // Set before the first check, so that each early return leaves the object marked as rejected;
    // only a run to the end clears it.
    rejected_ = true;
    // An image of 70 bytes leaves a remainder of 6 and is refused; one of 96 bytes holds three
    // records. An empty image passes and gives an empty list.
    if (whole.size() % RecordSize != 0)
        return FileResult::FormatError;
    for (qsizetype offset = 0; offset < whole.size(); offset += RecordSize) {
        const QByteArray record = whole.mid(offset, RecordSize);
        if (CurrentEntry::isCurrentEntryRecord(record)) {
            current_ = CurrentEntry(record);
            break; // whatever follows is not part of the list
        }
        Entry entry;
        // The result can be ignored: the size check above guarantees that each record has its full
        // 32 bytes.
        entry.parse(record);
        if (entry.kind > Entry::Rate44100)
            return FileResult::FormatError;
        entries_.append(entry);
    }
    rejected_ = false;
    return FileResult::Ok;
}

// The closing record is written even for an empty list, so the image has at least 32 bytes. With
// three entries of which one is invalid, it has 2 * 32 + 32 = 96 bytes and the result is still Ok;
// call isValid first to learn of entries that would be lost.
int CardAudioControlFile::serialise(QByteArray &out) const
{
    out.clear();
    for (const Entry &entry : entries_)
        out += entry.serialise(); // empty for an invalid entry, which is left out
    out += current_.toRecord();
    return FileResult::Ok;
}

bool CardAudioControlFile::isValid() const
{
    return std::all_of(entries_.cbegin(), entries_.cend(), [](const Entry &entry) { return entry.isValid(); });
}

int CardAudioControlFile::entryIndex(int n, bool free) const
{
    if (n < 0)
        return -1;
    for (int position = 0; position < entries_.size(); ++position) {
        // The comparison holds for used entries when free is false and for free ones when it is
        // true, and n counts down only on such a match. With the kinds 1, 0, 2, asking for used
        // entry 1 takes n to 0 at position 0, skips position 1 and returns 2.
        if (entries_.at(position).isUsed() != free && n-- == 0)
            return position;
    }
    return -1;
}

// The pointer leads into the list itself, so it must not be kept across a call that adds or
// removes entries.
const CardAudioControlFile::Entry *CardAudioControlFile::entryAt(int position) const
{
    return position >= 0 && position < entries_.size() ? &entries_.at(position) : nullptr;
}

// Only the old entry has to be used. The new one is taken as it is, and if it is invalid,
// serialise leaves it out.
void CardAudioControlFile::setEntryAt(int position, const Entry &entry)
{
    if (const Entry *old = entryAt(position); old && old->isUsed())
        entries_[position] = entry;
}

void CardAudioControlFile::removeEntryAt(int position)
{
    if (const Entry *old = entryAt(position); old && old->isUsed())
        entries_.removeAt(position);
}

int CardAudioControlFile::entryIndexByFileName(const QString &fileName) const
{
    const QFileInfo name(fileName);
    // The split is at the last dot, and a folder in front is ignored: "A.B.WAV" gives the base
    // name "A.B" and the suffix "WAV". Free entries are searched as well.
    const QString baseName = name.completeBaseName();
    const QString suffix = name.suffix();
    for (int position = 0; position < entries_.size(); ++position) {
        const Entry &entry = entries_.at(position);
        if (entry.baseName == baseName && entry.suffix == suffix)
            return position;
    }
    return -1;
}

const CardAudioControlFile::Entry *CardAudioControlFile::entryByFileName(const QString &fileName) const
{
    return entryAt(entryIndexByFileName(fileName));
}

const CardAudioControlFile::Entry *CardAudioControlFile::usedEntry(int n) const
{
    return entryAt(usedEntryIndex(n));
}

const CardAudioControlFile::Entry *CardAudioControlFile::freeEntry(int n) const
{
    return entryAt(freeEntryIndex(n));
}

void CardAudioControlFile::setUsedEntry(int n, const Entry &entry)
{
    if (const int position = usedEntryIndex(n); position >= 0)
        entries_[position] = entry;
}

void CardAudioControlFile::appendEntry(const Entry &entry)
{
    entries_.append(entry);
}

void CardAudioControlFile::removeUsedEntry(int n)
{
    if (const int position = usedEntryIndex(n); position >= 0)
        entries_.removeAt(position);
}

// The index advances only past an entry that stays. After a removal the next used entry has moved
// to the same n, so advancing there would skip it; the loop also fetches its pointer afresh each
// time, since a removal invalidates the old one.
void CardAudioControlFile::removeEntriesWithoutFiles(const QDir &directory)
{
    // An entry whose name leads out of the folder has no file in it.
    for (int n = 0; const Entry *entry = usedEntry(n);) {
        const QString path = entryFilePath(directory, *entry);
        if (!path.isEmpty() && QFileInfo::exists(path))
            ++n;
        else
            removeUsedEntry(n);
    }
}

bool CardAudioControlFile::deleteUsedEntryFile(const QDir &directory, int n) const
{
    const Entry *entry = usedEntry(n);
    return entry && deleteEntryFile(directory, *entry);
}

bool CardAudioControlFile::deleteEntryFile(const QDir &directory, const Entry &entry)
{
    const QString path = entryFilePath(directory, entry);
    if (path.isEmpty())
        return false;
    // Windows does not delete a read-only file, so the protection has to go first.
    clearFileProtection(path);
    return QFile::remove(path);
}

// An empty result counts as no file: removeEntriesWithoutFiles drops such an entry, and
// deleteEntryFile returns false without touching the disk.
QString CardAudioControlFile::entryFilePath(const QDir &directory, const Entry &entry)
{
    // Only a plain file name, with no ".." anywhere either; and the path it gives must still lie
    // in the folder itself.
    const QString name = entry.fileName();
    if (!IsPlainFileName(name) || name.contains(QLatin1String("..")))
        return {};
    const QString path = directory.absoluteFilePath(name);
    if (QFileInfo(path).absolutePath() != directory.absolutePath())
        return {};
    return path;
}

// Free entries count too, so a title held by one is reported as taken.
bool CardAudioControlFile::titleExists(const QString &title) const
{
    const QString wanted = withoutTrailingSpace(title);
    return std::any_of(entries_.cbegin(), entries_.cend(),
                       [&](const Entry &entry) { return withoutTrailingSpace(entry.title) == wanted; });
}

// A title not yet taken is returned as given, without being cut to 12 characters. The search for
// another one ends, because each candidate closes with a different number and the list is finite.
QString CardAudioControlFile::uniqueTitle(const QString &title) const
{
    if (!titleExists(title))
        return title;
    const QString trimmed = title.trimmed();
    for (int n = 2;; ++n) {
        const QString number = QStringLiteral("(%1)").arg(n);
        // The title gives way to the number: "Evening Song" has 12 characters, so "(2)" leaves
        // room for 9 and the candidate is "Evening S(2)". From "(10)" on, only 8 remain.
        const QString candidate = trimmed.left(qMax(0, Entry::TitleLength - int(number.size()))) + number;
        if (!titleExists(candidate))
            return candidate;
    }
}

int CardAudioControlFile::saveProtected(const QString &path) const
{
    if (rejected_)
        return FileResult::FormatError;
    // This must come before save, which fails with 2 on a read-only file.
    clearFileProtection(path);
    const int result = save(path);
    setFileProtected(path);
    return result;
}

} // namespace kub::skpr::file
