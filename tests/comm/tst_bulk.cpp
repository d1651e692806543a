// Bulk sessions against the simulated instrument: whole areas sent and received, the checks
// before a session, retries and packet-size reduction, suspension, cancellation and the small
// commands around a series.

#include <sk/source/comm/BulkSendCommand.h>
#include <sk/source/comm/BulkSeriesCommands.h>
#include <sk/source/comm/CommandResults.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/etc/GenericChecker.h>
#include <sk/source/midi/DeviceHandler.h>
#include <sk/source/midi/sysex/HBSDecoder.h>
#include <sk/source/midi/sysex/IPRDecoder.h>
#include <sk/source/midi/sysex/IPREncoder.h>
#include <sk/source/midi/sysex/IPSDecoder.h>
#include <sk/source/midi/sysex/MsgError.h>
#include <sk/source/midi/sysex/SCMDecoder.h>
#include <sk/source/midi/sysex/SysexFrame.h>
#include <sk/source/ps/PsParameterNames.h>
#include <tests/support/CommunicatorIdle.h>
#include <tests/support/TestMain.h>


#include <simulator/SimulatedInstrument.h>

#include <QBuffer>

#include <atomic>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMutex>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QTimer>
#include <QTest>

using namespace kub::skpr;
using platform::instrument::SimulatedInstrument;
using TransferItem = data::DataCategory::TransferItem;
namespace CommandErrorCode = comm::CommandErrorCode;
namespace Command = sysex::Command;
namespace PS = sysex::PS;

namespace {

using enum kub::skpr::sysex::PsParam::Spec::Id;

// The shortened time-outs of the tests that await silence.
constexpr int kStepTimeoutMs = 300;
// Used together with the step time-out by expectSilence(); init() puts the regular times back
// before the next test.
constexpr int kReplyTimeoutMs = 300;

// Byte i is i * 7 + seed, cut to eight bits: 3, 10, 17 and so on with the default seed. The
// pattern repeats after 256 bytes, not after a packet of 152, so neighbouring packets differ and a
// lost or swapped one shows in a comparison.
QByteArray sequence(int length, int seed = 3)
{
    QByteArray data(length, '\0');
    for (int i = 0; i < length; ++i)
        data[i] = char(i * 7 + seed);
    return data;
}

// The command number is the byte at index 5, read as unsigned. A shorter message gives -1, which
// equals no byte value and so matches no command.
int kindOf(const QByteArray &m)
{
    return m.size() > 5 ? quint8(m[5]) : -1;
}

// The messages the instrument received since the log was cleared, by command, with a short text
// for each: "SBS3", "HBS14:76" (category and data length), "ERR0", "IPR0:183", "IPS42:18=1", ...
QStringList conversation(SimulatedInstrument &instrument)
{
    QStringList lines;
    for (const auto &e : instrument.log()) {
        // The log holds both directions; the instrument's own replies are left out here.
        if (!e.incoming)
            continue;
        const QByteArray &m = e.bytes;
        switch (kindOf(m)) {
        case Command::SBS:
            lines << QStringLiteral("SBS%1").arg(int(m[6]));
            break;
        case Command::ERR:
            lines << QStringLiteral("ERR%1").arg(int(m[6]));
            break;
        case Command::EXI:
            lines << QStringLiteral("EXI");
            break;
        case Command::HBS: {
            sysex::HBSDecoder d;
            d.decode(m);
            lines << QStringLiteral("HBS%1:%2").arg(d.area().category).arg(d.data().size());
            break;
        }
        case Command::IPR: {
            sysex::IPRDecoder d;
            d.decode(m);
            lines << QStringLiteral("IPR%1:%2").arg(d.header().area.category).arg(d.header().parameterId);
            break;
        }
        case Command::IPS: {
            sysex::IPSDecoder d;
            d.decode(m);
            // A message with several values is shown with its first one, as in "IPS42:18=0".
            lines << QStringLiteral("IPS%1:%2=%3").arg(d.header().area.category).arg(d.header().parameterId).arg(d.values().value(0));
            break;
        }
        // The remaining commands share one layout of command, category and memory type, so a
        // request for category 3 in memory type 1 reads "HBR3/1". A command missing from the table
        // gets an empty name, and its line starts with the category.
        default: {
            sysex::SCMDecoder d;
            d.decode(m);
            static const QHash<int, QString> names{{Command::HBR, "HBR"}, {Command::ACK, "ACK"}, {Command::RJC, "RJC"},
                                                   {Command::ESS, "ESS"}, {Command::EBS, "EBS"}};
            lines << QStringLiteral("%1%2/%3").arg(names.value(d.command())).arg(d.area().category).arg(d.area().memType);
        }
        }
    }
    return lines;
}

// Parameter reads and writes both start with "IP", so one prefix drops them. The order of the
// other lines is kept, which lets the tests compare whole sessions.
QStringList bulkOnly(const QStringList &lines)
{
    QStringList out;
    for (const QString &l : lines) {
        if (!l.startsWith(QStringLiteral("IP")))
            out << l;
    }
    return out;
}

// Agrees or refuses, and can cancel the command that asks it.
class Checker : public etc::GenericChecker {
public:
    bool answer = true;
    // Not owned. The command is cancelled from inside its own question, a point before the session
    // start that a test could not hit reliably from another thread.
    comm::AbstractCommand *cancelOnAsk = nullptr;
    int asked = 0;
    bool check(const QVariant &) override
    {
        // The count lets a test prove that the question was really put. The cancel comes before
        // the answer, so a command can be agreed to and cancelled at once.
        ++asked;
        if (cancelOnAsk)
            cancelOnAsk->cancel();
        return answer;
    }
};

} // namespace

