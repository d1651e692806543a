// WAV headers read and built, the stdio wave writer and the NDPCM block codec.

#include <sk/source/audio/CWaveWriter.h>
#include <sk/source/audio/NdpcmConverter.h>
#include <sk/source/audio/WaveConverter.h>
#include <sk/source/audio/WaveFormatInfo.h>
#include <tests/audio/WavBuilder.h>
#include <tests/support/TestMain.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace kub::skpr::audio;

// Checks WAV header parsing, header building, the sample converters, the stdio writer and the
// NDPCM encoder against bytes put together by hand. Parsing tests hand a byte string to one
// helper, which writes it to a file in a shared temporary directory and reads it into a
// WaveFormatInfo; the result is 0 for an accepted file, 1 for a refused one and 2 for a missing
// one. Converter and writer tests work on real files there and read the output back. The codec
// tests stay in memory, and one carries its own small decoder. Where a _data function exists, it
// supplies the rows that the test of the same name fetches by column name.
class TestWaveFormat : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so files stay between rows and tests. A test that must not
    // see an earlier result has to overwrite or remove the file itself.
    QTemporaryDir m_dir;

    // Each call overwrites the same in.wav, so only the latest input exists on disk. The return
    // value is the reader's own result code, and info is filled in by reference for the caller to
    // inspect.
    int read(const QByteArray &data, WaveFormatInfo &info)
    {
        const QString path = m_dir.filePath(QStringLiteral("in.wav"));
        wav::write(path, data);
        return info.read(path);
    }

private slots:
    void readHeaders_data();
    void readHeaders();
    void readLoops();
    void readEmptyLastChunk_data();
    void readEmptyLastChunk();
    void convertedShortSourcesReadBack_data();
    void convertedShortSourcesReadBack();
    void readMissingFile();
    void playable_data();
    void playable();
    void buildHeaders();
    void stdioWriterHeaders_data();
    void stdioWriterHeaders();
    void ndpcmSizes_data();
    void ndpcmSizes();
    void ndpcmCodes();
    void ndpcmDecodesCloseToInput();
    void ndpcmLoopPoints();
    void ndpcmEncodedOffsets_data();
    void ndpcmEncodedOffsets();
};

