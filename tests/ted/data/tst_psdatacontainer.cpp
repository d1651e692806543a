// The parameter-set container against the simulated instrument: keys, the write path with its
// busy, send-level, change-block and loading rules, the order of its signals, what reaches the
// instrument, defaults and conversions, and the parameter-set text files.

#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/data/PsTemplate.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/KeyboardCommunicator.h>

#include <tests/support/ParameterWrites.h>
#include <tests/support/TestMain.h>
#include <tests/ted/data/TestFiles.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace kub::ted::data;
using platform::instrument::SimulatedInstrument;

using enum kub::skpr::sysex::PsParam::Split::Id;
using enum kub::skpr::sysex::PsParam::Tone::Id;

namespace {

// These ids each stand for a kind of parameter the conversions treat differently: a plain number,
// an item list without values of its own, a parameter addressed by a block, and an item list whose
// values are out of order.
constexpr uint kToneLevel = TONE_TONE_LEVEL; // 7 bits, default 100
constexpr uint kToneDspPan = TONE_TONE_DSPPAN; // "Pre DSP", "Post DSP"; default 1
constexpr uint kPitchRate = TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_PITCH_ENV_RATE; // 3 blocks
// HPF stands last in the list, at position 4 counted from 0, yet its value is 1. A conversion that
// mixed up position and value would therefore show in the tests that use this parameter.
constexpr uint kSplitFilter = SPLIT_TVF_FILTER_TYPE; // LPF1..HPF = 3, 4, 0, 2, 1
constexpr uint kToneExtTable = TONE_TONE_EXTTBL_NUM; // given a provider of its own below

using Write = ParameterWrite;

// Records the container's signals in the order they come.
class SignalRecorder : public QObject {
    Q_OBJECT

public:
    // Holds one short label per signal received. The labels for the four changed overloads differ,
    // so a joined list shows both which overloads came and in what order.
    QStringList order;

    // The signatures are matched as text at run time, so a wrong parameter type compiles and only
    // makes connect fail. The result is returned for the test to verify; without that check a lost
    // connection would look like a signal that was never emitted.
    bool attach(PsDataContainer *c)
    {
        return connect(c, SIGNAL(loaded()), SLOT(onLoaded())) &&
               connect(c, SIGNAL(sent(kub::skpr::sysex::PS::Category,uint,kub::skpr::sysex::BlockNumber,uint)),
                       SLOT(onSent(kub::skpr::sysex::PS::Category,uint,kub::skpr::sysex::BlockNumber,uint))) &&
               connect(c, SIGNAL(changed()), SLOT(onChanged())) &&
               connect(c, SIGNAL(changed(QString)), SLOT(onChangedName(QString))) &&
               connect(c, SIGNAL(changed(kub::skpr::sysex::PS::Category,uint,kub::skpr::sysex::BlockNumber,uint)),
                       SLOT(onChangedAt(kub::skpr::sysex::PS::Category,uint,kub::skpr::sysex::BlockNumber,uint))) &&
               connect(c, SIGNAL(changed(kub::ted::data::PsDataContainer*,QString)),
                       SLOT(onChangedKey(kub::ted::data::PsDataContainer*,QString)));
    }

public slots:
    void onLoaded() { order << "loaded"; }
    void onSent(kub::skpr::sysex::PS::Category, uint, kub::skpr::sysex::BlockNumber, uint) { order << "sent"; }
    void onChanged() { order << "changed()"; }
    void onChangedName(QString) { order << "changed(name)"; }
    // The arguments are dropped here because only the order matters to this recorder;
    // signalArguments checks them with signal spies.
    void onChangedAt(kub::skpr::sysex::PS::Category, uint, kub::skpr::sysex::BlockNumber, uint)
    {
        order << "changed(at)";
    }
    void onChangedKey(kub::ted::data::PsDataContainer *, QString) { order << "changed(key)"; }
};

// Writes back on loaded(), as editor forms do, and notes whether the container was loading.
class LoadedWriter : public QObject {
    Q_OBJECT

public:
    // Set from inside the slot, since the flag is down again by the time load() has returned.
    bool sawLoading = false;

public slots:
    // Must run through a signal connection: sender() names the container only while a slot is
    // being called by a signal.
    void write()
    {
        auto *c = qobject_cast<PsDataContainer *>(sender());
        sawLoading = c->isLoading();
        // Asks for a send on purpose. The text 33 differs from the 90 in the loaded file, so the
        // test can tell that this write came through and was stored.
        c->setValueString(QStringLiteral("33"), kToneLevel, {}, 0, true);
    }
};

// A provider that supplies a default and remembers where it was asked from.
class DefaultingDelegate : public PsItemStringTable::NormalDelegate {
public:
    // The lists passed to the base are empty, so what this provider contributes is the default
    // below.
    DefaultingDelegate() : NormalDelegate({}, {}) {}
    bool hasDefaultValue() const override { return true; }
    uint defaultValue() const override { return 7; }
    // The container calls this with itself and the element's position when a default is looked up.
    // Both are kept so that defaults() can compare them with the key it asked for.
    void update(PsDataContainer *container, const BlockNumber &block, uint index) override
    {
        updatedFrom = container;
        updatedAt = {block, index};
    }
    PsDataContainer *updatedFrom = nullptr;
    QPair<BlockNumber, uint> updatedAt;
};

} // namespace

