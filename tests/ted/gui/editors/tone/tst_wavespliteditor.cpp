// The wave split window against a Split container of a Work area and the simulated instrument:
// the units' bindings and paging, the key-range rebuild and what it sends, the high key stored
// when missing, and copying a split's wave settings into another split.

#include <ted/gui/editors/tone/KeySplitView.h>
#include <ted/gui/editors/tone/WaveSplitEditorWidget.h>
#include <ted/gui/editors/tone/WaveSplitUnitWidget.h>
#include <tests/support/TestMain.h>

#include <tests/support/ParameterWrites.h>

#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/gui/framework/controls/EditorPartsComboBox.h>
#include <ted/gui/framework/controls/PsLookupComboBox.h>
#include <ted/gui/framework/controls/SimpleFader.h>
#include <ted/gui/framework/undo/UndoBuffer.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/KeyboardCommunicator.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace kub::ted::gui;
using kub::ted::data::PsDataContainer;
using platform::instrument::SimulatedInstrument;
namespace PS = kub::skpr::sysex::PS;

namespace {

using enum kub::skpr::sysex::PsParam::Split::Id;

// Plain uint copies of the enumerators, so they compare directly with the ids that the container
// calls take. The recorded writes hold theirs as int, hence the casts in the checks.
constexpr uint kKeyLow = SPLIT_WAVE_SPLITS_KEY_LOW;
constexpr uint kKeyHigh = SPLIT_WAVE_SPLITS_KEY_HIGH;

// The window as the Split page adopts it: on a live container of Work area 0.
struct Window {
    // Leaves the window fully set up and the container out of its busy state, but with no rebuild
    // run yet: a test that needs rebuilt ranges calls reloadAllParts() itself.
    Window() : container(PS::Split)
    {
        container.setLocation(PS::Work, 0);
        container.name = QStringLiteral("Bright Split");
        // Set up while the container is still busy, as the hosts do: the controls report the
        // ranges they are given.
        window.setPsDataContainer(&container);
        window.setupEditor();
        // A new container starts out busy, so this call has no matching beginBusy() here. Without
        // it the rebuild would store and send nothing, as busyContainerKeepsRefreshFromWriting()
        // shows.
        container.endBusy();
    }
    // The unit is a position on the current page, 0 to 3, not a split number: after selectPage(1),
    // unit 1 is split 5. An unknown object name or a wrong type gives a null pointer, which the
    // callers dereference unchecked.
    template <typename T> T *control(int unit, const char *name)
    {
        return window.units().at(unit)->findChild<T *>(QLatin1String(name));
    }
    // Stores values without announcing or sending them.
    void fill(const QList<std::pair<QString, QString>> &pairs)
    {
        // Keys have the form block|parameter name|index, with the split as the block. The loading
        // state has to end before the test acts, since the later changes are meant to be announced
        // and sent.
        container.setLoading(true);
        for (const auto &[key, text] : pairs)
            container.setValueStringByKey(key, text);
        container.setLoading(false);
    }
    // Entry n of the list becomes the high key of split n, counted from 0. A list shorter than 16
    // leaves the later splits without a stored high key, which the rebuild then treats as 127.
    void fillHighKeys(const QList<int> &highs)
    {
        QList<std::pair<QString, QString>> pairs;
        for (int n = 0; n < highs.size(); ++n)
            pairs.append({QStringLiteral("%1|SPLIT_WAVE_SPLITS_KEY_HIGH|0").arg(n), QString::number(highs[n])});
        fill(pairs);
    }
    // Goes through the combo box as a user would. Choosing the index that is already current emits
    // no change signal, so the units would not be told to page again.
    void selectPage(int index) { window.findChild<QComboBox *>("blockSelectComboBox")->setCurrentIndex(index); }
    // A split without a stored value still yields a number here, so this cannot tell a missing key
    // from a stored one. Tests that care about the difference ask contains() instead.
    QList<int> stored(uint psId)
    {
        QList<int> values;
        for (int n = 0; n < 16; ++n)
            values << int(container.numericValue(psId, {quint16(n)}, 0));
        return values;
    }

