// The resonator RAM monitor against the simulated instrument: the key selector, the units' reads
// (ranges, silent replies, single values) and writes, each row to the key it was read from.

#include <tests/ted/gui/editors/dsp/RamMonitorFixture.h>

#include <tests/gui/ScriptedPresenter.h>
#include <tests/support/ParameterWrites.h>
#include <tests/support/SilenceAfter.h>
#include <tests/support/TestMain.h>

#include <ted/gui/editors/dsp/ResoRamMonitorUnitWidget.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/gui/services/MessageDialog.h>
#include <sk/source/ps/PsParameterNames.h>

#include <QGroupBox>
#include <QPushButton>
#include <QTest>

using namespace kub::ted::gui;
using namespace ramfixture;
using platform::instrument::SimulatedInstrument;
using enum kub::skpr::sysex::PsParam::System::Id;

namespace {

// Gives the id and value of each system write in the order sent, dropping other categories. Taking
// them also empties the instrument's list, so a second call in a test sees only what was sent
// after the first. The exact comparisons below depend on that.
QList<QPair<int, int>> systemWrites(SimulatedInstrument &instrument)
{
    QList<QPair<int, int>> writes;
    for (const ParameterWrite &w : takeParameterWrites(instrument))
        if (w.category == PS::System)
            writes << qMakePair(w.psId, w.value);
    return writes;
}

// Returns null when no unit has the id. The tests use the result at once, so the id must belong to
// a unit on the page.
ResoRamMonitorUnitWidget *unitFor(const SystemPage &p, int psId)
{
    for (ResoRamMonitorUnitWidget *unit : p.reso()->units())
        if (unit->dataPsId() == psId)
            return unit;
    return nullptr;
}

// Sets the value on the fader directly; the typed route is covered in unitsAndKeySelector.
void setKey(const SystemPage &p, quint64 key)
{
    fader(p.reso(), "resoReadKey")->setValue(key);
}

// The size has to be in place before the click, which starts the read. click() does nothing on a
// disabled button, so the button must be enabled by then.
void readKeys(ResoRamMonitorUnitWidget *unit, quint64 size)
{
    fader(unit, "sizeEdit")->setValue(size);
    unit->findChild<QPushButton *>(QStringLiteral("readButton"))->click();
}

void write(ResoRamMonitorUnitWidget *unit, quint64 size)
{
    fader(unit, "sizeEdit")->setValue(size);
    unit->findChild<QPushButton *>(QStringLiteral("writeButton"))->click();
}

// Row headers carry the key a row was read from as five hex digits, so key 0x10 gives "00010".
QStringList headers(QWidget *unit)
{
    QStringList texts;
    for (int row = 0; row < tableOf(unit)->rowCount(); ++row)
        texts << rowHeader(unit, row);
    return texts;
}

} // namespace

// One simulated instrument serves the whole run, while each test gets a new presenter and builds
// its own page. Values stored in the instrument are not reset between tests, so each test sets the
// ones it compares.
class TestResoRam : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void unitsAndKeySelector();
    void read_data();
    void read();
    void silentReplies_data();
    void silentReplies();
    void writeToHeaderKeys();

private:
    std::unique_ptr<SimulatedInstrument> instrument_;
    std::shared_ptr<ScriptedPresenter> presenter_;
};

// The instrument is created before the communicator is asked for its connection, and
// cleanupTestCase takes them down in the opposite order.
void TestResoRam::initTestCase()
{
    instrument_ = std::make_unique<SimulatedInstrument>();
    QVERIFY(kub::skpr::comm::KeyboardCommunicator::instance()->isConnected());
}

// A new presenter starts with no recorded texts, and taking the writes here discards what an
// earlier test left, so both can be compared as whole lists.
void TestResoRam::init()
{
    presenter_ = std::make_shared<ScriptedPresenter>();
    kub::skpr::gui::MessageDialog::setPresenter(presenter_);
    takeParameterWrites(*instrument_);
}

// Runs after a failed test too, so silent replies that were not used up cannot spill into the next
// one.
void TestResoRam::cleanup()
{
    instrument_->failReplies(0);
    answerAgain(*instrument_);
    kub::skpr::gui::MessageDialog::setPresenter(nullptr);
}

void TestResoRam::cleanupTestCase()
{
    delete kub::skpr::comm::KeyboardCommunicator::instance();
    instrument_.reset();
}