// Qt Test runs the private slots as tests in the order declared and pairs each one with the slot
// of the same name ending in _data. All tests share one simulated instrument and its record of
// writes, while containers are made afresh in each test. Item providers and attribute overrides
// belong to the whole process, so what defaults() registers stays in place for the tests after it.
class TestPsDataContainer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void keys_data();
    void keys();
    void oddKeys_data();
    void oddKeys();
    void keysInTurn();
    void unknownNamesAddressNothing();
    void displayName();

    void writeRules_data();
    void writeRules();
    void elementsBeyondTheCount_data();
    void elementsBeyondTheCount();
    void signalArguments();
    void sendsConvertTexts_data();
    void sendsConvertTexts();
    void receiveStoresWithoutSending();
    void linkedContainersMirror();

    void defaults();
    void conversions();
    void select();
    void wholeDataSignals();

    void loadSkipsMalformedLines();
    void loadOfMissingFileChangesNothing();
    void writesFromLoadedAreNotSent();
    void wholePatchRoundTrip();
    void saveFailures();
    void initialData();
    void counterScopes_data();
    void counterScopes();
    void counterScopesOutliveTheirContainer();

private:
    // Gives a container that accepts writes. Tests that only take keys apart, load or save
    // construct PsDataContainer directly.
    std::unique_ptr<PsDataContainer> live(int category = PS::Tone);
    // The parameter writes the instrument received since the last call.
    QList<Write> takeWrites();

    std::unique_ptr<SimulatedInstrument> instrument_;
    // The folder is deleted with its contents when the test object goes, so tests may leave files
    // behind, but they share it and have to choose names that don't clash.
    QTemporaryDir dir_;
};

// A failed check here stops the whole run, because the tests depend on the folder, the connection
// and the item names set up below.
void TestPsDataContainer::initTestCase()
{
    QVERIFY(dir_.isValid());
    // The instrument has to exist before the communicator is asked whether it is connected.
    instrument_ = std::make_unique<SimulatedInstrument>();
    QVERIFY(kub::skpr::comm::KeyboardCommunicator::instance()->isConnected());
    // Without the built-in items, texts such as "HPF" or "Post DSP" would have no values to
    // convert to, and the conversion tests would fail.
    PsItemStringTable::instance().addBuiltInItems();
}

// Runs before each test and each data row. Writes left over from an earlier one, even one that
// stopped at a failed check, are thrown away so that counts start from zero.
void TestPsDataContainer::init()
{
    takeWrites();
}

std::unique_ptr<PsDataContainer> TestPsDataContainer::live(int category)
{
    auto c = std::make_unique<PsDataContainer>(category);
    // A busy container neither stores nor sends what is written to it, unless writeThrough is set,
    // so the busy state has to end before a test writes.
    c->endBusy();
    return c;
}

// Taking the writes also empties the record. A test that needs both the count and the contents has
// to keep the returned list, as writeRules() does; a second call would give an empty one.
QList<Write> TestPsDataContainer::takeWrites()
{
    return takeParameterWrites(*instrument_);
}

// Keys ----------------------------------------------------------------------------------------

void TestPsDataContainer::keys_data()
{
    // A key is the block numbers joined by ':', then the parameter name, then the element index,
    // separated by '|'. BlockNumber{0, 1} becomes "0:1", and an empty block leaves nothing before
    // the first bar.
    QTest::addColumn<int>("category");
    QTest::addColumn<uint>("psId");
    QTest::addColumn<BlockNumber>("block");
    QTest::addColumn<uint>("index");
    QTest::addColumn<QString>("key");

    QTest::newRow("no blocks") << int(PS::Tone) << 0u << BlockNumber{} << 2u << "|TONE_TONE_NAME|2";
    QTest::newRow("one block") << int(PS::Tone) << kPitchRate << BlockNumber{2} << 0u
                               << "2|TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_PITCH_ENV_RATE|0";
    QTest::newRow("two blocks") << int(PS::Drum) << 28u << BlockNumber{0, 1} << 0u
                                << "0:1|DRUM_DRUM_INSTRUMENTS_SPLITS_NUMBER|0";
}

void TestPsDataContainer::keys()
{
    QFETCH(int, category);
    QFETCH(uint, psId);
    QFETCH(BlockNumber, block);
    QFETCH(uint, index);
    QFETCH(QString, key);

    // Ties the ids in the table to the names in the keys. If the numbering changed, a bare number
    // such as 28 would fail here rather than in the key comparisons below.
    QCOMPARE(kub::skpr::sysex::PsGetParameterId(PS::Category(category), key.section(u'|', 1, 1)), qint32(psId));
    PsDataContainer c(category);
    QCOMPARE(PsDataContainer::makeKey(category, psId, block, index), key);
    QCOMPARE(c.key(psId, block, index), key);
    PsDataKey parsed;
    // The way back has to give the same three parts, so a key can stand in for id, block and index
    // without loss.
    QVERIFY(c.splitKey(key, parsed));
    QCOMPARE(parsed.psId, psId);
    QCOMPARE(parsed.block, block);
    QCOMPARE(parsed.index, index);
    QCOMPARE(c.parameterIdOfKey(key), psId);
}

void TestPsDataContainer::oddKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("known");
    QTest::addColumn<BlockNumber>("block");
    QTest::addColumn<uint>("index");

    // An index that can't be read becomes 0 and the key still counts as known; only the name
    // decides that.
    QTest::newRow("index not a number") << "|TONE_TONE_NAME|x" << true << BlockNumber{} << 0u;
    // Block parts that are empty or don't fit 16 bits are left out, and the rest move up: "0::2"
    // gives {0, 2}, and "70000:3" gives {3} rather than a wrapped 4464 followed by 3.
    QTest::newRow("empty block part") << "0::2|TONE_TONE_NAME|1" << true << BlockNumber{0, 2} << 1u;
    QTest::newRow("block past 16 bits") << "70000:3|TONE_TONE_NAME|1" << true << BlockNumber{3} << 1u;
    // Fields after the third are ignored, so the index is 3 and not 9.
    QTest::newRow("extra fields") << "1|TONE_TONE_NAME|3|9" << true << BlockNumber{1} << 3u;
    QTest::newRow("two fields") << "|TONE_TONE_NAME" << true << BlockNumber{} << 0u;
    // The name is looked for in the second field, so a bare name without a bar is not found.
    QTest::newRow("one field") << "TONE_TONE_NAME" << false << BlockNumber{} << 0u;
    QTest::newRow("unknown name") << "|TONE_TONE_NAMES|0" << false << BlockNumber{} << 0u;
    // Names are looked up within the container's own category; a name valid for another one is as
    // unknown as a misspelt one.
    QTest::newRow("other category's name") << "|DSP_DSP_NAME|0" << false << BlockNumber{} << 0u;
}

