// The instrument queries against the simulated instrument, run on the communicator's queues as
// the librarian runs them: model name, area data, category memory and data sizes.

#include <sk/source/comm/InstrumentQueryCommands.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/ps/PsParameterNames.h>
#include <tests/support/TestMain.h>


#include <simulator/SimulatedInstrument.h>
#include <ted/data/byteimage/PsByteImage.h>

#include <sk/source/midi/sysex/IPRDecoder.h>
#include <sk/source/midi/sysex/IPSDecoder.h>
#include <sk/source/midi/sysex/MsgError.h>

#include <QSignalSpy>
#include <QTest>

using namespace kub::skpr;
using platform::instrument::SimulatedInstrument;
namespace CommandErrorCode = comm::CommandErrorCode;
namespace PS = sysex::PS;
using enum sysex::PsParam::System::Id;

namespace {

// Runs commands end to end: a test puts data into the simulator, queues a command, waits for its
// finished signal, then compares the delivered value and often the traffic the simulator logged.
// Two probe commands call request helpers directly and hand the answers back in public fields
// instead of a result. The simulator and the communicator live for the whole run, so init() puts
// timeout, faults, overrides, ports and log back before each row. It does not remove stored areas,
// so a test that needs an empty area must use a number that no other test fills.
constexpr int kShortTimeoutMs = 400;
constexpr int kQueryQueue = 3;

// Writes the area selection in the order given, then reads existence and size.
class SelectionProbe : public comm::SystemParameterCommand {
public:
    SelectionProbe(midi::DeviceHandler *handler, QList<QPair<int, int>> writes)
        : SystemParameterCommand(handler), writes_(std::move(writes))
    {
    }
    // Filled before finish() is called and read by the test afterwards, so the test has to hold
    // its own CommandPtr to the probe.
    QVector<int> existence, size;

protected:
    void executeStep() override
    {
        // A list of pairs rather than a map, because the order of the writes is the very thing
        // under test.
        for (const auto &[id, value] : writes_)
            writeSystemValue(quint16(id), value);
        // Both requests concern the area the instrument has selected at that moment, so they must
        // come after all the writes.
        existence = requestExistence();
        size = requestSystemValues(0, SYSTEM_CURRENT_PS_SIZE, 0);
        finish();
    }
    // Empty on purpose: the finished signal serves only as a wake-up, the answers are in the
    // fields.
    QVariant result() const override { return {}; }

private:
    QList<QPair<int, int>> writes_;
};

// Reads the sizes of every user area of a category, as far as the instrument's count allows.
class UserAreaSizesProbe : public comm::SystemParameterCommand {
public:
    UserAreaSizesProbe(midi::DeviceHandler *handler, int category) : SystemParameterCommand(handler), category_(category)
    {
    }
    QList<unsigned> sizes;
    // Starts at a value that no row expects (they expect 0 or 1), so a probe whose step never ran
    // cannot pass.
    int error = -1;

protected:
    void executeStep() override
    {
        // The reported area count is judged inside this call, so the error code has meaning only
        // after it, and is copied before the command ends.
        sizes = requestUserAreaSizes(category_);
        error = errorCode();
        finish();
    }
    QVariant result() const override { return {}; }

private:
    int category_;
};

// The System parameter writes the instrument received since the log was cleared, as (id, value).
QList<QPair<int, int>> systemWrites(const SimulatedInstrument &instrument)
{
    // Decodes each logged message as a parameter write and keeps those addressed to the System
    // category, in log order. A message the decoder refuses with msg_error is left out and does
    // not fail the test.
    QList<QPair<int, int>> writes;
    for (const auto &e : instrument.log()) {
        // The log holds both directions; only what the instrument received counts, and anything
        // under 8 bytes is dropped before decoding.
        if (!e.incoming || e.bytes.size() < 8)
            continue;
        try {
            sysex::IPSDecoder d;
            d.decode(e.bytes);
            if (d.header().area.category == PS::System)
                writes << qMakePair(int(d.header().parameterId), d.values().value(0));
        } catch (const sysex::msg_error &) {
        }
    }
    return writes;
}

} // namespace

