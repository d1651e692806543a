// The parameter-set catalog against the facts the instrument's data model states: counts,
// numbering, list orders, the rules over all attribute records and the equalities between
// categories. The tables are generated from text rows, so these checks are what catches a
// mistyped or misplaced row.

#include <sk/source/ps/PsCatalog.h>
#include <sk/source/ps/PsCatalogInternal.h>
#include <sk/source/ps/PsParameterNames.h>
#include <tests/support/TestMain.h>

#include <QSet>
#include <QTest>

#include <algorithm>
#include <map>

using namespace kub::skpr::sysex;

namespace {

// Converts without a check, so tests can also pass numbers that belong to no category, such as 10,
// -1 or 100.
PS::Category cat(int n)
{
    return PS::Category(n);
}

// Copies the block sizes into a list of plain ints, so that they can be compared with literal
// lists and edited when an expected value is built.
QList<int> blocksOf(const PsParameterAttrib &a)
{
    return QList<int>(a.blockSizes.begin(), a.blockSizes.end());
}

// Every named record of every category, with its category.
struct NamedRecord {
    PS::Category category;
    quint32 id;
    // Points into the catalog's own array, the one that lookups by id also read; nothing is copied
    // or owned here.
    const PsParameterAttrib *attrib;
};

// Walks the categories in list order and the ids upwards, leaving out records of width 0, which
// are the nameless ones. Of 1444 records 1124 remain, and the rule tests below count over these.
QList<NamedRecord> allNamedRecords()
{
    QList<NamedRecord> records;
    for (const PsCategoryInfo &info : PsGetCategoryInfoList()) {
        for (quint32 id = 0; id < info.attribCount; ++id) {
            if (info.attribs[id].bitWidth != 0)
                records.append({cat(info.category), id, &info.attribs[id]});
        }
    }
    return records;
}

// Reads the signed maximum as 32 unsigned bits, so a stored -1 becomes 4294967295 and not a value
// below zero.
quint64 unsignedMax(const PsParameterAttrib &a)
{
    return quint32(a.max);
}

// Id of a name that must exist.
quint32 idOf(PS::Category c, const char *name)
{
    const auto id = PsFindParameterId(c, QString::fromLatin1(name));
    // Stops the whole test program, since a helper that returns a value cannot use the checking
    // macros, which return without one.
    if (!id)
        qFatal("no parameter %s", name);
    return quint32(*id);
}

// Every generated parameter name with its value, as the code that names parameters sees them.
struct GeneratedName {
    PS::Category category;
    quint32 id;
    const char *name;
};

// Pairs the value of the constant with its own spelling through #name, so constant and text cannot
// drift apart. The trailing comma lets the expansions stand side by side in the initialiser below.
#define KUB_GENERATED_NAME(category, name) GeneratedName{PS::category, PsParam::category::name, #name},
// Being constexpr, the array compiles only if the generated names are compile-time constants.
constexpr GeneratedName kGeneratedNames[] = {KUB_PS_PARAM_FOR_EACH(KUB_GENERATED_NAME)};
#undef KUB_GENERATED_NAME

} // namespace

// The tests only read the catalog and depend on no order among themselves. Where a _data function
// exists, its rows feed the test of the same name. Many expected numbers are totals over the whole
// catalog, so adding or changing one parameter can mean updating several of them together.
class TestPsCatalog : public QObject {
    Q_OBJECT

private slots:
    // Categories and memory types
    void categoryByName_data();
    void categoryByName();
    void categoryByDisplayNameRoundTrips();
    void memTypeName_data();
    void memTypeName();
    void bitPlacementPath_data();
    void bitPlacementPath();

    // Category records and area numbering
    void categoryRecord();
    void emptyCategoryRecord();
    void categoryInfoList();
    void numberingRule();
    void numberLocation_data();
    void numberLocation();

    // Parameter names and ids
    void perCategoryCounts_data();
    void perCategoryCounts();
    void namesAndIdsAreInverse();
    void namedIdsAreExactlyNonZeroWidth();
    void namesAreUniqueAndPrefixed();
    void parameterName_data();
    void parameterName();
    void parameterId_data();
    void parameterId();
    void findParameterIdTellsUnknownFromIdZero();
    void unknownNamesNeverEnterTheTable();
    void listOrders();

    // Attribute records
    void attribEdgeCases_data();
    void attribEdgeCases();
    void attribOutsideTheArrays();
    void fillerRecords();
    void attribsPointerMatchesLookup();
    void ruleWidths();
    void ruleCountsAndBlocks();
    void ruleMinimum();
    void ruleMaximum();
    void ruleDefaultWithinRange();
    void ruleDisplayOffset();
    void ruleBlockSizes();

    // Rules between categories
    void stageSettingCopies();
    void stageSettingValueCount();
    void sharedLfo();
    void toneKeyOffRepeatsKeyOn();
    void lmMelodyFollowsMelody();
    void instFollowsSplit();
    void keyscannerSlaveGroups();
    void dspMatchesToneDsp();

    // The generated names
    void generatedNamesMatchTheCatalog_data();
    void generatedNamesMatchTheCatalog();
};

void TestPsCatalog::categoryByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("category");
    // Letter case does not matter, but the name must otherwise match exactly: a leading blank or a
    // plural gives 49, the value for no category.
    QTest::newRow("upper") << "TONE" << 3;
    QTest::newRow("lower") << "tone" << 3;
    QTest::newRow("mixed") << "Tone" << 3;
    QTest::newRow("LcdController") << "LcdController" << 40;
    QTest::newRow("SMF") << "SMF" << 33;
    QTest::newRow("resonator") << "resonator" << 48;
    QTest::newRow("leading blank") << " TONE" << 49;
    QTest::newRow("plural") << "TONES" << 49;
    QTest::newRow("empty") << "" << 49;
    // The absence of a category is not itself a name that can be looked up.
    QTest::newRow("NONE") << "NONE" << 49;
}

void TestPsCatalog::categoryByName()
{
    QFETCH(QString, name);
    QFETCH(int, category);
    QCOMPARE(int(PsGetCategoryByName(name)), category);
}

// Looks up the name in each record and expects that record's number back. With 28 records and 28
// table entries, no two categories can share a name and no further alias exists.
void TestPsCatalog::categoryByDisplayNameRoundTrips()
{
    const QList<PsCategoryInfo> list = PsGetCategoryInfoList();
    QCOMPARE(list.size(), 28);
    for (const PsCategoryInfo &info : list)
        QCOMPARE(int(PsGetCategoryByName(info.name)), info.category);
    QCOMPARE(catalog::categoryNameTableSize(), 28);
}

void TestPsCatalog::memTypeName_data()
{
    QTest::addColumn<int>("memType");
    QTest::addColumn<QString>("name");
    QTest::newRow("0") << 0 << "Preset";
    QTest::newRow("1") << 1 << "User";
    QTest::newRow("2") << 2 << "Preset2";
    QTest::newRow("3") << 3 << "Work";
    // Numbers outside 0 to 3, negative ones included, give this fixed text and not an empty
    // string.
    QTest::newRow("4") << 4 << "##ERROR##";
    QTest::newRow("-1") << -1 << "##ERROR##";
    QTest::newRow("100") << 100 << "##ERROR##";
}

void TestPsCatalog::memTypeName()
{
    QFETCH(int, memType);
    QFETCH(QString, name);
    QCOMPARE(PsGetMemTypeName(PS::MemType(memType)), name);
}

