// The DSP parameter types, the algorithm catalogue and the 7-bit item provider: the registry
// filled once from several threads, the types' items and the "EqFrequency" order, the catalogue's
// rows against the figures of its table, and the provider's answers per algorithm and element on a
// Dsp container.

#include <tests/support/TestMain.h>

#include <ted/gui/editors/dsp/DspAlgorithm.h>
#include <ted/gui/editors/dsp/DspEditorWidget.h>
#include <ted/gui/editors/dsp/DspParameterDelegate.h>
#include <ted/gui/editors/dsp/DspParameterType.h>

#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>

#include <QTest>

#include <algorithm>
#include <latch>
#include <thread>
#include <tuple>
#include <vector>

using namespace kub::ted::data;
using kub::ted::gui::DspParameterDelegate;
namespace PS = kub::skpr::sysex::PS;
using enum kub::skpr::sysex::PsParam::Dsp::Id;

namespace {

// Names are turned into types through the registry, and catalogueRowsFollowTheirTypes also
// searches this list backwards, from a row's type to its name. That search dereferences its result
// unchecked, so a type used by any 7-bit row must be listed here.
const QStringList kTypeNames{"00_7F",
                             "40Center",
                             "DelayFeedbackType",
                             "DelayTempoSync",
                             "DelayTempoSyncDummy",
                             "DistortionRouting",
                             "DistortionSpeaker",
                             "EqFrequency",
                             "EqGain",
                             "LfoWaveformSinTri",
                             "LfoWaveformSinTriRnd",
                             "LfoWaveformSinTriTra",
                             "LidType",
                             "OnOff",
                             "PitchShifterFineTune",
                             "PitchShifterPitch",
                             "PlusMinus",
                             "RotaryBrake",
                             "RotarySpeed",
                             "RotaryVibCho"};

// Collects texts from position 0 up to the first empty one. This relies on a type answering an
// empty text past its end and having no empty item in between; a type without items gives an empty
// list.
QStringList itemsOf(const DspParameterType *type)
{
    QStringList items;
    for (int k = 0; !type->itemString(k).isEmpty(); ++k)
        items << type->itemString(k);
    return items;
}

// The lookups by id and name return pointers into the list they are given, so a caller has to keep
// the returned list in a variable for as long as it uses such a pointer.
QList<DspAlgorithm> catalogue()
{
    QList<DspAlgorithm> list;
    dspAlgorithmCatalogue(list);
    return list;
}

} // namespace

// Qt Test runs the slots in the order they are declared, and a slot ending in _data supplies the
// rows for the slot it is named after. Moving a slot therefore changes what has touched the shared
// registry before it.
class TestDspCatalogue : public QObject {
    Q_OBJECT

private slots:
    // First, so that the threads are the ones that fill the registry.
    void registryFilledOnceFromThreads();
    void registryLookups();
    void typeItems_data();
    void typeItems();
    void eqFrequencyOrder();

    void catalogueAlgorithms_data();
    void catalogueAlgorithms();
    void catalogueRowsFollowTheirTypes();
    void catalogueLookups();
    void catalogueSpecialRows();
    void catalogueRebuilt();

    void providerAnswers_data();
    void providerAnswers();
    void providerFallsBackToTheDefaultAlgorithm();
};

// Eight threads look up the same names, and each result must be the very pointer the main thread
// gets afterwards. A type created twice would show up as two different addresses.
void TestDspCatalogue::registryFilledOnceFromThreads()
{
    constexpr int kThreads = 8;
    std::latch start(kThreads);
    std::vector<std::vector<const DspParameterType *>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // The latch opens only when all eight threads have arrived, so their lookups overlap;
            // without it the first thread could finish before the last one is started. Each thread
            // appends to its own vector, so the results need no lock.
            start.arrive_and_wait();
            for (const QString &name : kTypeNames)
                seen[t].push_back(dspParameterTypeByName(name));
        });
    }
    // Joining comes before any check for two reasons: the threads' results may only be read once
    // they have finished, and a failing check returns from the function, where destroying a thread
    // still joinable would end the program.
    for (std::thread &thread : threads)
        thread.join();
    for (int i = 0; i < kTypeNames.size(); ++i) {
        const DspParameterType *type = dspParameterTypeByName(kTypeNames[i]);
        QVERIFY2(type, qPrintable(kTypeNames[i]));
        for (int t = 0; t < kThreads; ++t)
            QCOMPARE(seen[t][i], type);
    }
}