class TestQueries : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void modelName_data();
    void modelName();
    void areaData_data();
    void areaData();
    void areaSelectionInAnyOrder_data();
    void areaSelectionInAnyOrder();
    void categoryMemory_data();
    void categoryMemory();
    void categoryMemoryWithClosedPorts();
    void dataSizes_data();
    void dataSizes();
    void dataSizesWithFirstAfterLast();
    void userAreaCountIsBoundedByTheModel_data();
    void userAreaCountIsBoundedByTheModel();

private:
    // Queues the command, waits until it has finished and returns what it delivered.
    QVariant run(comm::AbstractCommand *command, int queue = kQueryQueue);

    // Has to outlive the communicator, which talks to its ports: made first in initTestCase() and
    // released last in cleanupTestCase().
    std::unique_ptr<SimulatedInstrument> instrument_;
    comm::KeyboardCommunicator *communicator_ = nullptr;
};

void TestQueries::initTestCase()
{
    instrument_ = std::make_unique<SimulatedInstrument>();
    communicator_ = comm::KeyboardCommunicator::instance();
    // No connect call is made here, so the simulator must already exist when instance() is asked
    // for. A failure at this point makes Qt Test skip all the test functions.
    QVERIFY(communicator_->isConnected());
}

void TestQueries::init()
{
    // Answers get the instrument's own time; a test that awaits silence shortens it.
    comm::AbstractCommand::setDefaultReplyTimeout(comm::AbstractCommand::kDefaultReplyTimeoutMs);
    // Without this, a row that silenced the instrument would leave the next one waiting for
    // answers that never come.
    instrument_->setReplyFault(SimulatedInstrument::ReplyFault::None);
    // An empty optional withdraws the override, so the simulator answers from its own memory
    // again.
    instrument_->setQueryOverride(SYSTEM_FREE_SIZE, std::nullopt);
    instrument_->setQueryOverride(SYSTEM_MAX_PS_NUMBER, std::nullopt);
    // categoryMemoryWithClosedPorts() leaves the ports closed; this opens them for the next test.
    // One port name serves for input and output.
    if (!communicator_->isConnected())
        QVERIFY(communicator_->reconnectByNames(instrument_->portName(), instrument_->portName()));
    // Done last, so that traffic from reconnecting is not counted by the tests that expect an
    // exact log size.
    instrument_->clearLog();
}

void TestQueries::cleanupTestCase()
{
    delete communicator_;
    instrument_.reset();
}

// The CommandPtr is handed to the queue and no copy is kept, so a caller must not touch its raw
// pointer after this returns. Signal spies made beforehand stay readable. A test that needs the
// command's own state afterwards keeps a CommandPtr and queues it itself.
QVariant TestQueries::run(comm::AbstractCommand *command, int queue)
{
    // Connected before the command is queued, otherwise a quick finish could be missed.
    QSignalSpy finished(command, SIGNAL(finished(QVariant)));
    communicator_->enqueue(queue, comm::CommandPtr(command));
    // wait() reports only signals that arrive while it runs. If the command finished before that,
    // it returns false although the spy already holds the signal, hence the second condition. A
    // real timeout gives an invalid QVariant.
    if (!finished.wait(5000) && finished.isEmpty())
        return {};
    return finished.first().first();
}

void TestQueries::modelName_data()
{
    QTest::addColumn<QByteArray>("reported");
    QTest::addColumn<QString>("name");
    QTest::newRow("padded") << QByteArray("QN-4T   ") << QStringLiteral("QN-4T   ");
    // The length 8 is needed because the literal contains a zero byte; without it the array would
    // end after QN4 and the cut would not be tested. The row above shows that trailing spaces, by
    // contrast, are kept.
    QTest::newRow("ends at 0") << QByteArray("QN4\0XXXX", 8) << QStringLiteral("QN4");
}

