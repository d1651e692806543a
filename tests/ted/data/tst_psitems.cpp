// What the container converts and walks through: the editors' settings keys, the template key
// lists, the item-name table with its built-in and file lists, and parameter-set name lists.

#include <ted/data/EditorSettings.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/data/PsListFile.h>
#include <ted/data/PsTemplate.h>

#include <tests/support/TestMain.h>
#include <tests/ted/data/TestFiles.h>

#include <sk/source/ps/PsCatalog.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace kub::ted::data;
namespace PS = kub::skpr::sysex::PS;

namespace {

// Indexing inserts an empty QVariant for a key that is missing, so a mere read through this helper
// leaves the key behind. The reference points into the stored values, so use it at once, as the
// clearing in init() invalidates it.
QVariant &setting(const QString &key)
{
    return EditorSettings::instance()->values[key];
}

// Items whose numbers are ranges, as the editors' own providers give them.
class RangeDelegate : public PsItemStringTable::Delegate {
public:
    // The three lists run in parallel. Position 0 is "Low", value 0 and range 0 to 63; position 1
    // is "High", value 64 and range 64 to 127. An entry added to one list needs a partner in the
    // other two.
    QStringList items() const override { return {"Low", "High"}; }
    QList<uint> values() const override { return {0, 64}; }
    QList<QPair<uint, uint>> ranges() const override { return {{0, 63}, {64, 127}}; }
    // The lists are constants, so there is nothing to rebuild when a container's value changes.
    void update(PsDataContainer *, const BlockNumber &, uint) override {}
};

// Test-only pairs, far from any real parameter id.
constexpr int kFreeId = 900;

} // namespace

// The tests share the one item table, and what a test registers stays there for those that run
// after it. Each test that registers free pairs therefore takes its own offset from kFreeId in
// category 1. The settings, by contrast, are emptied before each test and each data row.
class TestPsItems : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void categoryKeys_data();
    void categoryKeys();
    void absentSettingReadsEmpty();

    void templateKeys_data();
    void templateKeys();
    void placementFollowsTemplateOrder();
    void priorityParameters();

    void itemStrings_data();
    void itemStrings();
    void valuesOf_data();
    void valuesOf();
    void providersReplaceAndReport();

    void listFiles();
    void listFilesFromSettings();
    void nameLists_data();
    void nameLists();
    void nameListFailures();
    void nameListWriteKeepsUserFiles();
    void padNameList_data();
    void padNameList();
    void parameterSetNamesAsItems();

private:
    // Holds the list files the tests write. The folder goes away with the test object, so nothing
    // has to be deleted by hand.
    QTemporaryDir dir_;
};

void TestPsItems::initTestCase()
{
    QVERIFY(dir_.isValid());
    // Filled once for the whole run. The lookups of real pairs, such as 12|13 or 5|1, register
    // nothing themselves and depend on this call.
    PsItemStringTable::instance().addBuiltInItems();
}

void TestPsItems::init()
{
    // Qt Test calls this before every data row too. Without it, a list path set by
    // listFilesFromSettings() would still be in force when later tests expect the defaults.
    EditorSettings::instance()->values.clear();
}

// Settings ------------------------------------------------------------------------------------

void TestPsItems::categoryKeys_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("key");
    QTest::newRow("directory") << 3 << 0 << "Tone_Directory";
    QTest::newRow("preset list") << 3 << 1 << "Tone_PresetList";
    QTest::newRow("preset2 number") << 3 << 6 << "Tone_Preset2Number";
    QTest::newRow("window geometry") << 9 << 9 << "LayerTone_WindowGeometry";
    // An item number with no name still gives the category's prefix and the underscore, not an
    // empty key.
    QTest::newRow("item without name") << 3 << 10 << "Tone_";
    // The reverse case: a category with no prefix leaves the key starting with the underscore.
    QTest::newRow("no category") << 49 << 1 << "_PresetList";
}