// Each row gives a file, the expected result and the offset of the first data byte. Accepted rows
// all carry the same 8 data bytes, two stereo frames of 16 bits, because the test compares the
// other fields with fixed values. Refused rows put 0 in the offset column, which is then not
// looked at.
void TestWaveFormat::readHeaders_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("result");
    QTest::addColumn<qint64>("dataPosition");

    const QByteArray data = wav::samples16({1, 2, 3, 4});
    const wav::Format stereo;
    const QByteArray canonical = wav::file(stereo, data);
    // 44 is 12 bytes of RIFF header, 8 + 16 of fmt chunk and 8 of data chunk header. The offsets
    // of the other accepted rows follow from the same sum.
    QTest::newRow("canonical") << canonical << 0 << qint64(44);
    // The two bytes added to the 16 are an extra count of 0, which moves the data to 46.
    QTest::newRow("fmt of 18 bytes") << wav::riff(wav::chunk("fmt ", stereo.body() + wav::le(0, 2)) + wav::chunk("data", data))
                                     << 0 << qint64(46);
    QTest::newRow("fmt of 17 bytes") << wav::riff(wav::chunk("fmt ", stereo.body() + "x") + wav::chunk("data", data))
                                     << 1 << qint64(0);
    // Beyond 18 bytes the extra count must match what follows it: 18 + 2 = 20 is accepted here,
    // while the next row claims 1 extra byte with 2 present and is refused.
    QTest::newRow("fmt of 20 bytes")
            << wav::riff(wav::chunk("fmt ", stereo.body() + wav::le(2, 2) + "ab") + wav::chunk("data", data)) << 0
            << qint64(48);
    QTest::newRow("fmt of 20 bytes, wrong extra count")
            << wav::riff(wav::chunk("fmt ", stereo.body() + wav::le(1, 2) + "ab") + wav::chunk("data", data)) << 1
            << qint64(0);
    // The unknown chunk takes 8 + 8 bytes and is skipped, so the data starts at 44 + 16 = 60.
    QTest::newRow("LIST chunk before the data")
            << wav::riff(wav::chunk("fmt ", stereo.body()) + wav::chunk("LIST", "INFOabcd") + wav::chunk("data", data))
            << 0 << qint64(60);
    // Chunk order is free: the data starts at 12 + 8 = 20, and the format is still picked up
    // behind it.
    QTest::newRow("data before fmt") << wav::riff(wav::chunk("data", data) + wav::chunk("fmt ", stereo.body())) << 0
                                     << qint64(20);
    // The JUNK chunk claims 9999 bytes that are not there. It does no harm only because reading
    // ends once fmt, data and smpl have all been seen; a reader that went on would have to refuse
    // the file.
    QTest::newRow("stops after fmt, data and smpl")
            << wav::riff(wav::chunk("fmt ", stereo.body()) + wav::chunk("data", data) + wav::sampler({}, 0)
                         + "JUNK" + wav::le(9999, 4))
            << 0 << qint64(44);
    // Same bytes as the first row, repeated to mark the accepted side of the limit: the file has
    // 52 bytes and its size field says 44. The next row sets the field to 45 and is refused.
    QTest::newRow("RIFF size is file length - 8") << canonical << 0 << qint64(44);
    QByteArray riffTooLarge = canonical;
    riffTooLarge.replace(4, 4, wav::le(quint32(canonical.size() - 7), 4));
    QTest::newRow("RIFF size is file length - 7") << riffTooLarge << 1 << qint64(0);
    QTest::newRow("data runs past the end") << canonical.chopped(1) << 1 << qint64(0);
    QTest::newRow("other chunk runs past the end")
            << wav::riff(wav::chunk("fmt ", stereo.body()) + "LIST" + wav::le(100, 4) + "INFO") << 1 << qint64(0);
    QTest::newRow("no data chunk") << wav::riff(wav::chunk("fmt ", stereo.body())) << 1 << qint64(0);
    QTest::newRow("no fmt chunk") << wav::riff(wav::chunk("data", data)) << 1 << qint64(0);
    QTest::newRow("not RIFF") << "RIFX" + canonical.mid(4) << 1 << qint64(0);
    QTest::newRow("not WAVE") << canonical.left(8) + "AVI " + canonical.mid(12) << 1 << qint64(0);
    QTest::newRow("shorter than a header") << canonical.left(6) << 1 << qint64(0);
    QTest::newRow("empty") << QByteArray() << 1 << qint64(0);

    // Takes the format by value, so a row keeps the fields as they were at the call. The shared f
    // is set back to stereo between cases so that changes do not add up.
    auto refused = [&](const char *name, wav::Format f) { QTest::newRow(name) << wav::file(f, data) << 1 << qint64(0); };
    wav::Format f = stereo;
    f.tag = 3;
    refused("floating point", f);
    f.tag = 0xFFFE;
    refused("extensible", f);
    f = stereo;
    f.channels = 0;
    refused("no channels", f);
    f = stereo;
    // One more than 44100 x 4 = 176400, so the field has to match exactly.
    f.byteRate = 176401;
    refused("byte rate not block align x rate", f);
    // Frames of no bytes or no frames a second would stall or divide the converters.
    f = stereo;
    f.bits = 0;
    refused("0 bits per sample", f);
    f = stereo;
    f.blockAlign = 0;
    refused("block align 0, byte rate 0", f);
    f = stereo;
    f.rate = 0;
    refused("sample rate 0", f);
    f = stereo;
    // 0x8000 x 0x20000 is 2 to the power of 32, which is 0 in 32 bits. The byte rate of 0
    // therefore agrees with the wrapped product, and comparing the two is not enough to refuse
    // this file.
    f.blockAlign = 0x8000;
    f.rate = 0x20000;
    f.byteRate = 0;
    refused("byte rate 0 from a product that wraps", f);
    // The converters rebuild the block from channels and bits: a block that says otherwise, or
    // one that 16 bits cannot hold, would give files no reader accepts.
    f = stereo;
    f.blockAlign = 8;
    refused("block align not channels x bytes per sample", f);
    f = stereo;
    // For two channels 2 x 12 / 8 gives 3, yet each 12-bit sample takes 2 whole bytes, so the
    // block would have to be 4.
    f.bits = 12;
    f.blockAlign = 3;
    refused("12 bits in a 3-byte container", f);
    f = stereo;
    // 32768 channels of 2 bytes make a block of 65536, one more than a 16-bit field can hold.
    f.channels = 32768;
    f.blockAlign = 2;
    refused("32768 channels", f);
}

