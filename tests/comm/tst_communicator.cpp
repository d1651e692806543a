// The one communicator of the process against the simulated instrument: parameter writes and
// reads, reply waits, channel messages, closed ports, the System parameter commands, and one
// action's waiting on an instrument that stops answering.

#include <sk/source/comm/BulkDumpCommand.h>
#include <sk/source/comm/CommandResults.h>
#include <sk/source/comm/InstrumentQueryCommands.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/comm/ParameterCommands.h>
#include <sk/source/comm/SystemParameterCommand.h>
#include <sk/source/midi/DeviceHandler.h>
#include <sk/source/midi/sysex/IPREncoder.h>
#include <sk/source/midi/sysex/IPSDecoder.h>
#include <sk/source/midi/sysex/MsgError.h>
#include <sk/source/midi/sysex/SysexFrame.h>
#include <sk/source/ps/PsParameterNames.h>
#include <tests/support/CommunicatorIdle.h>
#include <tests/support/CrossThreadCount.h>
#include <tests/support/TestMain.h>


#include <simulator/SimulatedInstrument.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

using namespace kub::skpr;
using kub::ted::comm::KeyboardCommunicatorTed;
using platform::instrument::SimulatedInstrument;
namespace CommandErrorCode = comm::CommandErrorCode;
namespace PS = sysex::PS;

namespace {

using enum kub::skpr::sysex::PsParam::System::Id;
using enum kub::skpr::sysex::PsParam::Tone::Id;

// In milliseconds. The upper limits on elapsed time are worked out from it, so they follow when it
// changes.
constexpr int kShortTimeoutMs = 400;

// Runs a few System parameter operations in one step, as the query commands do.
class SystemProbeCommand : public comm::SystemParameterCommand {
public:
    using SystemParameterCommand::SystemParameterCommand;
    // The fields are filled on the communication thread and have no lock; read them after the
    // command has finished.
    QString modelName;
    unsigned revision = 0;
    QString areaName;
    bool nameOk = false;
    QVector<int> areaSize;

protected:
    void executeStep() override
    {
        // Each request returns its answer before the next is made, so one step is enough and
        // finish() comes after the last.
        modelName = requestModelName();
        revision = requestRevision();
        areaSize = requestAreaSize(PS::Tone, 3, PS::User);
        areaName = requestCurrentAreaName(&nameOk);
        finish();
    }
    // The answers are left in the fields, so nothing is handed over with the finished signal.
    QVariant result() const override { return {}; }
};

// The messages the instrument received since the log was cleared, channel messages included.
QList<QByteArray> received(SimulatedInstrument &instrument)
{
    QList<QByteArray> messages;
    for (const auto &e : instrument.log()) {
        // The log also holds what the instrument sent; those entries are left out.
        if (e.incoming)
            messages << e.bytes;
    }
    return messages;
}

// When the instrument took the first parameter write it was sent after the question asked in
// passing, and the question, in its log's time (microseconds); -1 for either not there.
std::pair<qint64, qint64> questionAndNextWrite(SimulatedInstrument &instrument)
{
    sysex::IPREncoder question(PS::System, PS::Work);
    question.setParameterId(quint16(SYSTEM_MODEL));
    qint64 asked = -1;
    for (const auto &e : instrument.log()) {
        if (!e.incoming)
            continue;
        // Recognised by comparing with the same request encoded here. A repeated question
        // overwrites the time, so the pair starts at the last one before the write.
        if (e.bytes == question.encode()) {
            asked = e.timeUs;
            continue;
        }
        // Decoding serves as the test for a parameter write: other messages throw msg_error and
        // are passed over. A write logged before the question decodes too, but asked is still -1
        // and the search goes on.
        try {
            sysex::IPSDecoder write;
            write.decode(e.bytes);
            if (asked >= 0)
                return {asked, e.timeUs};
        } catch (const sysex::msg_error &) {
        }
    }
    return {asked, -1};
}

} // namespace