void TestPsItems::categoryKeys()
{
    QFETCH(int, category);
    QFETCH(int, item);
    QFETCH(QString, key);
    QCOMPARE(EditorSettings::categoryKey(category, item), key);
}

void TestPsItems::absentSettingReadsEmpty()
{
    // The map is empty here, so the read makes a null QVariant, whose text is an empty string.
    QCOMPARE(setting("MidiInDevice").toString(), QString());
    // It was the read above that inserted the key; nothing else has stored one since init().
    QVERIFY(EditorSettings::instance()->values.contains("MidiInDevice"));
}

// Templates -----------------------------------------------------------------------------------

void TestPsItems::templateKeys_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("keys");
    // Pairs of category number and expected key count. The numbers have gaps, and 49 stands for
    // the case where no template keys exist. A change to the key lists has to be matched here.
    const QList<QPair<int, int>> counts{
        {0, 481},   {1, 16},   {2, 8615}, {3, 259},  {4, 4129}, {5, 63},   {6, 5012},  {7, 12321}, {8, 295},  {9, 463},
        {12, 389},  {13, 71},  {14, 49},  {15, 2},   {16, 65},  {17, 1766}, {18, 13},  {19, 704},  {20, 256}, {21, 128},
        {22, 88},   {33, 14},  {34, 18},  {35, 18},  {36, 18},  {40, 385}, {42, 77},   {48, 903},  {49, 0}};
    for (const auto &[category, keys] : counts)
        QTest::addRow("%d", category) << category << keys;
}

void TestPsItems::templateKeys()
{
    QFETCH(int, category);
    QFETCH(int, keys);
    const QStringList list = PsGetTemplateKeys(category);
    QCOMPARE(list.size(), keys);
    // A set drops duplicates, so its size equals the list's only if no key is repeated.
    QCOMPARE(QSet<QString>(list.cbegin(), list.cend()).size(), keys); // every element once
    // A key reads blocks|name|index, here block 0 and index 0. This pins the layout that other
    // tests take apart at the bars.
    if (category == 3)
        QCOMPARE(list.first(), "0|TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_PITCH_ENV_RATE|0");
}

// Compares two descriptions of the same data: the lines of a category's bit-placement file and its
// template keys. The file may place fewer elements than the template lists, but those it places
// must be the first ones, in the same order.
void TestPsItems::placementFollowsTemplateOrder()
{
    for (const int category : {2, 3, 5, 6, 9, 13, 14, 15, 16, 42}) {
        // Trimming takes off the final newline, which would otherwise give an empty last line and
        // count as one more placed key.
        const QList<QByteArray> lines =
            readFile(kub::skpr::sysex::PsGetBitPlacementPath(PS::Category(category))).trimmed().split('\n');
        QStringList placed;
        // The key is the text before the first comma; the rest of the line is not compared here.
        for (const QByteArray &line : lines)
            placed << QString::fromLatin1(line.left(line.indexOf(',')));
        QStringList keys = PsGetTemplateKeys(category);
        QVERIFY(placed.size() <= keys.size());
        // Cut before any sorting, so that even the category compared without order must place
        // exactly the leading keys of its template.
        keys = keys.mid(0, placed.size());
        // The stage setting lists its zone copies as whole category images, so only its keys match.
        if (category == PS::Patch) {
            placed.sort();
            keys.sort();
        }
        QCOMPARE(placed, keys);
    }
}

void TestPsItems::priorityParameters()
{
    PsAddPriorityParameter(9, 1);
    // A repeated registration must do no harm, so the same pair is added twice.
    PsAddPriorityParameter(9, 1);
    QVERIFY(PsIsPriorityParameter(9, 1));
    // Priority belongs to the pair of category and id. This changes only the id, the next check
    // only the category.
    QVERIFY(!PsIsPriorityParameter(9, 2));
    QVERIFY(!PsIsPriorityParameter(3, 1));
}

// Item-name table -----------------------------------------------------------------------------

