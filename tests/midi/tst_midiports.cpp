// The MIDI port objects, the device handler and the instrument search, over in-process devices
// and the simulated instrument.

#include <tests/support/TestMain.h>

#include <sk/source/midi/DeviceHandler.h>
#include <sk/source/midi/InDevice.h>
#include <sk/source/midi/OutDevice.h>

#include <sk/source/midi/sysex/IPRDecoder.h>
#include <sk/source/midi/sysex/IPREncoder.h>
#include <sk/source/midi/sysex/IPSDecoder.h>
#include <sk/source/midi/sysex/IPSEncoder.h>

#include <platform/winmm/VirtualMidiDevice.h>
#include <simulator/SimulatedInstrument.h>
#include <sk/source/ps/PsParameterNames.h>

#include <QMutex>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <optional>
#include <thread>

using namespace kub::skpr;
using platform::instrument::SimulatedInstrument;
using platform::winmm::VirtualMidiDevice;

namespace {

using enum kub::skpr::sysex::PsParam::System::Id;

// A device that records what the program sends it.
struct Recorder {
    // Guards messages and timesMs, since receiver() and count() may run on different threads. The
    // tests read messages directly only once count() has reached the number they expect.
    QMutex mutex;
    QList<QByteArray> messages;
    QList<qint64> timesMs;
    QElapsedTimer clock;

    Recorder() { clock.start(); }

    // The returned function keeps a pointer to this Recorder, so the Recorder must outlive the
    // device that calls it. The tests declare it before the device, which is therefore destroyed
    // first.
    VirtualMidiDevice::Receiver receiver()
    {
        return [this](const QByteArray &m) {
            QMutexLocker lock(&mutex);
            messages << m;
            timesMs << clock.elapsed();
        };
    }

