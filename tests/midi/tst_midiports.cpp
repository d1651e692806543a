// The MIDI port objects, the device handler and the instrument search, over in-process devices
// and the simulated instrument.

#include <DeviceHandler.h>
#include <InDevice.h>
#include <OutDevice.h>

#include <IPREncoder.h>
#include <IPSDecoder.h>
#include <IPSEncoder.h>

#include <SimulatedInstrument.h>
#include <VirtualMidiDevice.h>

#include <QMutex>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <thread>

using namespace kub::skpr;
using platform::instrument::SimulatedInstrument;
using platform::winmm::VirtualMidiDevice;

namespace {

// A device that records what the program sends it.
struct Recorder {
    QMutex mutex;
    QList<QByteArray> messages;
    QList<qint64> timesMs;
    QElapsedTimer clock;

    Recorder() { clock.start(); }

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
    QByteArray m(length, '\x22');
    m[0] = char(0xF0);
    m[length - 1] = char(0xF7);
    return m;
}

QByteArray modelNameRequest()
{
    sysex::IPREncoder request(sysex::PS::System, sysex::PS::Work);
    request.setLength(7);
    return request.encode();
}

// The first message the handler receives within a second.
QByteArray waitReceived(midi::DeviceHandler &handler)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 1000) {
        const QByteArray m = handler.takeReceived();
        if (!m.isEmpty())
            return m;
        QThread::msleep(1);
    }
    return {};
}

} // namespace

class TestMidiPorts : public QObject {
    Q_OBJECT

private slots:
    void inputQueuesSystemExclusiveOnly();
    void longInputArrivesInPieces();
    void handlerRunsBeforeSignals();
    void outputSendsAndReopens();

    void searchFindsTheSimulatedInstrument();
    void searchSkipsRegisteredPorts();
    void searchTriesOutputsOutsideInputsInside();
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
    QVERIFY(in.isUnmapped());
    QVERIFY(in.open());

    device->send(QByteArray("\x90\x3C\x40", 3)); // note-on: neither queued nor passed thru
    device->send(exclusive(25));
    QTRY_COMPARE(received.size(), 1);
    QCOMPARE(thru.size(), 1);
    QCOMPARE(thru.at(0).at(0).toByteArray(), exclusive(25));
    QCOMPARE(in.takeMessage(), exclusive(25));
    QCOMPARE(in.takeMessage(), QByteArray());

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
    QTRY_COMPARE(received.size(), 3);
    QCOMPARE(in.takeMessage(), exclusive(192));
    const QByteArray first = in.takeMessage();
    QCOMPARE(first.size(), 256);
    QCOMPARE(first + in.takeMessage(), exclusive(300));
    in.close();
}

void TestMidiPorts::handlerRunsBeforeSignals()
{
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
    QCOMPARE(device->outputOpenAttempts(), 2);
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

    handler.clearReceived();
    handler.send(modelNameRequest());
    const QByteArray reply = waitReceived(handler);
    sysex::IPSDecoder decoder;
    decoder.setRequest(modelNameRequest());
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
    auto registered = VirtualMidiDevice::create(QStringLiteral("Maker"), QStringLiteral("Maker"), rec.receiver(), 0x0041);
    midi::DeviceHandler handler;
    handler.searcher().setProbeTimeout(50);
    QVERIFY(!handler.openBySearch());
    QCOMPARE(registered->inputOpenAttempts(), 0);
    QCOMPARE(registered->outputOpenAttempts(), 0);
    QVERIFY(!handler.isOpen());
}

void TestMidiPorts::searchTriesOutputsOutsideInputsInside()
{
    // Whatever O1 is sent comes back as a model-name reply on I2, and only there.
    std::shared_ptr<VirtualMidiDevice> i2 = VirtualMidiDevice::create(QStringLiteral("I2"), QString(), {});
    std::shared_ptr<VirtualMidiDevice> i1 = VirtualMidiDevice::create(QStringLiteral("I1"), QString(), {});
    auto o1 = VirtualMidiDevice::create(QString(), QStringLiteral("O1"), [i2](const QByteArray &) {
        sysex::IPSEncoder reply(sysex::PS::System, sysex::PS::Work);
        reply.appendValue('Q');
        i2->send(reply.encode());
    });
    Recorder o2rec;
    auto o2 = VirtualMidiDevice::create(QString(), QStringLiteral("O2"), o2rec.receiver());

    midi::InDeviceInfoList inputs;
    midi::OutDeviceInfoList outputs;
    inputs.refresh();
    outputs.refresh();
    midi::InDeviceInfoList mine;
    for (const auto &i : inputs)
        if (i.name() == u"I1" || i.name() == u"I2")
            mine << i;
    std::sort(mine.begin(), mine.end(), [](const auto &a, const auto &b) { return a.name() < b.name(); });
    midi::OutDeviceInfoList outs;
    for (const auto &o : outputs)
        if (o.name() == u"O1" || o.name() == u"O2")
            outs << o;
    std::sort(outs.begin(), outs.end(), [](const auto &a, const auto &b) { return a.name() < b.name(); });

    midi::DeviceSearcher searcher;
    searcher.setProbeTimeout(100);
    midi::InDeviceInfo foundIn;
    midi::OutDeviceInfo foundOut;
    QVERIFY(searcher.search(mine, outs, &foundIn, &foundOut));
    QCOMPARE(foundIn.name(), QStringLiteral("I2"));
    QCOMPARE(foundOut.name(), QStringLiteral("O1"));
    QCOMPARE(i1->inputOpenAttempts(), 1); // O1-I1 came first
    QCOMPARE(o2->outputOpenAttempts(), 0);
    QCOMPARE(o2rec.count(), 0);
    QVERIFY(!i1->isInputOpen() && !i2->isInputOpen() && !o1->isOutputOpen());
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
    handler.searcher().setProbeTimeout(100);
    QCOMPARE(handler.openBySearch(), found);
}