// The tests share one simulated instrument and one communicator, and area contents stay from one
// test to the next. A send to an area that already holds data needs a checker, so a new test
// should take an unused area number or supply one.
class TestBulk : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void sendAndReceiveOneArea();
    void wholeStageSettingRoundTrips();
    void stepTimeoutInRealTime();
    void packetOfAnotherAreaIsRefused();
    void receiveSeveralAreas();
    void checksBeforeASession_data();
    void checksBeforeASession();
    void replaceNeedsAgreement();
    void pictureGoesFirst();
    void nothingToSend();
    void skipsEntriesWithoutCategory();
    void errRepliesShrinkThePackets_data();
    void errRepliesShrinkThePackets();
    void silentInstrumentIsRejected();
    void corruptPacketIsAskedAgain();
    void shortAreaFailsTheReceive();
    void workPatchReceiveRenewsArpeggio();
    void userTonesNeedTheDescribedFirmware();
    void oldFirmwareBracketsTheStart();
    void cancelBeforeTheStartRejectsEverything();
    void suspendKeepsTheSessionAlive();
    void runningCount();
    void endOfSeriesAndReject();
    void receiveAlwaysYieldsItsRecord_data();
    void receiveAlwaysYieldsItsRecord();
    void failedPowerOffReadStillRejects();
    void cancelReachesAWaitWithinOneStep();
    void progressStaysWithinItsTotal();
    void synchronousTransferBehindALongJobSaysBusy();

private:
    // Both values are static defaults, so they also hold for commands that the communicator
    // creates itself, until init() sets them back.
    static void expectSilence()
    {
        comm::AbstractCommand::setDefaultReplyTimeout(kReplyTimeoutMs);
        comm::BulkDumpCommand::setDefaultStepTimeout(kStepTimeoutMs);
    }
    // Queues the command on queue 3 and waits for it; returns its result.
    QVariant run(const QSharedPointer<comm::AbstractCommand> &command);
    QSharedPointer<comm::BulkSendCommand> sender(int category, int number, const QByteArray &data,
                                                 int memType = PS::User);

    // Must exist before the communicator is fetched and outlive it.
    std::unique_ptr<SimulatedInstrument> instrument_;
    // Obtained from instance() but deleted by cleanupTestCase().
    comm::KeyboardCommunicator *communicator_ = nullptr;
};

void TestBulk::initTestCase()
{
    // The simulator comes first: the connection is checked right after the communicator is
    // fetched, without waiting for an instrument to turn up.
    instrument_ = std::make_unique<SimulatedInstrument>();
    communicator_ = comm::KeyboardCommunicator::instance();
    QVERIFY(communicator_->isConnected());
    QString model = QStringLiteral("QN-4T");
    data::currentKeyboardInfo = data::KeyboardInfo::find(model, SimulatedInstrument::kRevision);
    QVERIFY(data::currentKeyboardInfo);
}

void TestBulk::init()
{
    // Answers get the instrument's own time; a test that awaits silence shortens it.
    comm::AbstractCommand::setDefaultReplyTimeout(comm::AbstractCommand::kDefaultReplyTimeoutMs);
    comm::BulkDumpCommand::setDefaultStepTimeout(comm::BulkDumpCommand::kDefaultStepTimeoutMs);
    // A failed check leaves its test at once and skips the lines that would undo its settings, so
    // the faults are taken back here as well.
    instrument_->setReplyFault(SimulatedInstrument::ReplyFault::None);
    instrument_->setBulkSessionEnabled(true);
    instrument_->bulk().setSilent(false);
    instrument_->bulk().setErrorReplies(0);
    instrument_->bulk().setShortBy(0);
    instrument_->bulk().delayNextReply(0);
    // Comes last, so that each test counts its messages from an empty log.
    instrument_->clearLog();
}

void TestBulk::cleanup()
{
    // Whatever a test changed, and the series end its transfers queued, is over before the next.
    QString model = QStringLiteral("QN-4T");
    // The description and the simulator's revision are put back as a pair;
    // userTonesNeedTheDescribedFirmware shows a transfer failing when they differ.
    data::currentKeyboardInfo = data::KeyboardInfo::find(model, SimulatedInstrument::kRevision);
    instrument_->setRevision(SimulatedInstrument::kRevision);
    instrument_->setReplyDelay(0);
    QTRY_VERIFY_WITH_TIMEOUT(communicatorIdle(*communicator_), kCommunicatorSettleMs);
    QTest::qWait(30);
}

void TestBulk::cleanupTestCase()
{
    // The communicator goes while the instrument it talks to still exists.
    delete communicator_;
    instrument_.reset();
}

QVariant TestBulk::run(const QSharedPointer<comm::AbstractCommand> &command)
{
    QVariant result;
    // The direct connection stores the record on the thread that emits it. It is made before the
    // spy's, and slots run in the order they were connected, so once the spy has an entry the
    // result is already written.
    connect(command.data(), qOverload<QVariant>(&comm::AbstractCommand::finished), this,
            [&](const QVariant &r) { result = r; }, Qt::DirectConnection);
    QSignalSpy finished(command.data(), SIGNAL(finished(QVariant)));
    // Both connections stand before the command is queued, so even one that ends at once is
    // noticed.
    communicator_->enqueue(3, command);
    // The spy records on the communication thread: the signal may be in before any wait begins.
    for (QDeadlineTimer deadline(20000); finished.isEmpty();) {
        // After 20 seconds an invalid QVariant is returned. The callers' value<>() turns that into
        // a default record, so their comparison of the error code has to tell it from a real
        // result.
        if (deadline.hasExpired())
            return {};
        QTest::qWait(5);
    }
    return result;
}

// How a receive is made to end before its session.
enum class EarlyEnd { Silent, ClosedPort, CancelledInQueue, BulkDisabled };
// Lets the enum travel through the QTest data table as a column of its own.
Q_DECLARE_METATYPE(EarlyEnd)

QSharedPointer<comm::BulkSendCommand> TestBulk::sender(int category, int number, const QByteArray &data, int memType)
{
    // The command needs the buffer in its constructor, so the buffer is made without a parent and
    // becomes the command's child afterwards. It then lives exactly as long as the command,
    // however long a queue holds on to that.
    auto *buffer = new QBuffer;
    buffer->setData(data);
    QSharedPointer<comm::BulkSendCommand> c(new comm::BulkSendCommand(communicator_->deviceHandler(), category, number, buffer));
    buffer->setParent(c.data());
    c->memType = memType;
    return c;
}