void TestQueries::modelName()
{
    QFETCH(QByteArray, reported);
    QFETCH(QString, name);
    instrument_->setModelName(reported);
    auto *command = new comm::ModelNameCommand(communicator_->deviceHandler());
    // The command announces its end through two overloads of finished; run() watches the QVariant
    // one, this spy the QString one, and both must carry the same name.
    QSignalSpy text(command, SIGNAL(finished(QString)));
    QCOMPARE(run(command, 1).toString(), name);
    QCOMPARE(text.size(), 1);
    QCOMPARE(text.first().first().toString(), name);
    // init() does not restore the model name, so this test does.
    instrument_->setModelName(SimulatedInstrument::kModelName);
}

void TestQueries::areaData_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("setUp"); // 0 empty, 1 named area, 2 name only in the stored image
    QTest::addColumn<bool>("silent");
    QTest::addColumn<int>("errorCode");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");
    // The third row stores a whole packed image, so its expected size is the structure size and
    // not a number chosen by the test.
    const int toneBytes = kub::ted::data::PsGetStructSize(PS::Tone);
    QTest::newRow("empty") << 11 << 0 << false << 0 << false << QString() << 0;
    // Names come back filled with spaces to 16 characters: Bright Grand has 12, so 4 spaces
    // follow.
    QTest::newRow("named") << 12 << 1 << false << 0 << true << QStringLiteral("Bright Grand    ") << 600;
    QTest::newRow("name from image") << 13 << 2 << false << 0 << true << QStringLiteral("Warm Pad        ")
                                     << toneBytes;
    // The area does exist here, but with no answer the result must report error 1, no existence,
    // no name and size 0.
    QTest::newRow("no answer") << 14 << 1 << true << 1 << false << QString() << 0;
}

void TestQueries::areaData()
{
    QFETCH(int, number);
    QFETCH(int, setUp);
    QFETCH(bool, silent);
    QFETCH(int, errorCode);
    QFETCH(bool, exists);
    QFETCH(QString, name);
    QFETCH(int, size);
    if (setUp == 1)
        instrument_->setArea(PS::Tone, PS::User, number, true, QStringLiteral("Bright Grand"), 600);
    if (setUp == 2) {
        QHash<QString, quint32> values;
        const QByteArray text("Warm Pad");
        // One key for each of the 16 name characters: indexes 0 to 7 take the letters of Warm Pad,
        // 8 to 15 a space. No name is passed to setAreaData(), so it can only come from these
        // bytes.
        for (int i = 0; i < 16; ++i)
            values.insert(kub::ted::data::PsMakeDataKey(PS::Tone, 0, {}, uint(i)), i < text.size() ? quint8(text[i]) : ' ');
        instrument_->setAreaData(PS::Tone, PS::User, number, kub::ted::data::PsPackByteImage(PS::Tone, values));
    }
    if (silent) {
        comm::AbstractCommand::setDefaultReplyTimeout(kShortTimeoutMs); // silence is awaited
        instrument_->setReplyFault(SimulatedInstrument::ReplyFault::Silent);
    }
    const auto data = run(new comm::AreaDataCommand(communicator_->deviceHandler(), PS::Tone, number)).value<comm::AreaData>();
    QCOMPARE(data.errorCode, errorCode);
    QCOMPARE(data.category, int(PS::Tone));
    QCOMPARE(data.number, number);
    QCOMPARE(data.exists, exists);
    QCOMPARE(data.name, name);
    QCOMPARE(data.size, size);
    // Five entries are three selection writes (category, memory, number), the existence request
    // and its answer. A request for name or size would raise the count.
    if (setUp == 0) // an empty area: only the selection and the existence are asked
        QTRY_COMPARE(instrument_->log().size(), 5);
}

