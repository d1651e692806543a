// Package files: the description text, the archive the writer makes, reading it back, and the
// zip helpers underneath, with archives made up in the test.

#include <sk/source/data/DataCategory.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/file/PackageFile.h>
#include <tests/file/PackageArchives.h>
#include <tests/support/TestMain.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using kub::skpr::data::KeyboardInfo;
using kub::skpr::file::PackageFile;

namespace {

// Only the two names are set; size and the rest keep their defaults. A test that compares with an
// item read from an archive has to fill in the size first, as saveReopenAndCopy does.
PackageFile::Item stored(const QString &entryName, const QString &dataName)
{
    PackageFile::Item item;
    item.entryName = entryName;
    item.dataName = dataName;
    return item;
}

} // namespace

class TestPackageFile : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void groupLine_data();
    void groupLine();
    void newPackageForTheModel();
    void parse_data();
    void parse();
    void localItemIsWrittenUnderItsPosition();
    void saveReopenAndCopy();
    void saveOntoItself();
    void failedSaveKeepsTheTarget_data();
    void failedSaveKeepsTheTarget();
    void entriesAreFoundWhateverTheirCase();
    void localItems();
    void typeTravelsInAVariant();
    void plainDescriptionAndFileEntries();

    void extractResults();
    void entryNamesStayInsideTheFolder_data();
    void entryNamesStayInsideTheFolder();
    void craftedArchiveExtractsNothingOutside();
    void entriesAreReadWithinTheirBound_data();
    void entriesAreReadWithinTheirBound();
    void boundHoldsEveryDataFile();

private:
    // One folder serves the whole run, so files of earlier tests and rows are still there. A test
    // has to write the files it relies on itself and must not expect an empty folder.
    QTemporaryDir folder_;
    QDir dir_;
};

// Qt Test calls init before every test function and every data row. The model is a global that
// boundHoldsEveryDataFile leaves on the last one in the list, so it is set back here.
void TestPackageFile::init()
{
    QVERIFY(folder_.isValid());
    dir_ = QDir(folder_.path());
    kub::skpr::data::currentKeyboardInfo = KeyboardInfo::defaultInfo();
}

// --- package.dat ------------------------------------------------------------------------------

void TestPackageFile::groupLine_data()
{
    QTest::addColumn<PackageFile::Group>("group");
    QTest::addColumn<QString>("line");

    // A line is the tag followed by ":entry name:data name" for each position, with the data name
    // as the hex digits of its UTF-8 bytes. The empty first and last items give "::" each, and
    // "A.ZTN" becomes 412e5a544e.
    QTest::newRow("stored second of three")
        << PackageFile::Group{"MELODY", {{}, stored("1.ZTN", "A.ZTN"), {}}} << "MELODY:::1.ZTN:412e5a544e::";
    QTest::newRow("empty group of ten") << PackageFile::Group{"SONG", QList<PackageFile::Item>(10)}
                                        << "SONG::::::::::::::::::::";
    QTest::newRow("tag only") << PackageFile::Group{"DRUM", {}} << "DRUM";
    // The entry name is made from the position and the old suffix, so 0.zpf at position 2 is
    // written as 2.zpf. The é of the data name is two bytes, c3a9.
    QTest::newRow("entry named by position, suffix kept")
        << PackageFile::Group{"PATCH", {{}, {}, stored("0.zpf", "\xc3\xa9.zpf")}} << "PATCH:::::2.zpf:c3a92e7a7066";
    // With no entry name there is no suffix to carry over, and the field stays empty instead of
    // getting a bare number.
    QTest::newRow("stored without entry name") << PackageFile::Group{"ARPEGGIO", {stored("", "x")}} << "ARPEGGIO::78";
}

void TestPackageFile::groupLine()
{
    QFETCH(PackageFile::Group, group);
    QFETCH(QString, line);
    QCOMPARE(group.toLine(), line);

    PackageFile::Group back;
    QVERIFY(back.parse(line));
    QCOMPARE(back.tag, group.tag);
    QCOMPARE(back.items.size(), group.items.size());
    // Only the data names are compared, because toLine numbers the entries by position and may
    // change an entry name on the way.
    for (int position = 0; position < back.items.size(); ++position)
        QCOMPARE(back.items[position].dataName, group.items[position].dataName);
}