void TestWaveFormat::readHeaders()
{
    QFETCH(QByteArray, file);
    QFETCH(int, result);
    QFETCH(qint64, dataPosition);
    WaveFormatInfo info;
    QCOMPARE(read(file, info), result);
    // After a refusal only the result code counts; the fields of info are left unchecked.
    if (result == 0) {
        QCOMPARE(info.dataPosition, dataPosition);
        QCOMPARE(info.dataSize, 8u);
        // dataEnd is the position of the last data byte, not the one after it: 8 bytes from 44 end
        // at 51.
        QCOMPARE(info.dataEnd, dataPosition + 7);
        QCOMPARE(info.channels, quint16(2));
        QCOMPARE(info.bitsPerSample, quint16(16));
        QCOMPARE(info.blockAlign, quint16(4));
        QCOMPARE(info.sampleRate, 44100u);
    }
}

void TestWaveFormat::readLoops()
{
    const QByteArray head = wav::chunk("fmt ", wav::Format().body()) + wav::chunk("data", wav::samples16({0, 0}));
    WaveFormatInfo info;
    const QByteArray oneLoop = wav::sampler({{10, 20}}, 0);
    // Leaves out the 8-byte chunk header: 36 fixed bytes and one loop record of 24 make 60.
    QCOMPARE(oneLoop.size() - 8, 60);
    QCOMPARE(read(wav::riff(head + oneLoop), info), 0);
    QCOMPARE(info.loops, (QList<QPair<qint32, qint32>>{{10, 20}}));
    // The two bytes of sampler data behind the records must not be taken for a loop, and the start
    // of -3 shows that positions are read as signed. As info is reused, the comparison also shows
    // that a new read drops the earlier loop {10, 20}.
    const QByteArray withSamplerData = wav::sampler({{1, 2}, {-3, 4}}, 2);
    QCOMPARE(read(wav::riff(head + withSamplerData), info), 0);
    QCOMPARE(info.loops, (QList<QPair<qint32, qint32>>{{1, 2}, {-3, 4}}));
    QByteArray wrongSize = oneLoop;
    // The chunk claims 61 bytes, and the extra "x" makes them really present. The refusal thus
    // comes from a size that does not fit one loop record, not from running past the file end.
    wrongSize.replace(4, 4, wav::le(61, 4));
    QCOMPARE(read(wav::riff(head + wrongSize + "x"), info), 1);
    // A loop count whose records would not fit the chunk, however large.
    QByteArray hugeCount = oneLoop;
    // Overwrites the loop count, 28 bytes into the chunk body. 0xAAAAAAAB records of 24 bytes come
    // to 0x1000000008, whose low 32 bits are just 8, so a 32-bit product would seem to fit the
    // chunk.
    hugeCount.replace(8 + 28, 4, wav::le(0xAAAAAAAB, 4));
    QCOMPARE(read(wav::riff(head + hugeCount), info), 1);
}

void TestWaveFormat::readEmptyLastChunk_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<quint32>("dataSize");
    QTest::addColumn<qint64>("dataPosition");
    const wav::Format stereo;
    const QByteArray fmt = wav::chunk("fmt ", stereo.body());
    QTest::newRow("44 bytes, empty data chunk") << wav::file(stereo, {}) << 0u << qint64(44);
    // 12 + 24 for RIFF header and fmt, 16 for the LIST chunk and 8 for the data header put the
    // empty data at 60, which is also the file length.
    QTest::newRow("empty data chunk after a LIST") << wav::riff(fmt + wav::chunk("LIST", "INFOabcd") + wav::chunk("data", {}))
                                                   << 0u << qint64(60);
    QTest::newRow("empty LIST chunk last") << wav::riff(fmt + wav::chunk("data", "abcd") + wav::chunk("LIST", {}))
                                           << 4u << qint64(44);
    // A pad byte behind odd data, counted by the RIFF size, is no chunk.
    QTest::newRow("pad byte last") << wav::riff(fmt + wav::chunk("data", "abc") + '\0') << 3u << qint64(44);
}

