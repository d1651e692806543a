// Random and mutated messages into every decoder: each one is accepted or refused with a
// msg_error, never a crash or a read outside the message. The codecs of this executable are
// built with the address sanitizer where the compiler has it, and every message sits in a heap
// block of exactly its size, so a read one byte past the end fails the run.

#include <sk/source/midi/sysex/HBSDecoder.h>
#include <sk/source/midi/sysex/HBSEncoder.h>
#include <sk/source/midi/sysex/IPRDecoder.h>
#include <sk/source/midi/sysex/IPREncoder.h>
#include <sk/source/midi/sysex/IPSDecoder.h>
#include <sk/source/midi/sysex/IPSEncoder.h>
#include <sk/source/midi/sysex/MsgError.h>
#include <sk/source/midi/sysex/SCMDecoder.h>
#include <sk/source/midi/sysex/SCMEncoder.h>
#include <tests/midi/SysexTestHelpers.h>
#include <tests/support/TestMain.h>

#include <QRandomGenerator>
#include <QTest>

#include <memory>

using namespace kub::skpr::sysex;
using sysextest::randomBytes;
using sysextest::withCrc;

namespace {

// Well-formed messages of every decoded kind, as starting points for mutation.
QList<QByteArray> seeds(QRandomGenerator &random)
{
    QList<QByteArray> messages;
    for (const int size : {0, 1, 7, 20, 152}) {
        HBSEncoder hbs(PS::Tone, PS::User, quint16(random.bounded(16384)));
        hbs.setData(randomBytes(random, size));
        messages.append(hbs.encode());
    }
    for (const quint32 id : {0u, 1u, 49u, 51u}) {
        const auto block = quint16(random.bounded(16384));
        IPREncoder ipr(PS::System, PS::Work);
        ipr.setParameterId(quint16(id));
        ipr.setBlocks(block, 2, 0, 0);
        ipr.setLength(1);
        messages.append(ipr.encode());
        IPSEncoder ips(PS::System, PS::Work);
        ips.setParameterId(quint16(id));
        ips.setBlocks({block, 2});
        ips.setValues({int(random.generate()), 1});
        messages.append(ips.encode());
    }
    messages.append(HBREncoder(PS::Patch, PS::User, 3).encode());
    return messages;
}

QByteArray mutated(QRandomGenerator &random, QByteArray message)
{
    const int changes = 1 + random.bounded(3);
    for (int i = 0; i < changes; ++i) {
        switch (random.bounded(5)) {
        case 0: // change a byte
            if (!message.isEmpty())
                message[random.bounded(message.size())] = char(random.bounded(256));
            break;
        case 1: // cut the end off
            message.truncate(random.bounded(message.size() + 1));
            break;
        case 2: // drop a byte
            if (!message.isEmpty())
                message.remove(random.bounded(message.size()), 1);
            break;
        case 3: // insert a byte
            message.insert(random.bounded(message.size() + 1), char(random.bounded(256)));
            break;
        default: // raise a length or count field to its top
            if (message.size() > 23)
                message[random.bounded(2) ? 11 : 23] = 0x7F;
            break;
        }
    }
    return message;
}

class ExactBuffer {
public:
    explicit ExactBuffer(const QByteArray &message)
        : bytes_(new char[size_t(qMax<qsizetype>(message.size(), 1))]), size_(message.size())
    {
        std::copy(message.begin(), message.end(), bytes_.get());
    }
    // Shares the block: a read past size() leaves it.
    QByteArray view() const { return QByteArray::fromRawData(bytes_.get(), size_); }

private:
    std::unique_ptr<char[]> bytes_;
    qsizetype size_;
};

} // namespace

class TestSysexFuzz : public QObject {
    Q_OBJECT

private slots:
    void decodersSurviveAnyMessage();
};

void TestSysexFuzz::decodersSurviveAnyMessage()
{
    QRandomGenerator random(20240611);
    const QList<QByteArray> starts = seeds(random);

    IPSDecoder ipsDecoder;
    IPSDecoder replyDecoder;
    replyDecoder.setRequest(starts.at(5)); // the IPR of parameter 0
    HBSDecoder hbsDecoder;
    IPRDecoder iprDecoder;
    SCMDecoder scmDecoder;
    Decoder *const decoders[] = {&ipsDecoder, &replyDecoder, &hbsDecoder, &iprDecoder, &scmDecoder};
    int accepted[std::size(decoders)] = {};

    const int rounds = 6000;
    for (int round = 0; round < starts.size() + rounds; ++round) {
        QByteArray message;
        if (round < starts.size()) {
            message = starts.at(round);
        } else if (round % 3 == 0) { // noise of any length, most of it behind a valid header
            message = randomBytes(random, random.bounded(64));
            if (random.bounded(4) != 0)
                message.replace(0, qMin<qsizetype>(4, message.size()), "\xF0\x7D\x17\x02");
        } else {
            message = mutated(random, starts.at(random.bounded(starts.size())));
            if (round % 3 == 2)
                message = withCrc(message);
        }
        const ExactBuffer buffer(message);
        const QByteArray view = buffer.view();
        try {
            Decoder::commandOf(view);
        } catch (const msg_error &e) {
            QCOMPARE(e.code(), int(msg_error::Malformed));
        }
        for (size_t i = 0; i < std::size(decoders); ++i) {
            try {
                decoders[i]->decode(view);
                ++accepted[i];
            } catch (const msg_error &e) {
                QVERIFY(e.code() == msg_error::Malformed || e.code() == msg_error::CrcMismatch);
            }
        }
    }
    // The well-formed starting points reach every decoder's body parsing.
    for (const int count : accepted)
        QVERIFY(count > 0);
}

TONALIS_TEST_APPLESS_MAIN(TestSysexFuzz)
#include "tst_sysex_fuzz.moc"
