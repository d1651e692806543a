// The system-exclusive codecs byte for byte: number fields, every encoder, the 8-to-7 packing,
// CRC-32, and what each decoder accepts and refuses.

#include <sk/source/midi/sysex/ControlEncoders.h>
#include <sk/source/midi/sysex/Crc32.h>
#include <sk/source/midi/sysex/HBSDecoder.h>
#include <sk/source/midi/sysex/HBSEncoder.h>
#include <sk/source/midi/sysex/IPRDecoder.h>
#include <sk/source/midi/sysex/IPREncoder.h>
#include <sk/source/midi/sysex/IPSDecoder.h>
#include <sk/source/midi/sysex/IPSEncoder.h>
#include <sk/source/midi/sysex/MsgError.h>
#include <sk/source/midi/sysex/Pack7.h>
#include <sk/source/midi/sysex/SCMDecoder.h>
#include <sk/source/midi/sysex/SCMEncoder.h>
#include <sk/source/midi/sysex/SysexBits.h>
#include <tests/midi/SysexTestHelpers.h>
#include <tests/support/TestMain.h>

#include <QRandomGenerator>
#include <QSharedPointer>
#include <QTest>

#include <functional>

using namespace kub::skpr::sysex;
using sysextest::withCrc;

using EncoderPtr = QSharedPointer<const Encoder>;

namespace {

// Builds any encoder type and hands it out as a pointer to a const Encoder, the one type that the
// test columns store.
template <class T, class... Args>
EncoderPtr make(Args &&...args)
{
    return QSharedPointer<T>::create(std::forward<Args>(args)...);
}

// fromHex() skips characters that are not hex digits, so the expected bytes can be grouped with
// spaces as reads best, "0200 0500" or "02 00 05 00".
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Looks the id up by name and aborts on an unknown one. The bytes in encoders_data() do contain
// the ids, though: byteId() appears there as 31 00, which is 49, so they depend on the order of
// the parameter table.
quint16 systemId(const char *name)
{
    const auto id = PsFindParameterId(PS::System, QString::fromLatin1(name));
    if (!id)
        qFatal("no parameter %s", name);
    return quint16(*id);
}

// 1 x 7 bits, 1 x 8 bits and 1 x 32 bits.
quint16 sevenBitId()
{
    return systemId("SYSTEM_MODEL_NAME");
}
// An 8-bit value is one bit too wide for a single 7-bit byte and takes two in a message.
quint16 byteId()
{
    return systemId("SYSTEM_MEM_BYTE_DATA");
}
// A 32-bit value takes five bytes in a message, since four hold just 28 bits.
quint16 wordId()
{
    return systemId("SYSTEM_MEM_WORD_DATA");
}

// The same seed gives the same bytes on every run, so a failure can be repeated.
QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QRandomGenerator random(seed);
    return sysextest::randomBytes(random, size);
}

// The code a decode throws, 0 when it accepts.
int decodeCode(Decoder &decoder, const QByteArray &message)
{
    // Catches msg_error alone, so any other exception still fails the test. The rows expect 1 for
    // a message that is malformed or does not match the request, and 2 for a wrong checksum.
    try {
        decoder.decode(message);
        return 0;
    } catch (const msg_error &e) {
        return e.code();
    }
}

// The length field is not set here, because the encoder derives it from the number of values. The
// index and number keep their default of 0.
EncoderPtr ips(int memType, quint16 id, const QVector<int> &values, const BlockNumber &blocks = {})
{
    auto e = QSharedPointer<IPSEncoder>::create(PS::System, memType);
    e->setParameterId(id);
    e->setBlocks(blocks);
    e->setValues(values);
    return e;
}

// The length is the number of values asked for less one: ipr(id, 0) asks for one value, ipr(id,
// 21) for 22.
EncoderPtr ipr(quint16 id, quint16 length)
{
    auto e = QSharedPointer<IPREncoder>::create(PS::System, PS::Work);
    e->setParameterId(id);
    e->setLength(length);
    return e;
}