void TestPsItems::itemStrings_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("psId");
    QTest::addColumn<uint>("value");
    QTest::addColumn<QString>("item"); // empty: the lookup fails

    QTest::newRow("filter value 0") << 12 << 13 << 0u << "LPF3";
    QTest::newRow("filter value 4") << 12 << 13 << 4u << "LPF2";
    // The filter's names carry their own values, and 5 is not one of them, so the lookup fails
    // instead of falling back to a position.
    QTest::newRow("filter without item") << 12 << 13 << 5u << "";
    // Names with values need not start at 0: 4 is "Store", while 0 has no name at all.
    QTest::newRow("wave format without 0") << 14 << 4 << 0u << "";
    QTest::newRow("wave format 4") << 14 << 4 << 4u << "Store";
    // Items registered without values are found by position, so value 1 gives the second item,
    // whose text happens to be "2".
    QTest::newRow("dco position 1") << 5 << 1 << 1u << "2";
    QTest::newRow("position past items") << 5 << 1 << 2u << "";
    // This value turns negative when read as a signed 32-bit number. It must still count as past
    // the end and not become an index.
    QTest::newRow("position of 2^31") << 5 << 1 << 0x80000000u << "";
    // Matched by range, not by the listed value: 70 is neither 0 nor 64 but lies within 64 to 127.
    QTest::newRow("in a range") << 1 << kFreeId << 70u << "High";
    // Range bounds are inclusive, so 63 still belongs to the first pair.
    QTest::newRow("range bound") << 1 << kFreeId << 63u << "Low";
    QTest::newRow("outside every range") << 1 << kFreeId << 128u << "";
    QTest::newRow("unregistered") << 3 << 0 << 0u << "";
}

void TestPsItems::itemStrings()
{
    QFETCH(int, category);
    QFETCH(int, psId);
    QFETCH(uint, value);
    QFETCH(QString, item);
    PsItemStringTable &table = PsItemStringTable::instance();
    // Registered anew for every row, also for those that look up another pair, so no row depends
    // on an earlier one having run.
    table.addDelegate(1, kFreeId, new RangeDelegate);
    bool ok = false;
    QCOMPARE(table.itemString(category, psId, value, &ok), item);
    // The flag must agree with the text: an empty expected item marks a row where the lookup has
    // to fail.
    QCOMPARE(ok, !item.isEmpty());
}

void TestPsItems::valuesOf_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("psId");
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("value");
    QTest::addColumn<bool>("ok");

    QTest::newRow("filter HPF") << 12 << 13 << "HPF" << 1u << true;
    QTest::newRow("same list in Inst") << 13 << 11 << "LPF1" << 3u << true;
    // Names match exactly, letter case included. A failed lookup returns 0, which is also a valid
    // value, so callers must look at the flag.
    QTest::newRow("case matters") << 12 << 13 << "hpf" << 0u << false;
    QTest::newRow("wave format Store") << 14 << 4 << "Store" << 4u << true;
    // The text "1" is the first item's name and gives position 0. It is not read as the number 1,
    // because this pair has items.
    QTest::newRow("dco item 1 is 0") << 5 << 1 << "1" << 0u << true;
    // "Both" is the third name of a list without values, hence position 2.
    QTest::newRow("positions") << 3 << 38 << "Both" << 2u << true;
    QTest::newRow("no items: number") << 1 << kFreeId + 1 << "42" << 42u << true;
    // Text that is no number gives 0 and still reports success for a pair with an empty item list.
    QTest::newRow("no items: not a number") << 1 << kFreeId + 1 << "abc" << 0u << true;
    // Without a registration even plain digits fail, unlike the two rows above.
    QTest::newRow("unregistered") << 3 << 0 << "1" << 0u << false;
}