    // Declared before the window on purpose of lifetime: members are destroyed in reverse order,
    // so the window goes first and its pointer to the container stays valid until then.
    PsDataContainer container;
    WaveSplitEditorWidget window;
};

// Counts upwards without a limit at 127: range(127, 3) is 127, 128, 129. The expected lists for
// the key split view depend on this, because the view gets the raised keys before they are capped.
QList<int> range(int from, int count)
{
    QList<int> list;
    for (int i = 0; i < count; ++i)
        list << from + i;
    return list;
}

} // namespace

// Makes the key lists known to Qt's meta-type system, through which the columns of refresh_data()
// pass. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(QList<int>)

class TestWaveSplitEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void windowAndUnits();
    void unitBindings_data();
    void unitBindings();
    void offsetsShowZeroAtTheirDefaults();
    void openEditorOfWaveNumber();
    void pages_data();
    void pages();

    void refresh_data();
    void refresh();
    void refreshOfFreshSetSendsEveryKey();
    void busyContainerKeepsRefreshFromWriting();
    void changeOfKeyTriggersRefresh();
    void newContainerTriggersRefresh();
    void containerAfterADestroyedOneTriggersRefresh();
    void highKeyEditFollowsAndUndoes();

    void missingHighKeyStoresMaximum();
    void copySplitThreeToTwelve();

private:
    // Shared by every test, so writes left over from one would show up in the next if init() did
    // not drain them.
    std::unique_ptr<SimulatedInstrument> instrument_;
};

// The instrument has to exist before the connection is checked. A failure here makes Qt Test skip
// the test functions altogether.
void TestWaveSplitEditor::initTestCase()
{
    instrument_ = std::make_unique<SimulatedInstrument>();
    QVERIFY(kub::skpr::comm::KeyboardCommunicator::instance()->isConnected());
    kub::ted::data::PsItemStringTable::instance().addBuiltInItems();
}

// Runs before each test function and each data row. Taking the writes also removes them, so the
// counts in a test cover only what happened since the last take.
void TestWaveSplitEditor::init()
{
    takeParameterWrites(*instrument_);
}

void TestWaveSplitEditor::windowAndUnits()
{
    Window w;
    QCOMPARE(w.window.windowTitle(), QStringLiteral("WaveSplitEditor"));
    QCOMPARE(w.window.findChild<QLabel *>("psNameLabel")->text(), QStringLiteral("Bright Split"));
    QCOMPARE(w.window.units().size(), 4);
    QCOMPARE(w.window.childEditors().size(), 4);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(w.window.units()[i]->parentEditor(), &w.window);
        QCOMPARE(w.window.units()[i]->psDataContainer(), &w.container);
    }
    // The labels count splits from 1, while blocks and splitNumber() count from 0: "WaveSplit 5-8"
    // is page 1 with splits 4 to 7.
    const QStringList items{"WaveSplit 1-4", "WaveSplit 5-8", "WaveSplit 9-12", "WaveSplit 13-16"};
    auto *selector = w.window.findChild<QComboBox *>("blockSelectComboBox");
    QStringList shown;
    for (int i = 0; i < selector->count(); ++i)
        shown << selector->itemText(i);
    QCOMPARE(shown, items);
}

void TestWaveSplitEditor::unitBindings_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<uint>("psId");

    // In the order the unit binds them.
    const std::tuple<const char *, const char *, uint> rows[] = {
        {"waveNumber", "kub::ted::gui::PsLookupComboBox", 31},
        {"freqOffset", "kub::ted::gui::SimpleFader", 32},
        {"cutoff", "kub::ted::gui::SimpleFader", 33},
        {"tvaOffset", "kub::ted::gui::SimpleFader", 34},
        {"keyRangeHigh", "kub::ted::gui::SimpleFader", 30},
        {"waveStartType", "kub::ted::gui::EditorPartsComboBox", 38},
        {"waveLoopType", "kub::ted::gui::EditorPartsComboBox", 39},
        {"kffEnvType", "kub::ted::gui::EditorPartsComboBox", 35},
        {"tvfEnvType", "kub::ted::gui::EditorPartsComboBox", 36},
        {"tvaEnvType", "kub::ted::gui::EditorPartsComboBox", 37},
    };
    int order = 0;
    // The number in front of the row name is data, not decoration: unitBindings() reads it back as
    // the position in the unit's part list. Inserting or moving a row therefore shifts the
    // positions of those after it.
    for (const auto &[name, className, psId] : rows)
        QTest::addRow("%d %s", ++order, name) << QString::fromLatin1(name) << QString::fromLatin1(className) << psId;
}