class TestCommunicator : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void oneCommunicatorOfTheLibrarianClass();
    void writtenValueReadsBack();
    void foreignReplyIsDropped();
    void silentInstrumentFailsAfterTheTimeout();
    void replyTimeoutInRealTime();
    void bulkSessionCheck_data();
    void bulkSessionCheck();
    void channelMessages_data();
    void channelMessages();
    void closedPortsFailAtOnce();
    void synchronousReadGivesUpBehindABusyQueue();
    void systemParameterOperations();
    void valuesToString_data();
    void valuesToString();
    void reconnectEndsQueuedCommandsUnsent();
    void clearingQueriesKeepsTheWrites();
    void actionWaitsForOneUnansweredRequest_data();
    void actionWaitsForOneUnansweredRequest();

private:
    std::unique_ptr<SimulatedInstrument> instrument_;
    // Not owned by a smart pointer: the application object is its parent. cleanupTestCase()
    // deletes it earlier, while the instrument still exists.
    comm::KeyboardCommunicator *communicator_ = nullptr;
};

void TestCommunicator::initTestCase()
{
    // The instrument has to exist before the communicator is first asked for, which is expected to
    // be connected right away.
    instrument_ = std::make_unique<SimulatedInstrument>();
    communicator_ = comm::KeyboardCommunicator::instance();
    QVERIFY(communicator_);
    QVERIFY(communicator_->isConnected());
}

void TestCommunicator::init()
{
    // Answers get the instrument's own time; a test that awaits silence shortens it.
    comm::AbstractCommand::setDefaultReplyTimeout(comm::AbstractCommand::kDefaultReplyTimeoutMs);
    // Faults and delay go first, since the wait for an idle communicator further down needs an
    // instrument that answers.
    instrument_->setReplyFault(SimulatedInstrument::ReplyFault::None);
    instrument_->setReplyDelay(0);
    // A case may leave the ports closed, as closedPortsFailAtOnce() does.
    if (!communicator_->isConnected())
        QVERIFY(communicator_->reconnectByNames(instrument_->portName(), instrument_->portName()));
    // Nothing of the case before (the question whether a silent instrument answers again) is
    // still on its way.
    QTRY_VERIFY_WITH_TIMEOUT(communicatorIdle(*communicator_), kCommunicatorSettleMs);
    // Cleared after the communicator has come to rest; done earlier, a late message of the
    // previous case could show up in this one's log.
    instrument_->clearLog();
}

void TestCommunicator::cleanupTestCase()
{
    delete communicator_; // before the instrument, as the application object would
    instrument_.reset();
}

void TestCommunicator::oneCommunicatorOfTheLibrarianClass()
{
    // Both classes hand out the same object, which is what makes the cast to the derived class
    // valid.
    QCOMPARE(static_cast<KeyboardCommunicatorTed *>(communicator_), KeyboardCommunicatorTed::instance());
    QCOMPARE(comm::KeyboardCommunicator::instance(), communicator_);
    QCOMPARE(communicator_->parent(), QCoreApplication::instance());
}

void TestCommunicator::writtenValueReadsBack()
{
    const int pan = sysex::PsGetParameterId(PS::Patch, QStringLiteral("PATCH_PART_PAN"));
    communicator_->sendParameterValue(PS::Patch, pan, 17, 0, 12, {9}, PS::User);
    bool ok = false;
    // The read is sent after the write, so it sees the new value without any wait in between.
    QCOMPARE(communicator_->requestParameterValue(PS::Patch, pan, 0, 12, {9}, PS::User, &ok), 17);
    QVERIFY(ok);
    // Looks into the instrument's own memory, so a value merely remembered on this side would not
    // pass.
    QCOMPARE(instrument_->value(PS::Patch, PS::User, 12, pan, {9}, 0), 17);
    // Several elements in one read.
    communicator_->sendParameterValues(PS::Tone, TONE_TONE_NAME, {'P', 'i', 'a'}, 0, 880, {}, PS::Work);
    // Elements 0 to 3 are four, one more than was written; the last is the blank that was there
    // already.
    QCOMPARE(communicator_->requestParameterValues(PS::Tone, TONE_TONE_NAME, 0, 3, 880, {}, PS::Work),
             (QVector<int>{'P', 'i', 'a', ' '}));
}