    int count()
    {
        QMutexLocker lock(&mutex);
        return int(messages.size());
    }
};

// Refreshes the list first, so a device created just before the call can be found. The first port
// with exactly this name is returned by value and stays usable when the list is refreshed again. A
// missing name aborts the whole run, because nothing after it could work.
template <typename List>
auto infoNamed(List &list, const QString &name)
{
    list.refresh();
    for (const auto &info : list) {
        if (info.name() == name)
            return info;
    }
    qFatal("no port %s", qPrintable(name));
}

QByteArray exclusive(int length)
{
    // The filler stays below 0x80, as data bytes inside a system-exclusive message must. The
    // length has to be at least 2 so that F0 and F7 get a byte each: exclusive(3) is F0 22 F7.
    QByteArray m(length, '\x22');
    m[0] = char(0xF0);
    m[length - 1] = char(0xF7);
    return m;
}

QByteArray modelNameRequest()
{
    // The length field holds the number of values less one, so 7 asks for eight, one for each
    // character of the padded name. The parameter id, index and blocks keep their defaults.
    sysex::IPREncoder request(sysex::PS::System, sysex::PS::Work);
    request.setLength(7);
    return request.encode();
}

// Long enough that a wait ending before it ended on its event, not on the clock.
constexpr int kEventWaitMs = 20000;

// The first message the handler receives.
QByteArray waitReceived(midi::DeviceHandler &handler)
{
    // A wait that fails gives an empty array, which the caller's decoder then refuses.
    return handler.waitForReceived(kEventWaitMs) ? handler.takeReceived() : QByteArray();
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data is no test itself: it fills the
// rows that QFETCH reads in the slot of the same name, which then runs once per row.
class TestMidiPorts : public QObject {
    Q_OBJECT

private slots:
    void inputQueuesSystemExclusiveOnly();
    void longInputArrivesInPieces();
    void handlerRunsBeforeSignals();
    void outputSendsAndReopens();

    void searchFindsTheSimulatedInstrument();
    void searchSkipsRegisteredPorts();
    void searchTriesOutputsOutsideInputsInside_data();
    void searchTriesOutputsOutsideInputsInside();
    void searchTriesThePreferredPairFirst_data();
    void searchTriesThePreferredPairFirst();
    void startSearchKeepsTheCallerResponsive_data();
    void startSearchKeepsTheCallerResponsive();
    void searchStopsWithItsHandler();
    void searchIgnoresALateReply();
    void searchAcceptsAnyWellFormedReply_data();
    void searchAcceptsAnyWellFormedReply();
    void openByNames();
    void failedInputStillTriesOutput();
    void sendsArePaced_data();
    void sendsArePaced();
    void midiThru();
    void closedHandlerDoesNothing();
    void waitForReceived_data();
    void waitForReceived();
    void waitLetsOthersSend();
};

void TestMidiPorts::inputQueuesSystemExclusiveOnly()
{
    auto device = VirtualMidiDevice::create(QStringLiteral("Port In"), QString(), {});
    midi::InDeviceInfoList inputs;
    midi::InDevice in(infoNamed(inputs, QStringLiteral("Port In")));
    QSignalSpy received(&in, SIGNAL(received()));
    QSignalSpy thru(&in, SIGNAL(midiThru(QByteArray)));
    // The port was created without the fourth argument that searchSkipsRegisteredPorts() passes,
    // and so counts as unmapped.
    QVERIFY(in.isUnmapped());
    QVERIFY(in.open());

    device->send(QByteArray("\x90\x3C\x40", 3)); // note-on: neither queued nor passed thru
    // Sent after the note-on, so a note-on that had been queued would be taken first and fail the
    // comparison with exclusive(25).
    device->send(exclusive(25));
    QTRY_COMPARE(received.size(), 1);
    QCOMPARE(thru.size(), 1);
    QCOMPARE(thru.at(0).at(0).toByteArray(), exclusive(25));
    QCOMPARE(in.takeMessage(), exclusive(25));
    // An empty queue gives an empty array rather than blocking or failing.
    QCOMPARE(in.takeMessage(), QByteArray());

    // This message is deliberately not taken before the port closes, so that it is still in the
    // queue when the port opens again.
    device->send(exclusive(7));
    QTRY_COMPARE(received.size(), 2);
    in.close();
    QVERIFY(in.open()); // the queue survives close and open
    QCOMPARE(in.takeMessage(), exclusive(7));
    in.close();
    QVERIFY(!device->isInputOpen());
}

void TestMidiPorts::longInputArrivesInPieces()
{
    auto device = VirtualMidiDevice::create(QStringLiteral("Long Port In"), QString(), {});
    midi::InDeviceInfoList inputs;
    midi::InDevice in(infoNamed(inputs, QStringLiteral("Long Port In")));
    QSignalSpy received(&in, SIGNAL(received()));
    QVERIFY(in.open());
    device->send(exclusive(192));
    device->send(exclusive(300));
    // The 192 bytes arrive as one piece, the 300 bytes as two, of 256 and 44 bytes, which makes
    // three signals.
    QTRY_COMPARE(received.size(), 3);
    QCOMPARE(in.takeMessage(), exclusive(192));
    const QByteArray first = in.takeMessage();
    QCOMPARE(first.size(), 256);
    // The second piece holds the remaining 44 bytes. The port does not join the pieces, so whoever
    // takes them has to append them in order until F7.
    QCOMPARE(first + in.takeMessage(), exclusive(300));
    in.close();
}

void TestMidiPorts::handlerRunsBeforeSignals()
{
    // Empties the port from inside the hook. It is declared before the port, so it is still alive
    // while the port can call it.
    struct Taker : midi::IMidiInHandler {
        midi::AbstractInDevice *port = nullptr;
        QList<QByteArray> taken;
        void handleMidiIn() override { taken << port->takeMessage(); }
    } taker;
    auto device = VirtualMidiDevice::create(QStringLiteral("Hook In"), QString(), {});
    midi::InDeviceInfoList inputs;
    midi::InDevice in(infoNamed(inputs, QStringLiteral("Hook In")));
    taker.port = &in;
    QSignalSpy received(&in, SIGNAL(received()));
    QVERIFY(in.open());
    in.setHandler(&taker);
    device->send(exclusive(9));
    QTRY_COMPARE(received.size(), 1);
    // Checked as soon as the signal has been counted: a handler that ran after the signal could
    // still have an empty list here.
    QCOMPARE(taker.taken, QList<QByteArray>{exclusive(9)});
    in.setHandler(nullptr);
    device->send(exclusive(10));
    QTRY_COMPARE(received.size(), 2);
    QCOMPARE(in.takeMessage(), exclusive(10)); // stays queued without a handler
    in.close();
}

void TestMidiPorts::outputSendsAndReopens()
{
    Recorder rec;
    auto device = VirtualMidiDevice::create(QString(), QStringLiteral("Port Out"), rec.receiver());
    midi::OutDeviceInfoList outputs;
    midi::OutDevice out(infoNamed(outputs, QStringLiteral("Port Out")));
    out.send(exclusive(8)); // closed: nothing
    QVERIFY(out.open());
    QVERIFY(out.open()); // reopening an open port closes it first
    // One attempt for each of the two open() calls. The send on the closed port before them must
    // not have opened anything.
    QCOMPARE(device->outputOpenAttempts(), 2);
    // A three-byte channel message and a system-exclusive one, sent back to back, have to arrive
    // whole and in this order.
    out.send(QByteArray("\xB0\x07\x64", 3));
    out.send(exclusive(192));
    QTRY_COMPARE(rec.count(), 2);
    QCOMPARE(rec.messages.at(0), QByteArray("\xB0\x07\x64", 3));
    QCOMPARE(rec.messages.at(1), exclusive(192));
    QTRY_COMPARE(out.pendingCount(), 0); // released as each is reported done

    device->setSendFails(true);
    out.send(exclusive(9));
    QCOMPARE(out.pendingCount(), 0); // refused: released at once
    device->setSendFails(false);
    out.send(exclusive(10));
    // The count goes from 2 to 3, not to 4: the refused message never reached the receiver, and
    // the refusal did not stop later sends.
    QTRY_COMPARE(rec.count(), 3);
    QCOMPARE(rec.messages.at(2), exclusive(10));
    out.close();
    QVERIFY(!device->isOutputOpen());
}

void TestMidiPorts::searchFindsTheSimulatedInstrument()
{
    SimulatedInstrument instrument;
    midi::DeviceHandler handler;
    QVERIFY(handler.openBySearch());
    QCOMPARE(handler.inDevice->info().name(), instrument.portName());
    QCOMPARE(handler.outDevice->info().name(), instrument.portName());

    // Drops whatever the search left in the queue, so that the next message taken is the answer to
    // this request.
    handler.clearReceived();
    handler.send(modelNameRequest());
    const QByteArray reply = waitReceived(handler);
    sysex::IPSDecoder decoder;
    decoder.setRequest(modelNameRequest());
    // With a request set, the decoder also compares the reply's header with it. It throws on a
    // mismatch, and on the empty array that waitReceived() returns when nothing came.
    decoder.decode(reply);
    QByteArray name;
    for (int v : decoder.values())
        name.append(char(v));
    QCOMPARE(name, QByteArray("QN-4T   "));
    handler.close();
    QVERIFY(!handler.isOpen());
}

void TestMidiPorts::searchSkipsRegisteredPorts()
{
    Recorder rec;
    // The last argument marks the port as registered. The search has to leave such a port out
    // before opening it, hence the two attempt counts of zero below.
    auto registered = VirtualMidiDevice::create(QStringLiteral("Maker"), QStringLiteral("Maker"), rec.receiver(), 0x0041);
    midi::DeviceHandler handler;
    // Keeps the test short if the machine has other ports that the search does probe.
    handler.searcher().setProbeTimeout(50);
    QVERIFY(!handler.openBySearch());
    QCOMPARE(registered->inputOpenAttempts(), 0);
    QCOMPARE(registered->outputOpenAttempts(), 0);
    QVERIFY(!handler.isOpen());
}

void TestMidiPorts::searchTriesOutputsOutsideInputsInside_data()
{
    // Which inputs answer what each output is sent; O1 reaches nothing that answers.
    QTest::addColumn<QStringList>("o2Answers");
    QTest::addColumn<QStringList>("o3Answers");
    QTest::addColumn<QString>("foundIn");
    QTest::addColumn<QString>("foundOut");
    // O2 with I3 is the sixth pair when outputs are the outer loop. With inputs outside, I1 with
    // O3 would come third and win, so this row tells the two orders apart.
    QTest::newRow("earlier output beats earlier input")
        << QStringList{"I3"} << QStringList{"I1", "I2"} << QStringLiteral("I3") << QStringLiteral("O2");
    // O2 answers through I3 before it answers through I2, but I2 comes earlier in the list and has
    // to be the one found.
    QTest::newRow("earlier input for the same output")
        << QStringList{"I3", "I2"} << QStringList{"I1"} << QStringLiteral("I2") << QStringLiteral("O2");
    QTest::newRow("last pair") << QStringList{} << QStringList{"I3"} << QStringLiteral("I3") << QStringLiteral("O3");
    // A second reply after the round has ended must not pass for an answer to the next round.
    QTest::newRow("late repeat") << QStringList{} << QStringList{"I1", "I1 late"} << QStringLiteral("I1")
                                 << QStringLiteral("O3");
    QTest::newRow("no answer") << QStringList{} << QStringList{} << QString() << QString();
}

void TestMidiPorts::searchTriesOutputsOutsideInputsInside()
{
    QFETCH(QStringList, o2Answers);
    QFETCH(QStringList, o3Answers);
    QFETCH(QString, foundIn);
    QFETCH(QString, foundOut);
    QMap<QString, std::shared_ptr<VirtualMidiDevice>> ins;
    for (const QString name : {"I1", "I2", "I3"})
        ins[name] = VirtualMidiDevice::create(name, QString(), {});
    // Answers a model-name request through the inputs named, the late ones 150 ms later.
    const auto answerer = [&ins](const QStringList &answering) {
        // Holds shared pointers to the devices, so the returned function does not depend on the
        // map. The first word of a name such as "I1 late" picks the device, the ending sets the
        // delay.
        QList<std::pair<std::shared_ptr<VirtualMidiDevice>, bool>> to;
        for (const QString &name : answering)
            to.append({ins.value(name.section(u' ', 0, 0)), name.endsWith(u" late")});
        return [to](const QByteArray &request) {
            sysex::IPRDecoder asked;
            asked.decode(request);
            sysex::IPSEncoder reply(sysex::PS::System, sysex::PS::Work);
            // The reply repeats the index of the request it answers. A late reply was encoded at
            // the same moment, so it still carries the index of the round it belongs to.
            reply.setIndex(asked.header().index);
            reply.appendValue('Q');
            const QByteArray bytes = reply.encode();
            for (const auto &[in, late] : to) {
                if (late) {
                    // The detached thread owns copies of the device pointer and the bytes, so it
                    // may go on after the receiver, or even the test, has ended.
                    std::thread([in, bytes] {
                        QThread::msleep(150);
                        in->send(bytes);
                    }).detach();
                } else {
                    in->send(bytes);
                }
            }
        };
    };
    QList<std::shared_ptr<VirtualMidiDevice>> outs{
        VirtualMidiDevice::create(QString(), QStringLiteral("O1"), {}),
        VirtualMidiDevice::create(QString(), QStringLiteral("O2"), answerer(o2Answers)),
        VirtualMidiDevice::create(QString(), QStringLiteral("O3"), answerer(o3Answers)),
    };

    // In name order, whatever else the machine has.
    midi::InDeviceInfoList inputs, mine;
    midi::OutDeviceInfoList outputs, outsMine;
    inputs.refresh();
    outputs.refresh();
    for (const auto &i : inputs)
        if (ins.contains(i.name()))
            mine << i;
    // The system may list the ports in another order. The rows name the pair expected when I1, I2,
    // I3 and O1, O2, O3 are tried in that order, so both lists are sorted.
    std::sort(mine.begin(), mine.end(), [](const auto &a, const auto &b) { return a.name() < b.name(); });
    for (const auto &o : outputs)
        if (o.name().size() == 2 && o.name().startsWith(u'O'))
            outsMine << o;
    std::sort(outsMine.begin(), outsMine.end(), [](const auto &a, const auto &b) { return a.name() < b.name(); });

    // The whole probe time: an answer must not miss its round behind a busy machine.
    midi::DeviceSearcher searcher;
    midi::InDeviceInfo in;
    midi::OutDeviceInfo out;
    QCOMPARE(searcher.search(mine, outsMine, &in, &out), !foundIn.isEmpty());
    if (!foundIn.isEmpty()) {
        QCOMPARE(in.name(), foundIn);
        QCOMPARE(out.name(), foundOut);
    }
    // The search only reports a pair and leaves every port closed, whether it found something or
    // not.
    for (const auto &device : ins)
        QVERIFY(!device->isInputOpen());
    for (const auto &device : outs)
        QVERIFY(!device->isOutputOpen());
}

void TestMidiPorts::searchTriesThePreferredPairFirst_data()
{
    // The name is used for both the input and the output. "QN-4T C" does not exist, so that row
    // checks that the search falls back to the usual order.
    QTest::addColumn<QString>("preferred");
    QTest::addColumn<QString>("found");
    QTest::newRow("none") << QString() << QStringLiteral("QN-4T A");
    QTest::newRow("the second") << QStringLiteral("QN-4T B") << QStringLiteral("QN-4T B");
    QTest::newRow("one gone") << QStringLiteral("QN-4T C") << QStringLiteral("QN-4T A");
}

void TestMidiPorts::searchTriesThePreferredPairFirst()
{
    QFETCH(QString, preferred);
    QFETCH(QString, found);
    // Both instruments answer, so the order in which the pairs are tried alone decides which one
    // is found.
    SimulatedInstrument first(QStringLiteral("QN-4T A"));
    SimulatedInstrument second(QStringLiteral("QN-4T B"));
    midi::DeviceHandler handler;
    handler.setPreferredPorts(preferred, preferred);
    QVERIFY(handler.openBySearch());
    QCOMPARE(handler.inDevice->info().name(), found);
    QCOMPARE(handler.outDevice->info().name(), found);
}

void TestMidiPorts::startSearchKeepsTheCallerResponsive_data()
{
    QTest::addColumn<bool>("withInstrument");
    QTest::newRow("no instrument") << false;
    QTest::newRow("instrument on the last pair") << true;
}

void TestMidiPorts::startSearchKeepsTheCallerResponsive()
{
    QFETCH(bool, withInstrument);
    QList<std::shared_ptr<VirtualMidiDevice>> idle;
    // Twenty silent devices give 400 pairs of input and output. The instrument is created after
    // them, so that the search has the idle ones to get through first.
    for (int i = 0; i < 20; ++i) {
        const QString name = QStringLiteral("Idle %1").arg(i);
        idle << VirtualMidiDevice::create(name, name, {});
    }
    std::optional<SimulatedInstrument> instrument;
    if (withInstrument)
        instrument.emplace();

    midi::DeviceHandler handler;
    QSignalSpy finished(&handler, SIGNAL(searchFinished(bool)));
    QVERIFY(finished.isValid());
    // Ticks of this thread's event loop: a search run here would stall them for whole probes.
    QElapsedTimer sinceTick;
    // The longest time between two ticks. It stays near the 5 ms interval while the event loop
    // runs freely, and would reach a whole probe time if the search blocked this thread.
    qint64 longestGapMs = 0;
    int ticks = 0;
    QTimer timer;
    timer.setInterval(5);
    // The lambda uses local variables by reference. The timer is declared after them and so is
    // destroyed, with its connection, before they are.
    connect(&timer, &QTimer::timeout, [&] {
        longestGapMs = qMax(longestGapMs, sinceTick.restart());
        ++ticks;
    });
    sinceTick.start();
    timer.start();
    handler.startSearch();
    handler.startSearch(); // already searching: nothing more
    QVERIFY(handler.isSearching());
    // This wait runs the event loop, which lets the timer tick while the search is going on.
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 60000);
    timer.stop();
    QCOMPARE(finished.at(0).at(0).toBool(), withInstrument);
    QVERIFY(!handler.isSearching());
    QCOMPARE(handler.isOpen(), withInstrument);
    if (withInstrument) {
        QCOMPARE(handler.inDevice->info().name(), instrument->portName());
        QCOMPARE(handler.outDevice->info().name(), instrument->portName());
    }
    // Without a single tick the longest gap would still be 0 and the next check would pass without
    // having measured anything.
    QVERIFY(ticks > 0);
    QVERIFY2(longestGapMs < midi::DeviceSearcher::kProbeTimeoutMs, qPrintable(QString::number(longestGapMs)));
    // Gives a second searchFinished() time to arrive, which would mean that the second
    // startSearch() had begun a search of its own.
    QTest::qWait(20);
    QCOMPARE(finished.size(), 1);
}

void TestMidiPorts::searchStopsWithItsHandler()
{
    auto idle = VirtualMidiDevice::create(QStringLiteral("Idle"), QStringLiteral("Idle"), {});
    {
        midi::DeviceHandler handler;
        handler.startSearch();
        // Waits until the search really holds a port open, so that the handler is destroyed in the
        // middle of a probe and not before the first one.
        QTRY_VERIFY(idle->isInputOpen());
    }
    // Checked without any waiting: the handler's destructor must have ended the search and closed
    // both ports by the time it returns.
    QVERIFY(!idle->isInputOpen() && !idle->isOutputOpen());
}

void TestMidiPorts::searchIgnoresALateReply()
{
    // Real time on purpose: the instrument gets the full probe time and answers after it.
    SimulatedInstrument instrument;
    instrument.setReplyDelay(midi::DeviceSearcher::kProbeTimeoutMs + 100);
    midi::DeviceHandler handler;
    QElapsedTimer t;
    t.start();
    QVERIFY(!handler.openBySearch());
    // Shows that the search waited for an answer instead of giving up at once. The one millisecond
    // less allows for clocks that count whole milliseconds.
    QVERIFY(t.elapsed() >= midi::DeviceSearcher::kProbeTimeoutMs - 1);
    QVERIFY(!handler.isOpen());
}

void TestMidiPorts::searchAcceptsAnyWellFormedReply_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<bool>("found");
    QTest::newRow("proper") << int(SimulatedInstrument::ReplyFault::None) << true;
    QTest::newRow("foreign") << int(SimulatedInstrument::ReplyFault::Foreign) << true;
    QTest::newRow("garbled") << int(SimulatedInstrument::ReplyFault::Garbled) << false;
    QTest::newRow("short") << int(SimulatedInstrument::ReplyFault::Short) << false;
    QTest::newRow("silent") << int(SimulatedInstrument::ReplyFault::Silent) << false;
}