void TestResoRam::unitsAndKeySelector()
{
    SystemPage p;
    QStringList labels;
    QList<int> ids;
    for (ResoRamMonitorUnitWidget *unit : p.reso()->units()) {
        labels << unit->findChild<QGroupBox *>(QStringLiteral("groupBox"))->title();
        ids << unit->dataPsId();
        QCOMPARE(faderText(unit, "sizeEdit"), QStringLiteral("1"));
        // The page is never shown here, so isVisible() would be false throughout; isVisibleTo()
        // asks whether the field would appear along with its unit. Units with a single value hide
        // it.
        QCOMPARE(fader(unit, "sizeEdit")->isVisibleTo(unit), unit->valueCount() != 1);
    }
    // Titles such as "Current" and "Rate" repeat, so the ids in the same order tell the units
    // apart. Those are not ascending: Attack (142) stands before Linear (141).
    QCOMPARE(labels, QStringList({"Current", "Target", "Rate", "Attack", "Linear", "Current", "Target", "Rate",
                                  "Attack", "Linear", "HPF", "Current", "Target", "Rate", "Write", "Read",
                                  "Feedback"}));
    QCOMPARE(ids, QList<int>({138, 139, 140, 142, 141, 143, 144, 145, 147, 146, 148, 152, 153, 154, 149, 150, 151}));
    QCOMPARE(unitFor(p, SYSTEM_RESO_HIGH_PASS_FILTER)->valueCount(), 92);
    QCOMPARE(faderText(p.reso(), "resoReadKey"), QStringLiteral("0"));

    // 1000 is cut to 92, shown in hex as 5C. That is one past the last key of a 92-value unit,
    // 0x5B, so an out-of-range key can be selected.
    setKey(p, 1000);
    QCOMPARE(faderText(p.reso(), "resoReadKey"), QStringLiteral("5C"));

    // Typed and committed with Return: every unit's first key, nothing sent.
    auto *field = fader(p.reso(), "resoReadKey")->findChild<QLineEdit *>();
    // Selecting the old text makes the typed digits replace it. They are taken as hex: 5A is key
    // 90.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("5A"));
    QTest::keyClick(field, Qt::Key_Return);
    for (ResoRamMonitorUnitWidget *unit : p.reso()->units())
        QCOMPARE(unit->readKey(), 90u);
    QVERIFY(systemWrites(*instrument_).isEmpty());
}

void TestResoRam::read_data()
{
    QTest::addColumn<int>("psId");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("size");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("warned");

    QTest::newRow("two keys") << int(SYSTEM_RESO_COMB_FILTER_FEEDBACK) << 0x10 << 2 << QStringList{"00010", "00011"}
                              << false;
    // From 0x5A only 0x5A and 0x5B exist, so two of the five rows are read and the warning
    // follows.
    QTest::newRow("past the last key")
        << int(SYSTEM_RESO_DAMPER_ENVELOPE_CURRENT) << 0x5A << 5 << QStringList{"0005A", "0005B"} << true;
    QTest::newRow("key 92") << int(SYSTEM_RESO_HIGH_PASS_FILTER) << 0x5C << 1 << QStringList() << true;
    QTest::newRow("single value") << int(SYSTEM_RESO_TOTAL_VOLUME_RATE) << 0 << 1 << QStringList{"00000"} << false;
    // A unit with one value accepts key 0 only; key 1 gives the warning and no row.
    QTest::newRow("single value, key 1") << int(SYSTEM_RESO_DAMPER_ENVELOPE_ATTACK_RATE) << 1 << 1 << QStringList()
                                         << true;
    QTest::newRow("size 0") << int(SYSTEM_RESO_RESONANCE_ENVELOPE_RATE) << 7 << 0 << QStringList() << false;
}

void TestResoRam::read()
{
    QFETCH(int, psId);
    QFETCH(int, key);
    QFETCH(int, size);
    QFETCH(QStringList, rows);
    QFETCH(bool, warned);

    SystemPage p;
    ResoRamMonitorUnitWidget *unit = unitFor(p, psId);
    QStringList values;
    QList<QPair<int, int>> sent;
    for (int row = 0; row < rows.size(); ++row) {
        // A single-value unit keeps its value at index 0. The values differ by row, 0xAB then
        // 0x1AB (shown as "001AB"), so swapped rows would be noticed.
        instrument_->setSystemValue(psId, unit->valueCount() == 1 ? 0 : key + row, 0x100 * row + 0xAB);
        values << QStringLiteral("%1").arg(0x100 * row + 0xAB, 5, 16, QLatin1Char('0')).toUpper();
        sent << qMakePair(int(SYSTEM_RESO_KEY), key + row);
    }
    // After the rows the key is set back to the first one: "two keys" sends 0x10, 0x11, 0x10. With
    // no rows this is the only write.
    sent << qMakePair(int(SYSTEM_RESO_KEY), key);
    setKey(p, quint64(key));
    readKeys(unit, quint64(size));
    QCOMPARE(headers(unit), rows);
    QStringList shown;
    for (int row = 0; row < tableOf(unit)->rowCount(); ++row)
        shown << cell(unit, row);
    QCOMPARE(shown, values);
    QCOMPARE(presenter_->texts(), warned ? QStringList{"Do not read out-range data"} : QStringList());
    QCOMPARE(systemWrites(*instrument_), sent);
}