void TestCommunicator::foreignReplyIsDropped()
{
    // The foreign reply comes ahead of the right one. The read must pass over it and go on
    // waiting, and so still gets 1.
    instrument_->setReplyFault(SimulatedInstrument::ReplyFault::ForeignFirst);
    bool ok = false;
    QCOMPARE(communicator_->requestSingleValue(&ok, PS::System, 183), 1);
    QVERIFY(ok);

    comm::AbstractCommand::setDefaultReplyTimeout(kShortTimeoutMs); // silence is awaited
    // With nothing but a foreign reply the read runs into its timeout: it gives 0, and ok tells
    // that this is no value.
    instrument_->setReplyFault(SimulatedInstrument::ReplyFault::Foreign);
    QCOMPARE(communicator_->requestSingleValue(&ok, PS::System, 183), 0);
    QVERIFY(!ok);
}

void TestCommunicator::silentInstrumentFailsAfterTheTimeout()
{
    comm::AbstractCommand::setDefaultReplyTimeout(kShortTimeoutMs); // silence is awaited
    instrument_->setReplyFault(SimulatedInstrument::ReplyFault::Silent);
    QElapsedTimer t;
    t.start();
    // Starts as true so that the check proves the request has cleared it.
    bool ok = true;
    QCOMPARE(communicator_->requestSingleValue(&ok, PS::System, 0), 0);
    QVERIFY(!ok);
    QCOMPARE(KeyboardCommunicatorTed::lastSynchronousError(), CommandErrorCode::Communication);
    // The lower limit shows that the reply was waited for in full, the upper one that the caller
    // got its answer within the allowance on top: 400 ms plus kSynchronousAllowanceMs.
    QVERIFY(t.elapsed() >= kShortTimeoutMs);
    QVERIFY(t.elapsed() < kShortTimeoutMs + KeyboardCommunicatorTed::kSynchronousAllowanceMs);
}

void TestCommunicator::replyTimeoutInRealTime()
{
    comm::AbstractCommand::setDefaultReplyTimeout(comm::AbstractCommand::kDefaultReplyTimeoutMs);
    // A reply after a second must still be accepted with the default timeout; the silent read
    // afterwards has to wait that whole time.
    instrument_->setReplyDelay(1000); // slow, but within the instrument's time
    bool ok = false;
    QCOMPARE(communicator_->requestSingleValue(&ok, PS::System, 183), 1);
    QVERIFY(ok);
    instrument_->setReplyDelay(0);
    instrument_->setReplyFault(SimulatedInstrument::ReplyFault::Silent);
    QElapsedTimer t;
    t.start();
    communicator_->requestSingleValue(&ok, PS::System, 183);
    QVERIFY(!ok);
    QVERIFY(t.elapsed() >= comm::AbstractCommand::kDefaultReplyTimeoutMs);
}

void TestCommunicator::bulkSessionCheck_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<int>("code");
    QTest::newRow("enabled") << true << false << int(CommandErrorCode::None);
    QTest::newRow("disabled") << false << false << int(CommandErrorCode::BulkSessionDisabled);
    // The session is enabled but the instrument is silent: this has to be reported as a
    // communication error, not as a disabled session.
    QTest::newRow("no answer") << true << true << int(CommandErrorCode::Communication);
}