void TestMidiPorts::searchAcceptsAnyWellFormedReply()
{
    QFETCH(int, fault);
    QFETCH(bool, found);
    SimulatedInstrument instrument;
    instrument.setReplyFault(SimulatedInstrument::ReplyFault(fault));
    midi::DeviceHandler handler;
    // A reply that should count gets the whole probe time, even on a busy machine.
    if (!found)
        handler.searcher().setProbeTimeout(100);
    QCOMPARE(handler.openBySearch(), found);
}

void TestMidiPorts::openByNames()
{
    auto first = VirtualMidiDevice::create(QStringLiteral("Twin"), QStringLiteral("Twin"), {});
    auto second = VirtualMidiDevice::create(QStringLiteral("Twin"), QStringLiteral("Twin"), {});
    midi::DeviceHandler handler;
    // Both names are looked up before a port is opened: with the input unknown, the existing
    // output is not even tried.
    QVERIFY(!handler.openByNames(QStringLiteral("Nobody"), QStringLiteral("Twin")));
    QVERIFY(!handler.isOpen());
    QCOMPARE(first->outputOpenAttempts(), 0);

    QVERIFY(handler.openByNames(QStringLiteral("Twin"), QStringLiteral("Twin")));
    // Two devices share the name, and the first one listed is taken for both directions.
    QVERIFY(first->isInputOpen() && first->isOutputOpen());
    QVERIFY(!second->isInputOpen() && !second->isOutputOpen());
    QVERIFY(!handler.openByNames(QStringLiteral("twin"), QStringLiteral("Twin"))); // exact names only
    // A failed openByNames() also closes the pair that was open before, so the handler does not
    // stay on the old ports.
    QVERIFY(!first->isInputOpen());
}

