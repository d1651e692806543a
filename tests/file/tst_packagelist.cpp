// Package lists: the text file written and read back, the element lines the reader accepts, and
// the list operations.

#include <sk/source/data/DataCategories.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/file/DataPackage.h>
#include <tests/support/TestMain.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kub::skpr::data;

namespace {

// A file that cannot be opened reads as empty, so a comparison with the expected text fails
// instead of stopping here.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed QVERIFY ends only this function, not the test that called it. The file is closed on
// return, so a load that follows sees all the bytes.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The first two lines as the list tests expect them, with the model name free of padding.
const QByteArray Header = "VORAN MUSIC DATA PACKAGE 2010\nKEYBOARD:QN-4T\n";

} // namespace

class TestPackageList : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void saveWritesTheCurrentModel();
    void elementLines_data();
    void elementLines();
    void badHeaderKeepsTheList_data();
    void badHeaderKeepsTheList();
    void listOperations();
    void filePathsByArea();

private:
    // One folder serves all tests and rows, so each test uses its own file names, and missing.txt
    // must never be created.
    QTemporaryDir folder_;
    // Null until init() runs; the shared instances can be compared by address.
    const DataCategory *melody_ = nullptr;
    const DataCategory *drum_ = nullptr;
};

// Qt runs this before every test function and every data row, so each starts from the default
// keyboard, which is global state.
void TestPackageList::init()
{
    QVERIFY(folder_.isValid());
    currentKeyboardInfo = KeyboardInfo::defaultInfo();
    melody_ = MelodyDataCategory::instance();
    drum_ = DrumDataCategory::instance();
}

void TestPackageList::saveWritesTheCurrentModel()
{
    // The name is padded with three spaces here, while the saved header has none.
    QCOMPARE(currentKeyboardInfo->modelName(), QString("QN-4T   "));
    DataPackage list;
    // This name must not reach the file, because save() takes the model from currentKeyboardInfo.
    list.modelName = "other";
    // The default-constructed element in the middle is saved as a blank line, which load() skips:
    // three elements go out and two come back.
    list.elements = {{melody_, 12, "Tones/Strings.ZTN"}, {}, {drum_, 3, "d.ZDR"}};
    const QString path = folder_.filePath("list.txt");
    QVERIFY(list.save(path));
    QCOMPARE(readFile(path), Header + "MELODY:12:Tones/Strings.ZTN\n\nDRUM:3:d.ZDR\n");

    DataPackage back;
    QVERIFY(back.load(path));
    QCOMPARE(back.modelName, QString("QN-4T"));
    QCOMPARE(back.elements, QList<DataPackageElement>({{melody_, 12, "Tones/Strings.ZTN"}, {drum_, 3, "d.ZDR"}}));

    // Under a regular file nothing can be written; the list file stays.
    QVERIFY(!list.save(folder_.filePath("list.txt/x.txt")));
    QCOMPARE(readFile(path), Header + "MELODY:12:Tones/Strings.ZTN\n\nDRUM:3:d.ZDR\n");
}

void TestPackageList::elementLines_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("area"); // -1: dropped

    // Melody areas run from 0 to 179, so this row and the next lie on either side of the limit.
    QTest::newRow("last melody area") << QByteArray("MELODY:179:x.ZTN") << 179;
    QTest::newRow("past the melody areas") << QByteArray("MELODY:180:x.ZTN") << -1;
    QTest::newRow("negative") << QByteArray("MELODY:-1:x.ZTN") << -1;
    QTest::newRow("leading zero") << QByteArray("MELODY:07:x.ZTN") << 7;
    QTest::newRow("not a number") << QByteArray("MELODY:7a:x.ZTN") << -1;
    QTest::newRow("no number") << QByteArray("MELODY::x.ZTN") << -1;
    QTest::newRow("empty path") << QByteArray("MELODY:7:") << -1;
    // The colon inside the path is enough to have the whole line dropped.
    QTest::newRow("drive letter") << QByteArray("MELODY:7:C:/Tones/x.ZTN") << -1;
    QTest::newRow("no area record") << QByteArray("DSP:0:x.ZST") << -1;
    QTest::newRow("tag in lower case") << QByteArray("melody:7:x.ZTN") << -1;
    QTest::newRow("carriage return") << QByteArray("MELODY:8:x.ZTN\r") << 8;
}

void TestPackageList::elementLines()
{
    QFETCH(QByteArray, line);
    QFETCH(int, area);

    const QString path = folder_.filePath("lines.txt");
    // The valid drum line comes last to show that reading goes on after a dropped line.
    writeFile(path, Header + "\n" + line + "\nDRUM:0:d.ZDR\n");
    DataPackage list;
    // Must be gone after loading, since load() replaces the elements and does not add to them.
    list.elements = {{drum_, 5, "old"}};
    QVERIFY(list.load(path));
    QList<DataPackageElement> expected = {{drum_, 0, "d.ZDR"}};
    if (area >= 0)
        expected.prepend({melody_, area, "x.ZTN"});
    QCOMPARE(list.elements, expected);
}