void TestPackageFile::newPackageForTheModel()
{
    const QList<KeyboardInfo::TagAndCount> tagsAndCounts = KeyboardInfo::defaultInfo()->categoryTagsAndCounts();
    PackageFile package = PackageFile::emptyForCategories(tagsAndCounts, "QN-4T");
    // The keys come sorted by tag, whatever order the model lists its categories in. The lines of
    // package.dat follow the same order.
    QCOMPARE(package.groups.keys(),
             QStringList({"ARPEGGIO", "DRUM", "LAYERTONE", "MELODY", "PATCH", "PHRASE", "SONG"}));
    QByteArray expected = Header;
    // An item without data is written as two empty fields, so the count of items can be read back
    // from the number of colons.
    for (const QString &tag : package.groups.keys())
        expected += tag.toLatin1() + QByteArray("::").repeated(package.groups[tag].items.size()) + '\n';
    QCOMPARE(package.packageDat(), expected);
    // Groups full of empty items still count as an empty package.
    QVERIFY(package.isEmpty());

    const QString path = dir_.filePath("new.ZPK");
    QVERIFY(package.save(path));
    // Empty items get no entry of their own, so the description is the only thing in the archive.
    QCOMPARE(readArchive(path), Entries({{"package.dat", expected}}));

    // Counts of 0 make no group; a later tag replaces an earlier one.
    package = PackageFile::emptyForCategories({{"SONG", 2}, {"PHRASE", 0}, {"SONG", 3}}, "X");
    QCOMPARE(package.groups.keys(), QStringList{"SONG"});
    QCOMPARE(package.groups["SONG"].items.size(), 3);
}

void TestPackageFile::parse_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("parses");
    QTest::addColumn<QString>("groupLines"); // the groups read, as lines joined by "|"

    QTest::newRow("header only") << Header << true << "";
    QTest::newRow("carriage returns") << QByteArray(Header).replace("\n", "\r\n") + "DRUM::\r\n" << true << "DRUM::";
    // The header lines are taken by position: the empty line pushes the model name to the fourth
    // place, and the file is refused.
    QTest::newRow("empty third line") << QByteArray("VORAN KUB SOUNDKEEPER PACKAGE FILE\nVERSION:1\n\nMODELNAME:QN-4T\n")
                                      << false << "";
    QTest::newRow("version 2") << QByteArray(Header).replace("VERSION:1", "VERSION:2") << false << "";
    // The trailing colon makes a third, empty field, and the version line must have exactly two.
    QTest::newRow("three version fields") << QByteArray(Header).replace("VERSION:1", "VERSION:1:") << false << "";
    QTest::newRow("empty model name") << QByteArray(Header).replace("QN-4T", "") << false << "";
    QTest::newRow("model name with colon") << QByteArray(Header).replace("QN-4T", "QN:4T") << false << "";
    QTest::newRow("magic in lower case") << QByteArray(Header).replace("VORAN", "voran") << false << "";
    // A tag alone is a group without items. "SONG:" splits into two fields, which is a tag and
    // half an item, and the line is dropped without failing the file.
    QTest::newRow("tag only, two fields ignored") << Header + "DRUM\nSONG:\n" << true << "DRUM";
    QTest::newRow("second line of a tag wins") << Header + "SONG::\nSONG::::\n" << true << "SONG::::";
    // The empty line ends the description, so the SONG group after it is not read.
    QTest::newRow("nothing after an empty line") << Header + "DRUM::\n\nSONG::\n" << true << "DRUM::";
    QTest::newRow("no final line end") << Header + "DRUM:0.ZDR:41" << true << "DRUM:0.ZDR:41";
}