void TestPsDataContainer::oddKeys()
{
    QFETCH(QString, key);
    QFETCH(bool, known);
    QFETCH(BlockNumber, block);
    QFETCH(uint, index);
    PsDataContainer c(PS::Tone);
    // Filled with values that no row expects, so the comparisons below prove that splitKey
    // overwrites every field, also when it returns false.
    PsDataKey parsed{99, {5}, 99};
    QCOMPARE(c.splitKey(key, parsed), known);
    // The id is 0 for known and unknown names alike in this table, which is why callers have to go
    // by the returned bool and not by the id.
    QCOMPARE(parsed.psId, 0u);
    QCOMPARE(parsed.block, block);
    QCOMPARE(parsed.index, index);
}

// One container takes keys apart in turn, there and back, each as if it were the only one; the
// empty key first and again after others.
void TestPsDataContainer::keysInTurn()
{
    struct Case {
        QString key;
        bool known;
        uint psId;
        BlockNumber block;
        uint index;
    };
    const QList<Case> cases{
        {QString(), false, 0, {}, 0},
        {QStringLiteral("2|TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_PITCH_ENV_RATE|1"), true, kPitchRate, {2}, 1},
        {QStringLiteral("|TONE_TONE_NAMES|0"), false, 0, {}, 0},
        {QStringLiteral("0:3|TONE_TONE_NAME|2"), true, 0, {0, 3}, 2},
    };
    // The four keys are followed by the same four reversed. The last one thus comes twice running,
    // the unknown name follows a known one in both directions, and the empty key stands at both
    // ends, so a result remembered from an earlier key would show.
    QList<Case> inTurn = cases;
    inTurn.append(QList<Case>(cases.crbegin(), cases.crend()));
    PsDataContainer c(PS::Tone);
    for (const Case &k : std::as_const(inTurn)) {
        // A new result for each turn, so anything left over can only come from the container
        // itself.
        PsDataKey parsed;
        QCOMPARE(c.splitKey(k.key, parsed), k.known);
        QCOMPARE(parsed.psId, k.psId);
        QCOMPARE(parsed.block, k.block);
        QCOMPARE(parsed.index, k.index);
        QCOMPARE(c.parameterIdOfKey(k.key), k.psId);
    }
}

// Id 0 is a real parameter (TONE_TONE_NAME): a key from a file that names no parameter must
// not be taken for it.
void TestPsDataContainer::unknownNamesAddressNothing()
{
    // The container is live, so the writes below are turned away for their key and not because the
    // container is busy.
    auto c = live();
    SignalRecorder signals_;
    QVERIFY(signals_.attach(c.get()));
    const QString unknown = QStringLiteral("|TONE_TONE_NAMES|0");
    c->setValueStringByKey(unknown, QStringLiteral("5"));
    c->setValueByKey(5, unknown);
    c->sendValueStringByKey(unknown, QStringLiteral("5"));
    c->sendValueByKey(unknown);
    c->receiveValueByKey(unknown, PS::Work, 0);
    QVERIFY(c->data().isEmpty());
    QCOMPARE(signals_.order, QStringList());
    QCOMPARE(takeWrites().size(), 0);
    // Reads of an unknown key don't fail. The default is 0, and texts and numbers convert as plain
    // decimals: "12" gives 12 and 12 gives "12".
    QCOMPARE(c->defaultValue(unknown), 0u);
    QCOMPARE(c->valueStringByKey(unknown), "0");
    QCOMPARE(c->valueFromStringByKey(QStringLiteral("12"), unknown), 12u);
    QCOMPARE(c->itemStringByKey(PS::Tone, unknown, 12), "12");
}

void TestPsDataContainer::displayName()
{
    PsDataContainer c(PS::Tone);
    c.setLocation(PS::Work, 5);
    c.name = QStringLiteral("Grand");
    // The form is category, memory type in angle brackets, then number and name.
    QCOMPARE(c.displayName(), "Tone<Work>(5: Grand)");
    QCOMPARE(PsDataContainer::fileName(PS::Tone, "B"), "B.tone");
    QCOMPARE(PsDataContainer::fileName(PS::LayerTone, "B"), "B.layertone");
}

// Writing -------------------------------------------------------------------------------------