// A name must match exactly: another case, an empty name or a trailing space gives null. The
// dynamic casts check that the name leads to the right class and not just to some type.
void TestDspCatalogue::registryLookups()
{
    const DspParameterType *gain = dspParameterTypeByName(QStringLiteral("EqGain"));
    QVERIFY(gain);
    QCOMPARE(dspParameterTypeByName(QStringLiteral("EqGain")), gain);
    QVERIFY(dynamic_cast<const DspEqGainParameterType *>(gain));
    QVERIFY(!dspParameterTypeByName(QStringLiteral("eqgain")));
    QVERIFY(!dspParameterTypeByName(QString()));
    QVERIFY(!dspParameterTypeByName(QStringLiteral("EqGain ")));
    // Registered although no row of the catalogue names them.
    QVERIFY(dynamic_cast<const DspOnOffParameterType *>(dspParameterTypeByName(QStringLiteral("OnOff"))));
    QVERIFY(dynamic_cast<const DspDelayTempoSyncDummyParameterType *>(
        dspParameterTypeByName(QStringLiteral("DelayTempoSyncDummy"))));
}

void TestDspCatalogue::typeItems_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("items");

    // An empty list means that the type has no items, and typeItems expects hasItems() to be false
    // for it. Qt Test stores a streamed character literal as a QString, which is why the names fit
    // the QString column.
    for (const char *plain : {"00_7F", "40Center", "EqGain", "PitchShifterPitch", "PitchShifterFineTune"})
        QTest::newRow(plain) << plain << QStringList();
    QTest::newRow("DelayTempoSync") << "DelayTempoSync" << QStringList{"Off", "1/4", "1/3", "3/8", "1/2", "2/3", "3/4", "1"};
    QTest::newRow("DelayTempoSyncDummy")
        << "DelayTempoSyncDummy" << QStringList{"Off", "1/4", "1/3", "3/8", "1/2", "2/3", "3/4", "1", "4/3", "3/2", "2"};
    QTest::newRow("LfoWaveformSinTri") << "LfoWaveformSinTri" << QStringList{"Sin", "Tri"};
    QTest::newRow("LfoWaveformSinTriTra") << "LfoWaveformSinTriTra" << QStringList{"Sin", "Tri", "Tra"};
    QTest::newRow("LfoWaveformSinTriRnd") << "LfoWaveformSinTriRnd" << QStringList{"Sin", "Tri", "Random"};
    QTest::newRow("LidType") << "LidType" << QStringList{"Closed", "Semi Opened", "Full Opened"};
    QTest::newRow("RotaryVibCho") << "RotaryVibCho" << QStringList{"Off", "V1", "C1", "V2", "C2", "V3", "C3"};
    QTest::newRow("DistortionSpeaker")
        << "DistortionSpeaker"
        << QStringList{"Bypass", "TCombo", "FCombo", "ACombo", "BCombo", "JCombo", "MStack", "RStack", "BassC", "BassS"};
    QTest::newRow("PlusMinus") << "PlusMinus" << QStringList{"-", "+"};
    QTest::newRow("OnOff") << "OnOff" << QStringList{"Off", "On"};
}