void TestMidiPorts::failedInputStillTriesOutput()
{
    auto device = VirtualMidiDevice::create(QStringLiteral("Half"), QStringLiteral("Half"), {});
    // Makes the input refuse and lets the output open.
    device->setOpenFails(true, false);
    midi::DeviceHandler handler;
    QVERIFY(!handler.openByNames(QStringLiteral("Half"), QStringLiteral("Half")));
    QCOMPARE(device->inputOpenAttempts(), 1);
    QCOMPARE(device->outputOpenAttempts(), 1);
    // The output did open, but half a connection is not kept: when one side fails, the other is
    // closed again.
    QVERIFY(!device->isOutputOpen());
    QVERIFY(!handler.isOpen());
}

void TestMidiPorts::sendsArePaced_data()
{
    QTest::addColumn<int>("waitMs");
    QTest::newRow("30 ms") << 30;
    QTest::newRow("none") << 0;
}

void TestMidiPorts::sendsArePaced()
{
    QFETCH(int, waitMs);
    SimulatedInstrument instrument;
    midi::DeviceHandler handler;
    QVERIFY(handler.openByNames(instrument.portName(), instrument.portName()));
    handler.outWaitTime = waitMs;
    QSignalSpy sent(&handler, SIGNAL(sent(QByteArray)));
    // Forgets what was logged up to here, so that the log holds just the four writes below.
    instrument.clearLog();
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 4; ++i) {
        sysex::IPSEncoder write(sysex::PS::System, sysex::PS::Work);
        write.setParameterId(194);
        write.setIndex(quint16(i));
        write.appendValue(i);
        handler.send(write.encode());
    }
    // Taken when the last send() returns, so it measures pauses made inside send(), in the calling
    // thread.
    const qint64 sendingMs = clock.elapsed();
    QCOMPARE(sent.size(), 4);
    QTRY_COMPARE(instrument.log().size(), 4);
    if (waitMs) {
        // The log holds when the handler handed each message to the port, whenever it arrived;
        // the handler's clock counts whole milliseconds, so a pause may look up to one shorter.
        QVERIFY(sendingMs >= 3 * (waitMs - 1));
        const auto log = instrument.log();
        for (int i = 1; i < 4; ++i) {
            const qint64 pauseUs = log.at(i).timeUs - log.at(i - 1).timeUs;
            QVERIFY2(pauseUs >= (waitMs - 1) * 1000, qPrintable(QString::number(pauseUs)));
        }
    } else {
        // Well below the 87 ms that the paced row needs at least, so a pause still made with a
        // wait time of 0 would show.
        QVERIFY2(sendingMs < 45, qPrintable(QString::number(sendingMs)));
    }
    // The last pass wrote the value 3 at index 3. Reading it back shows that the instrument
    // applied the message and did not merely log it.
    QTRY_COMPARE(instrument.systemValue(SYSTEM_IPS_TEST_BUFFER, 3), 3);
}