// The area is fixed to Tone, User memory, number 2, which goes out as 03 01 02 00. hbsRoundTrip()
// expects exactly this area back.
EncoderPtr hbs(const QByteArray &data)
{
    auto e = QSharedPointer<HBSEncoder>::create(PS::Tone, PS::User, 2);
    e->setData(data);
    return e;
}

} // namespace

// The short messages are compared with bytes written out by hand, so that an encoder and a decoder
// sharing the same mistake cannot hide it. The round trips then cover contents too long to write
// out.
class TestSysex : public QObject {
    Q_OBJECT

private slots:
    void numberField_data();
    void numberField();
    void readingStopsAtTheMessageEnd();

    void encoders_data();
    void encoders();
    void parameterMessageLimit_data();
    void parameterMessageLimit();

    void packing_data();
    void packing();
    void packRoundTripEveryLength();
    void crc32_data();
    void crc32();

    void hbsRoundTrip_data();
    void hbsRoundTrip();
    void hbsChecks_data();
    void hbsChecks();

    void ipsRoundTrip_data();
    void ipsRoundTrip();
    void ipsChecks_data();
    void ipsChecks();
    void requestAndAreaDecoders();

    void commandOf_data();
    void commandOf();
    void decodersRefuseShortMessages_data();
    void decodersRefuseShortMessages();
};

void TestSysex::numberField_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<quint32>("readBack");

    // The low seven bits go first: 300 is 2 * 128 + 44, so 2C comes before 02.
    QTest::newRow("300 in 14 bits") << 14 << 300u << hex("2C 02") << 300u;
    QTest::newRow("200 in 8 bits") << 8 << 200u << hex("48 01") << 200u;
    // The value is cut to its low 8 bits, and reading does not extend the sign, so -1 comes back
    // as 255.
    QTest::newRow("-1 in 8 bits") << 8 << quint32(-1) << hex("7F 01") << 255u;
    // 16384 is 2 to the power of 14, so its low 14 bits are all zero. A number that is too large
    // is cut without an error.
    QTest::newRow("16384 in 14 bits is cut") << 14 << 16384u << hex("00 00") << 0u;
    QTest::newRow("0 bits take no byte") << 0 << 5u << QByteArray() << 0u;
    QTest::newRow("7 bits take one byte") << 7 << 127u << hex("7F") << 127u;
    // Five bytes have room for 35 bits, so the last one carries only the top four bits of the
    // value, here the leading C.
    QTest::newRow("32 bits take five bytes") << 32 << 0xCBF43926u << hex("26 72 50 5F 0C") << 0xCBF43926u;
    QTest::newRow("-1 in 32 bits") << 32 << quint32(-1) << hex("7F 7F 7F 7F 0F") << quint32(-1);
}

void TestSysex::numberField()
{
    QFETCH(int, bits);
    QFETCH(quint32, value);
    QFETCH(QByteArray, bytes);
    QFETCH(quint32, readBack);

    QCOMPARE(bit2byteLength(quint8(bits)), bytes.size());
    // The text already there shows that writeBits() appends and leaves earlier bytes alone. It
    // also makes the field start at offset 2 for readBits().
    QByteArray out("ab");
    writeBits(out, quint8(bits), value);
    QCOMPARE(out, "ab" + bytes);
    QCOMPARE(readBits(out, 2, quint8(bits)), readBack);
}

void TestSysex::readingStopsAtTheMessageEnd()
{
    const QByteArray message = hex("F0 2C 02");
    // Fourteen bits from offset 1 use the last two bytes of the message, the furthest read that
    // still fits.
    QCOMPARE(readBits(message, 1, 14), 300u);
    QCOMPARE(readByte(message, 2), quint8(0x02));
    // The three reads go one byte past the end, start before the message, and start exactly at its
    // size. Each has to throw instead of touching memory outside the array.
    for (const auto &read : {std::function<void()>([&] { readBits(message, 2, 14); }),
                             std::function<void()>([&] { readBits(message, -1, 7); }),
                             std::function<void()>([&] { readByte(message, 3); })}) {
        try {
            read();
            QFAIL("read past the end");
        } catch (const msg_error &e) {
            QCOMPARE(e.code(), int(msg_error::Malformed));
        }
    }
}