void TestBulk::sendAndReceiveOneArea()
{
    // 500 bytes make three packets of 152 and one of 44. The picture before them takes 152 + 152 +
    // 81 = 385 bytes, in the same session.
    const QByteArray data = sequence(500);
    QCOMPARE(communicator_->sendBulkDataOne(PS::Tone, data, 3, PS::User), CommandErrorCode::None);
    QCOMPARE(instrument_->areaData(PS::Tone, PS::User, 3), data);
    // The end of the series is queued by the transfer and can arrive after the call has returned.
    // Waiting for it also keeps it out of the log that is cleared before the receive.
    QTRY_VERIFY(conversation(*instrument_).contains(QStringLiteral("EBS3/1")));
    // The display shows the loading picture first.
    QTRY_COMPARE(bulkOnly(conversation(*instrument_)),
                 (QStringList{"SBS3", "HBS40:152", "HBS40:152", "HBS40:81", "ESS40/3", "HBS3:152", "HBS3:152", "HBS3:152",
                              "HBS3:44", "ESS3/1", "EXI", "EBS3/1"}));

    instrument_->clearLog();
    // Starts at -1 so that the 0 below proves the call wrote it.
    int error = -1;
    QCOMPARE(communicator_->receiveBulkDataOne(&error, PS::Tone, 3, PS::User), data);
    QCOMPARE(error, 0);
    QTRY_VERIFY(conversation(*instrument_).contains(QStringLiteral("EBS3/1")));
    const QStringList received = bulkOnly(conversation(*instrument_));
    // Without an "ESS40/3" the index is -1 and the start becomes 0, where "SBS3" makes the
    // comparison below fail. The number of picture packets does not matter this way.
    const qsizetype afterPicture = received.indexOf(QStringLiteral("ESS40/3")) + 1;
    QCOMPARE(received.mid(0, 2), (QStringList{"SBS3", "HBS40:152"})); // the saving picture
    QCOMPARE(received.mid(afterPicture, 3), (QStringList{"SBS2", "HBR3/1", "ACK3/1"}));
}

void TestBulk::wholeStageSettingRoundTrips()
{
    // 11612 bytes need 77 packets, 76 of 152 and a last one of 60, so this covers a long session
    // and its short end in both directions.
    QByteArray image = sequence(11612, 11);
    QCOMPARE(communicator_->sendBulkDataOne(PS::Patch, image, 42, PS::User), CommandErrorCode::None);
    int error = -1;
    QCOMPARE(communicator_->receiveBulkDataOne(&error, PS::Patch, 42, PS::User), image);
    QCOMPARE(error, 0);
}

void TestBulk::stepTimeoutInRealTime()
{
    // The instrument's own pace: a reply within the step time is taken as it is, a later one
    // costs an ERR first. Only the session start is slow; the margins leave room for a busy machine.
    comm::BulkDumpCommand::setDefaultStepTimeout(comm::BulkDumpCommand::kDefaultStepTimeoutMs);
    // One delay lies a second below the step time and one half a second above it, so the two
    // rounds straddle the limit.
    for (const int delay : {comm::BulkDumpCommand::kDefaultStepTimeoutMs - 1000, comm::BulkDumpCommand::kDefaultStepTimeoutMs + 500}) {
        const bool late = delay > comm::BulkDumpCommand::kDefaultStepTimeoutMs;
        instrument_->clearLog();
        // Holds back the next reply, which is the one to the session start; the packets after it
        // are answered at the normal pace.
        instrument_->bulk().delayNextReply(delay);
        // The rounds use drum areas 31 and 30. The second round would otherwise find the data of
        // the first and, without a checker, be turned down before its session.
        auto c = sender(PS::Drum, late ? 31 : 30, sequence(10));
        QCOMPARE(run(c).value<comm::BulkSendCommandResult>().errorCode, 0);
        // What follows this session's start (the previous session's EXI may be logged before it).
        QTRY_COMPARE(bulkOnly(conversation(*instrument_)).value(bulkOnly(conversation(*instrument_)).indexOf(QStringLiteral("SBS3")) + 1),
                     late ? QStringLiteral("ERR0") : QStringLiteral("HBS6:10"));
    }
}

void TestBulk::packetOfAnotherAreaIsRefused()
{
    // Bytes of another area would land in this one: each such packet is refused until the
    // session gives up.
    instrument_->setAreaData(PS::Drum, PS::User, 11, sequence(100));
    QSharedPointer<comm::BulkReceiveCommand> c(
        new comm::BulkReceiveCommand(communicator_->deviceHandler(), PS::Drum, 11, new QBuffer));
    c->memType = PS::User;
    instrument_->bulk().setForeignPackets(true);
    const auto r = run(c).value<comm::BulkReceiveCommandResult>();
    // Switched off before the first comparison, because a failed one leaves the test here and
    // init() does not reset this setting.
    instrument_->bulk().setForeignPackets(false);
    QCOMPARE(r.errorCode, int(CommandErrorCode::ProtocolFailure));
    QVERIFY(!r.completed);
    // Three refusals, the same number of retries that silentInstrumentIsRejected sees before the
    // session is given up. The code 1 marks a wrong area, where 0 stands for a missing answer and
    // 2 for a damaged packet.
    QCOMPARE(bulkOnly(conversation(*instrument_)).filter(QStringLiteral("ERR1")).size(), 3);
}

void TestBulk::receiveSeveralAreas()
{
    // An area without data still has to come back as an item, in its place and with empty data, so
    // that the result matches the request entry by entry.
    instrument_->setAreaData(PS::LayerTone, PS::User, 1, QByteArray());
    instrument_->setAreaData(PS::LayerTone, PS::User, 2, sequence(412, 5));
    instrument_->setAreaData(PS::Tone, PS::User, 10, sequence(536, 9));
    int error = -1;
    const QList<TransferItem> items = communicator_->receiveBulkData(
        &error, {{PS::LayerTone, PS::User, 1, {}}, {PS::LayerTone, PS::User, 2, {}}, {PS::Tone, PS::User, 10, {}}});
    QCOMPARE(error, 0);
    QCOMPARE(items.size(), 3);
    QCOMPARE(items[0], (TransferItem{PS::LayerTone, PS::User, 1, {}}));
    QCOMPARE(items[1], (TransferItem{PS::LayerTone, PS::User, 2, sequence(412, 5)}));
    QCOMPARE(items[2], (TransferItem{PS::Tone, PS::User, 10, sequence(536, 9)}));
    QTRY_COMPARE(bulkOnly(conversation(*instrument_)).filter(QStringLiteral("HBR")),
             (QStringList{"HBR9/1", "HBR3/1"})); // the empty area is not asked for
}