void TestPackageFile::parse()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, parses);
    QFETCH(QString, groupLines);

    // The package starts with a group and a model name of its own. A successful parse must replace
    // both, and a refused one must leave both as they were.
    PackageFile package = PackageFile::emptyForCategories({{"MELODY", 1}}, "before");
    QCOMPARE(package.parse(text), parses);
    QStringList lines;
    for (const auto &group : std::as_const(package.groups))
        lines.append(group.toLine());
    if (parses) {
        QCOMPARE(package.modelName, QString("QN-4T"));
        QCOMPARE(lines.join(u'|'), groupLines);
    } else {
        QCOMPARE(package.modelName, QString("before"));
        QCOMPARE(lines, QStringList{"MELODY::"});
    }
}

// --- writing and reading archives ---------------------------------------------------------------

void TestPackageFile::localItemIsWrittenUnderItsPosition()
{
    const QString source = writeFile(dir_, "x.zpf", "patch bytes");
    PackageFile package = PackageFile::emptyForCategories({{"PATCH", 8}}, "QN-4T");
    package.setItemLocalFile("PATCH", 5, source);
    // In memory the name of a local item is its full path; only the file name goes into the
    // description below.
    QCOMPARE(package.itemName("PATCH", 5), source);

    const QString path = dir_.filePath("p.ZPK");
    QVERIFY(package.save(path));
    // Positions 0 to 4 are empty and give ten colons, then comes the item at position 5, then four
    // colons for positions 6 and 7. 782e7a7066 is "x.zpf".
    const QByteArray dat = Header + "PATCH:::::::::::5.zpf:782e7a7066::::\n";
    QCOMPARE(readArchive(path), Entries({{"package.dat", dat}, {"5.zpf", "patch bytes"}}));

    // Every entry carries the date of the save (zip keeps local time to two seconds).
    unzFile archive = Zip::openArchive(path);
    QVERIFY(archive);
    int entries = 0;
    // The loop also counts the entries. An error part-way would end it like the end of the list
    // does, so the count is checked afterwards.
    for (int step = unzGoToFirstFile(archive); step == UNZ_OK; step = unzGoToNextFile(archive), ++entries) {
        unz_file_info64 info{};
        QCOMPARE(unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0), UNZ_OK);
        // The zip library counts months from 0, QDate from 1.
        const QDateTime stamp(QDate(int(info.tmu_date.tm_year), int(info.tmu_date.tm_mon) + 1,
                                    int(info.tmu_date.tm_mday)),
                              QTime(int(info.tmu_date.tm_hour), int(info.tmu_date.tm_min),
                                    int(info.tmu_date.tm_sec)));
        QVERIFY2(stamp.isValid(), qPrintable(stamp.toString()));
        // Two minutes leave room for the two-second steps of zip times and for a slow machine.
        QVERIFY(qAbs(stamp.secsTo(QDateTime::currentDateTime())) < 120);
    }
    unzClose(archive);
    QCOMPARE(entries, 2);
}

void TestPackageFile::saveReopenAndCopy()
{
    PackageFile package = PackageFile::emptyForCategories({{"MELODY", 3}, {"DRUM", 2}}, "QN-4T");
    package.setItemLocalFile("MELODY", 1, writeFile(dir_, "Grand Piano.ZTN", "melody"));
    package.setItemLocalFile("DRUM", 0, writeFile(dir_, "kit.ZDR", QByteArray(5000, 'd')));
    package.setItemLocalFile("DRUM", 1, writeFile(dir_, "empty.ZDR", ""));
    const QString a = dir_.filePath("a.ZPK");
    QVERIFY(package.save(a));
    // Saving does not tie the package to the new file; only loading sets the path.
    QVERIFY(package.path.isEmpty());

    PackageFile loaded;
    QVERIFY(loaded.load(a));
    QCOMPARE(loaded.path, a);
    // Loading reads the description but no sizes, and isEmpty stays true until readEntrySizes has
    // filled them in.
    QVERIFY(loaded.isEmpty());
    // The result is false as soon as one item lacks its entry, but the sizes of the entries that
    // were found are set all the same, as the next checks show.
    QVERIFY(!loaded.readEntrySizes()); // empty items have no entry
    QVERIFY(!loaded.isEmpty());
    PackageFile::Item melody = stored("1.ZTN", "Grand Piano.ZTN");
    melody.size = 6;
    QCOMPARE(loaded.item("MELODY", 1), melody);
    QCOMPARE(loaded.item("DRUM", 0).size, 5000);
    // A file of no bytes is still an item with an entry; only its size looks like that of an empty
    // position.
    QCOMPARE(loaded.item("DRUM", 1).size, 0);
    QCOMPARE(loaded.item("MELODY", 0), PackageFile::Item());

    QByteArray bytes;
    QCOMPARE(loaded.itemData("DRUM", 0, bytes), 0);
    QCOMPARE(bytes, QByteArray(5000, 'd'));
    // Result 1 means that there is no item to read: an empty position, a position past the end of
    // the group, or a tag without a group.
    QCOMPARE(loaded.itemData("MELODY", 0, bytes), 1);
    QCOMPARE(loaded.itemData("MELODY", 7, bytes), 1);
    QCOMPARE(loaded.itemData("SONG", 0, bytes), 1);

    // Saving the loaded package elsewhere copies the stored entries from a.
    const QString b = dir_.filePath("b.ZPK");
    QVERIFY(loaded.save(b));
    // The loaded package holds no local files, so all item bytes in b must have come out of a.
    QCOMPARE(readArchive(b), readArchive(a));
}

