// The memory card's audio control file and the protection of the card's files.

#include <platform/win32/FileSystem.h>
#include <sk/source/file/CardAudioControlFile.h>
#include <sk/source/file/FileResult.h>
#include <tests/support/TestFiles.h>
#include <tests/support/TestMain.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace kub::skpr::file;
using Entry = CardAudioControlFile::Entry;
using CurrentEntry = CardAudioControlFile::CurrentEntry;

namespace {

// Records written by hand, independent of the serialiser.
QByteArray entryRecord(const QByteArray &name, const QByteArray &suffix, int kind, const QByteArray &title = {})
{
    // Layout: name at 0 (8 bytes), suffix at 8 (3), kind at 11, data size at 12, seconds at 16,
    // title at 20 (12). The replace calls overwrite as many bytes as they insert, so the record
    // stays 32 bytes long as long as the title fits. Unused bytes stay zero, also in the title,
    // where the serialiser writes spaces.
    QByteArray record(32, '\0');
    record.replace(0, name.size(), name);
    record.replace(8, suffix.size(), suffix);
    record[11] = char(kind);
    qToLittleEndian<qint32>(176400, record.data() + 12);
    qToLittleEndian<qint32>(1, record.data() + 16);
    record.replace(20, title.size(), title);
    return record;
}

QByteArray currentRecord(int flag, int number)
{
    // All filler bytes are 0xFF except 12 to 19, which are zero. Byte 11, where an entry has its
    // kind, is therefore 0xFF, so a record refused as current entry is refused as an entry too.
    QByteArray record(32, char(0xFF));
    record.replace(12, 8, QByteArray(8, '\0'));
    record[20] = char(flag);
    record[21] = char(number);
    return record;
}

// Stands for "no current entry": flag and number are both 0xFF. It closes the written file when no
// current entry was ever read.
const QByteArray noneRecord = currentRecord(0xFF, 0xFF);

// Data size and seconds keep their defaults, which saveProtected() expects to find as zeros in the
// written record.
Entry entry(const QString &name, int kind, const QString &title)
{
    Entry e;
    e.baseName = name;
    e.suffix = QStringLiteral("SX4");
    e.kind = kind;
    e.title = title;
    return e;
}

} // namespace

// Each test builds its own control file object and, where it needs files, its own temporary
// folder, so the tests do not depend on the order they run in. Expected bytes come from the
// hand-made records above, so an error shared by parse and serialise cannot hide itself.
class TestCardAudioFile : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void entryRecordLayout();
    void currentEntry();
    void rewriteDropsWhatFollowsAndInvalidEntries();
    void uniqueTitle_data();
    void uniqueTitle();
    void usedAndFreeEntries();
    void entriesByPositionAndFileName_data();
    void entriesByPositionAndFileName();
    void protection();
    void saveProtected();
    void unreadableFileIsNotReplaced();
    void namesFromTheCardStayInItsFolder();
};

// Result 0 is success and 3 is a refused image. entryCount is checked in both cases, because
// entries read before the refused record stay in the object.
void TestCardAudioFile::parse_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("entryCount");
    QTest::addColumn<int>("current"); // -1 none

    const QByteArray a = entryRecord("A", "SX4", 2, "One");
    const QByteArray free = entryRecord("", "", 0);
    QTest::newRow("empty") << QByteArray() << 0 << 0 << -1;
    // Not a multiple of 32. No entry is expected even though the first 32 zero bytes could be a
    // free entry, so the length has to be checked before records are kept.
    QTest::newRow("33 bytes") << QByteArray(33, '\0') << 3 << 0 << -1;
    QTest::newRow("entries without current record") << a + free << 0 << 2 << -1;
    // The number is not checked against the entry count: 7 is accepted with one entry, and 99
    // below with none.
    QTest::newRow("current 7") << a + currentRecord(0, 7) << 0 << 1 << 7;
    QTest::newRow("current 99") << currentRecord(0, 99) << 0 << 0 << 99;
    // Reading ends at the current record, so the fourth entry behind it is not counted.
    QTest::newRow("three, current, one more") << a + a + free + currentRecord(0, 1) + a << 0 << 3 << 1;
    // Byte 21 = 100 is no current record: read as an entry, its kind byte 0xFF is refused.
    QTest::newRow("number 100") << a + currentRecord(0, 100) << 3 << 1 << -1;
    // Flag 1 does not make a current record, so this one is read as an entry and fails on its kind
    // byte as well.
    QTest::newRow("flag 1") << currentRecord(1, 0) << 3 << 0 << -1;
    // Kinds 0 to 2 are accepted. The two entries before the bad one remain, and the good one after
    // it is not reached.
    QTest::newRow("kind 3 after two") << a + a + entryRecord("B", "SX4", 3) + a << 3 << 2 << -1;
}