void TestPackageList::badHeaderKeepsTheList_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<QString>("modelName");

    QTest::newRow("other first line") << QByteArray("VORAN MUSIC DATA PACKAGE 2011\nKEYBOARD:QN-4T\nDRUM:0:d\n") << false << "kept";
    QTest::newRow("no keyboard line") << QByteArray("VORAN MUSIC DATA PACKAGE 2010\nkeyboard:QN-4T\nDRUM:0:d\n") << false << "kept";
    // The key is found anywhere in the line, but the name starts after a fixed nine characters,
    // the length of "KEYBOARD:". Here these are "xKEYBOARD", which leaves ":QN".
    QTest::newRow("keyboard key later in the line")
        << QByteArray("VORAN MUSIC DATA PACKAGE 2010\nxKEYBOARD:QN\nDRUM:0:d\n") << true << ":QN";
    // The name need not match the current keyboard, and its surrounding spaces are kept.
    QTest::newRow("model not checked") << QByteArray("VORAN MUSIC DATA PACKAGE 2010\nKEYBOARD: X \nDRUM:0:d\n") << true << " X ";
}

void TestPackageList::badHeaderKeepsTheList()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, loads);
    QFETCH(QString, modelName);

    const QString path = folder_.filePath("header.txt");
    writeFile(path, text);
    DataPackage list;
    list.modelName = "kept";
    list.elements = {{melody_, 1, "m"}};
    QCOMPARE(list.load(path), loads);
    QCOMPARE(list.modelName, modelName);
    QCOMPARE(list.elements.size(), 1);
    // Both outcomes leave one element, so the category tells the loaded drum entry from the kept
    // melody one.
    QCOMPARE(list.elements.first().category, loads ? drum_ : melody_);

    // A missing file also fails and leaves the name from the load before it.
    QVERIFY(!list.load(folder_.filePath("missing.txt")));
    QCOMPARE(list.modelName, modelName);
}

void TestPackageList::listOperations()
{
    DataPackage list;
    // The slots are invoked by name.
    QVERIFY(QMetaObject::invokeMethod(&list, "append",
                                      Q_ARG(kub::skpr::data::DataPackageElement, DataPackageElement(melody_, 1, "a"))));
    list.append({drum_, 1, "b"});
    list.append({melody_, 2, "c"});
    // Same category and area as the first element, so it takes over that place and the order
    // stays. The drum element with area 1 is untouched, as both values must match.
    list.append({melody_, 1, "replaced"});
    QCOMPARE(list.elements, QList<DataPackageElement>({{melody_, 1, "replaced"}, {drum_, 1, "b"}, {melody_, 2, "c"}}));
    QCOMPARE(list.indexOf(drum_, 1), 1);
    QCOMPARE(list.indexOf(drum_, 2), -1);
    QVERIFY(list.contains(melody_, 2));
    DataPackageElement found;
    QVERIFY(list.find(drum_, 1, found));
    QCOMPARE(found.filePath, QString("b"));
    QVERIFY(!list.find(drum_, 9, found));
    QCOMPARE(list.elementsOf(melody_).size(), 2);

    list.remove(melody_, 1);
    QCOMPARE(list.elements, QList<DataPackageElement>({{drum_, 1, "b"}, {melody_, 2, "c"}}));
    list.modelName = "M";
    DataPackage copy;
    copy.copyFrom(&list);
    QCOMPARE(copy.elements, list.elements);
    QCOMPARE(copy.modelName, QString("M"));
    // Only the elements go; the model name stays.
    copy.clear();
    QVERIFY(copy.elements.isEmpty());
    QCOMPARE(copy.modelName, QString("M"));
}

void TestPackageList::filePathsByArea()
{
    // Drum areas run from 0 to 19, so 20 and -1 are ignored. Of the two entries for area 2 the
    // first wins, unlike append(), where the later one replaces the earlier.
    const QList<DataPackageElement> elements = {{drum_, 2, "first"}, {drum_, 2, "second"}, {drum_, 19, "last"},
                                                {drum_, 20, "beyond"}, {drum_, -1, "negative"}};
    const QStringList paths = DataPackage::filePathsByArea(elements, drum_, currentKeyboardInfo);
    QCOMPARE(paths.size(), 20);
    QCOMPARE(paths[2], QString("first"));
    QCOMPARE(paths[19], QString("last"));
    // Twenty areas less the two filled ones, 2 and 19, leave 18 empty paths.
    QCOMPARE(paths.count(QString()), 18);
}

TONALIS_TEST_GUILESS_MAIN(TestPackageList)
#include "tst_packagelist.moc"