void TestCommunicator::bulkSessionCheck()
{
    QFETCH(bool, enabled);
    QFETCH(bool, silent);
    QFETCH(int, code);
    instrument_->setBulkSessionEnabled(enabled);
    if (silent) {
        comm::AbstractCommand::setDefaultReplyTimeout(kShortTimeoutMs); // silence is awaited
        instrument_->setReplyFault(SimulatedInstrument::ReplyFault::Silent);
    }
    QCOMPARE(int(communicator_->checkBulkSessionEnabled()), code);
    // init() does not restore this setting, so the case turns it on again for those that follow.
    instrument_->setBulkSessionEnabled(true);
}

void TestCommunicator::channelMessages_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<QByteArray>("bytes");
    // Values out of range are limited, not wrapped: channel 20 becomes 15, giving the status byte
    // BF, and 200 becomes 127, or 7F.
    QTest::newRow("control change clamped") << 0 << QByteArray::fromHex("BF7F7F");
    // The middle of the 14-bit range is 8192, sent low seven bits first: 00, then 40.
    QTest::newRow("pitch bend centre") << 1 << QByteArray::fromHex("E30040");
    // Controller 7 is left alone by a reset, so the user's volume does not jump. An empty array
    // stands for no message at all.
    QTest::newRow("reset volume sends nothing") << 2 << QByteArray();
    // Expression goes back to full, 127, while modulation in the next row goes back to 0. Channels
    // count from 0, so channel 2 gives B2.
    QTest::newRow("reset expression") << 3 << QByteArray::fromHex("B20B7F");
    QTest::newRow("reset modulation") << 4 << QByteArray::fromHex("B20100");
    QTest::newRow("all sound off") << 5 << QByteArray::fromHex("B07800");
    QTest::newRow("reset all controllers") << 6 << QByteArray::fromHex("B97900");
    QTest::newRow("damper") << 7 << QByteArray::fromHex("B4407F");
}

void TestCommunicator::channelMessages()
{
    QFETCH(int, operation);
    QFETCH(QByteArray, bytes);
    switch (operation) {
    case 0: communicator_->sendControlChange(20, 200, -1, 127); break;
    case 1: communicator_->sendPitchBend(3, -1, 5); break;
    case 2: communicator_->resetController(2, 7); break;
    case 3: communicator_->resetController(2, 11); break;
    case 4: communicator_->resetController(2, 1); break;
    case 5: communicator_->sendAllSoundOff(0); break;
    case 6: communicator_->sendResetAllControllers(9); break;
    case 7: communicator_->sendDamperPedal(4, 127); break;
    }
    // A read behind it proves everything before it has gone out.
    communicator_->requestSingleValue(nullptr, PS::System, 183);
    QList<QByteArray> messages = received(*instrument_);
    QVERIFY(!messages.isEmpty());
    messages.removeLast(); // the read
    // The whole list is compared, so an extra message fails the case as much as a wrong one.
    QCOMPARE(messages, bytes.isEmpty() ? QList<QByteArray>{} : QList<QByteArray>{bytes});
}

void TestCommunicator::closedPortsFailAtOnce()
{
    communicator_->closeDevice();
    QVERIFY(!communicator_->isConnected());
    comm::AbstractCommand::setDefaultReplyTimeout(comm::AbstractCommand::kDefaultReplyTimeoutMs);
    // Closed ports drop the write as well: the log is checked for it at the end.
    communicator_->sendParameterValue(PS::Tone, TONE_TONE_LEVEL, 90, 0, 880, {}, PS::Work);
    QElapsedTimer t;
    t.start();
    // The full reply timeout is in force, so an end within half a second can't be a reply wait
    // that ran out.
    bool ok = true;
    QCOMPARE(communicator_->requestSingleValue(&ok, PS::System, 0), 0);
    QVERIFY(!ok);
    QVERIFY(t.elapsed() < 500); // no reply wait with closed ports
    QVERIFY(received(*instrument_).isEmpty());
}