// Checks one type per row, both inside its items and beyond their ends.
void TestDspCatalogue::typeItems()
{
    QFETCH(QString, name);
    QFETCH(QStringList, items);

    const DspParameterType *type = dspParameterTypeByName(name);
    QVERIFY(type);
    QCOMPARE(type->hasItems(), !items.isEmpty());
    QCOMPARE(itemsOf(type), items);
    // Past the end (and in a type without items at any position) the text is empty.
    QCOMPARE(type->itemString(int(items.size())), QString());
    QCOMPARE(type->itemString(-1), QString());
    // QList::value() gives an empty string past the end, so one line serves lists of any length:
    // "DistortionSpeaker" has "JCombo" at position 5, while "LidType" with its three items must
    // answer an empty text.
    QCOMPARE(type->itemString(5), items.value(5));
    QCOMPARE(type->valueRange(37), qMakePair(37, 37));
    // For these types the position and the stored value are the same number, and a negative one
    // such as -7 passes through without being clamped. "EqFrequency" is the exception, with its
    // own order.
    if (name != QLatin1String("EqFrequency")) {
        QCOMPARE(type->indexOfValue(3), 3);
        QCOMPARE(type->valueOfIndex(-7), -7);
    }
}

// A position is a place in the shown list, a value is the number stored, and this type maps
// between the two. Value 0 stands at position 10 as "1.0kHz", while position 0 shows "100Hz" and
// stores 8.
void TestDspCatalogue::eqFrequencyOrder()
{
    const DspParameterType *type = dspParameterTypeByName(QStringLiteral("EqFrequency"));
    QVERIFY(type->hasItems());
    QCOMPARE(itemsOf(type).size(), 20);
    QCOMPARE(type->indexOfValue(0), 10);
    QCOMPARE(type->itemString(10), QStringLiteral("1.0kHz"));
    QCOMPARE(type->valueOfIndex(0), 8);
    QCOMPARE(type->itemString(0), QStringLiteral("100Hz"));
    QCOMPARE(type->itemString(19), QStringLiteral("8.0kHz"));
    // Out-of-range input gives 0 in both directions, which is also a valid answer, so a caller
    // can't recognise bad input from the result. Value 20 leads to position 0, "100Hz", but
    // position 20 leads to value 0, which is "1.0kHz".
    QCOMPARE(type->indexOfValue(20), 0);
    QCOMPARE(type->indexOfValue(-1), 0);
    QCOMPARE(type->valueOfIndex(20), 0);
    QCOMPARE(type->itemString(20), QString());
    // Values 8 to 17 come first, then 0 to 7, then 18 and 19. So values 0 to 7 move up by ten
    // positions, 8 to 17 move down by eight, and the last two stay. The loop checks that the two
    // mappings undo each other.
    const QList<int> values{8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 0, 1, 2, 3, 4, 5, 6, 7, 18, 19};
    for (int position = 0; position < 20; ++position) {
        QCOMPARE(type->valueOfIndex(position), values[position]);
        QCOMPARE(type->indexOfValue(values[position]), position);
    }
}

void TestDspCatalogue::catalogueAlgorithms_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("rows7");
    QTest::addColumn<int>("rows16");

    const struct {
        const char *key, *name;
        int rows7, rows16;
    } table[] = {{"Through", "Through", 0, 0},          {"Equalizer", "Equalizer", 9, 0},
                 {"Compressor", "Compressor", 5, 5},    {"Limiter", "Limiter", 5, 5},
                 {"Enhancer", "Enhancer", 7, 3},        {"Reflection", "Early Reflection", 5, 0},
                 {"Phaser", "Phaser", 8, 1},            {"Chorus", "Chorus", 8, 2},
                 {"Flanger", "Flanger", 7, 3},          {"Tremolo", "Tremolo", 5, 0},
                 {"AutoPan", "Auto Pan", 6, 0},         {"Rotary", "Rotary", 9, 10},
                 {"RotaryDrive", "Drive Rotary", 11, 7}, {"LfoWah", "LFO Wah", 8, 0},
                 {"AutoWah", "Auto Wah", 6, 2},         {"Distortion", "Distortion", 10, 0},
                 {"PitchShifter", "Pitch Shifter", 7, 0}, {"MultiChorus", "Multi Chorus", 4, 0},
                 {"RingModulator", "Ring Modulator", 6, 0}, {"Delay", "Delay", 12, 0},
                 {"PianoFx", "Piano Effect", 5, 0}};
    // The id is the row's place in the table above, so the order of the rows is part of what is
    // tested. The display name becomes the row's tag, and catalogueAlgorithms reads it back from
    // there.
    int id = 0;
    for (const auto &row : table)
        QTest::newRow(row.name) << id++ << row.key << row.rows7 << row.rows16;
}