void TestBulk::checksBeforeASession_data()
{
    // The number selects the case in the switch of the test below.
    QTest::addColumn<int>("setup");
    QTest::addColumn<int>("code");
    QTest::newRow("bulk disabled") << 0 << int(CommandErrorCode::BulkSessionDisabled);
    QTest::newRow("no answer") << 1 << int(CommandErrorCode::Communication);
    QTest::newRow("memory full") << 2 << int(CommandErrorCode::MemoryFull);
    QTest::newRow("area not as expected") << 3 << int(CommandErrorCode::PianoDataDifferent);
}

void TestBulk::checksBeforeASession()
{
    QFETCH(int, setup);
    QFETCH(int, code);
    // Shortened for this row alone; the others get real answers, which a time-out of 300 ms could
    // cut off on a slow machine.
    if (setup == 1)
        expectSilence();
    auto c = sender(PS::Drum, 4, sequence(300));
    switch (setup) {
    case 0:
        instrument_->setBulkSessionEnabled(false);
        break;
    case 1:
        instrument_->setReplyFault(SimulatedInstrument::ReplyFault::Silent);
        break;
    case 2:
        // The area offers 200 bytes for the 300 to be sent.
        instrument_->setMemorySize(PS::Drum, PS::User, 200);
        break;
    case 3:
        // The command is told to expect a "Kit" in the area, which this test never puts there, so
        // the check ends it before a session.
        c->areaCheck = {true, true, QStringLiteral("Kit"), 300};
        break;
    }
    const auto r = run(c).value<comm::BulkSendCommandResult>();
    QCOMPARE(r.errorCode, code);
    QCOMPARE(r.category, int(PS::Drum));
    QTRY_COMPARE(bulkOnly(conversation(*instrument_)), QStringList{}); // no bulk message at all
    // init() leaves the memory size alone, so the row that shrank it must not pass the small size
    // on to later tests.
    instrument_->setMemorySize(PS::Drum, PS::User, SimulatedInstrument::kDefaultAreaBytes);
}

void TestBulk::replaceNeedsAgreement()
{
    // The ten bytes make the area occupied, which is what brings up the question in the three
    // sends that follow.
    instrument_->setAreaData(PS::Tone, PS::User, 20, sequence(10));
    auto withoutChecker = sender(PS::Tone, 20, sequence(100));
    // With nobody to ask, the occupied area is left as it is and the command ends with an error.
    QCOMPARE(run(withoutChecker).value<comm::BulkSendCommandResult>().errorCode, int(CommandErrorCode::Other));
    QCOMPARE(instrument_->areaData(PS::Tone, PS::User, 20), sequence(10));
    auto refused = sender(PS::Tone, 20, sequence(100));
    Checker no;
    no.answer = false;
    refused->checker = &no;
    // A refusal counts as a normal end with code 0, so a caller cannot tell from the code alone
    // that nothing was sent.
    QCOMPARE(run(refused).value<comm::BulkSendCommandResult>().errorCode, 0);
    QCOMPARE(no.asked, 1);
    QVERIFY(!conversation(*instrument_).contains(QStringLiteral("SBS3")));
    QCOMPARE(instrument_->areaData(PS::Tone, PS::User, 20), sequence(10));

    auto agreed = sender(PS::Tone, 20, sequence(100));
    Checker yes;
    // The checker is borrowed and must live until the command has finished; run() waits for that.
    agreed->checker = &yes;
    QCOMPARE(run(agreed).value<comm::BulkSendCommandResult>().errorCode, 0);
    QCOMPARE(instrument_->areaData(PS::Tone, PS::User, 20), sequence(100));
}

void TestBulk::pictureGoesFirst()
{
    QTemporaryFile picture;
    QVERIFY(picture.open());
    picture.write(sequence(40));
    // Closing writes the bytes out, so the command can read them by file name. The file itself
    // stays until the QTemporaryFile goes out of scope.
    picture.close();
    auto c = sender(PS::Tone, 30, sequence(60));
    c->lcdImagePath = picture.fileName();
    QSignalSpy progress(c.data(), SIGNAL(progress(int,int)));
    QCOMPARE(run(c).value<comm::BulkSendCommandResult>().errorCode, 0);
    QTRY_COMPARE(bulkOnly(conversation(*instrument_)), (QStringList{"SBS3", "HBS40:40", "ESS40/3", "HBS3:60", "ESS3/1", "EXI"}));
    // The picture lands in an area of its own in work memory, apart from the tone data.
    QCOMPARE(instrument_->areaData(PS::LcdController, PS::Work, 0), sequence(40));
    // The picture counts toward both what is done and the total.
    QCOMPARE(progress.last().at(0).toInt(), 100);
    // 40 bytes of picture and 60 of tone give 100 of 100. Leaving the picture out of the total
    // would end at 100 of 60.
    QCOMPARE(progress.last().at(1).toInt(), 100);

    instrument_->clearLog();
    // A picture is enough to open a session: the tone has no data and no packet of its own goes
    // out. With neither picture nor data the same command ends with FileFormat, as nothingToSend
    // shows.
    auto pictureOnly = sender(PS::Tone, 31, QByteArray());
    pictureOnly->lcdImagePath = picture.fileName();
    QCOMPARE(run(pictureOnly).value<comm::BulkSendCommandResult>().errorCode, 0);
    QTRY_COMPARE(bulkOnly(conversation(*instrument_)), (QStringList{"SBS3", "HBS40:40", "ESS40/3", "EXI"}));
}

void TestBulk::nothingToSend()
{
    // The empty data is noticed before a session is opened, so the instrument sees no bulk message
    // and need not be told of an end.
    auto c = sender(PS::Tone, 32, QByteArray());
    QCOMPARE(run(c).value<comm::BulkSendCommandResult>().errorCode, int(CommandErrorCode::FileFormat));
    QTRY_COMPARE(bulkOnly(conversation(*instrument_)), QStringList{});
}