void TestCommunicator::synchronousReadGivesUpBehindABusyQueue()
{
    comm::AbstractCommand::setDefaultReplyTimeout(kShortTimeoutMs);
    // Holds queue 3 for 1500 ms longer than the synchronous read is willing to wait, so the read
    // gives up before its turn comes.
    communicator_->enqueueWait(kShortTimeoutMs + KeyboardCommunicatorTed::kSynchronousAllowanceMs + 1500, 3);
    QElapsedTimer t;
    t.start();
    bool ok = true;
    communicator_->requestSingleValue(&ok, PS::System, 0);
    QVERIFY(!ok);
    // Given up, not unanswered: the editors must not take the 0 for a value.
    QCOMPARE(KeyboardCommunicatorTed::lastSynchronousError(), CommandErrorCode::Busy);
    // The read's patience is the timeout plus the allowance; the further 500 ms are slack for a
    // busy machine, still well short of the 1500.
    QVERIFY(t.elapsed() < kShortTimeoutMs + KeyboardCommunicatorTed::kSynchronousAllowanceMs + 500);
    QTRY_VERIFY_WITH_TIMEOUT(communicator_->queues().firstNonEmpty() < 0, 5000);
    // Empty queues just mean that the last command has been taken; this gives it time to send
    // anything it would send.
    QTest::qWait(100);
    QVERIFY(received(*instrument_).isEmpty()); // the abandoned read never asked
}

void TestCommunicator::systemParameterOperations()
{
    instrument_->setArea(PS::Tone, PS::User, 3, true, QStringLiteral("Warm Pad"), 1204);
    QSharedPointer<SystemProbeCommand> c(new SystemProbeCommand(communicator_->deviceHandler()));
    const CrossThreadCount finished(c.data(), qOverload<QVariant>(&comm::AbstractCommand::finished));
    communicator_->enqueue(3, c);
    QTRY_COMPARE(finished.count(), 1);
    // Names come back in their full length with the trailing blanks kept, as the area name below
    // does; nothing trims them.
    QCOMPARE(c->modelName, QStringLiteral("QN-4T   "));
    QCOMPARE(c->revision, 35520u);
    QCOMPARE(c->areaSize, QVector<int>{1204});
    QVERIFY(c->nameOk);
    QCOMPARE(c->areaName, QStringLiteral("Warm Pad        "));
    QCOMPARE(c->errorCode(), 0);

    instrument_->setRevision(0);
    // Goes in after setRevision(), into the first element, so that the text read back does not
    // form a number. The request then gives 0.
    instrument_->setSystemValue(SYSTEM_VERSION_IROM_CURRENT_REVISION, 0, 'x'); // not a number
    QSharedPointer<SystemProbeCommand> d(new SystemProbeCommand(communicator_->deviceHandler()));
    const CrossThreadCount done(d.data(), qOverload<QVariant>(&comm::AbstractCommand::finished));
    communicator_->enqueue(3, d);
    QTRY_COMPARE(done.count(), 1);
    QCOMPARE(d->revision, 0u);
    // init() leaves the revision as it is, so it is put back here for the cases that follow.
    instrument_->setRevision(SimulatedInstrument::kRevision);
}

void TestCommunicator::valuesToString_data()
{
    QTest::addColumn<QVector<int>>("values");
    QTest::addColumn<QString>("text");
    QTest::newRow("padded") << QVector<int>{'Q', 'N', '-', '4', 'T', ' ', ' ', ' '} << "QN-4T   ";
    // The text ends at the first 0: the X behind it is not taken. Blanks, as in the row above, are
    // kept.
    QTest::newRow("ends at 0") << QVector<int>{'Q', 'N', 0, 'X'} << "QN";
    QTest::newRow("empty") << QVector<int>{} << "";
}

void TestCommunicator::valuesToString()
{
    QFETCH(QVector<int>, values);
    QFETCH(QString, text);
    QCOMPARE(comm::PsValuesToString(values), text);
}