void TestPsCatalog::bitPlacementPath_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("path");
    // The file name is the category name in lower case.
    QTest::newRow("Tone") << 3 << ":/bitplace/tone.csv";
    QTest::newRow("ToneStretchTune") << 22 << ":/bitplace/tonestretchtune.csv";
    QTest::newRow("LcdController") << 40 << ":/bitplace/lcdcontroller.csv";
    // Category 10 lies in a gap of the numbering, between 9 and 12. It gives an empty path, as do
    // numbers outside the range.
    QTest::newRow("gap") << 10 << "";
    QTest::newRow("none") << 49 << "";
    QTest::newRow("negative") << -1 << "";
    QTest::newRow("too large") << 100 << "";
}

void TestPsCatalog::bitPlacementPath()
{
    QFETCH(int, category);
    QFETCH(QString, path);
    QCOMPARE(PsGetBitPlacementPath(cat(category)), path);
}

void TestPsCatalog::categoryRecord()
{
    const PsCategoryInfo &tone = PsGetCategoryInfo(PS::Tone);
    QCOMPARE(tone.name, QStringLiteral("Tone"));
    QCOMPARE(tone.category, 3);
    // A range is written as count, first, last. Each area starts where the one before it ended:
    // 370 presets take 0 to 369, so the 350 user entries take 370 to 719, and the 16 work entries
    // end at 895.
    QCOMPARE(tone.preset, (PsAreaRange{370, 0, 369}));
    QCOMPARE(tone.user, (PsAreaRange{350, 370, 719}));
    QCOMPARE(tone.preset2, (PsAreaRange{160, 720, 879}));
    QCOMPARE(tone.work, (PsAreaRange{16, 880, 895}));
    QCOMPARE(tone.all, (PsAreaRange{896, 0, 895}));
    // An empty area is all zeros here; its last number does not become -1.
    QCOMPARE(PsGetCategoryInfo(PS::Patch).preset, (PsAreaRange{0, 0, 0}));
    // Repeated calls return the same object, so a reference to a record can be kept.
    QCOMPARE(&PsGetCategoryInfo(PS::Tone), &tone);
}

// Gaps and numbers outside the range share one empty record, which the address comparisons prove.
// Its attribute pointer is null and its count 0, so a loop over the count never touches the
// pointer.
void TestPsCatalog::emptyCategoryRecord()
{
    const PsCategoryInfo &empty = PsGetCategoryInfo(cat(10));
    QCOMPARE(&PsGetCategoryInfo(cat(49)), &empty);
    QCOMPARE(&PsGetCategoryInfo(cat(-1)), &empty);
    QCOMPARE(&PsGetCategoryInfo(cat(100)), &empty);
    QCOMPARE(empty, PsCategoryInfo{});
    QVERIFY(empty.name.isEmpty());
    QVERIFY(!empty.attribs);
    QCOMPARE(empty.attribCount, 0u);
}

void TestPsCatalog::categoryInfoList()
{
    // Ascending, and only the numbers in use: 10, 11, 23 to 32 and others are missing, so a
    // position in this list is not a category number.
    const QList<int> expected = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 33, 34, 35, 36, 40, 42, 48};
    const QList<PsCategoryInfo> list = PsGetCategoryInfoList();
    QList<int> numbers;
    for (const PsCategoryInfo &info : list) {
        numbers << info.category;
        // The list holds copies, which must equal the records the lookup returns.
        QCOMPARE(info, PsGetCategoryInfo(cat(info.category)));
    }
    QCOMPARE(numbers, expected);
}

// Adds up the area sizes in the order preset, user, preset2, work and expects each area to begin
// at the sum so far. For Tone the sums are 0, 370, 720 and 880, with 896 in total.
void TestPsCatalog::numberingRule()
{
    for (const PsCategoryInfo &info : PsGetCategoryInfoList()) {
        const PsAreaRange ranges[] = {info.preset, info.user, info.preset2, info.work};
        qint32 before = 0;
        for (const PsAreaRange &r : ranges) {
            QCOMPARE(r.first, before);
            // An empty area still has a first number, that of the next area, and repeats it as its
            // last. The count is therefore the only way to tell an empty area from one with a
            // single entry.
            QCOMPARE(r.last, r.count > 0 ? r.first + r.count - 1 : r.first);
            before += r.count;
        }
        QVERIFY2(before > 0, qPrintable(info.name));
        // The combined range has to be last = count - 1, which is why the check above first makes
        // sure that a category has at least one number.
        QCOMPARE(info.all, (PsAreaRange{before, 0, before - 1}));
    }
}

// Rows sit on both sides of the area borders. Memory type 4 with index 0 is the answer for a
// number that lies in no area, so the index means something only when the type is below 4.
void TestPsCatalog::numberLocation_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("memType");
    QTest::addColumn<int>("index");
    QTest::newRow("Tone 0") << 3 << 0 << 0 << 0;
    QTest::newRow("Tone 369") << 3 << 369 << 0 << 369;
    QTest::newRow("Tone 370") << 3 << 370 << 1 << 0;
    QTest::newRow("Tone 720") << 3 << 720 << 2 << 0;
    // The work area begins at 880, so number 895 has index 15 there.
    QTest::newRow("Tone 895") << 3 << 895 << 3 << 15;
    QTest::newRow("Tone 896") << 3 << 896 << 4 << 0;
    QTest::newRow("Tone -1") << 3 << -1 << 4 << 0;
    // Patch has no presets, so number 0 already falls into the user area; an empty area must not
    // catch the number it shares with the next one.
    QTest::newRow("Patch 0 skips empty Preset") << 2 << 0 << 1 << 0;
    QTest::newRow("Patch 99") << 2 << 99 << 1 << 99;
    QTest::newRow("Patch 100") << 2 << 100 << 2 << 0;
    QTest::newRow("Patch 201") << 2 << 201 << 3 << 0;
    QTest::newRow("Patch 202") << 2 << 202 << 4 << 0;
    QTest::newRow("Piano 12") << 4 << 12 << 4 << 0;
    // Spec has neither preset nor user entries, so its two numbers land in types 2 and 3.
    QTest::newRow("Spec 0") << 42 << 0 << 2 << 0;
    QTest::newRow("Spec 1") << 42 << 1 << 3 << 0;
    QTest::newRow("gap") << 10 << 0 << 4 << 0;
    QTest::newRow("no category") << 49 << 0 << 4 << 0;
}

void TestPsCatalog::numberLocation()
{
    QFETCH(int, category);
    QFETCH(int, number);
    QFETCH(int, memType);
    QFETCH(int, index);
    const auto location = PsGetNumberLocation(cat(category), number);
    QCOMPARE(int(location.first), memType);
    QCOMPARE(location.second, index);
}

void TestPsCatalog::perCategoryCounts_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("ids");
    QTest::addColumn<int>("names");
    QTest::addColumn<QList<int>>("nameless");
    // Expands inclusive pairs: {14, 15} and {23, 24} give 14, 15, 23, 24.
    auto runs = [](std::initializer_list<std::pair<int, int>> list) {
        QList<int> ids;
        for (auto [a, b] : list)
            for (int i = a; i <= b; ++i)
                ids << i;
        return ids;
    };
    // The nameless ids make up the difference between ids and names: 2 + 25 + 51 is 78, which is
    // 206 - 128.
    QTest::newRow("System") << 0 << 206 << 128 << runs({{14, 15}, {23, 47}, {77, 127}});
    QTest::newRow("Setup") << 1 << 32 << 16 << runs({{0, 15}});
    QTest::newRow("Patch") << 2 << 605 << 384
                           << runs({{12, 79}, {87, 95}, {106, 127}, {134, 159}, {170, 191}, {200, 223}, {314, 315}, {552, 599}});
    // In these categories no id is nameless, so one number stands for both the ids and the names.
    const std::pair<int, std::pair<int, const char *>> full[] = {
        {3, {103, "Tone"}}, {4, {30, "Piano"}}, {5, {28, "Melody"}}, {6, {49, "Drum"}}, {7, {34, "LMPiano"}},
        {8, {33, "LMMelody"}}, {9, {66, "LayerTone"}}, {12, {49, "Split"}}, {13, {31, "Inst"}},
        {14, {21, "WaveParam"}}, {15, {2, "WaveData"}}, {16, {4, "Dsp"}}, {17, {28, "Keyscanner"}},
        {18, {2, "ScaleTune"}}, {19, {1, "StretchTune"}}, {20, {1, "ExtTbl"}}, {21, {1, "Table"}},
        {22, {1, "ToneStretchTune"}}, {33, {3, "SMF"}}, {34, {3, "ArpeggioDir"}}, {35, {3, "PhraseDir"}},
        {36, {3, "SongDir"}}, {40, {2, "LcdController"}}, {48, {21, "Resonator"}}};
    for (const auto &[c, n] : full)
        QTest::newRow(n.second) << c << n.first << n.first << QList<int>{};
    // Of 82 ids the five from 59 to 63 have no name, which leaves 77.
    QTest::newRow("Spec") << 42 << 82 << 77 << runs({{59, 63}});
}