void TestMidiPorts::midiThru()
{
    Recorder rec;
    auto device = VirtualMidiDevice::create(QStringLiteral("Thru"), QStringLiteral("Thru"), rec.receiver());
    midi::DeviceHandler handler;
    QVERIFY(handler.openByNames(QStringLiteral("Thru"), QStringLiteral("Thru")));
    handler.setMidiThru(true);
    // The device plays both ends: what it sends into the handler's input must come back from the
    // handler's output to the recorder.
    device->send(exclusive(12));
    QTRY_COMPARE(rec.count(), 1);
    QCOMPARE(rec.messages.at(0), exclusive(12));
    handler.setMidiThru(false);
    device->send(exclusive(13));
    // Nothing signals that a message was not passed on, so the test can only allow it a fixed time
    // to turn up.
    QTest::qWait(50);
    QCOMPARE(rec.count(), 1);
}

void TestMidiPorts::closedHandlerDoesNothing()
{
    midi::DeviceHandler handler;
    QSignalSpy sent(&handler, SIGNAL(sent(QByteArray)));
    // The handler was never opened. Each call has to return without effect, and send() must not
    // report a message as sent.
    handler.send(exclusive(8));
    QCOMPARE(sent.size(), 0);
    QCOMPARE(handler.takeReceived(), QByteArray());
    handler.clearReceived();
    handler.close();
}