void TestWaveSplitEditor::unitBindings()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(uint, psId);

    Window w;
    // Takes the text before the first space of the row name and makes it zero-based: "5
    // keyRangeHigh" gives 4, the fifth part bound.
    const int order = QString::fromLatin1(QTest::currentDataTag()).section(' ', 0, 0).toInt() - 1;
    for (int unit = 0; unit < 4; ++unit) {
        const QList<EditorPartsMixin *> parts = w.window.units()[unit]->parts();
        // Checked before indexing with the row's position, so a missing part fails the row instead
        // of reading past the end of the list.
        QCOMPARE(parts.size(), 10);
        QWidget *part = parts[order]->widget();
        QCOMPARE(part->objectName(), name);
        QCOMPARE(QString::fromLatin1(part->metaObject()->className()), className);
        QCOMPARE(EditorWidgetBase::partPsId(part), psId);
        QCOMPARE(EditorWidgetBase::partPsIndex(part), 0u);
        // On the first page the block equals the unit's position; pages() covers the other pages.
        QCOMPARE(EditorWidgetBase::partPsBlock(part), BlockNumber{quint16(unit)});
    }
    QCOMPARE(w.control<PsLookupComboBox>(0, "waveNumber")->category, int(PS::WaveParam));
}

void TestWaveSplitEditor::offsetsShowZeroAtTheirDefaults()
{
    Window w;
    // Nothing is stored for split 2 at this point, so the faders show the parameters' defaults.
    for (const char *name : {"freqOffset", "cutoff", "tvaOffset"})
        QCOMPARE(w.control<SimpleFader>(2, name)->findChild<QLineEdit *>()->text(), QStringLiteral("0"));
    // Shown and stored cutoff differ by 64: a stored 0 reads "-64". The reload that follows makes
    // the fader pick up the stored text.
    w.container.setValueStringByKey(QStringLiteral("2|SPLIT_WAVE_SPLITS_CUTOFF_OFFSET|0"), QStringLiteral("0"));
    w.window.units()[2]->reloadAllParts();
    QCOMPARE(w.control<SimpleFader>(2, "cutoff")->findChild<QLineEdit *>()->text(), QStringLiteral("-64"));
}

void TestWaveSplitEditor::openEditorOfWaveNumber()
{
    Window w;
    QSignalSpy requests(&w.window, SIGNAL(otherEditorRequired(int,QString)));
    // Emitted by hand in place of a user's choice. Using the last unit shows that the request is
    // passed on to the window from there, with category and name unchanged.
    emit w.control<PsLookupComboBox>(3, "waveNumber")->psFileSpecified(PS::WaveParam, QStringLiteral("Strings"));
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests[0][0].toInt(), int(PS::WaveParam));
    QCOMPARE(requests[0][1].toString(), QStringLiteral("Strings"));
}

void TestWaveSplitEditor::pages_data()
{
    QTest::addColumn<int>("page");
    for (int page = 0; page < 4; ++page)
        QTest::addRow("page %d", page) << page;
}

void TestWaveSplitEditor::pages()
{
    QFETCH(int, page);

    Window w;
    // Gives the second split of the page a value of its own, for example 42 at split 9 for page 2.
    // It is stored silently, so the fader can only show it by reading the container again when the
    // page is selected.
    w.fill({{QStringLiteral("%1|SPLIT_WAVE_SPLITS_KEY_HIGH|0").arg(4 * page + 1), QString::number(40 + page)}});
    // 3 - page differs from page for all four rows, so the second selection is a real change even
    // for page 0, which is current at the start.
    w.selectPage(3 - page); // leave the starting page first
    w.selectPage(page);
    for (int i = 0; i < 4; ++i) {
        WaveSplitUnitWidget *unit = w.window.units()[i];
        const int split = 4 * page + i;
        QCOMPARE(unit->splitNumber(), split);
        QCOMPARE(unit->findChild<QGroupBox *>("rootGroupBox")->title(), QStringLiteral("Split %1").arg(split + 1));
        for (EditorPartsMixin *part : unit->parts())
            QCOMPARE(EditorWidgetBase::partPsBlock(part->widget()), BlockNumber{quint16(split)});
        // The last split ends at 127 whatever is stored for it, so its high key is not editable.
        QCOMPARE(w.control<SimpleFader>(i, "keyRangeHigh")->isEnabled(), split != 15);
    }
    // The units show the splits of the page.
    QCOMPARE(w.control<SimpleFader>(1, "keyRangeHigh")->value(), quint64(40 + page));
}