void TestSysex::encoders_data()
{
    QTest::addColumn<EncoderPtr>("encoder");
    QTest::addColumn<QByteArray>("expected");

    // The rows share the first five bytes. The command follows at offset 5, and the contents start
    // at offset 6.
    QTest::newRow("EXI") << make<EXIEncoder>() << hex("F0 7D 17 02 7F 09 F7");
    QTest::newRow("SBS") << make<SBSEncoder>(3) << hex("F0 7D 17 02 7F 08 03 F7");
    QTest::newRow("ERR") << make<ERREncoder>(2) << hex("F0 7D 17 02 7F 0F 02 F7");
    // After the command come the category 03, the memory 01 and the number 300 as 2C 02, low seven
    // bits first.
    QTest::newRow("HBR") << make<HBREncoder>(PS::Tone, PS::User, 300)
                         << hex("F0 7D 17 02 7F 04 03 01 2C 02 F7");
    QTest::newRow("ACK") << make<ACKEncoder>(PS::Patch, PS::Work, 0)
                         << hex("F0 7D 17 02 7F 0A 02 03 00 00 F7");
    QTest::newRow("RJC") << make<RJCEncoder>(PS::Dsp, PS::User, 127)
                         << hex("F0 7D 17 02 7F 0B 10 01 7F 00 F7");
    QTest::newRow("ESS") << make<ESSEncoder>(PS::SongDir, PS::Preset, 128)
                         << hex("F0 7D 17 02 7F 0D 24 00 00 01 F7");
    // 16383 is the largest number that the 14-bit field can hold.
    QTest::newRow("EBS") << make<EBSEncoder>(PS::Resonator, PS::Preset2, 16383)
                         << hex("F0 7D 17 02 7F 0E 30 02 7F 7F F7");

    // The probe of the instrument search: model name of System, Work memory, one value.
    QTest::newRow("IPR probe") << ipr(sevenBitId(), 0)
                               << hex("F0 7D 17 02 7F 00 00 03 00 00"
                                      "0000 0000 0000 0000 0000 0000 0000 F7");
    {
        auto e = QSharedPointer<IPREncoder>::create(PS::System, PS::Work);
        e->setNumber(300);
        // Blocks go out in reverse order with the first one last: 5, 2, 0, 0 becomes 0000 0000
        // 0200 0500.
        e->setBlocks(5, 2, 0, 0);
        e->setParameterId(byteId());
        e->setIndex(1);
        e->setLength(2);
        QTest::newRow("IPR blocks [5, 2]")
            << EncoderPtr(e)
            << hex("F0 7D 17 02 7F 00 00 03 2C 02 0000 0000 0200 0500 3100 0100 0200 F7");
    }
    QTest::newRow("IPS one 8-bit value 200, blocks [5, 2]")
        << ips(PS::User, byteId(), {200}, {5, 2})
        << hex("F0 7D 17 02 7F 01 00 01 00 00 0000 0000 0200 0500 3100 0000 0000 4801 F7");
    // The message has room for four blocks. The first four are kept and sent in reverse as 4, 3,
    // 2, 1.
    QTest::newRow("IPS five blocks drop the fifth")
        << ips(PS::User, byteId(), {-1}, {1, 2, 3, 4, 5})
        << hex("F0 7D 17 02 7F 01 00 01 00 00 0400 0300 0200 0100 3100 0000 0000 7F01 F7");
    // Three values give a length field of 02 00, the count less one, and each value takes one
    // byte.
    QTest::newRow("IPS 7-bit values") << ips(PS::Work, sevenBitId(), {'Q', 'N', '-'})
                                      << hex("F0 7D 17 02 7F 01 00 03 00 00 0000 0000 0000 0000"
                                             "0000 0000 0200 51 4E 2D F7");
    // -2 is FFFFFFFE: the low seven bits give 7E, three full bytes follow, and the top four bits
    // give 0F.
    QTest::newRow("IPS 32-bit value") << ips(PS::Work, wordId(), {-2})
                                      << hex("F0 7D 17 02 7F 01 00 03 00 00 0000 0000 0000 0000"
                                             "3300 0000 0000 7E 7F 7F 7F 0F F7");
    // CRC-32 over 7D ... 7F 01 (manufacturer id to last packed byte).
    QTest::newRow("HBS one byte") << hbs(hex("FF"))
                                  << hex("F0 7D 17 02 7F 05 03 01 02 00 01 00 7F 01 06 46 67 6D 09 F7");
    // With no data the checksum comes straight after the length field. It is not zero, because it
    // also covers the header.
    QTest::newRow("HBS no data") << hbs({})
                                 << hex("F0 7D 17 02 7F 05 03 01 02 00 00 00 01 46 00 18 08 F7");
}