void TestMidiPorts::waitForReceived_data()
{
    QTest::addColumn<QString>("ending");
    QTest::addColumn<bool>("result");
    QTest::newRow("message arrives") << QStringLiteral("arrives") << true;
    QTest::newRow("message already waiting") << QStringLiteral("queued") << true;
    QTest::newRow("woken") << QStringLiteral("wake") << false;
    QTest::newRow("port closed meanwhile") << QStringLiteral("close") << false;
    QTest::newRow("no port") << QStringLiteral("no port") << false;
}

void TestMidiPorts::waitForReceived()
{
    QFETCH(QString, ending);
    QFETCH(bool, result);
    auto device = VirtualMidiDevice::create(QStringLiteral("Waited"), QStringLiteral("Waited"), {});
    midi::DeviceHandler handler;
    if (ending != u"no port")
        QVERIFY(handler.openByNames(QStringLiteral("Waited"), QStringLiteral("Waited")));
    // The message must be in the queue before the wait begins, so that the wait has to notice it
    // without a new arrival.
    if (ending == u"queued") {
        device->send(exclusive(9));
        QTRY_VERIFY(handler.inDevice->hasMessage());
    }

    // Repeats its deed until the wait is over, so it cannot come too early to count.
    std::atomic_bool waitOver{false};
    std::thread other([&] {
        // "queued" and "no port" match no branch here, so for those rows the thread just sleeps
        // until the wait is over.
        while (!waitOver) {
            if (ending == u"arrives")
                device->send(exclusive(9));
            else if (ending == u"wake")
                handler.wakeWaiters();
            else if (ending == u"close")
                handler.close();
            QThread::msleep(2);
        }
    });
    // Started before the wait and with the same length, so if it has not expired afterwards, the
    // wait ended on its event and not on its timeout.
    const QDeadlineTimer deadline(kEventWaitMs);
    const bool waited = handler.waitForReceived(kEventWaitMs);
    const bool early = !deadline.hasExpired();
    // Has to come before join(), which would otherwise never return, and before the comparisons: a
    // failing one leaves the function, and destroying a thread that is not joined ends the
    // program.
    waitOver = true;
    other.join();
    QCOMPARE(waited, result);
    QVERIFY(early);
    if (result)
        QCOMPARE(handler.takeReceived(), exclusive(9));

    // A wake-up only ends the waits in progress.
    if (ending == u"wake") {
        // The other thread called wakeWaiters() every 2 ms or so, possibly once more after the
        // wait had ended. If such a call were remembered, this wait would return before its 30 ms.
        QElapsedTimer t;
        t.start();
        QVERIFY(!handler.waitForReceived(30));
        QVERIFY(t.elapsed() >= 30);
    }
}

void TestMidiPorts::waitLetsOthersSend()
{
    Recorder rec;
    auto device = VirtualMidiDevice::create(QStringLiteral("Busy"), QStringLiteral("Busy"), rec.receiver());
    midi::DeviceHandler handler;
    QVERIFY(handler.openByNames(QStringLiteral("Busy"), QStringLiteral("Busy")));
    std::atomic_bool waited{false};
    std::thread waiter([&] { waited = handler.waitForReceived(kEventWaitMs); });
    // Must get through while the other thread waits on the same handler. If the wait held on to
    // something send() needs, this call would be stuck for up to kEventWaitMs.
    handler.send(exclusive(6));
    QTRY_COMPARE(rec.count(), 1);
    // Ends the wait in the other thread, so that join() returns promptly and waited becomes true.
    device->send(exclusive(7));
    waiter.join();
    QVERIFY(waited);
}

TONALIS_TEST_MAIN(TestMidiPorts)
#include "tst_midiports.moc"