void TestDspCatalogue::catalogueAlgorithms()
{
    QFETCH(int, id);
    QFETCH(QString, key);
    QFETCH(int, rows7);
    QFETCH(int, rows16);

    const QList<DspAlgorithm> list = catalogue();
    QCOMPARE(list.size(), 21);
    const DspAlgorithm &algorithm = list.at(id);
    QCOMPARE(algorithm.id, id);
    QCOMPARE(algorithm.key, key);
    QCOMPARE(algorithm.name, QString::fromLatin1(QTest::currentDataTag()));
    QCOMPARE(algorithm.parameters7.size(), rows7);
    QCOMPARE(algorithm.parameters16.size(), rows16);
    // Comparing addresses shows that both lookups return the element of this very list and not a
    // copy.
    QCOMPARE(dspAlgorithmById(list, id), &algorithm);
    QCOMPARE(dspAlgorithmByName(list, algorithm.name), &algorithm);
}

// Walks the whole catalogue, checks each row against the rules of its kind and counts the rows per
// type, so that a row given the wrong type shows in the totals even if its range is valid.
void TestDspCatalogue::catalogueRowsFollowTheirTypes()
{
    const QList<DspAlgorithm> list = catalogue();
    QHash<QString, int> typeCounts;
    int withItems = 0;
    int longRows = 0;
    for (const DspAlgorithm &algorithm : list) {
        // The set is new for each algorithm: a key must be unique within one algorithm, but two
        // algorithms may share it.
        QSet<QString> keys;
        for (const DspParameterDefinition &row : algorithm.parameters7) {
            QVERIFY2(row.type, qPrintable(algorithm.name + u' ' + row.key));
            QVERIFY(!row.isLong);
            QVERIFY(!keys.contains(row.key));
            keys << row.key;
            // A row holds only a pointer to its type, so the name is found by asking the registry
            // for each known name until the pointers match.
            const QString typeName = *std::find_if(kTypeNames.cbegin(), kTypeNames.cend(), [&](const QString &n) {
                return dspParameterTypeByName(n) == row.type;
            });
            if (row.type->hasItems()) {
                ++withItems;
                QCOMPARE(row.min, 0);
                // The range of a row with items counts positions, from 0 to one less than the
                // number of items: 0 to 19 for the twenty frequencies.
                QCOMPARE(row.max, int(itemsOf(row.type).size()) - 1);
                QCOMPARE(row.center, 0);
            } else {
                ++typeCounts[typeName];
            }
            QVERIFY(row.min <= row.defaultValue && row.defaultValue <= row.max);
        }
        for (const DspParameterDefinition &row : algorithm.parameters16) {
            ++longRows;
            QVERIFY(row.isLong);
            QVERIFY(!row.type);
            QCOMPARE(row.label, row.key);
            QVERIFY(row.center == 0 || row.center == 524288);
            // The stored default lies at a fader position inside the row's range.
            const int position = (row.defaultValue - row.center) & 0xFFFFF;
            // The mask keeps the difference within 20 bits, so a default below its center wraps
            // round instead of going negative. With center 524288, a default of 589824 gives
            // position 65536, and a default of 0 would give 524288.
            QVERIFY2(row.min <= position && position <= row.max, qPrintable(algorithm.name + u' ' + row.key));
        }
    }
    // The totals agree with the row counts in catalogueAlgorithms_data: 111, 6, 3, 1 and 1 plus
    // the 21 rows with items make 143 short rows, and the long rows add up to 38. Adding or
    // removing a row means changing both places.
    QCOMPARE(typeCounts.value("00_7F"), 111);
    QCOMPARE(typeCounts.value("40Center"), 6);
    QCOMPARE(typeCounts.value("EqGain"), 3);
    QCOMPARE(typeCounts.value("PitchShifterPitch"), 1);
    QCOMPARE(typeCounts.value("PitchShifterFineTune"), 1);
    QCOMPARE(withItems, 21);
    QCOMPARE(longRows, 38);

    // These ranges are narrower than the 7-bit range and lie evenly around 64: twelve steps to
    // each side for the gain, twenty-four for the pitch.
    const DspParameterDefinition &gain = dspAlgorithmByName(list, "Equalizer")->parameters7.at(1);
    QCOMPARE(std::make_tuple(gain.min, gain.max, gain.center), std::make_tuple(52, 76, 64));
    const DspParameterDefinition &pitch = dspAlgorithmByName(list, "Pitch Shifter")->parameters7.at(0);
    QCOMPARE(std::make_tuple(pitch.min, pitch.max, pitch.center), std::make_tuple(40, 88, 64));
}