void TestCardAudioFile::parse()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, result);
    QFETCH(int, entryCount);
    QFETCH(int, current);
    CardAudioControlFile file;
    QCOMPARE(file.parse(bytes), result);
    QCOMPARE(file.entries().size(), entryCount);
    // A refused image must leave the current entry at none, as the rows with -1 expect.
    QCOMPARE(file.current().isNone(), current < 0);
    if (current >= 0)
        QCOMPARE(file.current().number(), current);
}

void TestCardAudioFile::entryRecordLayout()
{
    // Name and suffix are filled up with zeros but the title with spaces. 176400 is 0x0002B110, so
    // its bytes appear as 10 b1 02 00, lowest first.
    Entry e = entry(QStringLiteral("REC1"), Entry::Rate44100, QStringLiteral("Piano"));
    e.dataSize = 176400;
    e.seconds = 1;
    const QByteArray expected = QByteArray::fromHex("5245433100000000" "535834" "02" "10b10200" "01000000"
                                                    "5069616e6f20202020202020");
    QCOMPARE(e.serialise(), expected);

    Entry back;
    QVERIFY(back.parse(expected));
    QCOMPARE(back.baseName, QStringLiteral("REC1"));
    // Reading keeps the padding: the five letters come back as a title of 12 characters. Code that
    // compares titles has to allow for that, as titleExists() does below.
    QCOMPARE(back.title, QStringLiteral("Piano       "));
    QCOMPARE(back.dataSize, 176400);
    QVERIFY(!back.parse(expected.left(31)));

    CardAudioControlFile file;
    QCOMPARE(file.parse(expected), 0);
    // Trailing spaces do not count when titles are compared, but a leading space makes a different
    // title.
    QVERIFY(file.titleExists(QStringLiteral("Piano")));
    QVERIFY(file.titleExists(QStringLiteral("Piano   ")));
    QVERIFY(!file.titleExists(QStringLiteral(" Piano")));

    // With 13 characters the title exceeds its 12 bytes. The result is an empty array and not a
    // shortened title, which lets the file's serialise() leave such an entry out.
    e.title = QStringLiteral("Thirteen char");
    QVERIFY(e.serialise().isEmpty());
}

void TestCardAudioFile::currentEntry()
{
    QVERIFY(CurrentEntry().isNone());
    QCOMPARE(CurrentEntry().toRecord(), noneRecord);
    // Numbers above 99 are cut to 99 here and when building from a record, as with 200 below.
    // parse() is stricter: a record with number 100 is not taken for a current record at all.
    QCOMPARE(CurrentEntry(false, 150).number(), 99);
    QCOMPARE(CurrentEntry(false, 5).toRecord(), currentRecord(0, 5));
    // A record of the wrong length or with an unknown flag gives no current entry instead of an
    // error.
    QVERIFY(CurrentEntry(QByteArray(31, '\0')).isNone());
    QVERIFY(CurrentEntry(currentRecord(7, 3)).isNone());
    QCOMPARE(CurrentEntry(currentRecord(0, 200)).number(), 99);
    // The flag 0xFF counts only together with the number 0xFF; a mix of "none" and a real number
    // is refused.
    QVERIFY(!CurrentEntry::isCurrentEntryRecord(currentRecord(0xFF, 3)));
    // Filler bytes are part of the test: one changed byte at 25 is enough for the record not to be
    // recognised.
    QByteArray touched = currentRecord(0, 3);
    touched[25] = 0;
    QVERIFY(!CurrentEntry::isCurrentEntryRecord(touched));
}