// The rows follow one rule, applied from split 0 upwards. A low key is the previous high key plus
// 1, starting at 0; a high key below its low key is raised to it; the last high key is 127. Stored
// and sent keys are capped at 127, but the view gets the uncapped high keys, apart from the last.
void TestWaveSplitEditor::refresh_data()
{
    QTest::addColumn<QList<int>>("highs");    // stored high keys of the first splits
    QTest::addColumn<QList<int>>("view");     // what the key split view gets
    QTest::addColumn<QList<int>>("writtenLow");
    QTest::addColumn<QList<int>>("writtenHigh");

    const QList<int> top(16, 127);
    // With nothing stored, split 0 takes 0..127. Split 1 would start at 128, so it is stored as
    // 127..127 and the view gets 128, and so on up to 141 for split 14; split 15 is set to 127.
    QTest::newRow("fresh set") << QList<int>{} << (range(127, 15) << 127) << (QList<int>{0} << QList<int>(15, 127))
                               << top;

    // Highs 10, 5, 5, 30: split 1 starts at 11, so its 5 rises to 11, and split 2 starts at 12 and
    // rises to 12. Split 3 keeps 30 because it starts at 13. Split 4 has no stored key and takes
    // 31..127.
    QList<int> view{10, 11, 12, 30};
    view << range(127, 11) << 127;
    QTest::newRow("falling highs rise") << QList<int>{10, 5, 5, 30} << view
                                        << (QList<int>{0, 11, 12, 13, 31} << QList<int>(11, 127))
                                        << (QList<int>{10, 11, 12, 30} << QList<int>(12, 127));

    QList<int> steps;
    // Each split spans seven keys, 0..6, 7..13 and so on, so no high key needs raising. Only split
    // 15 changes: its stored 111 becomes 127.
    for (int n = 0; n < 16; ++n)
        steps << 7 * n + 6;
    QList<int> lows{0};
    for (int n = 1; n < 16; ++n)
        lows << 7 * n;
    QList<int> highs = steps;
    highs[15] = 127;
    QTest::newRow("consecutive") << steps << highs << lows << highs;

    // A high key of 127 at split 5 pushes every later split to 127..127.
    QList<int> pushed{10, 20, 30, 40, 50, 127, 60, 70};
    // The stored 60 and 70 of splits 6 and 7 are lost, since split 6 would already start at 128.
    // The view gets 127 to 136 for splits 5 to 14.
    QList<int> pushedView{10, 20, 30, 40, 50};
    pushedView << range(127, 10) << 127;
    QTest::newRow("top key at split 5") << pushed << pushedView
                                        << (QList<int>{0, 11, 21, 31, 41, 51} << QList<int>(10, 127))
                                        << (QList<int>{10, 20, 30, 40, 50} << QList<int>(11, 127));
}