void TestPsCatalog::perCategoryCounts()
{
    QFETCH(int, category);
    QFETCH(int, ids);
    QFETCH(int, names);
    QFETCH(QList<int>, nameless);
    const PsCategoryInfo &info = PsGetCategoryInfo(cat(category));
    QCOMPARE(int(info.attribCount), ids);
    QCOMPARE(PsGetValidParameterIds(cat(category)).size(), names);
    QList<int> found;
    for (int id = 0; id < ids; ++id) {
        if (PsGetParameterName(cat(category), id).isEmpty())
            found << id;
    }
    // Both lists ascend, so this checks which ids are nameless and not just how many.
    QCOMPARE(found, nameless);
    // The first id past the array has an empty name too, so a nameless id and an invalid one look
    // alike from the name alone.
    QCOMPARE(PsGetParameterName(cat(category), ids), QString());
}

// Goes from id to name and back for each listed id. The table size is compared as well, since an
// extra entry, for example a second spelling of a name, would pass the round trip unnoticed.
void TestPsCatalog::namesAndIdsAreInverse()
{
    int total = 0;
    for (const PsCategoryInfo &info : PsGetCategoryInfoList()) {
        const PS::Category c = cat(info.category);
        for (qint32 id : PsGetValidParameterIds(c)) {
            const QString name = PsGetParameterName(c, id);
            QVERIFY(!name.isEmpty());
            QCOMPARE(PsGetParameterId(c, name), id);
            ++total;
        }
        QCOMPARE(catalog::parameterIdTableSize(c), PsGetValidParameterIds(c).size());
    }
    // The sum over the 28 categories, equal to the number of records with a non-zero width.
    QCOMPARE(total, 1124);
}

void TestPsCatalog::namedIdsAreExactlyNonZeroWidth()
{
    int records = 0;
    for (const PsCategoryInfo &info : PsGetCategoryInfoList()) {
        const PS::Category c = cat(info.category);
        const QList<qint32> valid = PsGetValidParameterIds(c);
        // The set drops duplicates, so equal sizes mean that no id is listed twice.
        QCOMPARE(QSet<qint32>(valid.begin(), valid.end()).size(), valid.size());
        for (quint32 id = 0; id < info.attribCount; ++id) {
            const bool named = !PsGetParameterName(c, id).isEmpty();
            // A name, a non-zero width and a place in the list of valid ids must go together. Code
            // may therefore test whichever is at hand.
            QCOMPARE(named, PsGetParameterAttrib(c, id).bitWidth != 0);
            QCOMPARE(named, valid.contains(qint32(id)));
        }
        records += int(info.attribCount);
    }
    // Nameless records included: 1124 named and 320 fillers.
    QCOMPARE(records, 1444);
}

void TestPsCatalog::namesAreUniqueAndPrefixed()
{
    // Filled across the categories, so a name may occur only once in the whole catalog and not
    // merely once per category.
    QSet<QString> seen;
    int withDigits = 0;
    static const QRegularExpression form(QStringLiteral("^[A-Z0-9_]+$"));
    for (const PsCategoryInfo &info : PsGetCategoryInfoList()) {
        const PS::Category c = cat(info.category);
        for (qint32 id : PsGetValidParameterIds(c)) {
            const QString name = PsGetParameterName(c, id);
            // The prefix is the category name in capitals with an underscore, as in TONE_ or
            // LCDCONTROLLER_.
            QVERIFY2(name.startsWith(info.name.toUpper() + u'_'), qPrintable(name));
            QVERIFY2(form.match(name).hasMatch(), qPrintable(name));
            QVERIFY2(!seen.contains(name), qPrintable(name));
            seen.insert(name);
            withDigits += name.contains(QRegularExpression(QStringLiteral("[0-9]"))) ? 1 : 0;
        }
    }
    QCOMPARE(seen.size(), 1124);
    // A changed digit count points to a name that gained or lost its number, which the pattern
    // above would let through.
    QCOMPARE(withDigits, 78);
}

// Picks ids at the ends of arrays and of nameless runs, and in Patch also where one copied
// category gives way to the next: 436 still belongs to the tone copy, 437 begins the layer tone
// copy.
void TestPsCatalog::parameterName_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<uint>("id");
    QTest::addColumn<QString>("name");
    QTest::newRow("Tone 0") << 3 << 0u << "TONE_TONE_NAME";
    QTest::newRow("Setup 16") << 1 << 16u << "SETUP_MIXER_MASTER_ATTENUATE";
    QTest::newRow("Setup 15 nameless") << 1 << 15u << "";
    QTest::newRow("Tone 103 past array") << 3 << 103u << "";
    QTest::newRow("gap") << 10 << 0u << "";
    QTest::newRow("no category") << 49 << 0u << "";
    // The spelling in this name and the next belongs to the name and must stay, because lookups
    // compare the text exactly.
    QTest::newRow("System 188") << 0 << 188u << "SYSTEM_BULK_SESSION_ONEWAY_CURENT_DATA_LENGTH";
    QTest::newRow("System 191") << 0 << 191u << "SYSTEM_BULK_SESSION_HANDSHAKE_CURRNET_DATA_LENGTH";
    QTest::newRow("System 14") << 0 << 14u << "";
    QTest::newRow("System 127") << 0 << 127u << "";
    QTest::newRow("System 206") << 0 << 206u << "";
    QTest::newRow("Patch 0") << 2 << 0u << "PATCH_MASTER_FINE_TUNE";
    QTest::newRow("Patch 1") << 2 << 1u << "PATCH_MASTER_FINE_TUNE8";
    QTest::newRow("Patch 334") << 2 << 334u << "PATCH_TONE_NAME";
    QTest::newRow("Patch 436") << 2 << 436u << "PATCH_TONE_ADDITIONAL_RESERVED_4";
    QTest::newRow("Patch 437") << 2 << 437u << "PATCH_LAYERTONE_OSC_ONOFF";
    QTest::newRow("Patch 503") << 2 << 503u << "PATCH_DRUM_INSTRUMENTS_ASSIGN_GROUP";
    QTest::newRow("Patch 551") << 2 << 551u << "PATCH_DRUM_LFO_LFO_AMP_AFTER_DEPTH";
    QTest::newRow("Patch 599") << 2 << 599u << "";
    QTest::newRow("Patch 605") << 2 << 605u << "";
    QTest::newRow("LayerTone 3") << 9 << 3u << "LAYERTONE_LAYERTONE_OSC_PRONOUNCIATION_KEYOFF";
    QTest::newRow("Spec 58") << 42 << 58u << "SPEC_INIT_BY_WAVE";
    QTest::newRow("Spec 60") << 42 << 60u << "";
    QTest::newRow("Spec 64") << 42 << 64u << "SPEC_TOUCH_CURVE";
    QTest::newRow("Spec 81") << 42 << 81u << "SPEC_ADDITIONAL_RESERVED_4";
    QTest::newRow("Resonator 20") << 48 << 20u << "RESONATOR_DAMPERRESO_RESOENV_RELEASE_RATE";
    QTest::newRow("Resonator 21") << 48 << 21u << "";
    // The largest unsigned id must fail the range check and not wrap round to a negative index.
    QTest::newRow("huge id") << 3 << 0xffffffffu << "";
}