void TestResoRam::silentReplies_data()
{
    QTest::addColumn<int>("silent");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QStringList>("boxes");

    // Both values still arrive after two lost replies, so the unit must ask again. A third ends
    // the read with the message and empty cells.
    QTest::newRow("two silent") << 2 << QStringList{"00001", "00002"} << QStringList();
    QTest::newRow("three silent") << 3 << QStringList{"", ""} << QStringList{"Data Get Error"};
}

void TestResoRam::silentReplies()
{
    QFETCH(int, silent);
    QFETCH(QStringList, cells);
    QFETCH(QStringList, boxes);

    SystemPage p;
    ResoRamMonitorUnitWidget *unit = unitFor(p, SYSTEM_RESO_COMB_FILTER_READ_ADDRESS);
    instrument_->setSystemValue(SYSTEM_RESO_COMB_FILTER_READ_ADDRESS, 3, 1);
    instrument_->setSystemValue(SYSTEM_RESO_COMB_FILTER_READ_ADDRESS, 4, 2);
    setKey(p, 3);
    // Set right before the read, so that the read is what uses up the silent replies.
    instrument_->failReplies(silent);
    readKeys(unit, 2);
    QCOMPARE(QStringList({cell(unit, 0), cell(unit, 1)}), cells);
    QCOMPARE(presenter_->texts(), boxes);
    // The key goes back to the first key, whatever happened.
    QCOMPARE(systemWrites(*instrument_).last(), qMakePair(int(SYSTEM_RESO_KEY), 3));

    // Cells left empty by a failed read cannot be written back: the unit refuses and sends just
    // the first key. The read's own writes were already taken above.
    if (!boxes.isEmpty()) {
        write(unit, 2);
        QCOMPARE(presenter_->texts().last(), QStringLiteral("Do not write Empty or Deficient Data"));
        QCOMPARE(systemWrites(*instrument_), (QList<QPair<int, int>>{{SYSTEM_RESO_KEY, 3}}));
    }
}

// Moving the key after a Read does not move the rows: each goes back to the key it came from.
void TestResoRam::writeToHeaderKeys()
{
    SystemPage p;
    ResoRamMonitorUnitWidget *unit = unitFor(p, SYSTEM_RESO_RESONANCE_ENVELOPE_TARGET);
    setKey(p, 0x20);
    readKeys(unit, 3);
    // Three kinds of cell text: prefixed hex is sent as its value, while an emptied cell and text
    // that is not hex both go out as 0.
    setCell(unit, 0, QStringLiteral("0xA2B3"));
    setCell(unit, 1, QString());
    setCell(unit, 2, QStringLiteral("xyz"));
    takeParameterWrites(*instrument_);

    setKey(p, 0x50);
    write(unit, 3);
    // Each value follows its row's key, 0x20 to 0x22, and the closing key write is the selector's
    // present 0x50, not the first row's key.
    QCOMPARE(systemWrites(*instrument_), (QList<QPair<int, int>>{{SYSTEM_RESO_KEY, 0x20},
                                                                  {SYSTEM_RESO_RESONANCE_ENVELOPE_TARGET, 0xA2B3},
                                                                  {SYSTEM_RESO_KEY, 0x21},
                                                                  {SYSTEM_RESO_RESONANCE_ENVELOPE_TARGET, 0},
                                                                  {SYSTEM_RESO_KEY, 0x22},
                                                                  {SYSTEM_RESO_RESONANCE_ENVELOPE_TARGET, 0},
                                                                  {SYSTEM_RESO_KEY, 0x50}}));
    QCOMPARE(instrument_->systemValue(SYSTEM_RESO_RESONANCE_ENVELOPE_TARGET, 0x20), 0xA2B3);

    // More rows than the table holds, or a value wider than the parameter's 16 bits: nothing but
    // the first key goes out.
    write(unit, 4);
    // Changed only after the four-row attempt, so that refusal comes from the row count alone; the
    // same cells were accepted with size 3.
    setCell(unit, 1, QStringLiteral("1A2B3"));
    write(unit, 3);
    QCOMPARE(presenter_->texts(), QStringList(2, "Do not write Empty or Deficient Data"));
    QCOMPARE(systemWrites(*instrument_), (QList<QPair<int, int>>{{SYSTEM_RESO_KEY, 0x50}, {SYSTEM_RESO_KEY, 0x50}}));

    // Size 0 sends no values, yet the key write still goes out.
    write(unit, 0);
    QCOMPARE(systemWrites(*instrument_), (QList<QPair<int, int>>{{SYSTEM_RESO_KEY, 0x50}}));
}

TONALIS_TEST_MAIN(TestResoRam)
#include "tst_resoram.moc"