// A chunk whose header ends where the RIFF body ends is still read, so an empty data chunk last
// in the file (which the converters write for a source of less than one frame) is found.
void TestWaveFormat::readEmptyLastChunk()
{
    QFETCH(QByteArray, file);
    QFETCH(quint32, dataSize);
    QFETCH(qint64, dataPosition);
    WaveFormatInfo info;
    QCOMPARE(read(file, info), 0);
    QCOMPARE(info.dataSize, dataSize);
    QCOMPARE(info.dataPosition, dataPosition);
    // With no data the end lies one before the start, for example 43 for a position of 44. Code
    // that walks from dataPosition to dataEnd inclusive then does nothing.
    QCOMPARE(info.dataEnd, dataPosition + qint64(dataSize) - 1);
}

// Each source holds less than a whole frame, or nothing, so there is no complete frame to convert.
// The last row has 3 of the 4 bytes that a 16-bit stereo frame needs.
void TestWaveFormat::convertedShortSourcesReadBack_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("source");
    wav::Format mono;
    mono.channels = 1;
    QTest::newRow("16 to 8 bits, half a frame") << "bits8" << wav::file(wav::Format(), "ab");
    QTest::newRow("16 to 24 bits, no frame") << "bits24" << wav::file(wav::Format(), {});
    QTest::newRow("mono to stereo, half a sample") << "stereo" << wav::file(mono, "a");
    QTest::newRow("normalise, three bytes of a frame") << "normalize" << wav::file(wav::Format(), wav::samples16({900}) + "c");
}

void TestWaveFormat::convertedShortSourcesReadBack()
{
    QFETCH(QString, operation);
    QFETCH(QByteArray, source);
    const QString in = m_dir.filePath(QStringLiteral("short.wav"));
    const QString out = m_dir.filePath(QStringLiteral("short-out.wav"));
    wav::write(in, source);
    // Takes away the output of the previous row, so that a conversion that writes nothing cannot
    // pass on an old file.
    QFile::remove(out);
    WaveConverter converter;
    int result = -1;
    // The digits after "bits" are the target depth, so "bits24" asks for 24. Starting from -1
    // keeps a result that was never set from looking like success.
    if (operation.startsWith(QLatin1String("bits")))
        result = converter.convertBitDepth(in, out, operation.mid(4).toInt());
    else if (operation == QLatin1String("stereo"))
        result = converter.convertMonoToStereo(in, out);
    else
        result = converter.normalize(in, out);
    QCOMPARE(result, 0);
    WaveFormatInfo info;
    QCOMPARE(info.read(out), 0);
    // The output is a 44-byte header and exactly the data it declares, with no stray part of a
    // frame behind it.
    QCOMPARE(QFileInfo(out).size(), qint64(44 + info.dataSize));
}

void TestWaveFormat::readMissingFile()
{
    WaveFormatInfo info;
    QCOMPARE(info.read(m_dir.filePath(QStringLiteral("missing.wav"))), 2);
}

// The two flags differ on purpose: the duration looks at length only, while playing on the
// instrument also depends on rate, bits and channels. The rate code follows the rate alone, so the
// mono and 24-bit rows keep code 2 though they are not playable.
void TestWaveFormat::playable_data()
{
    QTest::addColumn<quint32>("rate");
    QTest::addColumn<quint32>("dataSize");
    QTest::addColumn<quint16>("bits");
    QTest::addColumn<quint16>("channels");
    QTest::addColumn<quint16>("blockAlign");
    QTest::addColumn<bool>("durationPlayable");
    QTest::addColumn<bool>("playable");
    QTest::addColumn<int>("rateCode");
    // Bytes in one second of 16-bit stereo at 44100 Hz, 176400.
    const quint32 secondsOf44100 = 44100 * 4;
    QTest::newRow("44100") << 44100u << 1000u << quint16(16) << quint16(2) << quint16(4) << true << true << 2;
    QTest::newRow("42819") << 42819u << 1000u << quint16(16) << quint16(2) << quint16(4) << true << true << 1;
    QTest::newRow("48000") << 48000u << 1000u << quint16(16) << quint16(2) << quint16(4) << true << false << -1;
    // The frame count is cut to a whole number before the multiplication by 4, which keeps the
    // size a multiple of the block. Together with the next row this fixes the limit: just under
    // 6000 seconds passes, 6000 x 176400 = 1058400000 bytes does not.
    QTest::newRow("5999.9 seconds") << 44100u << quint32(5999.9 * 44100) * 4 << quint16(16) << quint16(2)
                                    << quint16(4) << true << true << 2;
    QTest::newRow("6000 seconds") << 44100u << 6000 * secondsOf44100 << quint16(16) << quint16(2) << quint16(4)
                                  << false << false << 2;
    QTest::newRow("mono") << 44100u << 1000u << quint16(16) << quint16(1) << quint16(2) << true << false << 2;
    QTest::newRow("24 bits") << 44100u << 1200u << quint16(24) << quint16(2) << quint16(6) << true << false << 2;
    // With a block or a rate of 0 there is no duration to work out; both rows expect plain false.
    QTest::newRow("block align 0") << 44100u << 1000u << quint16(16) << quint16(2) << quint16(0) << false << false << 2;
    QTest::newRow("rate 0") << 0u << 1000u << quint16(16) << quint16(2) << quint16(4) << false << false << -1;
}