void TestBulk::skipsEntriesWithoutCategory()
{
    auto c = sender(PS::Tone, 33, sequence(20));
    // The entry without a category carries 20 bytes all the same, so it is skipped for its
    // category and not for being empty.
    c->extraEntries = {{PS::NoCategory, PS::User, 0, sequence(20)}, {PS::Drum, PS::User, 5, sequence(30)}};
    // Puts the extra entries before the command's own data, which is why the drum area precedes
    // the tone in the packets below.
    c->mainEntryFirst = false;
    QCOMPARE(run(c).value<comm::BulkSendCommandResult>().errorCode, 0);
    // Two reads, one for the drum entry and one for the tone.
    QCOMPARE(conversation(*instrument_).filter(QStringLiteral("IPR0:180")).size(), 2); // no free-space read for it
    QTRY_COMPARE(bulkOnly(conversation(*instrument_)), (QStringList{"SBS3", "HBS6:30", "ESS6/1", "HBS3:20", "ESS3/1", "EXI"}));
}

void TestBulk::errRepliesShrinkThePackets_data()
{
    QTest::addColumn<int>("errors");
    QTest::addColumn<QStringList>("packets");
    QTest::addColumn<int>("code");
    // Each error halves the packet, 152 to 76 to 38, and the next half, 19, is raised to the
    // smallest size of 32. The refused packets delivered nothing, so the full 200 bytes still
    // follow: six packets of 32 and one of 8.
    QTest::newRow("three, then on") << 3
        << QStringList{"HBS3:152", "HBS3:76", "HBS3:38", "HBS3:32", "HBS3:32", "HBS3:32", "HBS3:32", "HBS3:32", "HBS3:32", "HBS3:8"}
        << 0;
    // The fourth error exhausts the retries, so the packet of 32 is not repeated.
    QTest::newRow("four: rejected") << 4 << QStringList{"HBS3:152", "HBS3:76", "HBS3:38", "HBS3:32"}
                                    << int(CommandErrorCode::ProtocolFailure);
}

void TestBulk::errRepliesShrinkThePackets()
{
    QFETCH(int, errors);
    QFETCH(QStringList, packets);
    QFETCH(int, code);
    instrument_->bulk().setErrorReplies(errors);
    // The area number depends on the row, 43 or 44, so neither row meets data the other one left.
    auto c = sender(PS::Tone, 40 + errors, sequence(200));
    QCOMPARE(run(c).value<comm::BulkSendCommandResult>().errorCode, code);
    // The closing message is awaited before the packets are compared, since the instrument may log
    // it after the command has finished.
    QTRY_COMPARE(bulkOnly(conversation(*instrument_)).last(), code ? QStringLiteral("RJC3/1") : QStringLiteral("EXI"));
    QCOMPARE(bulkOnly(conversation(*instrument_)).filter(QStringLiteral("HBS")), packets);
    // A rejected session leaves nothing behind, not even the part that was sent.
    QCOMPARE(instrument_->areaData(PS::Tone, PS::User, 40 + errors), code ? QByteArray() : sequence(200));
}

void TestBulk::silentInstrumentIsRejected()
{
    expectSilence();
    instrument_->bulk().setSilent(true);
    auto c = sender(PS::Tone, 49, sequence(50));
    QElapsedTimer t;
    t.start();
    QCOMPARE(run(c).value<comm::BulkSendCommandResult>().errorCode, int(CommandErrorCode::ProtocolFailure));
    // Four waits of 300 ms make at least 1200 ms: one after the session start and one after each
    // of the three ERR messages. The RJC goes out when the last of them has passed.
    QVERIFY(t.elapsed() >= 4 * kStepTimeoutMs);
    QTRY_COMPARE(bulkOnly(conversation(*instrument_)), (QStringList{"SBS3", "ERR0", "ERR0", "ERR0", "RJC3/1"}));
}

void TestBulk::corruptPacketIsAskedAgain()
{
    instrument_->setAreaData(PS::Drum, PS::User, 6, sequence(400, 1));
    // One packet arrives damaged and is asked for again with code 2. The result must equal the
    // original, so the damaged bytes are neither kept nor doubled.
    instrument_->bulk().setCorruptPackets(1);
    int error = -1;
    QCOMPARE(communicator_->receiveBulkDataOne(&error, PS::Drum, 6, PS::User), sequence(400, 1));
    QCOMPARE(error, 0);
    QTRY_COMPARE(bulkOnly(conversation(*instrument_)).filter(QStringLiteral("ERR")), QStringList{"ERR2"});
}

void TestBulk::shortAreaFailsTheReceive()
{
    instrument_->setAreaData(PS::Drum, PS::User, 7, sequence(300));
    // The receive has to return nothing at all here; passing on 290 of 300 bytes would let a
    // caller store a broken area.
    instrument_->bulk().setShortBy(10);
    int error = -1;
    QCOMPARE(communicator_->receiveBulkDataOne(&error, PS::Drum, 7, PS::User), QByteArray());
    QCOMPARE(error, int(CommandErrorCode::Communication));
}

void TestBulk::workPatchReceiveRenewsArpeggio()
{
    instrument_->setAreaData(PS::Patch, PS::Work, 201, sequence(64));
    int error = -1;
    QCOMPARE(communicator_->receiveBulkDataOne(&error, PS::Patch, 201, PS::Work), sequence(64));
    const QStringList talk = conversation(*instrument_);
    // Checked on its own first: a missing entry has index -1, which would count as being before
    // "SBS2" in the next line.
    QVERIFY(talk.contains(QStringLiteral("IPS0:202=0")));
    QVERIFY(talk.indexOf(QStringLiteral("IPS0:202=0")) < talk.indexOf(QStringLiteral("SBS2")));
}

void TestBulk::userTonesNeedTheDescribedFirmware()
{
    // The simulator changes its revision while the program's description keeps the usual one. That
    // mismatch stops the tone transfer before its session.
    instrument_->setRevision(35517);
    auto c = sender(PS::Tone, 42, sequence(20));
    QCOMPARE(run(c).value<comm::BulkSendCommandResult>().errorCode, int(CommandErrorCode::Communication));
    QTRY_COMPARE(bulkOnly(conversation(*instrument_)), QStringList{});
    instrument_->setRevision(SimulatedInstrument::kRevision);
}