// The search by name uses the display name, not the key: "Early Reflection" is found, but its key
// "Reflection" is not. Ids outside 0 to 20 give null.
void TestDspCatalogue::catalogueLookups()
{
    const QList<DspAlgorithm> list = catalogue();
    QCOMPARE(dspAlgorithmByName(list, QStringLiteral("Early Reflection"))->id, 5);
    QVERIFY(!dspAlgorithmByName(list, QStringLiteral("Reflection")));
    QVERIFY(!dspAlgorithmByName(list, QStringLiteral("through")));
    QVERIFY(!dspAlgorithmByName(list, QString()));
    QCOMPARE(dspAlgorithmById(list, 20)->name, QStringLiteral("Piano Effect"));
    QVERIFY(!dspAlgorithmById(list, 21));
    QVERIFY(!dspAlgorithmById(list, -1));
    QCOMPARE(DspAlgorithm().key, QStringLiteral("//NA"));
}

void TestDspCatalogue::catalogueSpecialRows()
{
    const QList<DspAlgorithm> list = catalogue();

    // The Equalizer's frequencies store 1, 3 and 7: the items at positions 11, 13 and 17.
    const DspAlgorithm *eq = dspAlgorithmByName(list, QStringLiteral("Equalizer"));
    const QList<QPair<int, QString>> frequencies{{11, "1.3kHz"}, {13, "2.0kHz"}, {17, "5.0kHz"}};
    for (int i = 0; i < 3; ++i) {
        // The frequencies are at rows 0, 2 and 4; row 1, for one, is a gain.
        const DspParameterDefinition &row = eq->parameters7.at(2 * i);
        // The default is a stored value and has to go through indexOfValue() to become a position:
        // 1 becomes 11, which reads "1.3kHz". The minimum of a row with items is 0, so subtracting
        // it changes nothing here.
        const int position = row.type->indexOfValue(row.defaultValue) - row.min;
        QCOMPARE(position, frequencies[i].first);
        QCOMPARE(row.type->itemString(position), frequencies[i].second);
    }

    // "LowPhase" stores a word above its maximum position.
    const DspParameterDefinition &lowPhase = dspAlgorithmByName(list, QStringLiteral("Enhancer"))->parameters16.at(0);
    QCOMPARE(lowPhase.key, QStringLiteral("LowPhase"));
    QCOMPARE(std::make_tuple(lowPhase.min, lowPhase.max, lowPhase.center, lowPhase.defaultValue),
             std::make_tuple(32769, 524288, 524288, 589824));
    // The maximum limits the position, not the stored word, which has the center added. Taking
    // 524288 from 589824 leaves 65536, well inside 32769 to 524288.
    QCOMPARE(lowPhase.defaultValue - lowPhase.center, 65536);

    // Rows of one value only.
    const QList<QPair<const DspParameterDefinition *, int>> single{
        {&dspAlgorithmByName(list, "Flanger")->parameters16.at(2), 524289},
        {&dspAlgorithmByName(list, "Rotary")->parameters16.at(7), 262144},
        {&dspAlgorithmByName(list, "Rotary")->parameters16.at(8), 0},
        {&dspAlgorithmByName(list, "Rotary")->parameters16.at(9), 131072}};
    for (const auto &[row, value] : single) {
        // Together with the position check in catalogueRowsFollowTheirTypes, this leaves 0 as the
        // only possible center for these rows, since any other would move the default off the
        // single value.
        QCOMPARE(row->min, value);
        QCOMPARE(row->max, value);
        QCOMPARE(row->defaultValue, value);
    }

    // Drive Rotary: two rows in front of Rotary's, and Rotary's first seven long rows.
    const DspAlgorithm *rotary = dspAlgorithmByName(list, "Rotary");
    // The two extra rows account for 11 short rows against Rotary's 9, so row 2 here matches row 0
    // there. The long rows left out are 7 to 9, the single-value ones checked above.
    const DspAlgorithm *drive = dspAlgorithmByName(list, "Drive Rotary");
    QCOMPARE(drive->parameters7.at(0).key, QStringLiteral("OverdriveGain"));
    QCOMPARE(drive->parameters7.at(2).key, rotary->parameters7.at(0).key);
    QCOMPARE(drive->parameters16.size(), 7);
    for (int j = 0; j < 7; ++j)
        QCOMPARE(drive->parameters16.at(j).defaultValue, rotary->parameters16.at(j).defaultValue);
}