void TestQueries::areaSelectionInAnyOrder_data()
{
    QTest::addColumn<QList<int>>("order");
    // All six orders of the three selection parameters, so no order can depend on another
    // parameter having been written first.
    const QList<QList<int>> orders{{SYSTEM_PS_CATEGORY, SYSTEM_PS_MEMORY, SYSTEM_PS_NUMBER},
                                   {SYSTEM_PS_CATEGORY, SYSTEM_PS_NUMBER, SYSTEM_PS_MEMORY},
                                   {SYSTEM_PS_MEMORY, SYSTEM_PS_CATEGORY, SYSTEM_PS_NUMBER},
                                   {SYSTEM_PS_MEMORY, SYSTEM_PS_NUMBER, SYSTEM_PS_CATEGORY},
                                   {SYSTEM_PS_NUMBER, SYSTEM_PS_CATEGORY, SYSTEM_PS_MEMORY},
                                   {SYSTEM_PS_NUMBER, SYSTEM_PS_MEMORY, SYSTEM_PS_CATEGORY}};
    for (const QList<int> &order : orders)
        QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3").arg(order[0]).arg(order[1]).arg(order[2]))) << order;
}

void TestQueries::areaSelectionInAnyOrder()
{
    QFETCH(QList<int>, order);
    instrument_->setArea(PS::Patch, PS::User, 7, true, QStringLiteral("Stage"), 321);
    // A selection left over from before: another category, memory and number.
    run(new SelectionProbe(communicator_->deviceHandler(),
                           {{SYSTEM_PS_CATEGORY, PS::Tone}, {SYSTEM_PS_MEMORY, PS::Preset}, {SYSTEM_PS_NUMBER, 2}}));
    // The target values by parameter id; the row's order then decides how they are lined up. With
    // number, memory, category the selection moves from Tone/Preset/2 over Tone/Preset/7 and
    // Tone/User/7 to Patch/User/7.
    const QHash<int, int> values{{SYSTEM_PS_CATEGORY, PS::Patch}, {SYSTEM_PS_MEMORY, PS::User}, {SYSTEM_PS_NUMBER, 7}};
    QList<QPair<int, int>> writes;
    for (int id : order)
        writes << qMakePair(id, values[id]);
    auto *probe = new SelectionProbe(communicator_->deviceHandler(), writes);
    // Shares ownership with the queue, because the probe's fields are read after it has finished.
    comm::CommandPtr keep(probe);
    QSignalSpy finished(probe, SIGNAL(finished(QVariant)));
    communicator_->enqueue(kQueryQueue, keep);
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 5000);
    QCOMPARE(probe->existence, QVector<int>{1});
    // 321 is given to this one area only, so a selection that ended elsewhere would not produce
    // it.
    QCOMPARE(probe->size, QVector<int>{321});
}

void TestQueries::categoryMemory_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("freeOverride"); // -1: what the memory gives
    QTest::addColumn<int>("properReplies"); // -1: no fault
    QTest::addColumn<int>("errorCode");
    QTest::addColumn<int>("used");
    QTest::addColumn<int>("areaSize");
    // Used is area size minus free size. The two stored areas take 600 + 400 = 1000 of 50000.
    QTest::newRow("used") << int(PS::Melody) << -1 << -1 << 0 << 1000 << 50000;
    // 50000 - 50100 = -100; the difference is passed on and not raised to 0.
    QTest::newRow("free above size: negative, kept") << int(PS::Melody) << 50100 << -1 << 0 << -100 << 50000;
    QTest::newRow("no area size") << int(PS::Melody) << -1 << 0 << 1 << 0 << 0;
    // The area size is asked first: with one proper reply it is still known (50000) and only the
    // free size fails. In the row above no reply comes, so both values stay 0.
    QTest::newRow("no free size") << int(PS::Melody) << -1 << 1 << 1 << 0 << 50000;
}