void TestPackageFile::saveOntoItself()
{
    const QString a = dir_.filePath("self.ZPK");
    const Entries original = {{"package.dat", Header + "MELODY:0.ztn:61:1.ZTN:62\n"}, {"0.ztn", "first"}, {"1.ZTN", "second"}};
    writeArchive(a, original);

    PackageFile package;
    QVERIFY(package.load(a));
    // Source and target are the same file here, so the old entries must still be readable while
    // the new archive is being written.
    QVERIFY(package.save(a));
    QCOMPARE(readArchive(a), original);

    // One stored item replaced by a local file, the other copied from the archive being replaced.
    QVERIFY(package.load(a));
    package.setItemLocalFile("MELODY", 0, writeFile(dir_, "new.ZTN", "replaced"));
    QVERIFY(package.save(a));
    // The replaced item keeps its position but takes the suffix of the new file, so 0.ztn becomes
    // 0.ZTN. 6e65772e5a544e is "new.ZTN". The other item keeps its entry name and its data name.
    QCOMPARE(readArchive(a), Entries({{"package.dat", Header + "MELODY:0.ZTN:6e65772e5a544e:1.ZTN:62\n"},
                                      {"0.ZTN", "replaced"},
                                      {"1.ZTN", "second"}}));
}

void TestPackageFile::failedSaveKeepsTheTarget_data()
{
    QTest::addColumn<Entries>("source");  // the archive the package was loaded from
    QTest::addColumn<QString>("localFile"); // a local item's file, deleted before the save; "" for none
    QTest::addColumn<bool>("targetUnderFile");

    const Entries whole = {{"package.dat", Header + "MELODY:0.ZTN:61\n"}, {"0.ZTN", "a"}};
    // The description names an entry that the archive does not hold, so copying it must fail the
    // save.
    QTest::newRow("stored entry missing") << Entries{{"package.dat", Header + "MELODY:0.ZTN:61\n"}} << "" << false;
    QTest::newRow("local file gone") << whole << "gone.ZTN" << false;
    // The target path treats source.ZPK as a folder. As it is a regular file, nothing can be
    // created under it.
    QTest::newRow("target under a regular file") << whole << "" << true;
}