// Filling a list that is already full must replace its contents: the size stays 21 and doesn't
// grow to 42.
void TestDspCatalogue::catalogueRebuilt()
{
    QList<DspAlgorithm> list = catalogue();
    dspAlgorithmCatalogue(list);
    QCOMPARE(list.size(), 21);
    QCOMPARE(list.last().id, 20);

    DspParameterDefinition row;
    setDspParameterType(row, QStringLiteral("RotarySpeed"));
    QCOMPARE(row.type, dspParameterTypeByName(QStringLiteral("RotarySpeed")));
    // An unknown name clears the type set before rather than leaving it in place.
    setDspParameterType(row, QStringLiteral("rotaryspeed"));
    QVERIFY(!row.type);
}

void TestDspCatalogue::providerAnswers_data()
{
    QTest::addColumn<QString>("algorithm");
    QTest::addColumn<uint>("element");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("defaultText");

    QStringList frequencies;
    // The expected texts come from the type itself, whose order eqFrequencyOrder checks, so these
    // rows test only that the provider passes them on.
    for (int k = 0; k < 20; ++k)
        frequencies << dspParameterTypeByName(QStringLiteral("EqFrequency"))->itemString(k);
    QTest::newRow("Equalizer 0") << "Equalizer" << 0u << frequencies << "1.3kHz";
    QTest::newRow("Equalizer 1") << "Equalizer" << 1u << QStringList() << "64";
    QTest::newRow("Equalizer 4") << "Equalizer" << 4u << frequencies << "5.0kHz";
    QTest::newRow("Through 0") << "Through" << 0u << QStringList() << "0";
    QTest::newRow("Delay 8") << "Delay" << 8u << QStringList{"Off", "1/4", "1/3", "3/8", "1/2", "2/3", "3/4", "1"}
                             << "Off";
    // Delay has 12 short rows, numbered 0 to 11, so element 12 is the first past the end and must
    // answer no items and a default of 0.
    QTest::newRow("Delay 12") << "Delay" << 12u << QStringList() << "0";
    QTest::newRow("Piano Effect 0") << "Piano Effect" << 0u << QStringList{"Closed", "Semi Opened", "Full Opened"}
                                    << "Semi Opened";
    // "Reflection" is a key and not a display name, so it selects nothing, and the expected answer
    // is the same as for Through.
    QTest::newRow("no such algorithm") << "Reflection" << 0u << QStringList() << "0";
}