void TestPsCatalog::parameterName()
{
    QFETCH(int, category);
    QFETCH(uint, id);
    QFETCH(QString, name);
    QCOMPARE(PsGetParameterName(cat(category), id), name);
}

// This lookup returns 0 for an unknown name, which is also a real id. Unlike category names,
// parameter names are matched with their letter case, and only within the given category.
void TestPsCatalog::parameterId_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("id");
    QTest::newRow("Tone timbre type") << 3 << "TONE_TONE_KEYON_TIMBRE_TYPE" << 1;
    QTest::newRow("lower case") << 3 << "tone_tone_keyon_timbre_type" << 0;
    QTest::newRow("other category") << 2 << "TONE_TONE_KEYON_TIMBRE_TYPE" << 0;
    QTest::newRow("no category") << 49 << "TONE_TONE_NAME" << 0;
    QTest::newRow("misspelt kept") << 0 << "SYSTEM_BULK_SESSION_ONEWAY_CURENT_DATA_LENGTH" << 188;
    // The regular spelling is no alias: it is unknown and gives 0.
    QTest::newRow("misspelling corrected") << 0 << "SYSTEM_BULK_SESSION_ONEWAY_CURRENT_DATA_LENGTH" << 0;
    QTest::newRow("single MIDI") << 1 << "SETUP_MIDI_GLOBAL_CH" << 0;
    // The tone name occurs again in Patch under the PATCH_ prefix with an id of its own, 334,
    // while in Tone it has id 0.
    QTest::newRow("Patch tone copy") << 2 << "PATCH_TONE_NAME" << 334;
    QTest::newRow("Patch last") << 2 << "PATCH_ETC_ADDITIONAL_RESERVED_2" << 604;
    QTest::newRow("Split in Inst") << 13 << "SPLIT_VOLUME" << 0;
    QTest::newRow("Inst volume") << 13 << "INST_VOLUME" << 19;
    QTest::newRow("Spec touch") << 42 << "SPEC_TOUCH_CURVE" << 64;
    QTest::newRow("Spec rx flag") << 42 << "SPEC_ADDITIONAL_MIDI_RX_FLAG" << 72;
    QTest::newRow("Resonator 5") << 48 << "RESONATOR_DAMPER_NOISE_TOUCH_TBL" << 5;
    QTest::newRow("Resonator 7") << 48 << "RESONATOR_DAMPERNOISE_HPF_CUTOFF" << 7;
    QTest::newRow("Resonator respelt") << 48 << "RESONATOR_DAMPERNOISE_TOUCH_TBL" << 0;
    QTest::newRow("directory") << 34 << "SMF_ADDRESS" << 0;
}

void TestPsCatalog::parameterId()
{
    QFETCH(int, category);
    QFETCH(QString, name);
    QFETCH(int, id);
    QCOMPARE(PsGetParameterId(cat(category), name), id);
}

// The optional result tells the two meanings of 0 apart: TONE_TONE_NAME has a value that is 0,
// while an unknown name, a foreign one or an empty one has no value. Use this form wherever a miss
// matters.
void TestPsCatalog::findParameterIdTellsUnknownFromIdZero()
{
    QCOMPARE(PsFindParameterId(PS::Tone, QStringLiteral("TONE_TONE_NAME")), std::optional<qint32>(0));
    QCOMPARE(PsFindParameterId(PS::Tone, QStringLiteral("PATCH_TONE_NAME")), std::nullopt);
    QCOMPARE(PsFindParameterId(cat(49), QStringLiteral("TONE_TONE_NAME")), std::nullopt);
    QCOMPARE(PsFindParameterId(PS::Setup, QString()), std::nullopt);
}

// A lookup that fails must leave the table as it was. A container access that inserts missing keys
// would still return 0 here, but the table would grow from 49 entries to 1049.
void TestPsCatalog::unknownNamesNeverEnterTheTable()
{
    const qsizetype before = catalog::parameterIdTableSize(PS::Drum);
    QCOMPARE(before, 49);
    for (int i = 0; i < 1000; ++i)
        QCOMPARE(PsGetParameterId(PS::Drum, QStringLiteral("DRUM_UNKNOWN_%1").arg(i)), 0);
    QCOMPARE(catalog::parameterIdTableSize(PS::Drum), before);
    // After a thousand misses a real name still gives its id, the last of the 49.
    QCOMPARE(PsGetParameterId(PS::Drum, QStringLiteral("DRUM_DRUM_LFO_LFO_AMP_AFTER_DEPTH")), 48);
    for (int i = 0; i < 100; ++i)
        QCOMPARE(PsGetCategoryByName(QStringLiteral("NOCAT%1").arg(i)), PS::NoCategory);
    QCOMPARE(catalog::categoryNameTableSize(), 28);
}

void TestPsCatalog::listOrders()
{
    auto runs = [](std::initializer_list<std::pair<int, int>> list) {
        QList<qint32> ids;
        for (auto [a, b] : list)
            for (int i = a; i <= b; ++i)
                ids << i;
        return ids;
    };
    // The list is not in ascending order: 600 to 604 come before 316 to 551. Code that walks the
    // list must not take the last entry for the highest id.
    const QList<qint32> patch = PsGetValidParameterIds(PS::Patch);
    QCOMPARE(patch, runs({{0, 11}, {80, 86}, {96, 105}, {128, 133}, {160, 169}, {192, 199}, {224, 313}, {600, 604}, {316, 551}}));
    // The runs before it hold 12, 7, 10, 6, 10, 8 and 90 ids, 143 together, so 313 stands at index
    // 142, the next five places hold 600 to 604, and 316 follows at 148.
    QCOMPARE(patch.at(142), 313);
    QCOMPARE(patch.mid(143, 5), runs({{600, 604}}));
    QCOMPARE(patch.at(148), 316);
    QCOMPARE(patch.last(), 551);

    const QList<qint32> spec = PsGetValidParameterIds(PS::Spec);
    QCOMPARE(spec.size(), 77);
    // Ids 0 to 58 fill the same positions, then 72 to 81 take positions 59 to 68, and 64 to 71
    // close the list at positions 69 to 76.
    QCOMPARE(spec.at(58), 58);
    QCOMPARE(spec.at(59), 72);
    QCOMPARE(spec.at(68), 81);
    QCOMPARE(spec.at(69), 64);
    QCOMPARE(spec.last(), 71);

    QCOMPARE(PsGetValidParameterIds(PS::Setup), runs({{16, 31}}));
    const QList<qint32> system = PsGetValidParameterIds(PS::System);
    QCOMPARE(system, runs({{0, 13}, {16, 22}, {48, 76}, {128, 205}}));
    QCOMPARE(PsGetValidParameterIds(cat(10)), QList<qint32>{});
    QCOMPARE(PsGetValidParameterIds(PS::SMF), (QList<qint32>{0, 1, 2}));
    // These categories are listed in ascending order, in contrast to Patch and Spec above.
    for (PS::Category c : {PS::Tone, PS::Drum, PS::LayerTone, PS::Resonator, PS::Keyscanner}) {
        const QList<qint32> ids = PsGetValidParameterIds(c);
        QVERIFY(std::is_sorted(ids.begin(), ids.end()));
    }
}