void TestPsDataContainer::writeRules_data()
{
    QTest::addColumn<QString>("before"); // text stored before, "-" for none
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("send");
    QTest::addColumn<int>("sendLevel");
    QTest::addColumn<int>("changeBlockCount");
    QTest::addColumn<bool>("loading");
    QTest::addColumn<int>("busy"); // 0 live, 1 busy, 2 busy with writeThrough
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("order");
    QTest::addColumn<int>("writes");

    // The full order for a write that is sent and alters the stored text: the sent signal comes
    // before the four change signals.
    const QString all = "sent changed() changed(name) changed(at) changed(key)";
    const QString changes = "changed() changed(name) changed(at) changed(key)";
    //                                    before  text   send  level block load  busy  stored order writes
    QTest::newRow("new text")        << "-"  << "90" << true  << 0  << 0 << false << 0 << true << all << 1;
    // Writing the text already stored still sends it, but nothing has changed, so the change
    // signals stay away.
    QTest::newRow("same text")       << "90" << "90" << true  << 0  << 0 << false << 0 << true << "sent" << 1;
    QTest::newRow("other text")      << "80" << "90" << true  << 0  << 0 << false << 0 << true << all << 1;
    // An absent value compares as empty text, so storing an empty one is no change, though the key
    // exists afterwards. The instrument gets the default, 100.
    QTest::newRow("empty on absent") << "-"  << ""   << true  << 0  << 0 << false << 0 << true << "sent" << 1;
    QTest::newRow("not asked to send") << "-" << "90" << false << 0 << 0 << false << 0 << true << changes << 0;
    // Sending needs a level of 0 or more: -1 suppresses it, while 0 and 1 both let it through.
    QTest::newRow("send level -1")   << "-"  << "90" << true  << -1 << 0 << false << 0 << true << changes << 0;
    QTest::newRow("send level 1")    << "-"  << "90" << true  << 1  << 0 << false << 0 << true << all << 1;
    // A change block holds back only the change signals; the sent signal and the write to the
    // instrument go ahead.
    QTest::newRow("changes blocked") << "-"  << "90" << true  << 0  << 1 << false << 0 << true << "sent" << 1;
    // While loading, the value is stored silently: no send and no signals at all.
    QTest::newRow("loading")         << "-"  << "90" << true  << 0  << 0 << true  << 0 << true << "" << 0;
    // Busy is stricter than loading, as the value isn't even stored. With writeThrough set, the
    // next row shows the same busy container behaving like a live one.
    QTest::newRow("busy")            << "-"  << "90" << true  << 0  << 0 << false << 1 << false << "" << 0;
    QTest::newRow("write-through")   << "-"  << "90" << true  << 0  << 0 << false << 2 << true << all << 1;
}

// The table holds elements 0 to 127: a write for the instrument beyond them is refused whole,
// in this container and its linked ones; an unsent value there is a page's drawing data and kept.
void TestPsDataContainer::elementsBeyondTheCount_data()
{
    QTest::addColumn<uint>("index");
    QTest::addColumn<bool>("send");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<int>("writes"); // the linked container sends too
    // Two writes are expected because the container and its linked one each send the value.
    QTest::newRow("last element sent") << 127u << true << true << 2;
    QTest::newRow("one beyond, sent") << 128u << true << false << 0;
    QTest::newRow("far beyond, sent") << 499u << true << false << 0;
    QTest::newRow("beyond, kept unsent") << 499u << false << true << 0;
}

void TestPsDataContainer::elementsBeyondTheCount()
{
    QFETCH(uint, index);
    QFETCH(bool, send);
    QFETCH(bool, stored);
    QFETCH(int, writes);
    constexpr uint kTable = kub::skpr::sysex::PsParam::Table::TABLE_DAMPER;
    auto c = live(PS::Table);
    auto linked = live(PS::Table);
    // The link passes on the write together with its send request, so both containers have to
    // apply the same limit.
    c->addLinkedContainer(linked.get());
    SignalRecorder recorder;
    QVERIFY(recorder.attach(c.get()));
    takeWrites();

    c->setValue(9, kTable, {}, index, send);

    QCOMPARE(c->contains(kTable, {}, index), stored);
    QCOMPARE(linked->contains(kTable, {}, index), stored);
    // A refused write emits nothing. The unsent value at 499 is stored and does signal, though it
    // never reaches the instrument.
    QCOMPARE(recorder.order.isEmpty(), !stored);
    QCOMPARE(takeWrites().size(), writes);
}

void TestPsDataContainer::writeRules()
{
    QFETCH(QString, before);
    QFETCH(QString, text);
    QFETCH(bool, send);
    QFETCH(int, sendLevel);
    QFETCH(int, changeBlockCount);
    QFETCH(bool, loading);
    QFETCH(int, busy);
    QFETCH(bool, stored);
    QFETCH(QString, order);
    QFETCH(int, writes);

    auto c = live();
    // The earlier text goes in before the counters are set and the recorder is attached, so that
    // neither the rules under test nor its own changed() affect the row.
    if (before != "-")
        c->setValues({{c->key(kToneLevel, {}, 0), before}});
    c->number = 3;
    c->sendLevel = sendLevel;
    c->changeBlockCount = changeBlockCount;
    c->setLoading(loading);
    // Busy begins only after the rest is set up, so the write under test is the one it applies to.
    if (busy)
        c->beginBusy();
    c->writeThrough = busy == 2;
    SignalRecorder recorder;
    QVERIFY(recorder.attach(c.get()));

    c->setValueString(text, kToneLevel, {}, 0, send);

    // The key has to be checked as well as the text, because reading an absent value gives the
    // default text rather than nothing.
    QCOMPARE(c->containsKey("|TONE_TONE_LEVEL|0") && c->valueString(kToneLevel, {}, 0) == text, stored);
    QCOMPARE(recorder.order.join(u' '), order);
    const QList<Write> sentWrites = takeWrites();
    QCOMPARE(sentWrites.size(), writes);
    // Rows that expect no write have no first entry to look at.
    if (writes) {
        const Write &w = sentWrites.first();
        QCOMPARE(w.category, int(PS::Tone));
        QCOMPARE(w.memType, int(PS::Work));
        QCOMPARE(w.number, 3);
        QCOMPARE(w.psId, int(kToneLevel));
        QCOMPARE(w.value, text.isEmpty() ? 100 : text.toInt()); // an empty text sends the default
    }
}