void TestDspCatalogue::providerAnswers()
{
    QFETCH(QString, algorithm);
    QFETCH(uint, element);
    QFETCH(QStringList, items);
    QFETCH(QString, defaultText);

    // Registered as the page registers it.
    kub::ted::gui::DspEditorWidget page;
    page.reloadLists();
    PsDataContainer container(PS::Dsp);
    container.endBusy();
    container.setValueString(algorithm, DSP_DSP_ALGORITHM, {}, 0, false);

    auto &table = PsItemStringTable::instance();
    // The table is one shared instance and its answers depend on the container's algorithm and on
    // the element, so this update has to come before the items, values and ranges are read.
    table.updateDelegate(PS::Dsp, DSP_DSP_PARAMETER7, &container, {}, element);
    QCOMPARE(table.items(PS::Dsp, DSP_DSP_PARAMETER7), items);
    const QList<uint> values = table.values(PS::Dsp, DSP_DSP_PARAMETER7);
    const QList<QPair<uint, uint>> ranges = table.ranges(PS::Dsp, DSP_DSP_PARAMETER7);
    QCOMPARE(values.size(), items.size());
    QCOMPARE(ranges.size(), items.size());
    // Each item stands for exactly one stored value, so its range starts and ends at that value.
    for (int k = 0; k < values.size(); ++k)
        QCOMPARE(ranges[k], qMakePair(values[k], values[k]));
    // Positions 9 to 11 lie where the order jumps from 17 back to 0, so a provider that returned
    // plain positions would fail here.
    if (algorithm == QLatin1String("Equalizer") && !items.isEmpty())
        QCOMPARE(values.mid(9, 3), QList<uint>({17, 0, 1}));
    QVERIFY(table.hasDefaultValue(PS::Dsp, DSP_DSP_PARAMETER7));
    // The default is given as text: the item's text where the type has items, so a stored 1 reads
    // "1.3kHz", and otherwise the plain number, such as "64".
    QCOMPARE(container.defaultValueString(container.key(DSP_DSP_PARAMETER7, {}, element)), defaultText);
    // The algorithm parameter has the names as items and the ids as values.
    QCOMPARE(container.value(DSP_DSP_ALGORITHM, {}, 0),
             uint(std::max<qsizetype>(table.items(PS::Dsp, DSP_DSP_ALGORITHM).indexOf(algorithm), 0)));
}

void TestDspCatalogue::providerFallsBackToTheDefaultAlgorithm()
{
    kub::ted::gui::DspEditorWidget page;
    page.reloadLists();
    PsDataContainer container(PS::Dsp);
    container.endBusy();
    // The set's default algorithm is made the Equalizer, so that the fallback shows.
    PsParameterAttribRecord record;
    record.count = 1;
    record.bitWidth = 14;
    record.max = 16383;
    // 1 is the Equalizer's id. With the usual default, falling back would look the same as having
    // no items at all, because Through has no rows.
    record.defaultValue = 1;
    const QString algorithmKey = container.key(DSP_DSP_ALGORITHM, {}, 0);
    // The override is set on the class under the parameter's key, not on this container. This test
    // is declared last, so no other test of the class runs after the change.
    PsDataContainer::setAttribOverride(algorithmKey, record);

    DspParameterDelegate delegate;
    QList<DspAlgorithm> list = catalogue();
    delegate.buildFromCatalogue(list);
    container.setValueString(QString(), DSP_DSP_ALGORITHM, {}, 0, false);
    // The text set above names no algorithm, so the delegate turns to the default, the Equalizer.
    // Its element 0 is a frequency with twenty items and a stored default of 1.
    delegate.update(&container, {}, 0);
    QCOMPARE(delegate.items().size(), 20);
    QCOMPARE(delegate.defaultValue(), 1u);
    // The Equalizer's nine short rows are elements 0 to 8, so 9 is past the end. The items and
    // default of the previous update must not remain.
    delegate.update(&container, {}, 9);
    QVERIFY(delegate.items().isEmpty());
    QCOMPARE(delegate.defaultValue(), 0u);
    QCOMPARE(delegate.algorithmPsId(), uint(DSP_DSP_ALGORITHM));
    QCOMPARE(kub::ted::gui::ToneDspParameterDelegate().algorithmPsId(), 78u);
}

// The provider tests create an editor widget, and widgets need a QApplication, so a main function
// without a GUI would not be enough.
TONALIS_TEST_MAIN(TestDspCatalogue)
#include "tst_dspcatalogue.moc"