void TestPackageFile::failedSaveKeepsTheTarget()
{
    QFETCH(Entries, source);
    QFETCH(QString, localFile);
    QFETCH(bool, targetUnderFile);

    const QString sourcePath = dir_.filePath("source.ZPK");
    writeArchive(sourcePath, source);
    const QString target = targetUnderFile ? dir_.filePath("source.ZPK/t.ZPK") : dir_.filePath("target.ZPK");
    if (!targetUnderFile)
        writeFile(dir_, "target.ZPK", "previous");

    PackageFile package;
    QVERIFY(package.load(sourcePath));
    if (!localFile.isEmpty()) {
        package.setItemLocalFile("MELODY", 1, writeFile(dir_, localFile, "local"));
        // The file has to exist when the item is set, since setItemLocalFile ignores a missing one
        // (see localItems). It is deleted afterwards so that only the save runs into the gap.
        QVERIFY(dir_.remove(localFile));
    }
    // The save must notice the failure before it touches the target, which still holds "previous"
    // afterwards.
    QVERIFY(!package.save(target));
    if (!targetUnderFile)
        QCOMPARE(readFile(target), QByteArray("previous"));
    QCOMPARE(readArchive(sourcePath), source);

    // The source itself is not spoilt by a failed save onto it.
    QVERIFY(targetUnderFile || !package.save(sourcePath));
    // In the targetUnderFile row no second save was tried, because nothing in that package would
    // make it fail; there this only repeats the check above.
    QCOMPARE(readArchive(sourcePath), source);
}

void TestPackageFile::entriesAreFoundWhateverTheirCase()
{
    const QString path = dir_.filePath("case.ZPK");
    // The description and the archive spell each entry in opposite case, 0.zlt against 0.ZLT, so
    // an exact comparison would find neither.
    writeArchive(path, {{"package.dat", Header + "LAYERTONE:0.zlt:6c:1.ZLT:6d\n"}, {"0.ZLT", "upper"}, {"1.zlt", "lower"}});
    QByteArray bytes;
    QCOMPARE(Zip::extractEntry(path, "PACKAGE.DAT", bytes), 0);

    PackageFile package;
    QVERIFY(package.load(path));
    // Both items have their entry here, so unlike in saveReopenAndCopy the result is true.
    QVERIFY(package.readEntrySizes());
    QCOMPARE(package.item("LAYERTONE", 0).size, 5);
    QCOMPARE(package.itemData("LAYERTONE", 0, bytes), 0);
    QCOMPARE(bytes, QByteArray("upper"));
    QCOMPARE(package.itemData("LAYERTONE", 1, bytes), 0);
    QCOMPARE(bytes, QByteArray("lower"));

    // Two entries of one name: the first is read.
    writeArchive(path, {{"package.dat", Header + "DRUM:0.ZDR:61\n"}, {"0.ZDR", "first"}, {"0.zdr", "second"}});
    // The same object is loaded again, which must drop the LAYERTONE items and sizes of the first
    // archive.
    QVERIFY(package.load(path));
    QCOMPARE(package.itemData("DRUM", 0, bytes), 0);
    QCOMPARE(bytes, QByteArray("first"));
}

void TestPackageFile::localItems()
{
    const QString file = writeFile(dir_, "Strings.ZTN", "1234");
    PackageFile package;
    package.setItemLocalFile("MELODY", 3, dir_.filePath("missing.ZTN"));
    // A missing file is ignored without any trace: not even the group is made.
    QVERIFY(!package.group("MELODY"));

    package.setItemLocalFile("MELODY", 3, file);
    QVERIFY(package.group("MELODY"));
    // Setting position 3 in a package without the group creates it with four items, of which 0 to
    // 2 are empty.
    QCOMPARE(package.group("MELODY")->items.size(), 4);
    QCOMPARE(package.item("MELODY", 0), PackageFile::Item());
    const PackageFile::Item local = package.item("MELODY", 3);
    QCOMPARE(local.inPackage, false);
    QCOMPARE(local.dataName, QString("Strings.ZTN"));
    QCOMPARE(local.size, 4);
    QVERIFY(!package.isEmpty());
    QByteArray bytes;
    QCOMPARE(package.itemData("MELODY", 3, bytes), 0);
    QCOMPARE(bytes, QByteArray("1234"));

    QVERIFY(QFile::remove(file));
    package.clearMissingLocalItems();
    // The item is emptied but not taken out, so the positions of its neighbours and the length of
    // the group stay the same.
    QCOMPARE(package.item("MELODY", 3), PackageFile::Item());
    QCOMPARE(package.group("MELODY")->items.size(), 4);
    QVERIFY(package.isEmpty());

    QVERIFY(package.isModel(" QN-4T  ") == false);
    package.modelName = "QN-4T   ";
    // Spaces at the end of the stored model name do not count, but upper and lower case do.
    QVERIFY(package.isModel("QN-4T"));
    QVERIFY(!package.isModel("qn-4t"));
}