void TestSysex::encoders()
{
    QFETCH(EncoderPtr, encoder);
    QFETCH(QByteArray, expected);

    QVERIFY(encoder->fits());
    // Compared as hex text so that a failure prints readable bytes.
    QCOMPARE(encoder->encode().toHex(' '), expected.toHex(' '));
    QCOMPARE(encoder->command(), int(expected[5]));
}

void TestSysex::parameterMessageLimit_data()
{
    // Up to and including the length field an IPR or IPS takes 24 bytes, and F7 makes 25. An IPS
    // of 23 one-byte values is therefore 48 bytes long, and one of four five-byte values 45.
    QTest::addColumn<EncoderPtr>("encoder");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<int>("length");

    // An IPR's reply may carry at most 22 value bytes, an IPS at most 23 (48 bytes in all).
    QTest::newRow("IPR 22 x 1 byte") << ipr(sevenBitId(), 21) << true << 25;
    QTest::newRow("IPR 23 x 1 byte") << ipr(sevenBitId(), 22) << false << 0;
    // Four values of five bytes make 20, within the 22 that a reply may carry, while a fifth would
    // make 25. The request itself stays at 25 bytes, whatever it asks for.
    QTest::newRow("IPR 4 x 5 bytes") << ipr(wordId(), 3) << true << 25;
    QTest::newRow("IPR 5 x 5 bytes") << ipr(wordId(), 4) << false << 0;
    QTest::newRow("IPS 23 x 1 byte") << ips(PS::Work, sevenBitId(), QVector<int>(23, 1)) << true << 48;
    QTest::newRow("IPS 24 x 1 byte") << ips(PS::Work, sevenBitId(), QVector<int>(24, 1)) << false << 0;
    QTest::newRow("IPS 4 x 5 bytes") << ips(PS::Work, wordId(), QVector<int>(4, 1)) << true << 45;
    QTest::newRow("IPS 5 x 5 bytes") << ips(PS::Work, wordId(), QVector<int>(5, 1)) << false << 0;
    // The length field holds the count less one, so it has no way to say that there are no values.
    QTest::newRow("IPS without values") << ips(PS::Work, wordId(), {}) << false << 0;
}

void TestSysex::parameterMessageLimit()
{
    QFETCH(EncoderPtr, encoder);
    QFETCH(bool, fits);
    QFETCH(int, length);

    QCOMPARE(encoder->fits(), fits);
    // An encoder that does not fit is asked to encode only in builds with QT_NO_DEBUG, where the
    // result has to be empty.
    if (fits)
        QCOMPARE(encoder->encode().size(), length);
#ifdef QT_NO_DEBUG
    else
        QVERIFY(encoder->encode().isEmpty());
#endif
}