void TestCommunicator::reconnectEndsQueuedCommandsUnsent()
{
    // What waited is dropped unsent, yet ends (cancelled) so that whoever counted it sees it go.
    communicator_->enqueueWait(300, 3);
    const comm::CommandPtr dropped = comm::adoptCommand(
        new kub::ted::comm::MidiOutCommand(communicator_->deviceHandler(), QByteArray::fromHex("B00100")));
    QSignalSpy started(dropped.data(), SIGNAL(started(QVariant)));
    QSignalSpy finished(dropped.data(), SIGNAL(finished(QVariant)));
    communicator_->enqueue(3, dropped);
    QVERIFY(communicator_->reconnect());
    // Counted straight after reconnect(), with no event loop in between: the dropped command has
    // ended before the call returns.
    QCOMPARE(started.size(), 1);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(dropped->errorCode(), int(comm::CommandErrorCode::Cancelled));
    // Longer than the 300 ms wait ahead of it, so a command that had stayed in the queue would
    // have been sent by now.
    QTest::qWait(400);
    QVERIFY(!received(*instrument_).contains(QByteArray::fromHex("B00100")));
}

void TestCommunicator::clearingQueriesKeepsTheWrites()
{
    // A page change drops the reads still waiting, never a value the user has just set.
    QList<comm::AreaData> answers;
    // Holds the queue so that the write, the query and the channel message are all still waiting
    // when the queries are cleared.
    communicator_->enqueueWait(300, 3);
    const int pan = sysex::PsGetParameterId(PS::Patch, QStringLiteral("PATCH_PART_PAN"));
    communicator_->sendParameterValue(PS::Patch, pan, 21, 0, 14, {2}, PS::User);
    auto *area = new comm::AreaDataCommand(communicator_->deviceHandler(), PS::Tone, 4, PS::User);
    // Connected before the command is enqueued, so its end can't be missed. A cancelled query
    // still delivers an AreaData, with the error code in it.
    connect(area, qOverload<QVariant>(&comm::AbstractCommand::finished), this,
            [&](const QVariant &r) { answers << r.value<comm::AreaData>(); });
    communicator_->enqueue(3, comm::adoptCommand(area));
    communicator_->sendMidiMessage(QByteArray::fromHex("B00740"));
    communicator_->clearQueuedQueries(3);
    // One answer, at once: clearing ends the query before it returns, so a caller waiting for the
    // answer is not left hanging.
    QCOMPARE(answers.size(), 1);
    QCOMPARE(answers.first().errorCode, int(CommandErrorCode::Cancelled));
    QVERIFY(!communicator_->isQueueEmpty(3)); // the two writes wait on
    QTRY_COMPARE(instrument_->value(PS::Patch, PS::User, 14, pan, {2}, 0), 21);
    QTRY_VERIFY(received(*instrument_).contains(QByteArray::fromHex("B00740")));
    QTest::qWait(100);
    for (const QByteArray &m : received(*instrument_))
        QVERIFY(m.size() <= 5 || quint8(m[5]) != quint8(sysex::Command::IPR)); // no query went out
}

void TestCommunicator::actionWaitsForOneUnansweredRequest_data()
{
    QTest::addColumn<bool>("bulk"); // what goes unanswered: a bulk read (the parameter reads
                                    // answered), or every request
    QTest::newRow("a parameter read") << false;
    QTest::newRow("a bulk read") << true;
}