void TestWaveSplitEditor::refresh()
{
    QFETCH(QList<int>, highs);
    QFETCH(QList<int>, view);
    QFETCH(QList<int>, writtenLow);
    QFETCH(QList<int>, writtenHigh);

    Window w;
    w.fillHighKeys(highs);
    // Drops anything sent during setup, so the 32 writes counted below come from the reload alone.
    takeParameterWrites(*instrument_);

    w.window.reloadAllParts();

    QCOMPARE(w.window.findChild<KeySplitView *>("keySplitView")->highKeys(), view);
    QCOMPARE(w.stored(kKeyLow), writtenLow);
    QCOMPARE(w.stored(kKeyHigh), writtenHigh);
    // Each unit's high key fader shows the rebuilt key.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(w.control<SimpleFader>(i, "keyRangeHigh")->value(), quint64(writtenHigh[i]));

    // Every low and high key reached the instrument, in split order, once.
    const QList<ParameterWrite> writes = takeParameterWrites(*instrument_);
    // Two keys for each of 16 splits. The size has to be checked first, because the loop indexes
    // the list directly.
    QCOMPARE(writes.size(), 32);
    for (int n = 0; n < 16; ++n) {
        for (int k = 0; k < 2; ++k) {
            // The low key precedes the high key of the same split: split 3 has its writes at
            // positions 6 and 7.
            const ParameterWrite &write = writes[2 * n + k];
            QCOMPARE(write.category, int(PS::Split));
            QCOMPARE(write.memType, int(PS::Work));
            QCOMPARE(write.psId, int(k == 0 ? kKeyLow : kKeyHigh));
            QCOMPARE(write.blocks.value(0), quint16(n));
            QCOMPARE(write.value, k == 0 ? writtenLow[n] : writtenHigh[n]);
        }
    }
}

void TestWaveSplitEditor::refreshOfFreshSetSendsEveryKey()
{
    // Values that do not change are sent again; the rebuild's own changes start no second rebuild.
    Window w;
    w.window.reloadAllParts();
    // The rebuild changes the very keys whose change signal starts a rebuild. Exactly 32 writes
    // show that it does not set itself off again.
    QCOMPARE(takeParameterWrites(*instrument_).size(), 32);
    w.window.reloadAllParts();
    QCOMPARE(takeParameterWrites(*instrument_).size(), 32);
    QVERIFY(!w.window.canUndo()); // nothing the user did
}

void TestWaveSplitEditor::busyContainerKeepsRefreshFromWriting()
{
    Window w;
    w.container.beginBusy();
    w.window.reloadAllParts();
    w.container.endBusy();
    // Checked after the busy state has ended, so this also shows that the skipped rebuild is not
    // made up for later. contains() is needed because numericValue() answers even for a missing
    // key.
    QVERIFY(!w.container.contains(kKeyLow, {1}, 0));
    QVERIFY(takeParameterWrites(*instrument_).isEmpty());
    // The picture still shows the ranges the stored keys give.
    QCOMPARE(w.window.findChild<KeySplitView *>("keySplitView")->highKeys(), range(127, 15) << 127);
}

void TestWaveSplitEditor::changeOfKeyTriggersRefresh()
{
    // Through the container's change signal, whichever key and split changed.
    Window w;
    w.window.reloadAllParts();
    takeParameterWrites(*instrument_);
    // The count below is one write for this edit plus the 32 of the rebuild it starts.
    w.container.setValue(60, kKeyHigh, {0}, 0, true);
    QCOMPARE(w.stored(kKeyLow).mid(0, 2), (QList<int>{0, 61}));
    QCOMPARE(takeParameterWrites(*instrument_).size(), 1 + 32);

    w.container.setValue(50, kKeyLow, {9}, 0, true);
    // Low keys are derived, so a direct edit does not last: split 8 ends at 127, which caps the
    // start of split 9 at 127 and replaces the 50.
    QCOMPARE(int(w.container.numericValue(kKeyLow, {9}, 0)), 127); // rebuilt from the high keys
    QCOMPARE(takeParameterWrites(*instrument_).size(), 1 + 32);

    // Other wave split parameters start no rebuild.
    w.container.setValue(3, 35, {2}, 0, true);
    QCOMPARE(takeParameterWrites(*instrument_).size(), 1);
}

void TestWaveSplitEditor::newContainerTriggersRefresh()
{
    // A window handed another set rebuilds that set's ranges and leaves the first one alone.
    Window w;
    PsDataContainer other(PS::Split);
    other.setLocation(PS::Work, 1);
    other.endBusy();
    // The reload rebuilds the new set at once; its writes are dropped on the next line so that
    // only the edit below is counted.
    w.window.setPsDataContainerAndReload(&other);
    takeParameterWrites(*instrument_);

    other.setValue(60, kKeyHigh, {0}, 0, true);
    QCOMPARE(int(other.numericValue(kKeyLow, {1}, 0)), 61);
    QCOMPARE(takeParameterWrites(*instrument_).size(), 1 + 32);

    // Editing the first set still sends the edit itself, but the window no longer follows that
    // set, so the 32 writes of a rebuild are missing.
    w.container.setValue(40, kKeyHigh, {0}, 0, true);
    QCOMPARE(int(w.container.numericValue(kKeyLow, {1}, 0)), 0); // never rebuilt
    QCOMPARE(takeParameterWrites(*instrument_).size(), 1);
}