void TestSysex::packing_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("packed");

    QTest::newRow("nothing") << QByteArray() << QByteArray();
    // Eight bits leave one over after the first seven, and that one gets a byte of its own.
    QTest::newRow("FF") << hex("FF") << hex("7F 01");
    // Seven bytes are 56 bits and fill eight 7-bit bytes exactly. The bits left over from a byte
    // go in below the next one: 81 gives 01 and carries 1, then 82 gives 05.
    QTest::newRow("seven bytes") << hex("81 82 83 84 85 86 87") << hex("01 05 0E 24 58 50 61 43");
    QTest::newRow("fourteen bytes") << hex("81 82 83 84 85 86 87 81 82 83 84 85 86 87")
                                    << hex("01 05 0E 24 58 50 61 43 01 05 0E 24 58 50 61 43");
    // Of the 64 bits, 63 fill nine bytes and the last one becomes the final 01.
    QTest::newRow("eight FF") << QByteArray(8, char(0xFF)) << QByteArray(9, 0x7F) + hex("01");
}

void TestSysex::packing()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, packed);

    QCOMPARE(packedLength(data.size()), packed.size());
    // pack7() has to append to what is already there, since an encoder packs the data behind its
    // header.
    QByteArray out("head");
    pack7(data, out);
    QCOMPARE(out.toHex(' '), ("head" + packed).toHex(' '));
    // The number of bytes to restore has to be given, as the packed form may end in padding bits
    // that look like data.
    QCOMPARE(unpack7(packed, data.size()).toHex(' '), data.toHex(' '));
}

void TestSysex::packRoundTripEveryLength()
{
    // 16383 is the largest length that a 14-bit length field can state. Each shorter length is
    // tested on a prefix of the same data.
    const QByteArray data = randomBytes(16383, 7);
    QByteArray packed;
    for (qsizetype length = 0; length <= data.size(); ++length) {
        const QByteArrayView prefix = QByteArrayView(data).first(length);
        // pack7() appends, so the result of the previous length must go first.
        packed.clear();
        pack7(prefix, packed);
        // Adding 6 before dividing by 7 rounds up: one byte gives 14 / 7 = 2, seven bytes give 62
        // / 7 = 8.
        if (packed.size() != (8 * length + 6) / 7 || unpack7(packed, length) != prefix)
            QFAIL(qPrintable(QStringLiteral("length %1 does not come back").arg(length)));
    }
}

void TestSysex::crc32_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<quint32>("crc");

    // The usual check value of CRC-32, its result for the nine digits.
    QTest::newRow("check value") << QByteArray("123456789") << 0xCBF43926u;
    QTest::newRow("empty") << QByteArray() << 0u;
}

void TestSysex::crc32()
{
    QFETCH(QByteArray, data);
    QFETCH(quint32, crc);

    QCOMPARE(Crc32(data), crc);
}

void TestSysex::hbsRoundTrip_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("length");

    // A message without data has 18 bytes: six up to the command, four for the area, two for the
    // length, five for the checksum and the F7. The other rows add the packed data to this, so 152
    // bytes become 174 and the message 192.
    QTest::newRow("no data") << 0 << 18;
    QTest::newRow("one byte") << 1 << 20;
    QTest::newRow("seven bytes") << 7 << 26;
    QTest::newRow("a packet of 152") << 152 << 192;
    QTest::newRow("longest") << 16383 << 18 + 18724;
}

void TestSysex::hbsRoundTrip()
{
    QFETCH(int, size);
    QFETCH(int, length);

    const QByteArray data = randomBytes(size, quint32(size));
    const QByteArray message = hbs(data)->encode();
    QCOMPARE(message.size(), length);

    HBSDecoder decoder;
    decoder.decode(message);
    QCOMPARE(decoder.data(), data);
    QCOMPARE(decoder.area(), (AreaBody{PS::Tone, PS::User, 2}));
}