void TestPsItems::valuesOf()
{
    QFETCH(int, category);
    QFETCH(int, psId);
    QFETCH(QString, text);
    QFETCH(uint, value);
    QFETCH(bool, ok);
    PsItemStringTable &table = PsItemStringTable::instance();
    // An empty list is still a registration. It makes the text count as a number, whereas an
    // unknown pair has no valid text.
    table.addItems(1, kFreeId + 1, {});
    // Starts as the opposite of the expected result, so the row passes only if valueOf() writes
    // the flag itself, on failure as well as on success.
    bool found = !ok;
    QCOMPARE(table.valueOf(category, psId, text, &found), value);
    QCOMPARE(found, ok);
}

void TestPsItems::providersReplaceAndReport()
{
    PsItemStringTable &table = PsItemStringTable::instance();
    // These checks need a pair nobody has registered yet, so they must come before the first add
    // below. Asking about an unknown pair gives empty answers, not an error.
    QVERIFY(!table.hasValues(1, kFreeId + 2));
    QVERIFY(!table.contains(1, kFreeId + 2));
    QCOMPARE(table.items(1, kFreeId + 2), QStringList());
    table.addItemsWithValues(1, kFreeId + 2, {"a", "b"}, {7, 9});
    QVERIFY(table.hasValues(1, kFreeId + 2));
    // A second registration replaces the first as a whole. The values 7 and 9 go with the old
    // names, which is why hasValues() turns false again.
    table.addItems(1, kFreeId + 2, {"c"});
    QCOMPARE(table.items(1, kFreeId + 2), QStringList{"c"});
    QVERIFY(!table.hasValues(1, kFreeId + 2));
    QVERIFY(!table.hasDefaultValue(1, kFreeId + 2));
}

// Item list files -----------------------------------------------------------------------------

void TestPsItems::listFiles()
{
    PsItemStringTable &table = PsItemStringTable::instance();
    // init() has emptied the settings, so no file is named and the built-in wave names are used.
    table.addLfoWaveList(3, 52);
    QCOMPARE(table.items(3, 52),
             (QStringList{"Sin", "Tri", "SawUp", "SawDown", "Puls_1:3", "Puls_2:2", "Puls_3:1"}));
    // Wave lists get explicit values equal to their positions, while the filter table list below
    // is registered without values.
    QCOMPARE(table.values(3, 52), (QList<uint>{0, 1, 2, 3, 4, 5, 6}));

    table.addFilterTableList(1, kFreeId + 3);
    QCOMPARE(table.items(1, kFreeId + 3).size(), 9);
    QCOMPARE(table.items(1, kFreeId + 3).last(), "table9");
    QVERIFY(!table.hasValues(1, kFreeId + 3));

    // Goes to the pair that just held the nine filter tables, so the count of 119 also shows that
    // nothing of the old list remains.
    table.addTableList(1, kFreeId + 3);
    const QStringList tables = table.items(1, kFreeId + 3);
    QCOMPARE(tables.size(), 119);
    QCOMPARE(tables.first(), "linear_up");
    // Pins a position near the end: an entry lost in one place and added in another would leave
    // the total right but shift this one.
    QCOMPARE(tables.indexOf("scaletune0"), 112);
    QCOMPARE(tables.last(), "ScaleTune_3vel_Ptune");

    // No stretch-tune list is built in: without the setting's file the box offers the numbers.
    table.addStretchTuneList(4, 1);
    // The fallback offers every number from 0 to the parameter's maximum, the maximum included, so
    // the list has max + 1 entries.
    QStringList numbers;
    for (int v = 0; v <= kub::skpr::sysex::PsGetParameterAttrib(PS::Piano, 1).max; ++v)
        numbers << QString::number(v);
    QCOMPARE(table.items(4, 1), numbers);
}