void TestCardAudioFile::rewriteDropsWhatFollowsAndInvalidEntries()
{
    const QByteArray a = entryRecord("A", "SX4", 2, "One");
    CardAudioControlFile file;
    // Three entries and the current record are read, and "LOST" behind them is not. Writing back
    // gives 4 * 32 = 128 bytes, so a rewrite drops that trailing record for good.
    QCOMPARE(file.parse(a + a + a + currentRecord(0, 2) + entryRecord("LOST", "SX4", 1)), 0);
    QByteArray out;
    QCOMPARE(file.serialise(out), 0);
    QCOMPARE(out.size(), 4 * 32);
    QCOMPARE(out.right(32), currentRecord(0, 2));

    // An empty file keeps the current entry it had; an entry too long for its record is left out.
    QCOMPARE(file.parse({}), 0);
    // The name has 11 characters and the record has room for 8. isValid() reports this, yet
    // serialise() still returns 0, so a caller that must not lose entries has to ask isValid()
    // first.
    file.appendEntry(entry(QStringLiteral("TOOLONGNAME"), 1, QStringLiteral("x")));
    QVERIFY(!file.isValid());
    QCOMPARE(file.serialise(out), 0);
    QCOMPARE(out, currentRecord(0, 2));

    // A new object has no earlier current entry to keep, so the same empty image now yields the
    // "none" record.
    CardAudioControlFile fresh;
    QCOMPARE(fresh.parse({}), 0);
    QCOMPARE(fresh.serialise(out), 0);
    QCOMPARE(out, noneRecord);
}

void TestCardAudioFile::uniqueTitle_data()
{
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("expected");
    // "Grand Piano1" fills all 12 characters, so it is cut to 9 to fit a suffix of 3. "Grand
    // Pia(2)" is taken, which leads to "Grand Pia(3)".
    QTest::newRow("cut to make room") << QStringList{"Grand Piano1", "Grand Pia(2)"} << "Grand Piano1"
                                      << "Grand Pia(3)";
    QTest::newRow("short") << QStringList{"Song"} << "Song" << "Song(2)";
    // The padding is removed before the suffix is added; otherwise the title would have no room
    // and be cut needlessly.
    QTest::newRow("padded title") << QStringList{"Song        "} << "Song        " << "Song(2)";
    // A title that is not taken comes back unchanged, with its spaces.
    QTest::newRow("absent, untrimmed") << QStringList{"Song"} << " Tune  " << " Tune  ";
    QTest::newRow("free entries count") << QStringList{"Tune", "Tune(2)"} << "Tune" << "Tune(3)";
}

void TestCardAudioFile::uniqueTitle()
{
    QFETCH(QStringList, titles);
    QFETCH(QString, title);
    QFETCH(QString, expected);
    CardAudioControlFile file;
    // Entries at odd positions are free, so "Tune(2)" in the last row belongs to a free entry and
    // still blocks that title.
    for (int i = 0; i < titles.size(); ++i)
        file.appendEntry(entry(QStringLiteral("N%1").arg(i), i % 2 ? Entry::Free : Entry::Rate42819, titles.at(i)));
    QCOMPARE(file.uniqueTitle(title), expected);
}