// Fills the record by hand rather than from a file, which is how block align 0 and rate 0 get here
// although the reader refuses them.
void TestWaveFormat::playable()
{
    QFETCH(quint32, rate);
    QFETCH(quint32, dataSize);
    QFETCH(quint16, bits);
    QFETCH(quint16, channels);
    QFETCH(quint16, blockAlign);
    WaveFormatInfo info;
    info.sampleRate = rate;
    info.dataSize = dataSize;
    info.bitsPerSample = bits;
    info.channels = channels;
    info.blockAlign = blockAlign;
    QTEST(info.isDurationPlayable(), "durationPlayable");
    QTEST(info.isPlayableOnInstrument(), "playable");
    QTEST(info.instrumentRateCode(), "rateCode");
}

void TestWaveFormat::buildHeaders()
{
    // The argument is the length of the whole file, and the field holds 8 less: 1044 gives 1036.
    QCOMPARE(buildRiffHeader(1044), QByteArray("RIFF") + wav::le(1036, 4) + "WAVE");
    // This function takes the data size instead, and the RIFF field becomes 1000 + 36 = 1036.
    const QByteArray header = buildWaveHeader(1000, 44100, 16, 2);
    QCOMPARE(header, "RIFF" + wav::le(1036, 4) + "WAVEfmt " + wav::le(16, 4) + wav::le(1, 2) + wav::le(2, 2)
                             + wav::le(44100, 4) + wav::le(176400, 4) + wav::le(4, 2) + wav::le(16, 2) + "data"
                             + wav::le(1000, 4));
    // Bytes per sample round up: 12 bits take 2.
    const QByteArray twelve = buildWaveHeader(3, 8000, 12, 1);
    // Byte 28 holds the byte rate, 8000 x 2, byte 32 the block align and byte 40 the data size.
    // The size stays at the given 3 bytes although that is no whole number of 2-byte samples.
    QCOMPARE(twelve.mid(28, 4), wav::le(16000, 4));
    QCOMPARE(twelve.mid(32, 2), wav::le(2, 2));
    QCOMPARE(twelve.mid(40, 4), wav::le(3, 4));
    // Data sizes beyond 2 GiB keep their 32 bits.
    QCOMPARE(buildWaveHeader(int(3000000000u), 44100, 16, 2).mid(40, 4), wav::le(3000000000u, 4));
    // A header read back gives the record it came from.
    WaveFormatInfo info;
    QCOMPARE(read(header + QByteArray(1000, '\0'), info), 0);
    QCOMPARE(info.header(), header);
}

// The last number of a row is a frame count, from which the writer works out the sizes: 1000
// frames x 2 channels x 2 bytes = 4000, and 4036 for RIFF. In the 12-bit row the byte rate comes
// from the bits, 8000 x 12 / 8 = 12000, so it does not equal rate x block align, 8000 x 1.
void TestWaveFormat::stdioWriterHeaders_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("frames");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("16-bit stereo") << 44100 << 2 << 16 << 1000
                                   << "RIFF" + wav::le(4036, 4) + "WAVEfmt " + wav::le(16, 4) + wav::le(1, 2)
                    + wav::le(2, 2) + wav::le(44100, 4) + wav::le(176400, 4) + wav::le(4, 2) + wav::le(16, 2)
                    + "data" + wav::le(4000, 4);
    // Bytes per sample with the remainder dropped: 12 bits count as one byte here.
    QTest::newRow("12-bit mono") << 8000 << 1 << 12 << 10
                                 << "RIFF" + wav::le(46, 4) + "WAVEfmt " + wav::le(16, 4) + wav::le(1, 2)
                    + wav::le(1, 2) + wav::le(8000, 4) + wav::le(12000, 4) + wav::le(1, 2) + wav::le(12, 2)
                    + "data" + wav::le(10, 4);
}

