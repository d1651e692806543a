// Bytes as the test controller's manual line sends them, well-formed or not: the port layer's
// split into whole messages keeps every message whole and gives the same messages when fed its
// own output; the simulated instrument takes any bytes (mutated lines, and parameter, bulk and
// session messages with fields out of every range) and still answers afterwards. The split and
// the instrument of this executable are built with the address and undefined-behaviour
// sanitizers where the compiler has them.

#include <platform/winmm/MidiMessages.h>
#include <simulator/SimulatedInstrument.h>
#include <sk/source/midi/DeviceHandler.h>
#include <sk/source/midi/sysex/ControlEncoders.h>
#include <sk/source/midi/sysex/HBSEncoder.h>
#include <sk/source/midi/sysex/IPREncoder.h>
#include <sk/source/midi/sysex/IPSDecoder.h>
#include <sk/source/midi/sysex/IPSEncoder.h>
#include <sk/source/midi/sysex/MsgError.h>
#include <sk/source/midi/sysex/SCMEncoder.h>
#include <sk/source/ps/PsCatalog.h>
#include <tests/support/Mutation.h>
#include <tests/support/TestMain.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>

using namespace kub::skpr;
using platform::instrument::SimulatedInstrument;
using platform::winmm::wholeMidiMessages;
namespace PS = sysex::PS;

namespace {

constexpr int kSplitRounds = 20000;
// Each round is one message through the instrument's thread.
constexpr int kInstrumentRounds = 6000;
constexpr int kCheckEvery = 500;
constexpr int kReplyWaitMs = 10000;

// Lines a user may type: the controller's own messages, sysex left open or closed twice,
// running status, real-time bytes inside a sysex, stray data.
const QByteArray kLines[] = {
    QByteArray::fromHex("f07e7f0901f7"),       QByteArray::fromHex("903c64803c00"),
    QByteArray::fromHex("b0077f0a40"),         QByteArray::fromHex("f0417f42124000f87f0041f7"),
    QByteArray::fromHex("f00102"),             QByteArray::fromHex("4064f7f7"),
    QByteArray::fromHex("c005d040e00040f2"),   QByteArray::fromHex("f07f7f0405010101010100057f"),
    QByteArray::fromHex("f1f3f6f4f5f9fdfeff"),
};

// The length a split message must have; 0 for a system-exclusive message.
int wholeLength(quint8 status)
{
    if (status >= 0xF8 || status == 0xF6)
        return 1;
    if (status == 0xF0)
        return 0;
    if (status == 0xF1 || status == 0xF3 || (status & 0xE0) == 0xC0)
        return 2;
    return status == 0xF2 || status < 0xF0 ? 3 : -1;
}

// A message the instrument understands in form, with every field drawn at random: categories,
// areas, parameters, elements and blocks out of range as often as in.
QByteArray randomInstrumentMessage(QRandomGenerator &random)
{
    const int category = random.bounded(2) ? random.bounded(64) : random.bounded(4);
    const int memType = random.bounded(5);
    const auto number = quint16(random.bounded(3) ? random.bounded(400) : random.bounded(65536));
    const QList<qint32> ids = sysex::PsGetValidParameterIds(PS::Category(category));
    const auto id = quint16(!ids.isEmpty() && random.bounded(4) ? ids.at(random.bounded(int(ids.size())))
                                                                : random.bounded(2048));
    const auto index = quint16(random.bounded(3) ? random.bounded(16) : random.bounded(65536));
    sysex::BlockNumber blocks;
    for (int b = random.bounded(5); b > 0; --b)
        blocks << quint16(random.bounded(2) ? random.bounded(8) : random.bounded(65536));
    switch (random.bounded(8)) {
    case 0:
    case 1: {
        sysex::IPSEncoder ips(category, memType);
        ips.setNumber(number);
        ips.setParameterId(id);
        ips.setIndex(index);
        ips.setBlocks(blocks);
        QVector<int> values;
        for (int v = 1 + random.bounded(4); v > 0; --v)
            values << int(random.generate());
        ips.setValues(values);
        return ips.encode();
    }
    case 2: {
        sysex::IPREncoder ipr(category, memType);
        ipr.setNumber(number);
        ipr.setParameterId(id);
        ipr.setIndex(index);
        // Only requests the encoder lets out (a longer one is a caller's error it asserts on): a
        // length too long is drawn again below itself until the reply fits.
        auto length = quint16(random.bounded(3) ? random.bounded(16) : random.bounded(65536));
        for (ipr.setLength(length); !ipr.fits(); ipr.setLength(length))
            length = quint16(random.bounded(int(length)));
        blocks = sysex::fourBlocks(blocks);
        ipr.setBlocks(blocks[0], blocks[1], blocks[2], blocks[3]);
        return ipr.encode();
    }
    case 3: return sysex::SBSEncoder(random.bounded(4)).encode();
    case 4: {
        sysex::HBSEncoder packet(category, memType, number);
        QByteArray data(random.bounded(600), Qt::Uninitialized);
        for (char &b : data)
            b = char(random.bounded(256));
        packet.setData(data);
        return packet.encode();
    }
    case 5: return sysex::HBREncoder(category, memType, number).encode();
    case 6: return sysex::ESSEncoder(category, memType, number).encode();
    default:
        return random.bounded(2) ? sysex::ACKEncoder(category, memType, number).encode()
                                 : sysex::ERREncoder(random.bounded(32)).encode();
    }
}

} // namespace