void TestPackageFile::typeTravelsInAVariant()
{
    PackageFile package = PackageFile::emptyForCategories({{"SONG", 2}}, "QN-4T");
    // A lookup by name succeeds only for a registered type, and the name must include the
    // namespaces.
    QVERIFY(QMetaType::fromName("kub::skpr::file::PackageFile").isValid());
    const QVariant variant = QVariant::fromValue(package);
    QCOMPARE(variant.typeName(), "kub::skpr::file::PackageFile");
    QCOMPARE(variant.value<PackageFile>(), package);
}

void TestPackageFile::plainDescriptionAndFileEntries()
{
    PackageFile package;
    QVERIFY(package.loadPackageDatFile(writeFile(dir_, "package.dat", Header + "SONG::\n")));
    QCOMPARE(package.groups.keys(), QStringList{"SONG"});
    QVERIFY(!package.loadPackageDatFile(dir_.filePath("none.dat")));

    const QString a = writeFile(dir_, "a.bin", "A");
    const QString path = dir_.filePath("files.zip");
    zipFile archive = Zip::createArchive(path);
    // Names and files are paired by position, so lists of different length are refused before
    // anything is written.
    QVERIFY(!PackageFile::addFileEntries(archive, {"x", "y"}, {a}));
    // The call stops at the file it cannot read. "one" was already added and stays in the archive,
    // while "three" is not reached.
    QVERIFY(!PackageFile::addFileEntries(archive, {"one", "two", "three"}, {a, dir_.filePath("none"), a}));
    QVERIFY(PackageFile::addFileEntries(archive, {"four"}, {a}));
    QCOMPARE(zipClose(archive, nullptr), ZIP_OK);
    // The archive remains usable after the failed calls, and it holds what was added before the
    // failure and after it.
    QCOMPARE(readArchive(path), Entries({{"one", "A"}, {"four", "A"}}));
}

// --- zip helpers ------------------------------------------------------------------------------------