void TestWaveFormat::stdioWriterHeaders()
{
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(int, bits);
    QFETCH(int, frames);
    QFETCH(QByteArray, expected);
    const QString path = m_dir.filePath(QStringLiteral("stdio.wav"));
    {
        CWaveWriter writer;
        QVERIFY(writer.open(QFile::encodeName(path).constData()));
        QVERIFY(writer.writeHeader(rate, channels, bits, frames));
        // The header has already announced all frames, yet only 3 bytes follow. The sizes come
        // from the arguments of writeHeader and are not corrected on close.
        QCOMPARE(writer.write("abc", 3), 3);
        writer.close();
        // A second close must be harmless, and so must the destructor that runs after it.
        writer.close();
    }
    QCOMPARE(wav::read(path), expected + "abc");
    // A writer destroyed with its stream open still leaves the whole file.
    {
        CWaveWriter writer;
        QVERIFY(writer.open(QFile::encodeName(path).constData()));
        QVERIFY(writer.writeHeader(rate, channels, bits, frames));
    }
    // Matching the bare header also shows that open cuts an existing file, since the one before
    // was 3 bytes longer.
    QCOMPARE(wav::read(path), expected);
    CWaveWriter writer;
    QVERIFY(!writer.open(QFile::encodeName(m_dir.filePath(QStringLiteral("no/such/dir.wav"))).constData()));
}

// Every started block of 510 samples costs a 2-byte scale, and every sample one byte. So 511
// samples need 511 + 2 x 2 = 515 bytes, and no samples need no block at all.
void TestWaveFormat::ndpcmSizes_data()
{
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("bytes");
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("one") << 1 << 3;
    QTest::newRow("one block") << 510 << 512;
    QTest::newRow("one more") << 511 << 515;
    QTest::newRow("two blocks") << 1020 << 1024;
}

void TestWaveFormat::ndpcmSizes()
{
    QFETCH(int, samples);
    QFETCH(int, bytes);
    NdpcmWave wave;
    for (int i = 0; i < samples; ++i)
        wave.samples += wav::le(quint32(qint16(std::lround(8000 * std::sin(i / 9.0)))), 2);
    QCOMPARE(NdpcmConverter().encode(wave).samples.size(), bytes);
}

void TestWaveFormat::ndpcmCodes()
{
    NdpcmWave wave;
    wave.samples = wav::samples16({1000, 1000});
    // E8 03 is the scale 1000, then come the codes 127 and 1. A code adds 2 x code x scale in
    // units of 1/256: 254000 decodes to 992, and 2000 more gives 256000, exactly 1000. The second
    // code makes up for what the first could not reach.
    QCOMPARE(NdpcmConverter().encode(wave).samples, QByteArray::fromHex("E8037F01"));
    // A block that repeats the sample before it: scale 0xFFFF, codes 0.
    wave.samples = wav::samples16({1000, 1000}) + QByteArray(1020, '\0').replace(QByteArray(2, '\0'), wav::le(1000, 2));
    // 2 + 510 samples make 512, so two of them spill into a second block. It starts at byte 512
    // with its own scale and two codes.
    const QByteArray coded = NdpcmConverter().encode(wave).samples;
    QCOMPARE(coded.size(), 512 + 2 + 2);
    QCOMPARE(coded.mid(512), QByteArray::fromHex("FFFF0000"));
}