class TestMidiBytesFuzz : public QObject
{
    Q_OBJECT

private slots:
    void manualLinesSplitIntoWholeMessages();
    void instrumentTakesAnyBytes();

private:
    // Whether the instrument answers a request for its model name.
    bool answers(midi::DeviceHandler &handler);
};

void TestMidiBytesFuzz::manualLinesSplitIntoWholeMessages()
{
    QRandomGenerator random(16101);
    int messages = 0;
    QElapsedTimer clock;
    clock.start();
    for (int round = 0; round < kSplitRounds; ++round) {
        QByteArray line;
        for (int parts = 1 + random.bounded(3); parts > 0; --parts)
            line += kLines[random.bounded(int(std::size(kLines)))];
        const QList<QByteArray> split = wholeMidiMessages(mutated(line, random, 8));
        QByteArray whole;
        for (const QByteArray &message : split) {
            QVERIFY(!message.isEmpty());
            const auto status = quint8(message.front());
            const int length = wholeLength(status);
            QVERIFY2(length >= 0, message.toHex(' ').constData());
            if (length > 0) {
                QCOMPARE(message.size(), length);
            } else {
                QVERIFY(message.size() >= 2 && quint8(message.back()) == 0xF7);
            }
            // Only the status byte (and a system-exclusive message's end) has the high bit.
            for (qsizetype i = 1; i < message.size() - (length == 0 ? 1 : 0); ++i)
                QVERIFY2(quint8(message.at(i)) < 0x80, message.toHex(' ').constData());
            whole += message;
        }
        // What it gives out is whole: split again, it comes back as it was.
        QCOMPARE(wholeMidiMessages(whole), split);
        messages += int(split.size());
    }
    qInfo("%d mutated lines, %d whole messages, %lld ms", kSplitRounds, messages, clock.elapsed());
}

bool TestMidiBytesFuzz::answers(midi::DeviceHandler &handler)
{
    sysex::IPREncoder request(PS::System, PS::Work);
    request.setLength(7);
    const QByteArray bytes = request.encode();
    handler.clearReceived();
    handler.send(bytes);
    sysex::IPSDecoder reply;
    reply.setRequest(bytes);
    const QDeadlineTimer deadline(kReplyWaitMs);
    while (handler.waitForReceived(int(deadline.remainingTime()))) {
        for (QByteArray m = handler.takeReceived(); !m.isEmpty(); m = handler.takeReceived()) {
            try {
                reply.decode(m);
                return reply.values().size() == 8;
            } catch (const sysex::msg_error &) {
            }
        }
    }
    return false;
}

void TestMidiBytesFuzz::instrumentTakesAnyBytes()
{
    SimulatedInstrument instrument;
    midi::DeviceHandler handler;
    QVERIFY(handler.openByNames(instrument.portName(), instrument.portName()));
    QVERIFY(answers(handler));
    instrument.clearLog();
    QRandomGenerator random(16102);
    int sent = 0;
    QElapsedTimer clock;
    clock.start();
    for (int round = 1; round <= kInstrumentRounds; ++round) {
        const QByteArray bytes =
            round % 3 ? randomInstrumentMessage(random) : kLines[random.bounded(int(std::size(kLines)))];
        const QByteArray message = round % 2 ? mutated(bytes, random, 4) : bytes;
        handler.send(message);
        sent += message.isEmpty() ? 0 : 1;
        if (round % kCheckEvery == 0) {
            // Whatever session the bytes opened is given up first, as the program does.
            handler.send(sysex::RJCEncoder(0, 0, 0).encode());
            QVERIFY2(answers(handler), qPrintable(QStringLiteral("silent after round %1").arg(round)));
        }
    }
    // Every message reached the instrument and was taken (a line of several messages may arrive
    // as several).
    const QList<SimulatedInstrument::LogEntry> log = instrument.log();
    const auto taken = std::count_if(log.cbegin(), log.cend(), [](const auto &entry) { return entry.incoming; });
    const int checks = 2 * (kInstrumentRounds / kCheckEvery); // a reject and a request each
    QVERIFY2(taken >= sent + checks, qPrintable(QStringLiteral("%1 of %2 taken").arg(taken).arg(sent + checks)));
    qInfo("%d messages to the instrument, %lld ms", sent, clock.elapsed());
}

TONALIS_TEST_GUILESS_MAIN(TestMidiBytesFuzz)
#include "tst_midibytes_fuzz.moc"