void TestWaveSplitEditor::containerAfterADestroyedOneTriggersRefresh()
{
    // The set followed goes away with the connection to it; the next set handed is followed.
    Window w;
    {
        // Destroyed at the end of the inner scope while it is still the window's current set. The
        // next container may land at the same address, so comparing pointers alone could not tell
        // the two apart.
        PsDataContainer gone(PS::Split);
        gone.setLocation(PS::Work, 1);
        gone.endBusy();
        w.window.setPsDataContainer(&gone);
    }
    PsDataContainer other(PS::Split);
    other.setLocation(PS::Work, 1);
    other.endBusy();
    w.window.setPsDataContainerAndReload(&other);
    takeParameterWrites(*instrument_);

    other.setValue(60, kKeyHigh, {0}, 0, true);
    QCOMPARE(int(other.numericValue(kKeyLow, {1}, 0)), 61);
    QCOMPARE(takeParameterWrites(*instrument_).size(), 1 + 32);
}

void TestWaveSplitEditor::highKeyEditFollowsAndUndoes()
{
    Window w;
    // Only splits 0 to 4 get a high key. Split 5, edited below, is therefore rebuilt to 51..127,
    // and that 127 is the value undo has to bring back.
    w.fillHighKeys({10, 20, 30, 40, 50});
    w.window.reloadAllParts();
    w.selectPage(1);
    takeParameterWrites(*instrument_);

    // Split 6 (unit 1 of the second page) ends at key 70: split 7 starts at 71.
    w.control<SimpleFader>(1, "keyRangeHigh")->setValue(quint64(70));
    QCOMPARE(int(w.container.numericValue(kKeyHigh, {5}, 0)), 70);
    QCOMPARE(int(w.container.numericValue(kKeyLow, {6}, 0)), 71);
    QList<ParameterWrite> writes = takeParameterWrites(*instrument_);
    QCOMPARE(writes.size(), 1 + 32);
    // The edit is sent before the rebuild's writes, with the block of the split shown, 4 + 1 = 5,
    // rather than the unit's position.
    QCOMPARE(writes[0].psId, int(kKeyHigh));
    QCOMPARE(writes[0].blocks.value(0), quint16(5));
    QCOMPARE(writes[0].value, 70);

    // Undo after paging away puts the old key back into split 6.
    w.selectPage(2);
    // Unit 1 now shows split 9, so undo has to use the split recorded with the edit and not the
    // one the unit is bound to at the moment.
    w.window.undoCurrentData();
    QCOMPARE(int(w.container.numericValue(kKeyHigh, {5}, 0)), 127);
    // Undo changes a high key too, so the ranges are rebuilt: split 6 would start at 128 and is
    // capped at 127.
    QCOMPARE(int(w.container.numericValue(kKeyLow, {6}, 0)), 127);
    writes = takeParameterWrites(*instrument_);
    QVERIFY(!writes.isEmpty());
    QCOMPARE(writes[0].blocks.value(0), quint16(5));
    QCOMPARE(writes[0].value, 127);
}

void TestWaveSplitEditor::missingHighKeyStoresMaximum()
{
    Window w;
    WaveSplitUnitWidget *unit = w.window.units()[2];
    QVERIFY(!w.container.contains(kKeyHigh, {2}, 0));

    // Reloads hold the container busy: nothing is stored then.
    unit->reloadAllParts();
    QVERIFY(!w.container.contains(kKeyHigh, {2}, 0));

    // Reloading a single part leaves the container free, unlike reloadAllParts(), so the missing
    // key is stored and sent.
    unit->reloadWidget(unit->keyRangeHighPart());
    QCOMPARE(w.container.valueString(kKeyHigh, {2}, 0), QStringLiteral("127"));
    const QList<ParameterWrite> writes = takeParameterWrites(*instrument_);
    // Only the first write is checked, because storing a high key can also start a rebuild with
    // writes of its own.
    QVERIFY(!writes.isEmpty());
    QCOMPARE(writes[0].psId, int(kKeyHigh));
    QCOMPARE(writes[0].blocks.value(0), quint16(2));
    QCOMPARE(writes[0].value, 127);

    // A stored key is left alone.
    w.fillHighKeys({30});
    w.window.units()[0]->reloadWidget(w.window.units()[0]->keyRangeHighPart());
    QCOMPARE(int(w.container.numericValue(kKeyHigh, {0}, 0)), 30);
}