// The expected fields of one attribute record. Rows fill them by position, so the order of the
// members must stay as it is: count, width, minimum, maximum, default, display offset, blocks.
struct AttribCase {
    int count, bitWidth;
    qint32 min, max, defaultValue, displayOffset;
    QList<int> blocks;
};
// Lets the struct travel through the test table as a column value; it has to stand at global
// scope, outside a namespace.
Q_DECLARE_METATYPE(AttribCase)

void TestPsCatalog::attribEdgeCases_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("name");
    QTest::addColumn<AttribCase>("expected");
    // Wraps newRow so that a record can be written as one braced list.
    auto row = [](const char *tag, int c, const char *name, AttribCase a) {
        QTest::newRow(tag) << c << QString::fromLatin1(name) << a;
    };
    row("Tone name", 3, "TONE_TONE_NAME", {16, 7, 0, 127, 32, 0, {}});
    // A 32-bit field whose maximum has all bits set is stored as -1, because the member is signed.
    row("Tone DSP parameter16", 3, "TONE_TONE_DSP_PARAMETER16", {16, 32, 0, -1, 0, 0, {}});
    // Three bits could hold 0 to 7, but only 2 to 6 are allowed, with the default and the display
    // offset both in the middle at 4.
    row("Tone octave shift", 3, "TONE_TONE_OCT_SHIFT", {1, 3, 2, 6, 4, 4, {}});
    row("Spec tune", 42, "SPEC_SETTING_TUNE", {1, 10, 267, 771, 512, 512, {}});
    row("Spec reserved 1", 42, "SPEC_ADDITIONAL_RESERVED_1", {1, 32, 0, 1, 0, 0, {}});
    row("Patch tone copy DSP", 2, "PATCH_TONE_DSP_PARAMETER16", {16, 32, 0, -1, 0, 0, {4}});
    row("Patch tone name", 2, "PATCH_TONE_NAME", {16, 7, 0, 127, 32, 0, {4}});
    row("Patch layer onoff", 2, "PATCH_LAYERTONE_OSC_ONOFF", {1, 1, 0, 1, 1, 0, {2, 6}});
    // Three nested blocks: one value for each of 2 x 6 x 7 places, 84 in all.
    row("Patch amp envelope", 2, "PATCH_LAYERTONE_OSC_AMP_AMP_ENVELOPE_LEVEL", {1, 7, 0, 127, 0, 0, {2, 6, 7}});
    row("Patch drum group", 2, "PATCH_DRUM_INSTRUMENTS_ASSIGN_GROUP", {1, 7, 0, 127, 0, 0, {128}});
    row("Patch arpeggio data", 2, "PATCH_ETC_ZONE_ARPEGGIO_DATA_ARP_DATA", {1, 8, 0, 255, 0, 0, {4, 200}});
    row("Patch reserved 0", 2, "PATCH_ETC_ADDITIONAL_RESERVED_0", {1, 8, 0, 1, 0, 0, {}});
    row("Patch reserved 1", 2, "PATCH_ETC_ADDITIONAL_RESERVED_1", {1, 16, 0, 1, 0, 0, {}});
    row("Patch reserved 2", 2, "PATCH_ETC_ADDITIONAL_RESERVED_2", {1, 32, 0, 1, 0, 0, {}});
    row("Patch fine tune", 2, "PATCH_MASTER_FINE_TUNE", {1, 10, 0, 1023, 512, 512, {}});
    row("Patch fine tune 8", 2, "PATCH_MASTER_FINE_TUNE8", {1, 10, 0, 1023, 512, 512, {}});
    row("System test buffer", 0, "SYSTEM_IPS_TEST_BUFFER", {256, 7, 0, 127, 0, 0, {}});
    row("System bit placement", 0, "SYSTEM_PARAMETER_BIT_PLACEMENT", {2, 32, 0, -1, 0, 0, {}});
    row("System ML max size", 0, "SYSTEM_ML_MAX_SIZE", {1, 32, 0, -1, 196608, 0, {}});
    // The maximum is larger than 14 bits can hold, which is 16383. This is one of three such
    // records that ruleMaximum names, so the width and the maximum cannot be derived from each
    // other.
    row("System max ps number", 0, "SYSTEM_MAX_PS_NUMBER", {1, 14, 0, 65535, 0, 0, {}});
    // One bit wide, yet the maximum is 0, so 0 is the only value in range.
    row("System touch store", 0, "SYSTEM_KEYSCAN_TOUCH_STORE", {1, 1, 0, 0, 0, 0, {}});
    // Here the array of 88 values itself repeats over blocks: 88 x 2 x 4 is 704 values.
    row("StretchTune", 19, "STRETCHTUNE_LAYER_SPLIT_KEYTUNE", {88, 16, 0, 1023, 512, 0, {2, 4}});
    row("ToneStretchTune", 22, "TONESTRETCHTUNE_KEYTUNE", {88, 16, 0, 1023, 512, 0, {}});
    row("ExtTbl", 20, "EXTTBL_DATA_VALUE", {1, 16, 0, 65535, 0, 0, {256}});
    row("Table", 21, "TABLE_DAMPER", {128, 8, 0, 255, 0, 0, {}});
    row("ScaleTune", 18, "SCALETUNE_NOTE", {12, 17, 0, 131071, 65536, 0, {}});
    row("SMF name", 33, "SMF_NAME", {12, 7, 32, 127, 32, 0, {}});
    row("SongDir name", 36, "SONGDIR_NAME", {16, 7, 32, 127, 32, 0, {}});
    row("LCD screen", 40, "LCDCONTROLLER_DMX_SCREEN", {384, 8, 0, 255, 0, 0, {}});
    row("WaveParam loop tune", 14, "WAVEPARAM_LOOP_TUNE_LEVEL", {1, 14, 0, 16383, 8192, 8192, {2}});
    row("WaveData", 15, "WAVEDATA_INFO_ADDRESS", {1, 32, 0, 16777215, 0, 0, {}});
    row("Keyscanner delay", 17, "KEYSCANNER_DELAY_TBL", {128, 16, 0, 65535, 4369, 0, {8}});
    row("Keyscanner DCRS", 17, "KEYSCANNER_DELAY_DCRS", {1, 1, 0, 1, 0, 0, {8}});
    row("Piano split number", 4, "PIANO_PIANO_LAYER_KEY_SPLITS_PIANO_SPLITS_NUMBER", {1, 14, 0, 16383, 0, 0, {2, 128, 4}});
    row("LMPiano tune table", 7, "LMPIANO_TUNE_TBL1", {1, 7, 0, 15, 0, 0, {}});
    row("LayerTone pitch envelope", 9, "LAYERTONE_LAYERTONE_OSC_PITCH_PITCH_ENVELOPE_LEVEL", {1, 15, 0, 511, 256, 256, {6, 4}});
    row("Split KFF gain", 12, "SPLIT_KFF_GAIN", {1, 8, 0, 192, 128, 128, {}});
    row("Resonator attack", 48, "RESONATOR_DAMPER_ENV_ATK_RATE", {1, 16, 0, 65535, 8191, 0, {}});
    row("Resonator per key", 48, "RESONATOR_DAMPERRESO_HPF_CUTOFF", {1, 15, 0, 32767, 32767, 0, {88}});
    row("Drum reserved", 6, "DRUM_DRUM_INSTRUMENTS_ADDITIONAL_RESERVED_0", {1, 8, 0, 1, 0, 0, {128}});
}