void TestPsDataContainer::signalArguments()
{
    auto c = live();
    c->name = QStringLiteral("Grand");
    QSignalSpy sent(c.get(), SIGNAL(sent(kub::skpr::sysex::PS::Category,uint,kub::skpr::sysex::BlockNumber,uint)));
    QSignalSpy named(c.get(), SIGNAL(changed(QString)));
    QSignalSpy at(c.get(), SIGNAL(changed(kub::skpr::sysex::PS::Category,uint,kub::skpr::sysex::BlockNumber,uint)));
    QSignalSpy keyed(c.get(), SIGNAL(changed(kub::ted::data::PsDataContainer*,QString)));
    QVERIFY(sent.isValid() && named.isValid() && at.isValid() && keyed.isValid());

    // Block 2 and the value 700, which needs more than 7 bits, would both come out differently if
    // the block were dropped or the value cut to a single 7-bit byte.
    c->setValueString(QStringLiteral("700"), kPitchRate, {2}, 0, true);

    // The sent signal and the changed signal with a position carry the same four arguments:
    // category, parameter id, block and index.
    const QVariantList expected{QVariant::fromValue(PS::Tone), kPitchRate, QVariant::fromValue(BlockNumber{2}), 0u};
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first(), expected);
    QCOMPARE(at.size(), 1);
    QCOMPARE(at.first(), expected);
    // The changed signal with a single string carries the container's name, not the key; the key
    // comes with the overload that also passes the container.
    QCOMPARE(named.first().first().toString(), "Grand");
    QCOMPARE(keyed.first().first().value<PsDataContainer *>(), c.get());
    QCOMPARE(keyed.first().last().toString(), "2|TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_PITCH_ENV_RATE|0");

    const QList<Write> writes = takeWrites();
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes.first().blocks.first(), 2);
    QCOMPARE(writes.first().psId, int(kPitchRate));
    QCOMPARE(writes.first().value, 700);
}

void TestPsDataContainer::sendsConvertTexts_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<uint>("psId");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");

    // A text is tried as an item name first, which gives that item's value, then as a number, and
    // only when both fail does the parameter's default go out.
    QTest::newRow("item with value") << int(PS::Split) << kSplitFilter << "HPF" << 1;
    QTest::newRow("item with value 0") << int(PS::Split) << kSplitFilter << "LPF3" << 0;
    // A number whose name the list lacks keeps its number, never the default.
    QTest::newRow("number on an item list") << int(PS::Tone) << kToneDspPan << "0" << 0;
    QTest::newRow("number no item stands for") << int(PS::Split) << kSplitFilter << "6" << 6;
    // This list gives no values of its own, so the position counts: "Pre DSP" is first and sends
    // 0.
    QTest::newRow("item position") << int(PS::Tone) << kToneDspPan << "Pre DSP" << 0;
    QTest::newRow("unknown item") << int(PS::Tone) << kToneDspPan << "Center" << 1; // default
    QTest::newRow("decimal") << int(PS::Tone) << kToneLevel << "12" << 12;
    QTest::newRow("not a number") << int(PS::Tone) << kToneLevel << "loud" << 100; // default
}

void TestPsDataContainer::sendsConvertTexts()
{
    QFETCH(int, category);
    QFETCH(uint, psId);
    QFETCH(QString, text);
    QFETCH(int, value);
    auto c = live(category);
    // A place other than the work memory, so that reading the instrument back at User 5 also
    // proves that the container's location went into the write.
    c->setLocation(PS::User, 5);
    c->setValueString(text, psId, {}, 0, true);
    QCOMPARE(c->valueString(psId, {}, 0), text); // stored as written, never checked
    QCOMPARE(takeWrites().size(), 1);
    QCOMPARE(instrument_->value(PS::Category(category), PS::User, 5, int(psId), {}, 0), value);
}

void TestPsDataContainer::receiveStoresWithoutSending()
{
    // Puts the value straight into the simulated memory. This isn't recorded as a parameter write,
    // so the count at the end stays 0.
    instrument_->setValue(PS::Split, PS::User, 2, int(kSplitFilter), {}, 0, 1);
    auto c = live(PS::Split);
    QSignalSpy sent(c.get(), SIGNAL(sent(kub::skpr::sysex::PS::Category,uint,kub::skpr::sysex::BlockNumber,uint)));
    QSignalSpy changed(c.get(), SIGNAL(changed()));
    // The memory type and number to read from are passed in and don't have to match the
    // container's own location. The received 1 is stored as its item name, "HPF".
    c->receiveValue(kSplitFilter, PS::User, 2, {}, 0);
    QCOMPARE(c->valueString(kSplitFilter, {}, 0), "HPF");
    QCOMPARE(sent.size(), 0);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(takeWrites().size(), 0);
}

void TestPsDataContainer::linkedContainersMirror()
{
    auto a = live();
    auto b = live();
    a->addLinkedContainer(b.get());
    // Only the first container is busy. It refuses the write for itself but still passes it on, so
    // the linked one ends up with a value the first lacks.
    a->beginBusy();
    a->setValueString(QStringLiteral("50"), kToneLevel, {}, 0, false);
    QVERIFY(!a->containsKey("|TONE_TONE_LEVEL|0"));
    QCOMPARE(b->valueString(kToneLevel, {}, 0), "50");
    // The loading flag follows the link both when it is raised and when it is lowered; a linked
    // container left loading would store later writes without sending them.
    a->setLoading(true);
    QVERIFY(b->isLoading());
    a->setLoading(false);
    QVERIFY(!b->isLoading());
}

// Values --------------------------------------------------------------------------------------