void TestSysex::hbsChecks_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("data");

    const QByteArray data = randomBytes(20, 20);
    // The 20 data bytes pack into 23, at offsets 12 to 34. The length stands at offsets 10 and 11,
    // the checksum at 35 to 39 and F7 at 40.
    const QByteArray good = hbs(data)->encode();
    // Changes a copy, so that each row differs from the good message in this one byte.
    const auto changed = [&](qsizetype offset, char byte) {
        QByteArray m = good;
        m[offset] = byte;
        return m;
    };

    QTest::newRow("well-formed") << good << 0 << data;
    // Flips a bit of the packed data without setting the top bit. The checksum is left as it was,
    // so it no longer matches and the code is 2.
    QTest::newRow("flipped data bit") << changed(15, char(good[15] ^ 0x10)) << 2 << QByteArray();
    QTest::newRow("flipped CRC bit") << changed(good.size() - 3, char(good[good.size() - 3] ^ 0x01))
                                     << 2 << QByteArray();
    // The length decides how much is unpacked: shorter is taken, longer would reach the CRC.
    QTest::newRow("length shorter than the packed data")
        << withCrc(changed(10, 19)) << 0 << data.first(19);
    // 21 bytes would need 24 packed ones, but there are 23. withCrc() makes the checksum match the
    // change, so it is the length that gets the message refused.
    QTest::newRow("length one byte past the packed data") << withCrc(changed(10, 21)) << 1 << QByteArray();
    QTest::newRow("length far past the packed data")
        << withCrc(changed(11, 0x7F)) << 1 << QByteArray();
    // The checksum ends at the last packed byte, so it still matches here and the missing F7 alone
    // decides.
    QTest::newRow("no F7") << changed(good.size() - 1, 0) << 1 << QByteArray();
    QTest::newRow("wrong manufacturer") << withCrc(changed(1, 0x7E)) << 1 << QByteArray();
    // One byte short of the 18 that a message without data needs.
    QTest::newRow("17 bytes") << hex("F0 7D 17 02 7F 05 03 01 02 00 00 01 46 00 18 08 F7") << 1
                              << QByteArray();
}

void TestSysex::hbsChecks()
{
    QFETCH(QByteArray, message);
    QFETCH(int, code);
    QFETCH(QByteArray, data);

    HBSDecoder decoder;
    QCOMPARE(decodeCode(decoder, message), code);
    if (code == 0)
        QCOMPARE(decoder.data(), data);
}

void TestSysex::ipsRoundTrip_data()
{
    QTest::addColumn<EncoderPtr>("encoder");
    QTest::addColumn<QVector<int>>("values");

    QTest::newRow("8-bit 200") << ips(PS::Work, byteId(), {200}) << QVector<int>{200};
    QTest::newRow("8-bit -1 reads 255") << ips(PS::Work, byteId(), {-1}) << QVector<int>{255};
    // A 32-bit value fills the whole int, so here -1 does come back as -1, unlike the 8-bit one
    // above.
    QTest::newRow("32-bit -1") << ips(PS::Work, wordId(), {-1, 0x12345678})
                               << QVector<int>{-1, 0x12345678};
    auto e = QSharedPointer<IPSEncoder>::create(PS::System, PS::User);
    e->setNumber(1234);
    e->setBlocks({7, 6, 5});
    e->setParameterId(sevenBitId());
    e->setIndex(3);
    e->setValues({'Q', 'N'});
    // Adds to the values set before, which makes three in all.
    e->appendValue('4');
    QTest::newRow("every header field") << EncoderPtr(e) << QVector<int>{'Q', 'N', '4'};
}

void TestSysex::ipsRoundTrip()
{
    QFETCH(EncoderPtr, encoder);
    QFETCH(QVector<int>, values);

    IPSDecoder decoder;
    decoder.decode(encoder->encode());
    QCOMPARE(decoder.values(), values);
    // The cast needs each row to hold an IPSEncoder, so no other encoder type may be added to the
    // data.
    QCOMPARE(decoder.header(), encoder.staticCast<const IPSEncoder>()->header());
}