void TestMidiPorts::openByNames()
{
    auto first = VirtualMidiDevice::create(QStringLiteral("Twin"), QStringLiteral("Twin"), {});
    auto second = VirtualMidiDevice::create(QStringLiteral("Twin"), QStringLiteral("Twin"), {});
    midi::DeviceHandler handler;
    QVERIFY(!handler.openByNames(QStringLiteral("Nobody"), QStringLiteral("Twin")));
    QVERIFY(!handler.isOpen());
    QCOMPARE(first->outputOpenAttempts(), 0);

    QVERIFY(handler.openByNames(QStringLiteral("Twin"), QStringLiteral("Twin")));
    QVERIFY(first->isInputOpen() && first->isOutputOpen());
    QVERIFY(!second->isInputOpen() && !second->isOutputOpen());
    QVERIFY(!handler.openByNames(QStringLiteral("twin"), QStringLiteral("Twin"))); // exact names only
    QVERIFY(!first->isInputOpen());
}

void TestMidiPorts::failedInputStillTriesOutput()
{
    auto device = VirtualMidiDevice::create(QStringLiteral("Half"), QStringLiteral("Half"), {});
    device->setOpenFails(true, false);
    midi::DeviceHandler handler;
    QVERIFY(!handler.openByNames(QStringLiteral("Half"), QStringLiteral("Half")));
    QCOMPARE(device->inputOpenAttempts(), 1);
    QCOMPARE(device->outputOpenAttempts(), 1);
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
    Recorder rec;
    auto device = VirtualMidiDevice::create(QStringLiteral("Paced"), QStringLiteral("Paced"), rec.receiver());
    // Stamped as the handler hands each message to the port: what arrives may bunch up behind a
    // busy machine, and a stamp taken after the send returns may come late.
    QList<qint64> handedOverUs;
    QElapsedTimer clock;
    clock.start();
    device->setSendObserver([&](const QByteArray &) { handedOverUs << clock.nsecsElapsed() / 1000; });
    midi::DeviceHandler handler;
    QVERIFY(handler.openByNames(QStringLiteral("Paced"), QStringLiteral("Paced")));
    handler.outWaitTime = waitMs;
    QSignalSpy sent(&handler, SIGNAL(sent(QByteArray)));
    QList<QByteArray> messages;
    for (int i = 0; i < 4; ++i) {
        sysex::IPSEncoder write(sysex::PS::System, sysex::PS::Work);
        write.setParameterId(194);
        write.setIndex(quint16(i));
        write.appendValue(i);
        messages << write.encode();
        handler.send(messages.last());
    }
    const qint64 sendingMs = clock.elapsed();
    QCOMPARE(sent.size(), 4);
    QCOMPARE(handedOverUs.size(), 4);
    if (waitMs) {
        // The clock counts whole milliseconds: a pause may look up to one shorter.
        for (int i = 1; i < 4; ++i)
            QVERIFY2(handedOverUs.at(i) - handedOverUs.at(i - 1) >= (waitMs - 1) * 1000,
                     qPrintable(QString::number(handedOverUs.at(i) - handedOverUs.at(i - 1))));
    } else {
        QVERIFY2(sendingMs < 45, qPrintable(QString::number(sendingMs)));
    }
    QTRY_COMPARE(rec.count(), 4);
    QCOMPARE(rec.messages, messages);
    device->setSendObserver({});
}

void TestMidiPorts::midiThru()
{
    Recorder rec;
    auto device = VirtualMidiDevice::create(QStringLiteral("Thru"), QStringLiteral("Thru"), rec.receiver());
    midi::DeviceHandler handler;
    QVERIFY(handler.openByNames(QStringLiteral("Thru"), QStringLiteral("Thru")));
    handler.setMidiThru(true);
    device->send(exclusive(12));
    QTRY_COMPARE(rec.count(), 1);
    QCOMPARE(rec.messages.at(0), exclusive(12));
    handler.setMidiThru(false);
    device->send(exclusive(13));
    QTest::qWait(50);
    QCOMPARE(rec.count(), 1);
}

void TestMidiPorts::closedHandlerDoesNothing()
{
    midi::DeviceHandler handler;
    QSignalSpy sent(&handler, SIGNAL(sent(QByteArray)));
    handler.send(exclusive(8));
    QCOMPARE(sent.size(), 0);
    QCOMPARE(handler.takeReceived(), QByteArray());
    handler.clearReceived();
    handler.close();
}

// Long enough that a wait ending before it ended on its event, not on the clock.
constexpr int kEventWaitMs = 20000;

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
    if (ending == u"queued") {
        device->send(exclusive(9));
        QTRY_VERIFY(handler.inDevice->hasMessage());
    }

    // Repeats its deed until the wait is over, so it cannot come too early to count.
    std::atomic_bool waitOver{false};
    std::thread other([&] {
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
    const QDeadlineTimer deadline(kEventWaitMs);
    const bool waited = handler.waitForReceived(kEventWaitMs);
    const bool early = !deadline.hasExpired();
    waitOver = true;
    other.join();
    QCOMPARE(waited, result);
    QVERIFY(early);
    if (result)
        QCOMPARE(handler.takeReceived(), exclusive(9));

    // A wake-up only ends the waits in progress.
    if (ending == u"wake") {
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
    handler.send(exclusive(6));
    QTRY_COMPARE(rec.count(), 1);
    device->send(exclusive(7));
    waiter.join();
    QVERIFY(waited);
}

QTEST_MAIN(TestMidiPorts)
#include "tst_midiports.moc"