void TestQueries::categoryMemory()
{
    QFETCH(int, category);
    QFETCH(int, freeOverride);
    QFETCH(int, properReplies);
    QFETCH(int, errorCode);
    QFETCH(int, used);
    QFETCH(int, areaSize);
    instrument_->setMemorySize(PS::Category(category), PS::User, 50000);
    instrument_->setArea(PS::Category(category), PS::User, 3, true, QStringLiteral("A"), 600);
    instrument_->setArea(PS::Category(category), PS::User, 4, true, QStringLiteral("B"), 400);
    if (freeOverride >= 0)
        instrument_->setQueryOverride(SYSTEM_FREE_SIZE, freeOverride);
    if (properReplies >= 0) {
        comm::AbstractCommand::setDefaultReplyTimeout(kShortTimeoutMs); // silence is awaited
        // The second argument is the number of replies still sent properly before the silence
        // begins.
        instrument_->setReplyFault(SimulatedInstrument::ReplyFault::Silent, properReplies);
    }
    auto *command = new comm::CategoryMemoryCommand(communicator_->deviceHandler(), category);
    // The command hands this back with its started signal, which the last comparison checks by its
    // first value, 600.
    command->setInfo(QVariant::fromValue(comm::CategoryMemoryCommandInfo{600, 100}));
    QSignalSpy started(command, SIGNAL(started(QVariant)));
    const auto result = run(command).value<comm::CategoryMemoryCommandResult>();
    QCOMPARE(result.errorCode, errorCode);
    QCOMPARE(result.used, used);
    QCOMPARE(result.areaSize, areaSize);
    QCOMPARE(result.category, category);
    QCOMPARE(started.first().first().value<comm::CategoryMemoryCommandInfo>().emptyAreaSize, 600);
}

void TestQueries::categoryMemoryWithClosedPorts()
{
    communicator_->closeDevice();
    const auto result = run(new comm::CategoryMemoryCommand(communicator_->deviceHandler(), PS::Melody))
                            .value<comm::CategoryMemoryCommandResult>();
    QCOMPARE(result.errorCode, 1);
    // The requested category is returned even on failure; 49 is the numeric value of PS::Melody.
    QCOMPARE(result.category, 49);
    const auto sizes = run(new comm::DataSizesGetCommand(communicator_->deviceHandler(), PS::Melody, 0, 3));
    QVERIFY(sizes.value<QList<unsigned>>().isEmpty());
    // With closed ports, neither command may have sent a byte to the instrument.
    QCOMPARE(instrument_->log().size(), 0);
}

void TestQueries::dataSizes_data()
{
    QTest::addColumn<int>("properReplies"); // -1: no fault
    QTest::addColumn<QList<unsigned>>("sizes");
    // The range 10 to 13 includes both ends. Areas 11 and 13 hold 100 and 300 bytes, the empty 10
    // and 12 count as 0.
    QTest::newRow("all") << -1 << QList<unsigned>{0, 100, 0, 300};
    // One failed read discards everything: the sizes of areas 10 and 11 were already answered, yet
    // the list is empty.
    QTest::newRow("third read fails") << 2 << QList<unsigned>{};
}

void TestQueries::dataSizes()
{
    QFETCH(int, properReplies);
    QFETCH(QList<unsigned>, sizes);
    instrument_->setArea(PS::Drum, PS::User, 11, true, QStringLiteral("x"), 100);
    instrument_->setArea(PS::Drum, PS::User, 13, true, QStringLiteral("y"), 300);
    if (properReplies >= 0) {
        comm::AbstractCommand::setDefaultReplyTimeout(kShortTimeoutMs); // silence is awaited
        instrument_->setReplyFault(SimulatedInstrument::ReplyFault::Silent, properReplies);
    }
    const QVariant result = run(new comm::DataSizesGetCommand(communicator_->deviceHandler(), PS::Drum, 10, 13));
    // An invalid QVariant from a timed-out run() would also convert to an empty list, so the type
    // is checked before the contents.
    QCOMPARE(result.metaType(), QMetaType::fromName("QList<unsigned>"));
    QCOMPARE(result.value<QList<unsigned>>(), sizes);
}