// A decoder that adds the scaled codes stays close to the input, also where the code gain has to
// be lowered because full-scale jumps overflow the reconstruction.
void TestWaveFormat::ndpcmDecodesCloseToInput()
{
    // The first signal is a smooth sine, the second jumps between the two ends of the 16-bit range
    // at every sample.
    for (const bool jumps : {false, true}) {
        QList<int> input;
        for (int i = 0; i < 1500; ++i)
            input << (jumps ? (i % 2 ? 32767 : -32768) : int(std::lround(20000 * std::sin(i / 15.0))));
        NdpcmWave wave;
        for (int v : input)
            wave.samples += wav::le(quint32(qint16(v)), 2);
        const QByteArray coded = NdpcmConverter().encode(wave).samples;
        // The running sum, 256 times the sample value. It carries on from block to block, so an
        // error at the end of one block would be felt in the next.
        qint64 r = 0;
        qsizetype at = 0;
        int worst = 0;
        for (int first = 0; first < input.size(); first += 510) {
            const int scale = qFromLittleEndian<quint16>(coded.constData() + at);
            at += 2;
            for (int i = first; i < std::min<int>(first + 510, input.size()); ++i) {
                // The code is signed and the scale unsigned; reading the code as plain unsigned
                // bytes would turn every fall into a rise.
                r += 2 * qint64(qint8(coded[at++])) * scale;
                // Adding 128 before the shift rounds to the nearest sample value.
                worst = std::max<int>(worst, std::abs(int((r + 128) >> 8) - input[i]));
            }
        }
        // All bytes must be used up: 1500 samples in three blocks take 1500 + 3 x 2 = 1506.
        QCOMPARE(at, coded.size());
        // At a scale of 65535 one code is worth about 512 sample units, so the wide limit for
        // jumps is only some two codes. The sine has small steps and finer codes, hence 64.
        QVERIFY2(worst < (jumps ? 1024 : 64), qPrintable(QString::number(worst)));
    }
}

// Offsets go in as bytes of 16-bit samples and come out as positions in the coded data. The ramp
// rises by 10 a sample, so a decoded value tells which sample it belongs to.
void TestWaveFormat::ndpcmLoopPoints()
{
    NdpcmWave wave;
    for (int i = 0; i < 1100; ++i)
        wave.samples += wav::le(quint32(qint16(i * 10)), 2);
    NdpcmLoopPoints p;
    p.startOffset = 0;
    p.loopOffset = 2040;
    p.endOffset = 2198;
    NdpcmLoopPoints atTheEnd;
    atTheEnd.startOffset = 2198; // the last sample: nothing follows it
    atTheEnd.loopOffset = 5000;
    wave.loopPoints = {p, atTheEnd};
    const NdpcmWave coded = NdpcmConverter().encode(wave);
    QCOMPARE(coded.loopPoints.size(), 2);
    const NdpcmLoopPoints &q = coded.loopPoints[0];
    QCOMPARE(q.startOffset, 3u);
    // Byte 2040 is sample 1020, the first of the third block: 1020 codes and three scales before
    // it give 1026. Only the loop offset is kept in units of 1/256; start and end are plain
    // positions.
    QCOMPARE(q.loopOffset, 1026u * 256);
    QCOMPARE(q.endOffset, NdpcmConverter::encodedOffset(2198));
    // The value stored is that of the sample after the offset, 10 for sample 1 here and about
    // 10210 for sample 1021 at the loop. That is why a point on the last sample, or past the end,
    // gets 0.
    QVERIFY(std::abs(q.startValue - 10) <= 2);
    QVERIFY(std::abs(q.loopValue - 10210) <= 80);
    QCOMPARE(coded.loopPoints[1].startValue, 0);
    QCOMPARE(coded.loopPoints[1].loopValue, 0);
}

// From offset 2 on, the result is the sample number plus 2 for each block begun: 1018 is sample
// 509, 509 + 2 = 511, and 1020 is sample 510, 510 + 4 = 514. Offsets 0 and 1 give 3 as well, the
// position of the second sample's code.
void TestWaveFormat::ndpcmEncodedOffsets_data()
{
    QTest::addColumn<quint32>("offset");
    QTest::addColumn<quint32>("encoded");
    QTest::newRow("0") << 0u << 3u;
    QTest::newRow("1") << 1u << 3u;
    QTest::newRow("2") << 2u << 3u;
    QTest::newRow("1018") << 1018u << 511u;
    QTest::newRow("1020") << 1020u << 514u;
    QTest::newRow("2040") << 2040u << 1026u;
}

void TestWaveFormat::ndpcmEncodedOffsets()
{
    QFETCH(quint32, offset);
    QTEST(NdpcmConverter::encodedOffset(offset), "encoded");
}

TONALIS_TEST_GUILESS_MAIN(TestWaveFormat)
#include "tst_waveformat.moc"