void TestSysex::ipsChecks_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("code");

    auto request = QSharedPointer<IPREncoder>::create(PS::System, PS::Work);
    request->setNumber(300);
    request->setBlocks(1, 2, 3, 4);
    request->setParameterId(byteId());
    request->setIndex(5);
    // Asks for two values, and the reply below carries two, so that the length fields agree as
    // well.
    request->setLength(1);
    // From here to the end of the function this name hides the helper ipr().
    const QByteArray ipr = request->encode();

    auto replyEncoder = QSharedPointer<IPSEncoder>::create(PS::System, PS::Work);
    replyEncoder->setNumber(300);
    replyEncoder->setBlocks({1, 2, 3, 4});
    replyEncoder->setParameterId(byteId());
    replyEncoder->setIndex(5);
    replyEncoder->setValues({1, 200});
    const QByteArray reply = replyEncoder->encode();

    QTest::newRow("answers the request") << ipr << reply << 0;
    // Offsets 6 to 23 hold the category, memory, number, four blocks, parameter id, index and
    // length. Each of these bytes has to equal the one in the request. The values start at 24 and
    // are free to differ.
    for (int offset = 6; offset < 24; ++offset) {
        QByteArray other = reply;
        other[offset] = char(other[offset] ^ 0x01);
        QTest::addRow("byte %d differs from the request", offset) << ipr << other << 1;
    }
    QByteArray longer = reply;
    // Goes in before F7, so the message still ends properly and only its size disagrees with the
    // length field.
    longer.insert(reply.size() - 1, '\0');
    QByteArray shorter = reply;
    // Takes the second byte of the last 8-bit value and leaves F7 in place.
    shorter.remove(reply.size() - 2, 1);
    QTest::newRow("one byte more") << ipr << longer << 1;
    QTest::newRow("one byte less") << ipr << shorter << 1;
    QTest::newRow("one byte more, no request") << QByteArray() << longer << 1;
    QTest::newRow("one byte less, no request") << QByteArray() << shorter << 1;
    // Without a request to compare with, the command byte is what gives an IPR away.
    QTest::newRow("an IPR") << QByteArray() << ipr << 1;
    QTest::newRow("no F7") << ipr << reply.first(reply.size() - 1) + '\0' << 1;

    QByteArray anyByte4 = reply;
    anyByte4[4] = 0;
    QTest::newRow("byte 4 is not checked without a request") << QByteArray() << anyByte4 << 0;

    // The count is one more than the last valid id, so this is the first id that has no entry.
    const quint16 pastTable = quint16(PsGetCategoryInfo(PS::System).attribCount);
    QTest::newRow("parameter id past the table")
        << QByteArray() << ips(PS::Work, pastTable, {0})->encode() << 1;
    // No category: no table, values of width 0.
    auto noCategory = QSharedPointer<IPSEncoder>::create(PS::NoCategory, PS::Work);
    noCategory->setValues({0});
    QTest::newRow("no category") << QByteArray() << noCategory->encode() << 0;
}

void TestSysex::ipsChecks()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, reply);
    QFETCH(int, code);

    IPSDecoder decoder;
    // An empty array in the row means that the decoder gets no request.
    if (!request.isEmpty())
        decoder.setRequest(request);
    QCOMPARE(decodeCode(decoder, reply), code);

    // Forgetting the request accepts any well-formed IPS.
    decoder.clearRequest();
    QByteArray other = reply;
    // Offset 20 is the low byte of the index. With the request still set this change would be
    // refused, as the row for byte 20 shows.
    other[20] = char(other[20] ^ 0x01);
    if (code == 0)
        QCOMPARE(decodeCode(decoder, other), 0);
}