// Used and free entries are numbered separately, each from 0, while entryAt() counts all of them.
// With the order F0, U0, F1, U1, used entry 0 is at position 1 and used entry 1 at position 3.
void TestCardAudioFile::usedAndFreeEntries()
{
    CardAudioControlFile file;
    file.appendEntry(entry("F0", Entry::Free, {}));
    file.appendEntry(entry("U0", Entry::Rate42819, {}));
    file.appendEntry(entry("F1", Entry::Free, {}));
    file.appendEntry(entry("U1", Entry::Rate44100, {}));
    QCOMPARE(file.usedEntry(1)->baseName, QStringLiteral("U1"));
    QCOMPARE(file.freeEntry(1)->baseName, QStringLiteral("F1"));
    QCOMPARE(file.usedEntryIndex(0), 1);
    QVERIFY(!file.usedEntry(2));
    QVERIFY(!file.freeEntry(-1));

    file.setUsedEntry(0, entry("NEW", Entry::Rate44100, QStringLiteral("New")));
    QCOMPARE(file.entryAt(1)->baseName, QStringLiteral("NEW"));
    // There is no used entry 5, so this changes nothing and appends nothing; the count of 3 after
    // the removal below shows it.
    file.setUsedEntry(5, entry("NONE", Entry::Rate44100, {}));
    file.removeUsedEntry(0);
    QCOMPARE(file.entries().size(), 3);
    QCOMPARE(file.usedEntry(0)->baseName, QStringLiteral("U1"));

    QTemporaryDir card;
    const QDir dir(card.path());
    writeFile(dir.filePath("U1.SX4"), "x");
    file.appendEntry(entry("GONE", Entry::Rate44100, {}));
    // The list is now F0, F1, U1, GONE, U1. Both U1 entries name the same file on the card, so
    // both stay and four entries are left.
    file.appendEntry(entry("U1", Entry::Rate44100, {}));
    file.removeEntriesWithoutFiles(dir);
    QCOMPARE(file.entries().size(), 4); // two free entries stay, "GONE" went
    QCOMPARE(file.usedEntry(1)->baseName, QStringLiteral("U1"));
    QVERIFY(!file.usedEntry(2));

    // Deleting the file does not remove its entry: the list still has four entries at the end. A
    // caller that wants both has to remove the entry itself.
    QVERIFY(file.deleteUsedEntryFile(dir, 0));
    QVERIFY(!QFile::exists(dir.filePath("U1.SX4")));
    QVERIFY(!file.deleteUsedEntryFile(dir, 0)); // already gone
    QVERIFY(!file.deleteUsedEntryFile(dir, 7));
    QCOMPARE(file.entries().size(), 4);
}

// The file name is base name, dot and suffix, compared with case. Free entries are found too, so a
// hit does not mean that the entry is in use.
void TestCardAudioFile::entriesByPositionAndFileName_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("position");
    QTest::newRow("first entry") << "F0.SX4" << 0;
    QTest::newRow("used entry") << "U0.SX4" << 1;
    QTest::newRow("letter case differs") << "u0.sx4" << -1;
    QTest::newRow("suffix differs") << "U0.WAV" << -1;
    QTest::newRow("no such name") << "NONE.SX4" << -1;
    QTest::newRow("empty name") << "" << -1;
}

void TestCardAudioFile::entriesByPositionAndFileName()
{
    QFETCH(QString, fileName);
    QFETCH(int, position);
    CardAudioControlFile file;
    file.appendEntry(entry("F0", Entry::Free, {}));
    file.appendEntry(entry("U0", Entry::Rate42819, {}));
    file.appendEntry(entry("U1", Entry::Rate44100, {}));
    QCOMPARE(file.entryIndexByFileName(fileName), position);
    // At position -1 entryAt() finds nothing, so this line also covers the names that are not
    // found.
    QCOMPARE(file.entryByFileName(fileName), file.entryAt(position));

    // Only used entries are overwritten or removed, and only at a real position.
    const Entry replacement = entry("NEW", Entry::Rate44100, QStringLiteral("New"));
    // Position 0 holds a free entry, 3 is one past the end and -1 is what a failed name search
    // returns; all three calls must do nothing.
    file.setEntryAt(0, replacement);
    file.setEntryAt(3, replacement);
    file.setEntryAt(-1, replacement);
    QCOMPARE(file.entryAt(0)->baseName, QStringLiteral("F0"));
    file.setEntryAt(1, replacement);
    QCOMPARE(*file.entryAt(1), replacement);
    file.removeEntryAt(0);
    file.removeEntryAt(3);
    QCOMPARE(file.entries().size(), 3);
    // Removing the used entry moves U1 from position 2 to 1, so positions found earlier are not
    // valid after a removal.
    file.removeEntryAt(1);
    QCOMPARE(file.entries().size(), 2);
    QCOMPARE(file.entryIndexByFileName("U1.SX4"), 1);
}