void TestPsItems::listFilesFromSettings()
{
    const QString path = dir_.filePath("waves.lst");
    // Covers three cases at once: CRLF endings, an empty line in the middle and a last line
    // without a line end.
    writeFile(path, "Sine\r\n\r\nSquare\r\nLast");
    setting("LfoWaveListPath") = path;
    setting("StretchTuneListPath") = path;
    PsItemStringTable &table = PsItemStringTable::instance();
    table.addLfoWaveList(3, 59);
    // The empty line stays as an item because the position is the value. Dropping it would move
    // "Square" from 2 to 1.
    QCOMPARE(table.items(3, 59), (QStringList{"Sine", "", "Square", "Last"}));
    QCOMPARE(table.values(3, 59), (QList<uint>{0, 1, 2, 3}));
    table.addStretchTuneList(1, kFreeId + 4);
    // The stretch-tune setting names the same file, and its four lines are counted the same way,
    // the empty one included.
    QCOMPARE(table.items(1, kFreeId + 4).size(), 4);
}

// Name lists ----------------------------------------------------------------------------------

void TestPsItems::nameLists_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("keepAsIs");
    QTest::addColumn<QString>("groups"); // "position:name" joined by ","

    QTest::newRow("plain") << QByteArray("A\nB\n") << QStringList{"A", "B"} << false << "";
    QTest::newRow("crlf") << QByteArray("A\r\nB\r\n") << QStringList{"A", "B"} << false << "";
    // A comment is not a name, but it sets keepAsIs, since writing the names back would lose it.
    QTest::newRow("comment") << QByteArray("# presets\nA\nB\n") << QStringList{"A", "B"} << true << "";
    // A line of only blanks is skipped here, unlike in the wave list, and also marks the file to
    // be kept. The last name needs no line end.
    QTest::newRow("blank line") << QByteArray("A\n \t\nB") << QStringList{"A", "B"} << true << "";
    // A group's position is the number of names read before it, so after "A" it is 1. The blank
    // after the group's name is cut off.
    QTest::newRow("group") << QByteArray("A\n$group Brass \nB\nC\n") << QStringList{"A", "B", "C"} << true
                           << "1:Brass";
    // A group may close the file with no name after it; its position then equals the number of
    // names.
    QTest::newRow("two groups") << QByteArray("$group Keys\nA\n$group Pads\n") << QStringList{"A"} << true
                                << "0:Keys,1:Pads";
    QTest::newRow("leading spaces kept") << QByteArray("  A\n#x\n") << QStringList{"  A"} << true << "";
    // "//NA" is an ordinary name that fills a slot, not a comment, so it does not set keepAsIs.
    QTest::newRow("empty slot") << QByteArray("//NA\nA\n") << QStringList{"//NA", "A"} << false << "";
}

void TestPsItems::nameLists()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, names);
    QFETCH(bool, keepAsIs);
    QFETCH(QString, groups);
    const QString path = dir_.filePath("names.lst");
    writeFile(path, file);
    PsListFile list;
    list.read(path);
    QCOMPARE(list.names, names);
    QCOMPARE(list.keepAsIs, keepAsIs);
    QStringList got;
    // Flattens each group to text such as "1:Brass", so one string comparison checks positions,
    // names and order.
    for (const auto &[position, name] : std::as_const(list.groups))
        got << QString::number(position) + u':' + name;
    QCOMPARE(got.join(u','), groups);
}

void TestPsItems::nameListFailures()
{
    PsListFile list(QStringList{"kept"});
    // Cleared so that the write further down really tries to replace the target; a list kept as is
    // leaves its file alone.
    list.keepAsIs = false;
    // Failures are thrown as plain ints. A failed read must leave the names the object already
    // had.
    QVERIFY_THROWS_EXCEPTION(int, list.read(dir_.filePath("missing.lst")));
    QCOMPARE(list.names, QStringList{"kept"});

    // A folder where the file should go cannot be replaced by the list.
    const QString blocked = dir_.filePath("blocked.lst");
    QVERIFY(QDir().mkpath(blocked));
    try {
        list.write(blocked);
        // Reached only if the write raised nothing, which would otherwise let the test pass
        // unnoticed.
        QFAIL("write into a folder succeeded");
    } catch (int code) {
        QCOMPARE(code, 2);
    }
}