void TestPsCatalog::attribEdgeCases()
{
    QFETCH(int, category);
    QFETCH(QString, name);
    QFETCH(AttribCase, expected);
    const auto id = PsFindParameterId(cat(category), name);
    // The id must be known to exist before it is dereferenced below; a misspelt name in a row
    // fails here.
    QVERIFY(id);
    const PsParameterAttrib &a = PsGetParameterAttrib(cat(category), *id);
    QCOMPARE(int(a.count), expected.count);
    QCOMPARE(int(a.bitWidth), expected.bitWidth);
    QCOMPARE(a.min, expected.min);
    QCOMPARE(a.max, expected.max);
    QCOMPARE(a.defaultValue, expected.defaultValue);
    QCOMPARE(a.displayOffset, expected.displayOffset);
    QCOMPARE(blocksOf(a), expected.blocks);
}

// Categories without records and ids beyond an array both end at one shared empty record, checked
// by address. Callers always get a valid reference and can recognise a miss by a count of 0.
void TestPsCatalog::attribOutsideTheArrays()
{
    const PsParameterAttrib &empty = PsGetParameterAttrib(cat(10), 0);
    QCOMPARE(empty, PsParameterAttrib{});
    QCOMPARE(&PsGetParameterAttrib(cat(49), 3), &empty);
    QCOMPARE(&PsGetParameterAttrib(cat(-1), 0), &empty);
    QCOMPARE(&PsGetParameterAttrib(cat(100), 0), &empty);
    // Ids past a category's array come from messages and files: they must not read past it.
    QCOMPARE(&PsGetParameterAttrib(PS::Tone, 103), &empty);
    // The array has ids 0 to 205, so 206 is the first one past it.
    QCOMPARE(&PsGetParameterAttrib(PS::System, 206), &empty);
    QCOMPARE(&PsGetParameterAttrib(PS::Patch, 0xffffffffu), &empty);
    QCOMPARE(empty.count, 0);
    QCOMPARE(empty.bitWidth, 0);
    QVERIFY(empty.blockSizes.empty());
    // Patch id 414 is the 32-bit DSP array of the tone copies: max reads as all bits set.
    const PsParameterAttrib &dsp = PsGetParameterAttrib(PS::Patch, 414);
    QCOMPARE(quint32(dsp.max), 4294967295u);
}

void TestPsCatalog::fillerRecords()
{
    // Nameless ids inside an array carry this record: width 0, but count 1 and maximum 1. It
    // differs from the empty record, whose count is 0, so the width is what marks an id as unused.
    const PsParameterAttrib filler{1, 0, 0, 1, 0, 0, {}};
    int fillers = 0;
    for (const PsCategoryInfo &info : PsGetCategoryInfoList()) {
        for (quint32 id = 0; id < info.attribCount; ++id) {
            if (info.attribs[id].bitWidth == 0) {
                QCOMPARE(info.attribs[id], filler);
                ++fillers;
            }
        }
    }
    // The nameless ids of System, Setup, Patch and Spec together: 78 + 16 + 221 + 5.
    QCOMPARE(fillers, 320);
    QCOMPARE(PsGetParameterAttrib(PS::System, 14), filler);
    QCOMPARE(PsGetParameterAttrib(PS::Setup, 0), filler);
    QCOMPARE(PsGetParameterAttrib(PS::Spec, 60), filler);
}

// Compares addresses, not contents: walking the array and looking up by id must reach the same
// object. Records held by pointer in the helpers above depend on it.
void TestPsCatalog::attribsPointerMatchesLookup()
{
    for (const PsCategoryInfo &info : PsGetCategoryInfoList()) {
        QVERIFY(info.attribs);
        for (quint32 id = 0; id < info.attribCount; ++id)
            QCOMPARE(&PsGetParameterAttrib(cat(info.category), id), &info.attribs[id]);
    }
}

void TestPsCatalog::ruleWidths()
{
    // A map keeps its keys sorted, so the widths come out ascending and can be compared with a
    // plain list.
    std::map<int, int> widths;
    for (const NamedRecord &r : allNamedRecords())
        ++widths[r.attrib->bitWidth];
    QList<int> keys;
    for (const auto &[w, n] : widths)
        keys << w;
    // The complete set of widths in use; a new one, such as 6 or 12, fails here even if its record
    // is consistent in itself.
    QCOMPARE(keys, (QList<int>{1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 14, 15, 16, 17, 20, 24, 32}));
    QCOMPARE(widths[7], 480);
    QCOMPARE(widths[8], 169);
    QCOMPARE(widths[1], 127);
}

void TestPsCatalog::ruleCountsAndBlocks()
{
    int single = 0, multiWithBlocks = 0, maxCount = 0;
    for (const NamedRecord &r : allNamedRecords()) {
        single += r.attrib->count == 1 ? 1 : 0;
        multiWithBlocks += r.attrib->count > 1 && !r.attrib->blockSizes.empty() ? 1 : 0;
        maxCount = std::max(maxCount, int(r.attrib->count));
    }
    // The remaining 55 of the 1124 records are arrays, and 15 of those repeat over blocks as well.
    QCOMPARE(single, 1069);
    QCOMPARE(multiWithBlocks, 15);
    // The largest array is the LCD screen with 384 values.
    QCOMPARE(maxCount, 384);
}

void TestPsCatalog::ruleMinimum()
{
    int positive = 0;
    for (const NamedRecord &r : allNamedRecords()) {
        // No minimum is negative, although the member is signed. The unsigned comparison in
        // ruleDefaultWithinRange relies on this.
        QVERIFY(r.attrib->min >= 0);
        positive += r.attrib->min > 0 ? 1 : 0;
    }
    QCOMPARE(positive, 21);
}

void TestPsCatalog::ruleMaximum()
{
    int full = 0, below = 0;
    QStringList above;
    std::map<qint64, int> wide;
    for (const NamedRecord &r : allNamedRecords()) {
        const PsParameterAttrib &a = *r.attrib;
        // Kept apart because a full 32-bit maximum is stored as -1 and would otherwise be counted
        // as below the top value.
        if (a.bitWidth == 32) {
            ++wide[a.max];
            continue;
        }
        // The largest value the width can hold: 7 bits give 127, 14 bits give 16383. Calculated in
        // 64 bits, so the shift cannot overflow for the widths in use.
        const qint64 top = (qint64(1) << a.bitWidth) - 1;
        if (a.max == top)
            ++full;
        else if (a.max < top)
            ++below;
        else
            above << PsGetParameterName(r.category, r.id);
    }
    QCOMPARE(full, 944);
    QCOMPARE(below, 112);
    above.sort();
    // The exceptions are listed by name, so that a further record whose maximum does not fit its
    // width stands out. Sorting makes the comparison independent of catalog order.
    QCOMPARE(above, (QStringList{"SYSTEM_MAX_PS_NUMBER", "SYSTEM_UIM_MODE", "SYSTEM_UIM_SELECTED_MODE_STATE"}));
    // Maximum against number of records. The 65 wide records here and the 944 + 112 + 3 narrower
    // ones make up the 1124.
    QCOMPARE(wide, (std::map<qint64, int>{{-1, 26}, {1, 27}, {2, 1}, {999, 1}, {16777215, 10}}));
}

void TestPsCatalog::ruleDefaultWithinRange()
{
    for (const NamedRecord &r : allNamedRecords()) {
        const PsParameterAttrib &a = *r.attrib;
        // Compared as unsigned numbers: with a signed maximum of -1, a default such as 196608
        // would seem to lie above the range.
        QVERIFY2(quint32(a.min) <= quint32(a.defaultValue) && quint32(a.defaultValue) <= unsignedMax(a),
                 qPrintable(PsGetParameterName(r.category, r.id)));
    }
}