void TestPsDataContainer::defaults()
{
    auto c = live();
    // From the catalog, shown through the item names.
    QCOMPARE(c->valueString(kToneLevel, {}, 0), "100");
    QCOMPARE(c->valueString(kToneDspPan, {}, 0), "Post DSP");
    // The default shows as "Post DSP" when read as text and as 1 when read as a number, both for
    // the same absent value.
    QCOMPARE(c->valueByKey("|TONE_TONE_DSPPAN|0"), 1u);
    QVERIFY(c->data().isEmpty()); // reading a default stores nothing

    // From the item provider, asked at the element's position.
    auto *delegate = new DefaultingDelegate;
    // The table is shared by the whole process, so this uses a parameter that no other test looks
    // at by name.
    PsItemStringTable::instance().addDelegate(PS::Tone, int(kToneExtTable), delegate);
    // One lookup of the default is enough to make the container call update() on the provider,
    // which the next two checks rely on.
    QCOMPARE(c->defaultValue("|TONE_TONE_EXTTBL_NUM|0"), 7u);
    QCOMPARE(delegate->updatedFrom, c.get());
    QCOMPARE(delegate->updatedAt, qMakePair(BlockNumber{}, 0u));

    // An override comes first.
    PsParameterAttribRecord attrib;
    attrib.defaultValue = 9;
    // Overrides are static and tied to one exact key: index 0 now gives 9 instead of the
    // provider's 7, while index 1 has no override and returns null.
    PsDataContainer::setAttribOverride("|TONE_TONE_EXTTBL_NUM|0", attrib);
    QCOMPARE(c->valueStringByKey("|TONE_TONE_EXTTBL_NUM|0"), "9");
    QCOMPARE(PsDataContainer::attribOverride("|TONE_TONE_EXTTBL_NUM|0")->defaultValue, 9);
    QCOMPARE(PsDataContainer::attribOverride("|TONE_TONE_EXTTBL_NUM|1"), nullptr);
}

void TestPsDataContainer::conversions()
{
    auto c = live(PS::Split);
    // A number is stored as the name of the item with that value, so 0 becomes "LPF3", the third
    // name in the list and not the first.
    c->setValue(0, kSplitFilter, {}, 0, false);
    QCOMPARE(c->valueString(kSplitFilter, {}, 0), "LPF3");
    QCOMPARE(c->numericValue(kSplitFilter, {}, 0), 0u);
    c->setValueByKey(2, "|SPLIT_TVF_FILTER_TYPE|0");
    QCOMPARE(c->valueString(kSplitFilter, {}, 0), "BPF");
    QCOMPARE(c->value(kSplitFilter, {}, 0), 2u);
    // value() goes through the item list and finds 2 for "BPF", whereas numericValue() reads the
    // stored text itself as a number and falls back to 0.
    QCOMPARE(c->numericValue(kSplitFilter, {}, 0), 0u); // an item name is no number
    c->setValue(9, kSplitFilter, {}, 0, false);         // no item: kept as a number
    QCOMPARE(c->valueString(kSplitFilter, {}, 0), "9");
    QCOMPARE(c->value(kSplitFilter, {}, 0), 9u); // and reads back as that number
    // The category is passed in, so a Split container can name the items of a Tone parameter.
    QCOMPARE(c->itemString(PS::Tone, kToneDspPan, 0, {}, 0), "Pre DSP");
}

void TestPsDataContainer::select()
{
    auto c = live(PS::Drum);
    c->setValues({{"0:1|DRUM_DRUM_INSTRUMENTS_SPLITS_NUMBER|0", "a"},
                  {"0:10|DRUM_DRUM_INSTRUMENTS_SPLITS_NUMBER|0", "b"},
                  {"0:1|DRUM_DRUM_INSTRUMENTS_LINE_SELECT|0", "c"},
                  {"1:1|DRUM_DRUM_INSTRUMENTS_SPLITS_NUMBER|0", "d"},
                  {"|DRUM_DRUM_NAME|0", "e"}});
    using Pairs = QList<QPair<QString, QString>>;
    // The pattern is matched against the keys. The escaped bar ends the block part, without which
    // "0:10" would match too. Results come in key order, so LINE_SELECT precedes SPLITS_NUMBER
    // although it was stored later.
    QCOMPARE(c->select("^0:1\\|"), (Pairs{{"0:1|DRUM_DRUM_INSTRUMENTS_LINE_SELECT|0", "c"},
                                          {"0:1|DRUM_DRUM_INSTRUMENTS_SPLITS_NUMBER|0", "a"}}));
    // At least one digit or colon is needed before the bar, so the name key without blocks drops
    // out and four of the five remain.
    QCOMPARE(c->select("^[0-9:]+\\|").size(), 4);
    QCOMPARE(c->select("^0:1\\|DRUM_DRUM_INSTRUMENTS_SPLITS").size(), 1);
    QCOMPARE(c->select("NAME").size(), 1);
}

void TestPsDataContainer::wholeDataSignals()
{
    auto c = live();
    c->initialData = {{"|TONE_TONE_LEVEL|0", "1"}};
    SignalRecorder recorder;
    QVERIFY(recorder.attach(c.get()));

    // With false, neither call emits changed(), though both alter the data.
    c->clear(false);
    c->resetToInitialData(false);
    QCOMPARE(recorder.order, QStringList());
    QCOMPARE(c->data(), c->initialData);

    c->clear(true);
    QCOMPARE(recorder.order, QStringList{"changed()"});
    QVERIFY(c->data().isEmpty());
    c->resetToInitialData(true);
    // One call gives one changed() however many pairs it holds, and for a key given twice the
    // later text, "3", wins.
    c->setValues({{"|TONE_TONE_LEVEL|0", "2"}, {"|TONE_TONE_LEVEL|0", "3"}});
    QCOMPARE(recorder.order, (QStringList{"changed()", "changed()", "changed()"}));
    QCOMPARE(c->valueString(kToneLevel, {}, 0), "3");

    // The data is still cleared while changes are blocked; only the signal is held back, so the
    // count stays at 3.
    c->changeBlockCount = 1;
    c->clear(true);
    c->setValues({});
    QCOMPARE(recorder.order.size(), 3);
    c->changeBlockCount = 0;

    PsDataContainer other(PS::Tone);
    other.assignData(*c);
    QCOMPARE(other.data(), c->data());

    QSignalSpy at(c.get(), SIGNAL(changed(kub::skpr::sysex::PS::Category,uint,kub::skpr::sysex::BlockNumber,uint)));
    // Signals go out for the whole template and not just for the one key passed in, so listeners
    // also hear of values that have fallen back to their defaults.
    c->setAllData({{"|TONE_TONE_LEVEL|0", "4"}});
    QCOMPARE(at.size(), 259); // every template key, in template order
    QCOMPARE(at.first().at(1).toUInt(), kPitchRate);
    QCOMPARE(takeWrites().size(), 0);
}