void TestPsItems::nameListWriteKeepsUserFiles()
{
    const QString path = dir_.filePath("user.lst");
    writeFile(path, "# mine\nA\n");
    PsListFile list;
    list.read(path);
    // The change stays in memory: the comment read from the file set keepAsIs, so the write below
    // must not touch the file.
    list.names << "B";
    list.write(path);
    QCOMPARE(readFile(path), QByteArray("# mine\nA\n"));

    // Neither parent folder exists, so the write has to create both.
    const QString plain = dir_.filePath("new/folder/plain.lst");
    PsListFile(QStringList{"A", "B"}).write(plain);
    QCOMPARE(readFile(plain), QByteArray("A\nB\n"));
}

void TestPsItems::padNameList_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("padded");
    QTest::newRow("short") << 5 << QStringList{"A", "B", "C", "//NA", "//NA"};
    QTest::newRow("exact") << 3 << QStringList{"A", "B", "C"};
    // Padding only ever adds: with a count of 2 the three names stay, none is cut.
    QTest::newRow("long stays") << 2 << QStringList{"A", "B", "C"};
}

void TestPsItems::padNameList()
{
    QFETCH(int, count);
    QFETCH(QStringList, padded);
    QStringList names{"A", "B", "C"};
    padPsNameList(names, count);
    QCOMPARE(names, padded);
}

void TestPsItems::parameterSetNamesAsItems()
{
    // Where the settings name no list, the default place is read; a list missing there has one
    // empty slot per area, offered as its number, and the loader leaves the place as it was.
    const QString missing = EditorSettings::categoryValue(12, EditorSettings::PresetList).toString();
    QCOMPARE(missing, QStringLiteral("List/PresetSplit.lst"));
    // The default path is relative to the working directory. The result is ignored because the
    // file is usually not there to begin with.
    QFile::remove(missing);
    QCOMPARE(loadPsList(12, 1).names, QStringList(800, QStringLiteral("//NA")));
    QCOMPARE(loadPsList(12, 1).keepAsIs, false);
    QVERIFY(loadPsList(12, 1).groups.isEmpty());
    QVERIFY(!QFileInfo::exists(missing));
    // An empty slot is shown as the start number plus its position: 10 + 1 gives "11" and 10 + 3
    // gives "13". Named slots keep their names.
    QCOMPARE(psNameItems({"Piano", "//NA", "Organ", "//NA"}, 10), (QStringList{"Piano", "11", "Organ", "13"}));

    const QString splits = dir_.filePath("splits.lst");
    const QString insts = dir_.filePath("insts.lst");
    writeFile(splits, "Piano\nStrings\n");
    writeFile(insts, "Kick\n");
    // From here on the settings name real files, which take the place of the default path checked
    // above.
    setting(EditorSettings::categoryKey(12, EditorSettings::PresetList)) = splits;
    setting(EditorSettings::categoryKey(13, EditorSettings::PresetList)) = insts;
    QCOMPARE(loadPresetPsNameList(12).names, (QStringList{"Piano", "Strings"}));
    QCOMPARE(loadWorkPsNameList(12).names, QStringList{}); // Split has no Work areas

    PsItemStringTable &table = PsItemStringTable::instance();
    table.addPresetPsNames(5, 4, 12);
    QCOMPARE(table.items(5, 4), (QStringList{"Piano", "Strings"}));
    // Names of one category need no values, because the position in the list is already the set's
    // number.
    QVERIFY(!table.hasValues(5, 4));

    table.addPsNamesOfCategories(1, kFreeId + 5, {12, 13});
    QCOMPARE(table.items(1, kFreeId + 5), (QStringList{"Piano.split", "Strings.split", "Kick.inst"}));
    // Values start again at 0 for each category: "Kick.inst" is 0 like "Piano.split", not 2. The
    // value alone therefore does not tell which category was chosen; the position or suffix does.
    QCOMPARE(table.values(1, kFreeId + 5), (QList<uint>{0, 1, 0}));
}

TONALIS_TEST_GUILESS_MAIN(TestPsItems)
#include "tst_psitems.moc"