void TestCardAudioFile::protection()
{
    QTemporaryDir folder;
    const QDir dir(folder.path());
    const QString path = dir.filePath("A.SX4");
    writeFile(path, "x");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup
                                        | QFile::ReadOther | QFile::ExeGroup);
    setFileProtected(path);
    // Protection takes away every write bit and leaves the read and execute bits. The User bits
    // are masked out because they describe the rights of whoever runs the test, which Qt reports
    // besides the owner's.
    QCOMPARE(QFileInfo(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
             QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther | QFile::ExeGroup);
    QVERIFY(isReadOnlyFile(path));
    clearFileProtection(path);
    // Only the owner's write bit comes back. The group could write at the start but cannot now, so
    // protecting and clearing does not restore the original permissions.
    QCOMPARE(QFileInfo(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther | QFile::ExeGroup);

    // Missing files and links are left alone: a link's target may lie anywhere.
    clearFileProtection(dir.filePath("missing"));
    setFileProtected(dir.filePath("missing"));
    QVERIFY(!QFile::exists(dir.filePath("missing")));
    QVERIFY(QFile::link(path, dir.filePath("link.SX4")));
    // Checked in both directions: protecting through the link leaves the target writable, and
    // clearing through it leaves a protected target read-only.
    setFileProtected(dir.filePath("link.SX4"));
    QVERIFY(!isReadOnlyFile(path));
    setFileProtected(path);
    clearFileProtection(dir.filePath("link.SX4"));
    QVERIFY(isReadOnlyFile(path));
}

void TestCardAudioFile::saveProtected()
{
    QTemporaryDir card;
    const QString path = QDir(card.path()).filePath(CardAudioControlFile::FileName);
    writeFile(path, entryRecord("OLD", "SX4", 1, "Old"));
    // The file to be replaced is read-only, as a previous protected save leaves it, so saving has
    // to get past that and set the protection again.
    setFileProtected(path);

    CardAudioControlFile file;
    QCOMPARE(file.load(path), 0);
    file.appendEntry(entry("NEW", Entry::Rate44100, QStringLiteral("New")));
    QCOMPARE(file.saveProtected(path), 0);
    // The serialiser pads titles with spaces, so the expected records do too. The old entry was
    // stored with zeros behind its title and changes in that respect when rewritten.
    QByteArray added = entryRecord("NEW", "SX4", 2, QByteArray("New").leftJustified(12));
    added.replace(12, 8, QByteArray(8, '\0'));
    QCOMPARE(fileContents(path), entryRecord("OLD", "SX4", 1, QByteArray("Old").leftJustified(12)) + added + noneRecord);
    QVERIFY(isReadOnlyFile(path));

    // A folder that vanished: the save fails and nothing is left behind.
    const QString lost = QDir(card.path()).filePath("gone/" + CardAudioControlFile::FileName);
    QCOMPARE(file.saveProtected(lost), FileResult::WriteError);
    QVERIFY(!QFile::exists(lost));
}

void TestCardAudioFile::unreadableFileIsNotReplaced()
{
    QTemporaryDir card;
    const QString path = QDir(card.path()).filePath(CardAudioControlFile::FileName);
    // Kind 9 makes the second record unreadable while the first is kept. Saving that state would
    // replace the file by one with a single entry, so the object has to remember the failure and
    // refuse.
    const QByteArray broken = entryRecord("A", "SX4", 1) + entryRecord("B", "SX4", 9);
    writeFile(path, broken);
    setFileProtected(path);

    CardAudioControlFile file;
    QCOMPARE(file.load(path), FileResult::FormatError);
    QCOMPARE(file.entries().size(), 1);
    // The refusal returns the same error as the load and leaves both the bytes and the read-only
    // state of the file as they were.
    QCOMPARE(file.saveProtected(path), FileResult::FormatError);
    QCOMPARE(fileContents(path), broken);
    QVERIFY(isReadOnlyFile(path));

    // Read anew from an image that parses, it may be saved again.
    QCOMPARE(file.parse(entryRecord("A", "SX4", 1)), 0);
    QCOMPARE(file.saveProtected(path), 0);
}

void TestCardAudioFile::namesFromTheCardStayInItsFolder()
{
    // outside/victi.m and outside/card/, whose control file names "../victi.m" and others.
    QTemporaryDir outside;
    const QDir top(outside.path());
    QVERIFY(top.mkdir("card"));
    const QDir card(top.filePath("card"));
    const QString victim = top.filePath("victi.m");
    writeFile(victim, "keep");
    // The protection serves as a second trace: a refused deletion must not even have cleared the
    // read-only state of the file outside.
    setFileProtected(victim);
    writeFile(card.filePath("a.SX4"), "audio");
    QVERIFY(QFile::link(victim, card.filePath("link.SX4")));

    // ":" would make Qt look among its resources instead of on the card.
    const QByteArray image = entryRecord("../victi", "m", 2) + entryRecord("..\\victi", "m", 2)
            + entryRecord("", "", 2) + entryRecord("/", "", 2) + entryRecord(":victi", "m", 2)
            + entryRecord("a:b", "SX4", 2) + entryRecord("link", "SX4", 2) + entryRecord("a", "SX4", 2) + noneRecord;
    CardAudioControlFile file;
    QCOMPARE(file.parse(image), 0);
    QCOMPARE(file.entries().size(), 8);
    // All records have kind 2, so used numbers equal positions: 0 to 5 are the names that must
    // give no path, 6 is the link and 7 the ordinary file. An empty path means the name is
    // refused, and deleting then returns false.
    for (int n = 0; n < 6; ++n) {
        QVERIFY2(CardAudioControlFile::entryFilePath(card, *file.usedEntry(n)).isEmpty(),
                 qPrintable(QString::number(n)));
        QVERIFY(!file.deleteUsedEntryFile(card, n));
    }
    // A full path does not fit the 8 bytes of a record, so this entry is built directly and passed
    // to the static function. The suffix is cleared because the path already holds its own.
    Entry absolute = entry(victim, Entry::Rate44100, {});
    absolute.suffix.clear();
    QVERIFY(!CardAudioControlFile::deleteEntryFile(card, absolute));
    QVERIFY(QFile::exists(victim));
    QVERIFY(isReadOnlyFile(victim));

    // Only the link itself goes, and its target keeps its protection.
    QVERIFY(file.deleteUsedEntryFile(card, 6));
    QVERIFY(!QFileInfo(card.filePath("link.SX4")).isSymLink());
    QVERIFY(isReadOnlyFile(victim));

    // The entries that lead out of the folder have no file in it.
    file.removeEntriesWithoutFiles(card);
    // The link's entry goes as well, since the link was deleted above; only "a" still has a file
    // in the folder.
    QCOMPARE(file.entries().size(), 1);
    QCOMPARE(file.usedEntry(0)->baseName, QStringLiteral("a"));
    QVERIFY(QFile::exists(victim));
    QVERIFY(QFile::exists(card.filePath("a.SX4")));
}

TONALIS_TEST_GUILESS_MAIN(TestCardAudioFile)
#include "tst_cardaudiofile.moc"