void TestBulk::oldFirmwareBracketsTheStart()
{
    QString model = QStringLiteral("QN-4T");
    data::KeyboardInfo *current = data::currentKeyboardInfo;
    // Description and instrument change together, so the program knows it is dealing with the
    // older firmware and takes the extra steps.
    data::currentKeyboardInfo = data::KeyboardInfo::find(model, 35517);
    instrument_->setRevision(35517);
    instrument_->setValue(PS::Spec, PS::Work, 0, SPEC_APO_MODE, {}, 0, 1); // auto power-off on
    instrument_->setValue(PS::Spec, PS::Work, 0, SPEC_AUTO_RESUME, {}, 0, 0); // auto resume off
    auto c = sender(PS::Drum, 8, sequence(20));
    QCOMPARE(run(c).value<comm::BulkSendCommandResult>().errorCode, 0);
    const QStringList talk = conversation(*instrument_);
    const qsizetype sbs = talk.indexOf(QStringLiteral("SBS3"));
    // Five lines around the start: both settings are read, auto power-off is switched off, the
    // session starts, and the value read before is written back at once. Auto resume is read but
    // not written.
    QCOMPARE(talk.mid(sbs - 3, 5), (QStringList{"IPR42:18", "IPR42:19", "IPS42:18=0", "SBS3", "IPS42:18=1"}));
    QCOMPARE(instrument_->value(PS::Spec, PS::Work, 0, SPEC_APO_MODE, {}, 0), 1);

    // The second half is the counterpart: with the usual firmware the same kind of transfer must
    // not touch these settings.
    data::currentKeyboardInfo = current;
    instrument_->setRevision(SimulatedInstrument::kRevision);
    // Leaves time for the last messages of the first session to arrive before the log is cleared.
    QTest::qWait(30);
    instrument_->clearLog();
    // Another area number than before, because area 8 now holds data and this command has no
    // checker.
    QCOMPARE(run(sender(PS::Drum, 10, sequence(20))).value<comm::BulkSendCommandResult>().errorCode, 0);
    QVERIFY(conversation(*instrument_).filter(QStringLiteral("IPR42")).isEmpty());
}

void TestBulk::cancelBeforeTheStartRejectsEverything()
{
    QString model = QStringLiteral("QN-4T");
    data::KeyboardInfo *current = data::currentKeyboardInfo;
    data::currentKeyboardInfo = data::KeyboardInfo::find(model, 35517);
    instrument_->setRevision(35517);
    // The area has to be occupied, or the checker that does the cancelling would never be asked.
    instrument_->setAreaData(PS::Drum, PS::User, 9, sequence(5));
    auto c = sender(PS::Drum, 9, sequence(20));
    Checker cancelling;
    cancelling.cancelOnAsk = c.data();
    c->checker = &cancelling;
    QCOMPARE(run(c).value<comm::BulkSendCommandResult>().errorCode, int(CommandErrorCode::Cancelled));
    // Compared with oldFirmwareBracketsTheStart, the two reads still go out, but an RJC stands in
    // place of each of the three messages after them: the power-off write, the session start and
    // the write back. The instrument's setting is therefore not touched.
    QTRY_COMPARE(conversation(*instrument_).mid(conversation(*instrument_).size() - 5),
                 (QStringList{"IPR42:18", "IPR42:19", "RJC6/1", "RJC6/1", "RJC6/1"}));
    QCOMPARE(instrument_->areaData(PS::Drum, PS::User, 9), sequence(5));
    data::currentKeyboardInfo = current;
    instrument_->setRevision(SimulatedInstrument::kRevision);
}

void TestBulk::suspendKeepsTheSessionAlive()
{
    instrument_->setReplyDelay(15);
    // Twelve full packets, each answered after 15 ms, leave plenty of session to go when the pause
    // starts at the second.
    auto c = sender(PS::Tone, 60, sequence(152 * 12));
    QSignalSpy finished(c.data(), SIGNAL(finished(QVariant)));
    // The pause starts at the second packet on the communication thread itself, so the session
    // is surely open, however late this thread gets to run.
    std::atomic_int reports{0};
    // When each EXI left, taken on the sending thread right after the send.
    QElapsedTimer clock;
    clock.start();
    // The times are added on the sending thread and read on this one.
    QMutex exiMutex;
    QList<qint64> exiTimes;
    QObject watcher; // ends both watches before what they write to goes
    QObject::connect(
        communicator_->deviceHandler(), &midi::DeviceHandler::sent, &watcher,
        [&](const QByteArray &message) {
            if (kindOf(message) == Command::EXI) {
                QMutexLocker lock(&exiMutex);
                // Microseconds, which is why the interval below is multiplied by 1000.
                exiTimes << clock.nsecsElapsed() / 1000;
            }
        },
        Qt::DirectConnection);
    QObject::connect(
        c.data(), &comm::AbstractCommand::progress, &watcher,
        [&reports, command = c.data()] {
            // The direct connection matters: the command is suspended before it can go on to its
            // next packet. A queued call would arrive later, and the count of two reports would no
            // longer hold.
            if (++reports == 2)
                command->setSuspended(true);
        },
        Qt::DirectConnection);
    communicator_->enqueue(3, c);
    QTRY_VERIFY(c->isSuspended());
    QTest::qWait(900);
    // Taken before the session resumes, since the reports go on from then.
    const int afterPause = reports;
    c->setSuspended(false);
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 10000);
    instrument_->setReplyDelay(0);
    // No packet goes out during the pause.
    QCOMPARE(afterPause, 2);
    QCOMPARE(instrument_->areaData(PS::Tone, PS::User, 60), sequence(152 * 12));
    QMutexLocker lock(&exiMutex);
    // The closing EXI follows the end of the work and not the keep-alive pace, so it would spoil
    // the check of the gaps.
    exiTimes.removeLast(); // the one that ends the session
    // 900 ms hold four at the pace, at once and after 256, 512 and 768 ms; three leave room for
    // a machine that is slow to start the keep-alive.
    QVERIFY2(exiTimes.size() >= 3, qPrintable(QString::number(exiTimes.size())));
    for (int i = 1; i < exiTimes.size(); ++i)
        QVERIFY(exiTimes[i] - exiTimes[i - 1] >= comm::BulkSendCommand::kSuspendedExiIntervalMs * 1000);
    // The instrument takes the closing EXI on its own thread, maybe after the command finished.
    const auto received = [this] {
        int count = 0;
        for (const auto &e : instrument_->log())
            count += e.incoming && kindOf(e.bytes) == Command::EXI;
        return count;
    };
    // Adds back the closing EXI that was removed from the list.
    const int sent = exiTimes.size() + 1;
    // Released before the event loop runs again, so that a sending thread reporting an EXI would
    // not be held up.
    lock.unlock();
    QTRY_COMPARE(received(), sent);
}