// Text files ----------------------------------------------------------------------------------

void TestPsDataContainer::loadSkipsMalformedLines()
{
    const QString path = dir_.filePath("odd.tone");
    // A usable line has exactly one tab. The blank line, the one without a tab and the one with
    // two are skipped; an empty text and an unknown name are kept. CRLF and LF both end a line,
    // the last line needs no ending, and a repeated key takes its last text.
    writeFile(path, "|TONE_TONE_LEVEL|0\t90\r\n"
                    "\r\n"
                    "no tab here\n"
                    "|TONE_TONE_NAME|0\t7\t8\n"
                    "|TONE_TONE_NAME|1\t\n"
                    "|UNKNOWN_KEY|0\tkept\n"
                    "|TONE_TONE_DSPPAN|0\tPre DSP\n"
                    "|TONE_TONE_DSPPAN|0\tPost DSP");
    auto c = live();
    // Loading replaces the data instead of merging into it, so this value has to be gone
    // afterwards.
    c->setValues({{"|TONE_TONE_CHANGED|0", "dropped"}});
    SignalRecorder recorder;
    QVERIFY(recorder.attach(c.get()));
    c->load(path, QStringLiteral("odd"), PS::User, 4);

    const QMap<QString, QString> expected{{"|TONE_TONE_LEVEL|0", "90"},
                                          {"|TONE_TONE_NAME|1", ""},
                                          {"|UNKNOWN_KEY|0", "kept"},
                                          {"|TONE_TONE_DSPPAN|0", "Post DSP"}};
    QCOMPARE(c->data(), expected);
    QCOMPARE(c->name, "odd");
    QCOMPARE(c->memType, PS::User);
    QCOMPARE(c->number, 4);
    QVERIFY(!c->isLoading());
    // A load emits loaded() alone, so listeners have to refresh on that signal rather than wait
    // for changed().
    QCOMPARE(recorder.order, QStringList{"loaded"});
    QCOMPARE(takeWrites().size(), 0);
}

void TestPsDataContainer::loadOfMissingFileChangesNothing()
{
    auto c = live();
    c->setValues({{"|TONE_TONE_LEVEL|0", "1"}});
    c->name = QStringLiteral("before");
    c->setLocation(PS::User, 9);
    try {
        // Each argument differs from what the container holds, so a name or location taken over
        // before the file was opened would show below.
        c->load(dir_.filePath("missing.tone"), QStringLiteral("after"), PS::Preset, 1);
        QFAIL("loading a missing file succeeded");
    } catch (int code) {
        // Loading reports failure by throwing the int 1; saving uses 2, as saveFailures() shows.
        QCOMPARE(code, 1);
    }
    QCOMPARE(c->data(), (QMap<QString, QString>{{"|TONE_TONE_LEVEL|0", "1"}}));
    QCOMPARE(c->name, "before");
    QCOMPARE(c->memType, PS::User);
    QCOMPARE(c->number, 9);
    QVERIFY(!c->isLoading());

    // A loading state left behind by the exception would store this write without sending it, so
    // the send proves that the container is back to normal.
    QSignalSpy sent(c.get(), SIGNAL(sent(kub::skpr::sysex::PS::Category,uint,kub::skpr::sysex::BlockNumber,uint)));
    c->setValueString(QStringLiteral("2"), kToneLevel, {}, 0, true);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(takeWrites().size(), 1);
}

void TestPsDataContainer::writesFromLoadedAreNotSent()
{
    const QString path = dir_.filePath("small.tone");
    writeFile(path, "|TONE_TONE_LEVEL|0\t90\n");
    auto c = live();
    LoadedWriter writer;
    QVERIFY(connect(c.get(), SIGNAL(loaded()), &writer, SLOT(write())));
    QSignalSpy sent(c.get(), SIGNAL(sent(kub::skpr::sysex::PS::Category,uint,kub::skpr::sysex::BlockNumber,uint)));
    c->load(path, QStringLiteral("small"), PS::Work, 0);
    // The signal is emitted while the container is still loading. That is what keeps the slot's
    // write from going to the instrument, even though it asked to be sent; the text is stored all
    // the same.
    QVERIFY(writer.sawLoading);
    QCOMPARE(c->valueString(kToneLevel, {}, 0), "33");
    QCOMPARE(sent.size(), 0);
    QCOMPARE(takeWrites().size(), 0);
}

// Every element of a stage setting, with item names, numbers and an empty text, survives a save
// and a load unchanged.
void TestPsDataContainer::wholePatchRoundTrip()
{
    auto c = live(PS::Patch);
    // Keeps the thousands of writes below from being sent to the instrument.
    c->sendLevel = -1;
    const QStringList keys = PsGetTemplateKeys(PS::Patch);
    QCOMPARE(keys.size(), 8615);
    // Three kinds of text take turns: every 97th key gets an empty one, other odd positions get
    // their default as text, and other even positions get their own number. So 0, 97 and 194 are
    // empty, 1 has its default and 2 has "2".
    for (qsizetype i = 0; i < keys.size(); ++i)
        c->setValueStringByKey(keys[i], i % 97 == 0 ? QString() : i % 2 ? c->valueStringByKey(keys[i])
                                                                         : QString::number(i));
    // Empty texts and texts equal to the default are stored as well, so each key has an entry and
    // will have a line in the file.
    QCOMPARE(c->data().size(), 8615);

    const QString path = dir_.filePath("sets/" + PsDataContainer::fileName(PS::Patch, "Stage"));
    c->save(path); // the folder is created
    const QList<QByteArray> lines = readFile(path).split('\n');
    QCOMPARE(lines.size(), 8616); // and an empty text after the last line end
    // The lines are compared as QString, the type of the map's keys, and the empty piece after the
    // last line end is left out because it would sort before everything.
    QVERIFY(std::is_sorted(lines.cbegin(), lines.cend() - 1, [](const QByteArray &a, const QByteArray &b) {
        return QString::fromLatin1(a) < QString::fromLatin1(b);
    }));

    PsDataContainer loaded(PS::Patch);
    loaded.load(path, QStringLiteral("Stage"), PS::Work, 0);
    QCOMPARE(loaded.data(), c->data());
    // Nothing but the saved file may remain in the folder, so a temporary file left by saving
    // would fail here.
    QCOMPARE(QDir(dir_.filePath("sets")).entryList(QDir::Files), QStringList{"Stage.patch"});
}