void TestWaveSplitEditor::copySplitThreeToTwelve()
{
    Window w;
    // Nine wave settings and the two range keys of split 3. The keys 40 and 50 are there to show
    // that a paste leaves them out.
    const QList<std::pair<QString, QString>> split3{
        {"SPLIT_WAVE_SPLITS_WAVE_NUMBER", "812"}, {"SPLIT_WAVE_SPLITS_GAIN_OFFSET", "100"},
        {"SPLIT_WAVE_SPLITS_CUTOFF_OFFSET", "70"}, {"SPLIT_WAVE_SPLITS_AMP_OFFSET", "140"},
        {"SPLIT_WAVE_SPLITS_KFF_ENV_NUMBER", "1"}, {"SPLIT_WAVE_SPLITS_TVF_ENV_NUMBER", "2"},
        {"SPLIT_WAVE_SPLITS_TVA_ENV_NUMBER", "3"}, {"SPLIT_WAVE_SPLITS_WAVE_START_TYPE", "2"},
        {"SPLIT_WAVE_SPLITS_WAVE_LOOP_TYPE", "1"}, {"SPLIT_WAVE_SPLITS_KEY_LOW", "40"},
        {"SPLIT_WAVE_SPLITS_KEY_HIGH", "50"}};
    const auto key = [](int split, const QString &name) { return QStringLiteral("%1|%2|0").arg(split).arg(name); };
    // Split 12 gets a range of its own, 90..95, which has to survive the paste.
    QList<std::pair<QString, QString>> pairs{{key(12, "SPLIT_WAVE_SPLITS_KEY_LOW"), "90"},
                                              {key(12, "SPLIT_WAVE_SPLITS_KEY_HIGH"), "95"}};
    for (const auto &[name, text] : split3)
        pairs.append({key(3, name), text});
    w.fill(pairs);
    // Taken before paging and pasting, so the comparison at the end also fails if changing the
    // page alters any stored value.
    const QMap<QString, QString> before = w.container.data();
    takeParameterWrites(*instrument_);

    // Called by name through the meta-object system; a renamed or no longer invokable method makes
    // this return false and the test fail.
    QVERIFY(QMetaObject::invokeMethod(w.window.units()[3], "copyWaveSplitBlock"));
    // Unit 0 now stands for split 12. The copied settings therefore have to outlast the page
    // change and be readable from another unit than the one that copied them.
    w.selectPage(3);
    takeParameterWrites(*instrument_);
    QVERIFY(QMetaObject::invokeMethod(w.window.units()[0], "pasteWaveSplitBlock"));

    QMap<QString, QString> expected = before;
    for (const auto &[name, text] : split3) {
        // Leaves out the low and high key, so the expected map differs from the earlier one only
        // in the nine wave settings of split 12.
        if (!name.startsWith("SPLIT_WAVE_SPLITS_KEY_"))
            expected.insert(key(12, name), text);
    }
    QCOMPARE(w.container.data(), expected);
    const QList<ParameterWrite> writes = takeParameterWrites(*instrument_);
    // One write per setting copied. A rebuild would add 32 more, so this also shows that pasting
    // starts none.
    QCOMPARE(writes.size(), 9);
    for (const ParameterWrite &write : writes) {
        // Ids 31 to 39 are the wave settings; the high key, 30, lies just below and must not be
        // sent.
        QVERIFY(write.psId >= 31 && write.psId <= 39);
        QCOMPARE(write.blocks.value(0), quint16(12));
    }
}

// The class with Q_OBJECT is defined in a source file, not a header, so the generated .moc has to
// be included after it.
TONALIS_TEST_MAIN(TestWaveSplitEditor)
#include "tst_wavespliteditor.moc"