namespace {

// Reads a figure such as "VmRSS:     1234 kB" by cutting off the field name, trimming the blanks
// and taking the first word. The field must include its colon. Without /proc or the field the
// result is -1.
qint64 statusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Starts a new measure of the process's peak resident memory (Linux 4.0 and later).
bool resetPeakMemory()
{
    // Writing 5 to this file sets VmHWM back to the current resident size. Where the file does not
    // exist the open fails, and the caller skips its measurement.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

} // namespace

void TestPackageFile::extractResults()
{
    const QString path = dir_.filePath("r.zip");
    writeArchive(path, {{"data.bin", QByteArray(300, 'z')}});
    QByteArray bytes;
    // Result 2 stands for anything wrong on the archive side: no file, a file that is no zip, an
    // entry that is not there or, further down, a failed CRC. Result 3 is a target that cannot be
    // written.
    QCOMPARE(Zip::extractEntry(dir_.filePath("none.zip"), "data.bin", bytes), 2);
    QCOMPARE(Zip::extractEntry(writeFile(dir_, "plain.txt", "no zip"), "data.bin", bytes), 2);
    QCOMPARE(Zip::extractEntry(path, "other.bin", bytes), 2);
    // r.zip is a regular file, so "out" cannot be created under it.
    QCOMPARE(Zip::extractEntryToFile(path, "data.bin", dir_.filePath("r.zip/out")), 3);
    QCOMPARE(Zip::extractEntryToFile(path, "data.bin", dir_.filePath("out")), 0);
    QCOMPARE(readFile(dir_.filePath("out")), QByteArray(300, 'z'));

    // A wrong CRC in the central and local headers: the bytes inflate, the check fails.
    QByteArray image = readFile(path);
    // In a zip local header the CRC takes the 4 bytes from offset 14, and this archive starts with
    // such a header.
    const QByteArray crc = image.mid(14, 4);
    // Exactly two hits mean the local and the central header and no chance match elsewhere, so the
    // replacement below changes nothing but the CRC fields.
    QCOMPARE(image.count(crc), 2);
    image.replace(crc, QByteArray(4, '\x01'));
    writeFile(dir_, "crc.zip", image);
    QCOMPARE(Zip::extractEntry(dir_.filePath("crc.zip"), "data.bin", bytes), 2);
    // The bytes had been inflated before the check failed, and none of them may reach the caller.
    QVERIFY(bytes.isEmpty());
}

void TestPackageFile::entriesAreReadWithinTheirBound_data()
{
    // The size in the headers and the size that really comes out are set apart, because an archive
    // can state any size. Only the row where both equal the bound may be read.
    QTest::addColumn<qint64>("declared");
    QTest::addColumn<qint64>("inflated");
    QTest::addColumn<bool>("read");
    constexpr qint64 bomb = 100 << 20;
    QTest::newRow("declares 1 KB, inflates to 100 MB") << qint64(1024) << bomb << false;
    // A check of the stated size alone would let this one through, so the bytes have to be counted
    // while they are inflated as well.
    QTest::newRow("declares the bound, inflates to 100 MB") << Zip::MaxEntrySize << bomb << false;
    QTest::newRow("declares and inflates to 100 MB") << bomb << bomb << false;
    QTest::newRow("one byte over the bound") << Zip::MaxEntrySize + 1 << Zip::MaxEntrySize + 1 << false;
    QTest::newRow("at the bound") << Zip::MaxEntrySize << Zip::MaxEntrySize << true;
}

void TestPackageFile::entriesAreReadWithinTheirBound()
{
    QFETCH(qint64, declared);
    QFETCH(qint64, inflated);
    QFETCH(bool, read);
    const QString path = dir_.filePath("bomb.ZPK");
    zipFile archive = Zip::createArchive(path);
    QVERIFY(archive);
    QVERIFY(Zip::addEntry(archive, PackageFile::DescriptionEntryName, Header + "MELODY:0.ZTN:41\n"));
    // In this archive the description is sound and the item is the oversized entry; in the next
    // one the description itself is.
    addInflatingEntry(archive, "0.ZTN", declared, inflated);
    QCOMPARE(zipClose(archive, nullptr), ZIP_OK);
    const QString described = dir_.filePath("described.ZPK");
    archive = Zip::createArchive(described);
    addInflatingEntry(archive, PackageFile::DescriptionEntryName, declared, inflated);
    QCOMPARE(zipClose(archive, nullptr), ZIP_OK);

    // The folder is left over from the previous row, and mkpath accepts an existing one where
    // mkdir would fail.
    QVERIFY(dir_.mkpath("all"));
    // The peak is reset after the archives have been built, so that it covers only the reading.
    const bool measured = resetPeakMemory();
    const qint64 residentBefore = statusKiB("VmRSS:");
    QByteArray bytes;
    QCOMPARE(Zip::extractEntry(path, "0.ZTN", bytes), read ? 0 : 2);
    // A refused entry must leave no partial bytes behind, even though some had been inflated
    // before the bound was hit.
    QCOMPARE(bytes.size(), read ? inflated : 0);
    PackageFile package;
    QVERIFY(package.load(path));
    QCOMPARE(package.itemData("MELODY", 0, bytes), read ? 0 : 2);
    QCOMPARE(Zip::extractAll(path, dir_.filePath("all")), read ? 0 : 2);
    // The description has a bound of its own, far above any real one and as far below a bomb;
    // a load that read its bytes keeps the path.
    PackageFile describedPackage;
    // The result is ignored because the inflated bytes are not meant to be a valid description.
    // The path alone shows whether they were read.
    describedPackage.load(described);
    // Both conditions are needed: the 1 KB row states a size within the bound but inflates to
    // more, so its path must stay unset too.
    QCOMPARE(describedPackage.path == described, declared <= PackageFile::MaxDescriptionSize && declared == inflated);
    // The skip comes after the checks of the results, so these run on every system and only the
    // memory check is left out.
    if (!measured)
        QSKIP("the peak memory of this process cannot be measured here");
    // Nothing near the bomb's size was ever held: 16 MiB covers the buffers of the library.
    const qint64 grown = statusKiB("VmHWM:") - residentBefore;
    // Both figures are in KiB, so 16 * 1024 is 16 MiB. The row at the bound holds a whole entry in
    // memory, so raising Zip::MaxEntrySize towards that figure would fail here as well.
    QVERIFY2(grown < 16 * 1024, qPrintable(QString::number(grown) + " KiB"));
}

void TestPackageFile::boundHoldsEveryDataFile()
{
    for (KeyboardInfo *model : KeyboardInfo::all()) {
        kub::skpr::data::currentKeyboardInfo = model;
        for (const KeyboardInfo::AreaRecord &record : model->areaRecords) {
            // The bound has to leave room over the largest regular data: one and a half times the
            // empty template must stay below it, and so must twice the model's own size limit.
            QVERIFY(record.category->emptyTemplateData(0).size() * 3 / 2 < Zip::MaxEntrySize);
            QVERIFY(model->dataSizeLimit(record.category) < Zip::MaxEntrySize / 2);
        }
    }
}

void TestPackageFile::entryNamesStayInsideTheFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("inside");
    QTest::newRow("plain") << "0.ZTN" << true;
    QTest::newRow("sub-folder") << "a/b.txt" << true;
    // Two dots lead upwards only when they are a whole part of the path, not inside a longer name.
    QTest::newRow("dots in a name") << "..a..b" << true;
    QTest::newRow("parent") << "../x" << false;
    // The path goes down one folder and up two, so it ends above the start. Looking only at the
    // beginning of the name would miss it.
    QTest::newRow("parent deeper") << "a/../../x" << false;
    // A backslash counts as a separator on every system, since the archive may be unpacked where
    // it is one.
    QTest::newRow("Windows parent") << "a\\..\\..\\x" << false;
    QTest::newRow("absolute") << "/tmp/x" << false;
    QTest::newRow("Windows absolute") << "\\x" << false;
    QTest::newRow("empty") << "" << false;
}