void TestBulk::runningCount()
{
    // Slow replies stretch the session so that the running state can be seen from this thread.
    instrument_->setReplyDelay(30);
    auto c = sender(PS::Tone, 61, sequence(300));
    QSignalSpy started(c.data(), SIGNAL(started(QVariant)));
    QSignalSpy finished(c.data(), SIGNAL(finished(QVariant)));
    // Also shows that the tests before this one left no transfer running.
    QVERIFY(!comm::BulkDumpCommand::isAnyRunning());
    communicator_->enqueue(3, c);
    QTRY_VERIFY_WITH_TIMEOUT(!started.isEmpty(), 5000);
    QTRY_VERIFY(comm::BulkDumpCommand::isAnyRunning());
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 10000);
    // Checked once and without waiting: the count must already be down when the end of the command
    // is seen.
    QVERIFY(!comm::BulkDumpCommand::isAnyRunning());
    instrument_->setReplyDelay(0);
}

void TestBulk::endOfSeriesAndReject()
{
    communicator_->endBulkSeries(PS::Piano, 0, PS::NoMemType); // no user areas: work memory
    // With no memory type given, one is chosen by category: the piano ends in memory type 3, the
    // tone in 1, the user memory.
    communicator_->endBulkSeries(PS::Tone, 5, PS::NoMemType);
    // The reject runs behind the two queued series ends. It sends an EXI, pauses and then sends
    // the RJC, which explains the EXI in the list below.
    QVERIFY(communicator_->rejectBulkDump(PS::Drum, 2));
    QTRY_COMPARE(bulkOnly(conversation(*instrument_)), (QStringList{"EBS4/3", "EBS3/1", "EXI", "RJC6/1"}));
    qint64 exi = 0, rjc = 0;
    for (const auto &e : instrument_->log()) {
        if (kindOf(e.bytes) == Command::EXI)
            exi = e.timeUs;
        if (kindOf(e.bytes) == Command::RJC)
            rjc = e.timeUs;
    }
    // The log times are in microseconds. Five milliseconds are allowed for the two messages being
    // stamped unevenly on arrival.
    QVERIFY(rjc - exi >= (comm::RejectCommand::kPauseMs - 5) * 1000);
}

TONALIS_TEST_MAIN(TestBulk)
#include "tst_bulk.moc"

void TestBulk::receiveAlwaysYieldsItsRecord_data()
{
    QTest::addColumn<EarlyEnd>("end");
    QTest::addColumn<int>("code");
    QTest::newRow("silent instrument") << EarlyEnd::Silent << int(CommandErrorCode::Communication);
    QTest::newRow("closed port") << EarlyEnd::ClosedPort << int(CommandErrorCode::Communication);
    QTest::newRow("cancelled while queued") << EarlyEnd::CancelledInQueue << int(CommandErrorCode::Cancelled);
    QTest::newRow("bulk disabled") << EarlyEnd::BulkDisabled << int(CommandErrorCode::BulkSessionDisabled);
}

void TestBulk::receiveAlwaysYieldsItsRecord()
{
    // However early a receive ends, its record carries the reason, never the unset 13.
    QFETCH(EarlyEnd, end);
    QFETCH(int, code);
    if (end == EarlyEnd::Silent)
        expectSilence();
    instrument_->setAreaData(PS::Drum, PS::User, 12, sequence(40));
    // A handler that is never opened; the communicator runs the command, but its messages have no
    // port to go to.
    midi::DeviceHandler closed;
    midi::DeviceHandler *handler = end == EarlyEnd::ClosedPort ? &closed : communicator_->deviceHandler();
    auto *buffer = new QBuffer;
    const comm::CommandPtr c = comm::adoptCommand(new comm::BulkReceiveCommand(handler, PS::Drum, 12, buffer));
    // The buffer belongs to the command, which c keeps alive until the checks on the buffer are
    // done.
    buffer->setParent(c.data());
    if (end == EarlyEnd::Silent)
        instrument_->setReplyFault(SimulatedInstrument::ReplyFault::Silent);
    if (end == EarlyEnd::BulkDisabled)
        instrument_->setBulkSessionEnabled(false);
    if (end == EarlyEnd::CancelledInQueue) {
        communicator_->enqueueWait(200, 3); // holds the thread while the receive waits its turn
        // The timer fires when run() lets the event loop turn, so the receive is already queued by
        // then. At 50 ms the wait of 200 ms still holds the thread, and the cancel meets a command
        // that has not started.
        QTimer::singleShot(50, c.data(), [&] { c->cancel(); });
    }
    const auto r = run(c).value<comm::BulkReceiveCommandResult>();
    QCOMPARE(r.errorCode, code);
    QVERIFY(!r.completed);
    // An early end must not leave the buffer open for the caller.
    QVERIFY(!buffer->isOpen());
    QVERIFY(bulkOnly(conversation(*instrument_)).isEmpty()); // nothing of a session went out

    if (end == EarlyEnd::Silent) {
        // The synchronous form reports the silence as such.
        int error = -1;
        // The silent fault set above is still in force for this second receive.
        QVERIFY(communicator_->receiveBulkDataOne(&error, PS::Drum, 12, PS::User).isEmpty());
        QCOMPARE(error, int(CommandErrorCode::Communication));
    }
}