void TestPsDataContainer::saveFailures()
{
    auto c = live();
    c->setValues({{"|TONE_TONE_LEVEL|0", "1"}});
    writeFile(dir_.filePath("plainfile"), "x");
    // Two ways to fail: a path that runs through an ordinary file, where no folder can be created,
    // and a path that is itself a folder.
    const QStringList unwritable{dir_.filePath("plainfile/inside.tone"), dir_.path()};
    for (const QString &path : unwritable) {
        try {
            c->save(path);
            QFAIL(qPrintable("saving to " + path + " succeeded"));
        } catch (int code) {
            QCOMPARE(code, 2);
        }
    }
    // The failed attempt to use this file as a folder must leave its contents alone.
    QCOMPARE(readFile(dir_.filePath("plainfile")), QByteArray("x"));

    PsDataContainer empty(PS::Tone);
    const QString path = dir_.filePath("empty.tone");
    // Saving a container without data is no error and gives a file of zero bytes.
    empty.save(path);
    QVERIFY(QFile::exists(path));
    QCOMPARE(readFile(path), QByteArray());
}

void TestPsDataContainer::initialData()
{
    const QString path = dir_.filePath("initial.tone");
    writeFile(path, "|TONE_TONE_LEVEL|0\t90\n");
    auto c = live();
    c->setValues({{"|TONE_TONE_NAME|0", "65"}});
    QSignalSpy changed(c.get(), SIGNAL(changed()));
    // Only initialData is filled. The current data stays as it is and no changed() follows until
    // resetToInitialData() is called.
    c->loadInitialData(path);
    QCOMPARE(c->initialData, (QMap<QString, QString>{{"|TONE_TONE_LEVEL|0", "90"}}));
    QCOMPARE(c->data(), (QMap<QString, QString>{{"|TONE_TONE_NAME|0", "65"}}));

    const QString missing = dir_.filePath("missing.tone");
    // The expected message has to match exactly, quotation marks included, and the test also fails
    // if it never appears.
    QTest::ignoreMessage(QtDebugMsg, qPrintable("file load error : \"" + missing + "\""));
    c->loadInitialData(missing);
    // A missing file doesn't throw here, unlike load(). It empties the initial data, so the 90
    // read earlier is gone.
    QVERIFY(c->initialData.isEmpty());
    QCOMPARE(changed.size(), 0);
}

// Counter scopes --------------------------------------------------------------------------------

void TestPsDataContainer::counterScopes_data()
{
    QTest::addColumn<int>("start");
    // Starting at 0, the scopes bring the send level to -1 and the block count to 1, so both rules
    // take hold. Starting at -1 they give -2 and 0, which suppresses the send but doesn't block
    // changes.
    QTest::addColumn<bool>("throws");
    QTest::newRow("from 0, return") << 0 << false;
    QTest::newRow("from 0, throw") << 0 << true;
    QTest::newRow("from -1, return") << -1 << false;
    QTest::newRow("from -1, throw") << -1 << true;
}

void TestPsDataContainer::counterScopes()
{
    QFETCH(int, start);
    QFETCH(bool, throws);
    auto c = live();
    c->sendLevel = start;
    c->changeBlockCount = start;
    QSignalSpy changed(c.get(), SIGNAL(changed(QString)));

    // The scopes live in a function of their own, so they have ended, by return or by throw,
    // before the counters are checked.
    const auto body = [&] {
        const PsDataContainer::SendLevelScope unsent(c.get());
        const PsDataContainer::ChangeBlockScope held(c.get());
        QCOMPARE(c->sendLevel, start - 1);
        QCOMPARE(c->changeBlockCount, start + 1);
        c->setValue(11, kToneLevel, {}, 0, true);
        // Leaves with both scopes open, so only their destructors can put the counters back.
        if (throws)
            throw 1;
    };
    bool thrown = false;
    try {
        body();
    } catch (int) {
        thrown = true;
    }
    QCOMPARE(thrown, throws);
    QCOMPARE(c->sendLevel, start);
    QCOMPARE(c->changeBlockCount, start);
    QCOMPARE(c->value(kToneLevel, {}, 0), 11u);
    // Changes are held only while the count is above 0. From 0 it reaches 1 and no signal comes;
    // from -1 it reaches 0 and one does.
    QCOMPARE(changed.size(), start + 1 > 0 ? 0 : 1);
    QVERIFY(takeWrites().isEmpty());

    // Without a container there is nothing to count.
    const PsDataContainer::SendLevelScope none(nullptr);
    const PsDataContainer::ChangeBlockScope noneHeld(nullptr);
}

void TestPsDataContainer::counterScopesOutliveTheirContainer()
{
    auto c = live();
    // Both scopes outlast the container, so their destructors have to notice that it is gone;
    // restoring a counter through the old pointer would write to freed memory.
    const PsDataContainer::SendLevelScope unsent(c.get());
    const PsDataContainer::ChangeBlockScope held(c.get());
    c.reset(); // the scopes end after it without touching it
}

// The classes with Q_OBJECT are defined in this source file and not in a header, so their moc
// output has to be included after them.
TONALIS_TEST_GUILESS_MAIN(TestPsDataContainer)
#include "tst_psdatacontainer.moc"