void TestPsCatalog::ruleDisplayOffset()
{
    std::map<int, int> offsets;
    std::map<int, QSet<int>> widthsOf;
    int equalsDefault = 0;
    for (const NamedRecord &r : allNamedRecords()) {
        const PsParameterAttrib &a = *r.attrib;
        ++offsets[a.displayOffset];
        widthsOf[a.displayOffset].insert(a.bitWidth);
        if (a.displayOffset != 0 && a.displayOffset == a.defaultValue)
            ++equalsDefault;
    }
    // Most records have no offset; the counts add up to 1124.
    QCOMPARE(offsets, (std::map<int, int>{{0, 894}, {1, 1}, {4, 4}, {12, 6}, {64, 98}, {128, 94}, {256, 2}, {512, 22}, {8192, 3}}));
    // These offsets are half the range of their width: 64 for 7 bits, 128 for 8, 512 for 10 and
    // 8192 for 14. The offset 256 occurs with 15 bits and does not follow that pattern.
    QCOMPARE(widthsOf[64], QSet<int>{7});
    QCOMPARE(widthsOf[128], QSet<int>{8});
    QCOMPARE(widthsOf[512], QSet<int>{10});
    QCOMPARE(widthsOf[8192], QSet<int>{14});
    QCOMPARE(widthsOf[256], QSet<int>{15});
    // Of the 230 records with an offset 194 also have it as their default, so the two fields may
    // differ and neither can stand in for the other.
    QCOMPARE(equalsDefault, 194);
}

void TestPsCatalog::ruleBlockSizes()
{
    std::map<int, int> depth;
    QSet<int> sizes;
    for (const NamedRecord &r : allNamedRecords()) {
        ++depth[int(r.attrib->blockSizes.size())];
        for (quint16 b : r.attrib->blockSizes)
            sizes.insert(b);
    }
    // Number of nested blocks against number of records: blocks are nested three deep at most, and
    // 622 records have none.
    QCOMPARE(depth, (std::map<int, int>{{0, 622}, {1, 370}, {2, 116}, {3, 16}}));
    QCOMPARE(sizes, (QSet<int>{1, 2, 3, 4, 6, 7, 8, 16, 88, 128, 200, 256}));
}

// Patch contains the records of Tone, LayerTone and Drum one after the other. The test derives the
// expected copy from the source category, so a change to a source record needs the same change in
// Patch.
void TestPsCatalog::stageSettingCopies()
{
    struct Section {
        PS::Category source;
        quint32 firstId;
        quint32 length;
        QString prefix;
        // Block size that the copy adds around the source's own blocks; 0 means that nothing is
        // added.
        int outerBlock;
    };
    // The sections join without gaps: 334 + 103 is 437, 437 + 66 is 503, and the drum part ends at
    // 551.
    const Section sections[] = {
        {PS::Tone, 334, 103, QStringLiteral("TONE_"), 4},
        {PS::LayerTone, 437, 66, QStringLiteral("LAYERTONE_"), 2},
        {PS::Drum, 503, 49, QStringLiteral("DRUM_"), 0},
    };
    for (const Section &s : sections) {
        QCOMPARE(PsGetCategoryInfo(s.source).attribCount, s.length);
        for (quint32 n = 0; n < s.length; ++n) {
            const QString source = PsGetParameterName(s.source, n);
            // Only the leading category name is exchanged: TONE_TONE_NAME becomes PATCH_TONE_NAME.
            QCOMPARE(PsGetParameterName(PS::Patch, s.firstId + n), QStringLiteral("PATCH_") + source.mid(s.prefix.size()));
            const PsParameterAttrib &a = PsGetParameterAttrib(s.source, n);
            const PsParameterAttrib &copy = PsGetParameterAttrib(PS::Patch, s.firstId + n);
            QList<int> blocks = blocksOf(a);
            // The added block goes to the front as the outermost one: source blocks {6, 7} become
            // {2, 6, 7} in the layer tone section.
            if (s.outerBlock)
                blocks.prepend(s.outerBlock);
            QCOMPARE(blocksOf(copy), blocks);
            QCOMPARE(copy.count, a.count);
            QCOMPARE(copy.bitWidth, a.bitWidth);
            QCOMPARE(copy.min, a.min);
            QCOMPARE(copy.max, a.max);
            QCOMPARE(copy.defaultValue, a.defaultValue);
            QCOMPARE(copy.displayOffset, a.displayOffset);
        }
    }
}

void TestPsCatalog::stageSettingValueCount()
{
    // Sums the single values behind the ids of an inclusive range. A record contributes its count
    // times each of its block sizes, so 16 characters in 4 blocks are 64 values.
    auto values = [](quint32 from, quint32 to) {
        int total = 0;
        for (quint32 id = from; id <= to; ++id) {
            const PsParameterAttrib &a = PsGetParameterAttrib(PS::Patch, id);
            // A filler has count 1 and would otherwise add a value that does not exist.
            if (a.bitWidth == 0)
                continue;
            int n = a.count;
            for (quint16 b : a.blockSizes)
                n *= b;
            total += n;
        }
        return total;
    };
    // Patch's own records lie on both sides of the copied sections, so two ranges are added.
    QCOMPARE(values(0, 333) + values(600, 604), 1641);
    QCOMPARE(values(334, 436), 1036);
    QCOMPARE(values(437, 502), 926);
    QCOMPARE(values(503, 551), 5012);
    // The four parts add up to the total: 1641 + 1036 + 926 + 5012. The nameless ids 552 to 599
    // lie in none of those ranges and contribute nothing.
    QCOMPARE(values(0, 604), 8615);
}

// Six categories carry the same 19 LFO records in the same order, each starting at a different id.
// Piano is the reference for both the name endings and the records.
void TestPsCatalog::sharedLfo()
{
    struct Lfo {
        PS::Category category;
        quint32 first;
        QString prefix;
    };
    const Lfo sets[] = {
        {PS::Piano, 11, QStringLiteral("PIANO_")},
        {PS::Melody, 9, QStringLiteral("MELODY_")},
        {PS::Drum, 30, QStringLiteral("DRUM_DRUM_")},
        {PS::LMPiano, 15, QStringLiteral("LMPIANO_")},
        {PS::LMMelody, 14, QStringLiteral("LMMELODY_")},
        {PS::LayerTone, 46, QStringLiteral("LAYERTONE_LAYERTONE_")},
    };
    const Lfo &ref = sets[0];
    for (quint32 k = 0; k < 19; ++k) {
        // What is left after the prefix, beginning with LFO_; the other categories must show the
        // same ending at the same distance from their first id.
        const QString ending = PsGetParameterName(ref.category, ref.first + k).mid(ref.prefix.size());
        QVERIFY(ending.startsWith(QStringLiteral("LFO_")));
        for (const Lfo &s : sets) {
            QCOMPARE(PsGetParameterName(s.category, s.first + k), s.prefix + ending);
            QCOMPARE(PsGetParameterAttrib(s.category, s.first + k), PsGetParameterAttrib(ref.category, ref.first + k));
        }
        // The tone carries the same endings with records of its own.
        QCOMPARE(PsGetParameterName(PS::Tone, 52 + k), QStringLiteral("TONE_TONE_") + ending);
    }
    // At least the first record differs, so Tone must not be added to the sets above.
    QVERIFY(PsGetParameterAttrib(PS::Tone, 52) != PsGetParameterAttrib(PS::Piano, 11));
}

void TestPsCatalog::toneKeyOffRepeatsKeyOn()
{
    // Ids 1 to 18 describe key on and 19 to 36 key off, so each partner is 18 further on.
    for (quint32 k = 1; k <= 18; ++k) {
        // A copy, because replace() changes the string in place.
        QString keyOn = PsGetParameterName(PS::Tone, k);
        QCOMPARE(PsGetParameterName(PS::Tone, k + 18), keyOn.replace(QStringLiteral("KEYON"), QStringLiteral("KEYOFF")));
        QCOMPARE(PsGetParameterAttrib(PS::Tone, k + 18), PsGetParameterAttrib(PS::Tone, k));
    }
}