void TestPackageFile::entryNamesStayInsideTheFolder()
{
    QFETCH(QString, name);
    QFETCH(bool, inside);
    QCOMPARE(Zip::isEntryNameInsideFolder(name), inside);
}

void TestPackageFile::craftedArchiveExtractsNothingOutside()
{
    const QString path = dir_.filePath("slip.zip");
    // The path lies in the test's own folder but outside inner, so a file written there by mistake
    // would be found and then removed with the folder.
    const QString absolute = dir_.filePath("absolute.txt");
    writeArchive(path, {{"ok.txt", "fine"}, {"../escaped.txt", "evil"}, {absolute, "evil"}});
    QVERIFY(dir_.mkdir("inner"));
    // Refused entries make the whole result 2, yet the good entry is still extracted, so a result
    // other than 0 does not mean that the folder is untouched.
    QCOMPARE(Zip::extractAll(path, dir_.filePath("inner")), 2);
    QCOMPARE(readFile(dir_.filePath("inner/ok.txt")), QByteArray("fine"));
    QVERIFY(!QFile::exists(dir_.filePath("escaped.txt")));

    // This time no entry is acceptable, and the second name hides its way out behind a sub-folder.
    writeArchive(path, {{absolute, "evil"}, {"a/../../escaped.txt", "evil"}});
    QCOMPARE(Zip::extractAll(path, dir_.filePath("inner")), 2);
    QVERIFY(!QFile::exists(absolute));
    QVERIFY(!QFile::exists(dir_.filePath("escaped.txt")));

    writeArchive(path, {{"one", "1"}, {"two", "2"}});
    QCOMPARE(Zip::extractAll(path, dir_.filePath("inner")), 0);
    QCOMPARE(readFile(dir_.filePath("inner/two")), QByteArray("2"));
    // The target folder must exist beforehand; a missing one gives the result for a target that
    // cannot be written.
    QCOMPARE(Zip::extractAll(path, dir_.filePath("missing")), 3);
}

TONALIS_TEST_GUILESS_MAIN(TestPackageFile)
#include "tst_packagefile.moc"