void TestSysex::requestAndAreaDecoders()
{
    auto request = IPREncoder(PS::Tone, PS::User);
    // 549 is 4 * 128 + 37, so both bytes of the number field are in use, and the other fields
    // differ from their defaults too.
    request.setNumber(549);
    request.setBlocks(1, 2, 3, 4);
    request.setParameterId(17);
    request.setIndex(2);
    request.setLength(3);
    IPRDecoder iprDecoder;
    iprDecoder.decode(request.encode());
    QCOMPARE(iprDecoder.header(), request.header());
    // Offset 24 is where F7 stands, so the extra byte pushes it back by one. An IPR has a fixed
    // size of 25 bytes, and 26 are refused.
    QCOMPARE(decodeCode(iprDecoder, request.encode().insert(24, '\0')), 1);
    QCOMPARE(decodeCode(iprDecoder, ips(PS::Work, byteId(), {1})->encode()), 1);

    SCMDecoder scmDecoder;
    // The five messages share one layout of category, memory and number, so a single decoder reads
    // them all and the command tells them apart.
    const QList<EncoderPtr> areaMessages{make<HBREncoder>(PS::Tone, PS::User, 549),
                                         make<ACKEncoder>(PS::Patch, PS::Work, 0),
                                         make<RJCEncoder>(PS::Dsp, PS::User, 7),
                                         make<ESSEncoder>(PS::Drum, PS::Preset, 8),
                                         make<EBSEncoder>(PS::SMF, PS::User, 9)};
    for (const EncoderPtr &e : areaMessages) {
        scmDecoder.decode(e->encode());
        QCOMPARE(scmDecoder.command(), e->command());
        QCOMPARE(scmDecoder.area(), e.staticCast<const SCMEncoder>()->area());
    }
    // The padding brings the SBS from 8 to 11 bytes, the size of an area message, so that its size
    // alone is not what gets it refused.
    QCOMPARE(decodeCode(scmDecoder, SBSEncoder(3).encode() + hex("00 00 00")), 1);
    QCOMPARE(decodeCode(scmDecoder, ACKEncoder(3, 1, 0).encode().insert(6, '\0')), 1);
}

void TestSysex::commandOf_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<int>("command");

    // There is no F7 here, and none is needed: finding the command takes no more than the byte at
    // offset 5.
    QTest::newRow("6 bytes") << hex("F0 7D 17 02 7F 0A") << 10;
    QTest::newRow("5 bytes") << hex("F0 7D 17 02 F7") << -1;
    QTest::newRow("empty") << QByteArray() << -1;
}

void TestSysex::commandOf()
{
    QFETCH(QByteArray, message);
    QFETCH(int, command);

    // A row with -1 passes whether commandOf() returns -1 or throws Malformed. If the six-byte row
    // throws, it fails, because its command is 10.
    try {
        QCOMPARE(Decoder::commandOf(message), command);
    } catch (const msg_error &e) {
        QCOMPARE(command, -1);
        QCOMPARE(e.code(), int(msg_error::Malformed));
    }
}

void TestSysex::decodersRefuseShortMessages_data()
{
    QTest::addColumn<QByteArray>("message");

    QTest::newRow("header and F7") << hex("F0 7D 17 02 F7");
    QTest::newRow("header only") << hex("F0 7D 17 02");
    QTest::newRow("empty") << QByteArray();
    // Six bytes long, but the byte at offset 5 is the F7 and not a command.
    QTest::newRow("no command") << hex("F0 7D 17 02 7F F7");
}

void TestSysex::decodersRefuseShortMessages()
{
    QFETCH(QByteArray, message);

    IPSDecoder ipsDecoder;
    IPSDecoder replyDecoder;
    // With a request of 25 bytes set, the decoder must notice that the message is too short before
    // it compares the two headers.
    replyDecoder.setRequest(ipr(byteId(), 0)->encode());
    HBSDecoder hbsDecoder;
    IPRDecoder iprDecoder;
    SCMDecoder scmDecoder;
    // The decoders are of different classes, so the list needs its element type written out.
    for (Decoder *decoder : std::initializer_list<Decoder *>{&ipsDecoder, &replyDecoder, &hbsDecoder,
                                                             &iprDecoder, &scmDecoder})
        QCOMPARE(decodeCode(*decoder, message), 1);
}

TONALIS_TEST_APPLESS_MAIN(TestSysex)
#include "tst_sysex.moc"