void TestBulk::failedPowerOffReadStillRejects()
{
    // Before firmware 1.10 the session start reads the power-off settings first. When they do not
    // come, the start is not sent, and the session ends through its retries with RJC and 4.
    QString model = QStringLiteral("QN-4T");
    // Description and simulator are both set to the older revision, since a mismatch of the two
    // could end the command for another reason.
    data::currentKeyboardInfo = data::KeyboardInfo::find(model, 35517);
    instrument_->setRevision(35517);
    comm::BulkDumpCommand::setDefaultStepTimeout(kStepTimeoutMs); // the checks keep the instrument's time
    auto c = sender(PS::Drum, 13, sequence(20));
    Checker yes;
    // Area 13 may or may not hold data; with a checker that agrees, the command goes on in either
    // case.
    c->checker = &yes;
    // The three checks (enabled, existence, free space) answer; the power-off reads do not.
    instrument_->setReplyFault(SimulatedInstrument::ReplyFault::Silent, 3);
    const auto r = run(c).value<comm::BulkSendCommandResult>();
    QCOMPARE(r.errorCode, int(CommandErrorCode::ProtocolFailure));
    // No "SBS3" appears, unlike in silentInstrumentIsRejected, yet the retries and the final RJC
    // are the same.
    QTRY_COMPARE(bulkOnly(conversation(*instrument_)), (QStringList{"ERR0", "ERR0", "ERR0", "RJC6/1"}));
}

void TestBulk::cancelReachesAWaitWithinOneStep()
{
    // A cancel during a silent step ends the session at the next message: one step, not the
    // three retries.
    constexpr int kStepMs = 1000;
    // Longer than the usual 300 ms, so that a busy machine does not blur the limit below: one step
    // ends within about 1000 ms, the full set of retries would take about 4000.
    comm::BulkDumpCommand::setDefaultStepTimeout(kStepMs);
    instrument_->bulk().setSilent(true);
    auto c = sender(PS::Tone, 50, sequence(50));
    QSignalSpy started(c.data(), SIGNAL(started(QVariant)));
    QSignalSpy finished(c.data(), SIGNAL(finished(QVariant)));
    communicator_->enqueue(3, c);
    QTRY_VERIFY_WITH_TIMEOUT(!started.isEmpty(), 5000);
    // The start must have reached the instrument, so that the cancel falls into the wait for its
    // answer.
    QTRY_VERIFY(bulkOnly(conversation(*instrument_)).contains(QStringLiteral("SBS3")));
    QElapsedTimer t;
    t.start();
    c->cancel();
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 10000);
    QVERIFY2(t.elapsed() < 2 * kStepMs, qPrintable(QString::number(t.elapsed())));
    QCOMPARE(finished.first().first().value<comm::BulkSendCommandResult>().errorCode, int(CommandErrorCode::Cancelled));
    // No ERR stands between the two: the wait is followed by the reject and not by a retry.
    QTRY_COMPARE(bulkOnly(conversation(*instrument_)), (QStringList{"SBS3", "RJC3/1"}));
}

void TestBulk::progressStaysWithinItsTotal()
{
    // The display picture counts toward the total as it counts toward what is done, and the
    // checks before the session announce the job at 0.
    Checker yes;
    // The send runs first and fills area 92. The receive then reads the same area, after its
    // content has been set again.
    for (const bool receive : {false, true}) {
        comm::CommandPtr c;
        if (receive) {
            instrument_->setAreaData(PS::Tone, PS::User, 92, sequence(700));
            auto *buffer = new QBuffer;
            c = comm::adoptCommand(new comm::BulkReceiveCommand(communicator_->deviceHandler(), PS::Tone, 92, buffer));
            buffer->setParent(c.data());
            // CommandPtr points to the base class, which is why the picture path is set through a
            // cast to the type created above.
            static_cast<comm::BulkReceiveCommand *>(c.data())->lcdImagePath = QStringLiteral(":/lcd/saving.lcd");
        } else {
            auto s = sender(PS::Tone, 92, sequence(700));
            s->lcdImagePath = QStringLiteral(":/lcd/loading.lcd");
            s->checker = &yes;
            c = s;
        }
        QList<QPair<int, int>> steps;
        // The direct connection collects the steps on the communication thread as they happen, so
        // the list is complete when run() returns.
        connect(c.data(), &comm::AbstractCommand::progress, this, [&](int done, int total) { steps << qMakePair(done, total); },
                Qt::DirectConnection);
        run(c);
        QVERIFY(steps.size() > 2);
        QCOMPARE(steps.first(), qMakePair(0, 0));
        for (const auto &[done, total] : std::as_const(steps))
            QVERIFY2(done <= total, qPrintable(QStringLiteral("%1/%2").arg(done).arg(total)));
        // The last step has to reach the total exactly; staying below it would leave a progress
        // display unfinished.
        QCOMPARE(steps.last().first, steps.last().second);
    }
}

void TestBulk::synchronousTransferBehindALongJobSaysBusy()
{
    // A job the thread cannot leave holds the synchronous transfer past its turn limit: the
    // transfer says busy, asks nothing of the instrument and opens no series.
    expectSilence();
    // With the shortened reply time of 300 ms this holds the thread for 2300 ms.
    communicator_->enqueueWait(comm::AbstractCommand::defaultReplyTimeout() + 2000, 3);
    QCOMPARE(communicator_->sendBulkDataOne(PS::Tone, sequence(10), 70, PS::User), CommandErrorCode::Busy);
    // The same reason can be read afterwards through the static call, which serves transfers that
    // return data and not a code.
    QCOMPARE(comm::KeyboardCommunicator::lastSynchronousError(), CommandErrorCode::Busy);
    int error = -1;
    // The first wait may have partly passed by now, so a second one is queued behind it to hold
    // the receive as well.
    communicator_->enqueueWait(comm::AbstractCommand::defaultReplyTimeout() + 2000, 3);
    QVERIFY(communicator_->receiveBulkDataOne(&error, PS::Tone, 70, PS::User).isEmpty());
    QCOMPARE(error, int(CommandErrorCode::Busy));
    // The thread gets free again before the log is read. A transfer that was given up but still
    // ran later would show here, and since the whole conversation is checked, so would a single
    // parameter read.
    QTRY_VERIFY_WITH_TIMEOUT(communicatorIdle(*communicator_), kCommunicatorSettleMs);
    QVERIFY(conversation(*instrument_).isEmpty());
}