// An action whose request goes unanswered asks nothing more: the next read fails unasked. The
// question it asks in passing as it ends holds back no write sent after it. The replies lost
// meanwhile, the question too, the instrument answering again: the next action that ends, though
// it asked nothing, finds out.
void TestCommunicator::actionWaitsForOneUnansweredRequest()
{
    QFETCH(bool, bulk);
    comm::AbstractCommand::setDefaultReplyTimeout(kShortTimeoutMs); // silence is awaited
    // Shortens the steps of the bulk session, so that its retries are used up quickly.
    comm::BulkDumpCommand::setDefaultStepTimeout(100);
    // Runs on every way out, a failed check included, since init() resets neither the step timeout
    // nor the bulk silence.
    const auto restore = qScopeGuard([this] {
        comm::BulkDumpCommand::setDefaultStepTimeout(comm::BulkDumpCommand::kDefaultStepTimeoutMs);
        instrument_->bulk().setSilent(false);
    });
    if (bulk)
        instrument_->bulk().setSilent(true);
    else
        instrument_->setReplyFault(SimulatedInstrument::ReplyFault::Silent);
    {
        // Its lifetime marks one action: requests made in this block share one unanswered wait,
        // and the question is asked as the block ends.
        const KeyboardCommunicatorTed::WaitOnce action;
        int error = CommandErrorCode::None;
        if (bulk) {
            instrument_->setArea(PS::Tone, PS::User, 3, true, QStringLiteral("Stage Piano"), 0);
            QVERIFY(communicator_->receiveBulkDataOne(&error, PS::Tone, 3, PS::User).isEmpty());
            // The session's retries spent, the instrument's step unanswered.
            QCOMPARE(error, int(CommandErrorCode::ProtocolFailure));
        } else
            communicator_->requestSingleValue(nullptr, PS::System, 183);
        QVERIFY(!KeyboardCommunicatorTed::isAnswering());
        // Emptied here so that the check below sees just the second read. What stays in the log
        // for questionAndNextWrite() begins with the question.
        instrument_->clearLog();
        bool ok = true;
        communicator_->requestSingleValue(&ok, PS::System, 183);
        QVERIFY(!ok);
        // The read failed without a message going out, so it cost the user no second timeout.
        QCOMPARE(received(*instrument_), QList<QByteArray>());
    }
    const int pan = sysex::PsGetParameterId(PS::Patch, QStringLiteral("PATCH_PART_PAN"));
    // Each row writes a value of its own, and neither is the 21 that
    // clearingQueriesKeepsTheWrites() left in the same place, so an old value can't end the wait
    // below.
    const int value = bulk ? 23 : 24;
    communicator_->sendParameterValue(PS::Patch, pan, value, 0, 14, {2}, PS::User);
    QTRY_COMPARE(instrument_->value(PS::Patch, PS::User, 14, pan, {2}, 0), value);
    const auto [asked, written] = questionAndNextWrite(*instrument_);
    QVERIFY(asked >= 0 && written >= asked);
    // The log counts microseconds: 400 ms are 400000. A write held back until the question timed
    // out would come at least that much later.
    QVERIFY2(written - asked < kShortTimeoutMs * 1000, "the write waited behind the question");

    instrument_->setReplyFault(SimulatedInstrument::ReplyFault::None);
    // The question has to be over before the instrument's behaviour changes again, or it might be
    // answered by the wrong setting.
    QTRY_VERIFY_WITH_TIMEOUT(communicatorIdle(*communicator_), kCommunicatorSettleMs);
    {
        // The instrument answers again, unheard: nothing asked since the question was lost.
        instrument_->setReplyFault(SimulatedInstrument::ReplyFault::Silent);
        { const KeyboardCommunicatorTed::WaitOnce lost; }
        // Wait until this question has timed out as well; with replies back too early it could
        // still be answered and the lost reply would not be tested.
        QTRY_VERIFY_WITH_TIMEOUT(communicatorIdle(*communicator_), kCommunicatorSettleMs);
        instrument_->setReplyFault(SimulatedInstrument::ReplyFault::None);
    }
    // Left out for the bulk read: parameter reads were answered there, so the first action's
    // question could already have cleared the state.
    if (!bulk)
        QVERIFY(!KeyboardCommunicatorTed::isAnswering());
    { const KeyboardCommunicatorTed::WaitOnce sparing; }
    // Polled because the end of an action does not wait for the answer to its question; the state
    // changes when the reply arrives.
    QTRY_VERIFY(KeyboardCommunicatorTed::isAnswering());
}

TONALIS_TEST_MAIN(TestCommunicator)
#include "tst_communicator.moc"