void TestQueries::dataSizesWithFirstAfterLast()
{
    // From 5 to 4 is an empty range, which is a normal case: no sizes and error 0. The selection
    // of memory and category is still written, in that order.
    auto *command = new comm::DataSizesGetCommand(communicator_->deviceHandler(), PS::Drum, 5, 4);
    comm::CommandPtr keep(command);
    QSignalSpy finished(command, SIGNAL(finished(QVariant)));
    communicator_->enqueue(kQueryQueue, keep);
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 5000);
    QVERIFY(finished.first().first().value<QList<unsigned>>().isEmpty());
    QCOMPARE(command->errorCode(), 0);
    const QList<QPair<int, int>> writes{{SYSTEM_PS_MEMORY, PS::User}, {SYSTEM_PS_CATEGORY, PS::Drum}};
    // Retried because writes get no answer to wait for and may reach the log after the command has
    // finished. The total of 2 then proves that no size was requested.
    QTRY_COMPARE(systemWrites(*instrument_), writes);
    QCOMPARE(instrument_->log().size(), 2);
}

void TestQueries::userAreaCountIsBoundedByTheModel_data()
{
    const int areas = sysex::PsGetCategoryInfo(PS::Drum).user.count;
    QTest::addColumn<bool>("overridden");
    QTest::addColumn<int>("reported");
    QTest::addColumn<int>("expectedSizes");
    QTest::addColumn<int>("error");
    // The reported value 0 is unused in this row, since overridden is false.
    QTest::newRow("the model's count") << false << 0 << areas << 0;
    QTest::newRow("none") << true << 0 << 0 << 0;
    // One too many is refused as a whole, with no sizes at all, rather than cut down to the
    // model's count.
    QTest::newRow("one more than the model has") << true << areas + 1 << 0 << 1;
    QTest::newRow("garbled, huge") << true << 0x0FFFFFFF << 0 << 1;
    QTest::newRow("negative") << true << -1 << 0 << 1;
}

// A count the instrument reports is checked against the model before anything is asked per area.
void TestQueries::userAreaCountIsBoundedByTheModel()
{
    QFETCH(bool, overridden);
    QFETCH(int, reported);
    QFETCH(int, expectedSizes);
    QFETCH(int, error);
    if (overridden)
        instrument_->setQueryOverride(SYSTEM_MAX_PS_NUMBER, reported);
    auto *probe = new UserAreaSizesProbe(communicator_->deviceHandler(), PS::Drum);
    comm::CommandPtr keep(probe);
    QSignalSpy finished(probe, SIGNAL(finished(QVariant)));
    communicator_->enqueue(kQueryQueue, keep);
    // Longer than elsewhere, as the first row makes one size request for every user area.
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 20000);
    QCOMPARE(probe->error, error);
    QCOMPARE(int(probe->sizes.size()), expectedSizes);
    int sizeReads = 0;
    for (const auto &e : instrument_->log()) {
        if (!e.incoming)
            continue;
        try {
            sysex::IPRDecoder d;
            d.decode(e.bytes);
            // The comparison adds 1 for each size request and 0 for other System requests. The log
            // was cleared by init(), so the sum covers this row only, and a refused count must
            // leave it at 0.
            sizeReads += d.header().area.category == PS::System && d.header().parameterId == SYSTEM_CURRENT_PS_SIZE;
        } catch (const sysex::msg_error &) {
        }
    }
    QCOMPARE(sizeReads, expectedSizes);
}

// The moc output is included below because the Q_OBJECT class is defined in a source file, not in
// a header.
TONALIS_TEST_GUILESS_MAIN(TestQueries)
#include "tst_queries.moc"