void TestPsCatalog::lmMelodyFollowsMelody()
{
    for (quint32 n = 0; n <= 27; ++n) {
        // Up to id 6 the numbering agrees. LMMelody then has five ids, 7 to 11, without a
        // counterpart, so Melody's 7 matches 12 and its 27 matches 32.
        const quint32 lm = n <= 6 ? n : n + 5;
        QString name = QStringLiteral("LM") + PsGetParameterName(PS::Melody, n);
        const PsParameterAttrib &a = PsGetParameterAttrib(PS::Melody, n);
        const PsParameterAttrib &b = PsGetParameterAttrib(PS::LMMelody, lm);
        if (n >= 4 && n <= 6) {
            name.replace(QStringLiteral("MELODY_SPLITS_"), QStringLiteral("MELODY_SPLITS_VELO_SPLITS_"));
            // The velocity split adds a block of 4 as the innermost one, at the end of the list,
            // whereas the copies in Patch get theirs at the front.
            QCOMPARE(blocksOf(b), blocksOf(a) << 4);
            QCOMPARE(b.defaultValue, a.defaultValue);
            QCOMPARE(b.bitWidth, a.bitWidth);
        } else {
            QCOMPARE(b, a);
        }
        QCOMPARE(PsGetParameterName(PS::LMMelody, lm), name);
    }
}

// Looks for a partner in Split for each Inst parameter by rebuilding its name, then compares the
// records except for the blocks, which follow a rule of their own.
void TestPsCatalog::instFollowsSplit()
{
    int counterparts = 0;
    for (qint32 id : PsGetValidParameterIds(PS::Inst)) {
        const QString inst = PsGetParameterName(PS::Inst, id);
        // The one name that cannot be rebuilt by changing the prefix. It is compared with its
        // partner directly, blocks included, and left out of the count, hence 30 and not 31 at the
        // end.
        if (inst == u"INST_PITCH_KEYCENT_PITCH_KEY_CENT") {
            const PsParameterAttrib &a = PsGetParameterAttrib(PS::Inst, id);
            const PsParameterAttrib &cent = PsGetParameterAttrib(PS::Split, idOf(PS::Split, "SPLIT_PITCH_KEYCENT_PITCH_CENT"));
            QCOMPARE(a, cent);
            continue;
        }
        // Drops the five characters of INST_, so INST_VOLUME becomes SPLIT_VOLUME.
        QString split = QStringLiteral("SPLIT_") + inst.mid(5);
        // Wave parameters sit one level deeper in Split: INST_WAVE_NUMBER becomes
        // SPLIT_WAVE_SPLITS_WAVE_NUMBER.
        if (inst.startsWith(QStringLiteral("INST_WAVE_")))
            split = QStringLiteral("SPLIT_WAVE_SPLITS_") + inst.mid(5);
        const auto splitId = PsFindParameterId(PS::Split, split);
        QVERIFY2(splitId, qPrintable(split));
        const PsParameterAttrib &a = PsGetParameterAttrib(PS::Inst, id);
        const PsParameterAttrib &b = PsGetParameterAttrib(PS::Split, *splitId);
        QCOMPARE(a.count, b.count);
        QCOMPARE(a.bitWidth, b.bitWidth);
        QCOMPARE(a.min, b.min);
        QCOMPARE(a.max, b.max);
        QCOMPARE(a.defaultValue, b.defaultValue);
        QCOMPARE(a.displayOffset, b.displayOffset);
        // Split's envelope block of 4 is 1 here; its wave-split block of 16 does not exist.
        QList<int> expected;
        for (int blk : blocksOf(b)) {
            // Split blocks {16} turn into an empty list, {4} into {1}, and other sizes stay.
            if (blk != 16)
                expected << (blk == 4 ? 1 : blk);
        }
        QCOMPARE(blocksOf(a), expected);
        ++counterparts;
    }
    QCOMPARE(counterparts, 30);
    QCOMPARE(PsGetParameterName(PS::Inst, 1), QStringLiteral("INST_WAVE_NUMBER"));
}

void TestPsCatalog::keyscannerSlaveGroups()
{
    auto slaveOf = [](quint32 id) {
        // Replaces the 11 characters of KEYSCANNER_ with the longer prefix and leaves the rest of
        // the name alone.
        return PsGetParameterName(PS::Keyscanner, id).replace(0, 11, QStringLiteral("KEYSCANNER_SLAVE_"));
    };
    // The pairs are spelt out because the distance is not constant: five ids for the first group,
    // but one for 10 and 11.
    for (auto [main, slave] : {std::pair{0u, 5u}, {1u, 6u}, {2u, 7u}, {3u, 8u}, {4u, 9u}, {10u, 11u}}) {
        QCOMPARE(PsGetParameterName(PS::Keyscanner, slave), slaveOf(main));
        QCOMPARE(PsGetParameterAttrib(PS::Keyscanner, slave), PsGetParameterAttrib(PS::Keyscanner, main));
    }
    for (quint32 k = 12; k <= 15; ++k) {
        QCOMPARE(PsGetParameterName(PS::Keyscanner, k + 4), slaveOf(k));
        // A copy, so that its blocks can be cleared and the remaining fields compared in one step
        // without touching the catalog.
        PsParameterAttrib withoutBlocks = PsGetParameterAttrib(PS::Keyscanner, k);
        QCOMPARE(blocksOf(withoutBlocks), QList<int>{4});
        withoutBlocks.blockSizes = {};
        QCOMPARE(PsGetParameterAttrib(PS::Keyscanner, k + 4), withoutBlocks);
    }
}

void TestPsCatalog::dspMatchesToneDsp()
{
    for (quint32 k = 0; k < 4; ++k) {
        // Dsp has just four records, and Tone holds equal ones at ids 77 to 80.
        QCOMPARE(PsGetParameterAttrib(PS::Dsp, k), PsGetParameterAttrib(PS::Tone, 77 + k));
        // Cuts off DSP_ with 4 characters and TONE_TONE_ with 10, leaving the same ending on both
        // sides.
        QCOMPARE(PsGetParameterName(PS::Dsp, k).mid(4), PsGetParameterName(PS::Tone, 77 + k).mid(10));
    }
    QCOMPARE(PsGetParameterId(PS::Dsp, QStringLiteral("TONE_TONE_DSP_ALGORITHM")), 0);
}

void TestPsCatalog::generatedNamesMatchTheCatalog_data()
{
    QTest::addColumn<int>("category");
    // One row for each category, so a mismatch is reported under the category's name.
    for (const PsCategoryInfo &info : PsGetCategoryInfoList())
        QTest::newRow(qPrintable(info.name)) << int(info.category);
}

// Each generated constant is the id the lookups give for its name and the other way round, and
// the category's constants name every one of its named ids.
void TestPsCatalog::generatedNamesMatchTheCatalog()
{
    QFETCH(int, category);
    QList<qint32> generated;
    for (const GeneratedName &g : kGeneratedNames) {
        if (g.category != category)
            continue;
        const QString name = QString::fromLatin1(g.name);
        // Checks both directions, since a lookup by name that fails returns 0 and would look right
        // for the constant with id 0.
        QCOMPARE(PsGetParameterId(g.category, name), qint32(g.id));
        QCOMPARE(PsGetParameterName(g.category, g.id), name);
        generated << qint32(g.id);
    }
    QList<qint32> named = PsGetValidParameterIds(cat(category));
    // The catalog's list can be out of order, as for Patch and Spec, and is sorted here. The
    // generated ids are not, so within a category the constants have to appear in ascending order
    // of id, without repeats.
    std::sort(named.begin(), named.end());
    QCOMPARE(generated, named);
}

TONALIS_TEST_APPLESS_MAIN(TestPsCatalog)
#include "tst_pscatalog.moc"
