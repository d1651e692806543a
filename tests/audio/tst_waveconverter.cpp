// The wave converter and the sample-rate converter: results, sample values, progress points,
// suspension, cancellation, temporary files and a run of mutated WAV files.

#include <sk/source/audio/ByteWindow.h>
#include <sk/source/audio/SamplingFormatConverter.h>
#include <sk/source/audio/WaveConverter.h>
#include <sk/source/audio/WaveFormatInfo.h>
#include <sk/source/base/CommandErrorCode.h>
#include <tests/audio/WavBuilder.h>
#include <tests/support/Mutation.h>
#include <tests/support/TestMain.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <functional>
#include <thread>

using namespace kub::skpr::audio;
using kub::skpr::comm::CommandErrorCode::T;

namespace {

// The owner's cancel and suspend requests, as the progress panel sends them.
class Requests : public QObject
{
    Q_OBJECT
signals:
    // Connected by their signature as text in rateConversionCancel, so a change here must be
    // repeated in the SIGNAL strings there.
    void cancelRequested();
    void suspendRequested(bool);
};

// A seed after which the next dither draw is the largest (noise +0.5) or the smallest (-0.5).
quint32 ditherSeed(bool largestDraw)
{
    // Each answer is kept, so a second call tries the seed found before and returns at once.
    static quint32 found[2] = {};
    quint32 &seed = found[largestDraw ? 1 : 0];
    for (;; ++seed) {
        WaveConverter::seedDither(seed);
        // A zero sample leaves the noise alone as the result. The trial uses up the draw, so the
        // caller must seed again with the returned value, as bitDepth does.
        if (WaveConverter::narrowSample(0, 16, 8) == (largestDraw ? 0.5L : -0.5L))
            return seed;
    }
}

// Block size and byte rate stay negative here, so they are computed when the header is built, from
// whatever the fields hold by then.
wav::Format format(int channels, int bits, int rate = 44100)
{
    wav::Format f;
    f.channels = channels;
    f.bits = bits;
    f.rate = rate;
    return f;
}

// The right channel is the left one negated, which lets rateConversion check both channels against
// each other in every frame.
QByteArray stereoSine(int frames, int rate, double hz, double amplitude)
{
    QByteArray data;
    for (int i = 0; i < frames; ++i) {
        const int v = int(std::lround(amplitude * std::sin(2 * M_PI * hz * i / rate)));
        data += wav::samples16({v, -v});
    }
    return data;
}

// A deterministic test signal of the given width: two tones per channel and a little noise from a
// fixed sequence, at a level relative to full scale; near 1 the filters' overshoot clips.
QByteArray testSignal(int frames, int channels, int bits, double level)
{
    // Unsigned arithmetic wraps at 32 bits, so the sequence is the same on every platform. The
    // digests in referenceOutputs_data rest on this signal: any change to the formula or its
    // constants calls for new ones.
    quint32 noise = 12345;
    const int bytes = (bits + 7) / 8;
    const double fullScale = std::ldexp(1.0, bits - 1);
    QByteArray data;
    data.reserve(qsizetype(frames) * channels * bytes);
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            noise = noise * 1664525u + 1013904223u;
            // The parts add up to at most 0.6 + 0.3 + 0.05 = 0.95, the noise being 24 bits scaled
            // to between -0.05 and 0.05. At level 0.95 the peak is therefore at most about 0.9 of
            // full scale.
            const double x = 0.6 * std::sin(0.0571 * (c + 1) * i) + 0.3 * std::sin(0.7913 * i + c)
                    + 0.1 * (double(noise >> 8) / double(1 << 24) - 0.5);
            // For 16 bits the range is -32768 to 32767. The upper end is one step short of full
            // scale, as 32768 would wrap to the lowest value.
            const auto v = qint64(std::clamp(std::floor(level * x * fullScale), -fullScale, fullScale - 1));
            // 8-bit WAV samples are unsigned around 128, so -1 is stored as 7F. Wider samples are
            // two's complement, of which le keeps the low bytes.
            data += wav::le(quint32(bits == 8 ? v + 128 : v), bytes);
        }
    }
    return data;
}

// An odd byte at the end is left out.
QList<int> samples16Of(const QByteArray &data)
{
    QList<int> out;
    for (qsizetype i = 0; i + 1 < data.size(); i += 2)
        out << qFromLittleEndian<qint16>(data.constData() + i);
    return out;
}

} // namespace

// Each test writes its source to the work folder, runs a converter on it and compares the bytes of
// the output. The temporary folder is kept apart, so that a working file left behind can be told
// from an output.
class TestWaveConverter : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_root;
    QString m_tmp;  // where the working files go
    QString m_work; // sources and outputs

    QString path(const QString &name) const { return m_work + QLatin1Char('/') + name; }
    // Returns the full path for use as a converter's argument. A second call with the same name
    // replaces the earlier file, so tests that need two sources at once must name them.
    QString source(const QByteArray &data, const QString &name = QStringLiteral("source.wav"))
    {
        wav::write(path(name), data);
        return path(name);
    }
    // No working file and no half-written output is left behind.
    bool clean(const QStringList &expected) const
    {
        // The file list must match exactly and comes sorted by name, so callers give the expected
        // names in that order. Hidden files count in both folders.
        return QDir(m_tmp).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                && QDir(m_work).entryList(QDir::Files | QDir::Hidden) == expected;
    }
    void resetWork()
    {
        QDir(m_work).removeRecursively();
        QDir().mkpath(m_work);
    }

private slots:
    void initTestCase();
    // Qt Test calls this before every test function and again before every data row, so no row
    // sees the files of the one before.
    void init() { resetWork(); }
    void bitDepth_data();
    void bitDepth();
    void ditherLeavesNoHarmonics();
    void refusals_data();
    void refusals();
    void monoToStereo();
    void normalize_data();
    void normalize();
    void progressEveryMebibyte_data();
    void progressEveryMebibyte();
    void cancelKeepsTheOldOutput();
    void suspendWaits();
    void byteWindowWritesBackChangesOnly();
    void lagrangeReproducesCubics();
    void rateConversion_data();
    void rateConversion();
    void rateConversionClipsFullScale();
    void rateConversionFailures();
    void rateConversionCancel_data();
    void rateConversionCancel();
    void mutatedFilesNeverCrash();
    void referenceOutputs_data();
    void referenceOutputs();
};

void TestWaveConverter::initTestCase()
{
    // The folder goes away with all its content when the test object is destroyed.
    QVERIFY(m_root.isValid());
    m_tmp = m_root.filePath(QStringLiteral("tmp"));
    m_work = m_root.filePath(QStringLiteral("work"));
    QVERIFY(QDir().mkpath(m_tmp));
    // On Unix QDir::tempPath() follows this variable. The comparison after it makes sure the
    // redirection worked; otherwise clean() would watch a folder in which nothing could ever
    // appear.
    qputenv("TMPDIR", QFile::encodeName(m_tmp));
    QCOMPARE(QDir::tempPath(), m_tmp);
}

void TestWaveConverter::bitDepth_data()
{
    QTest::addColumn<int>("sourceBits");
    QTest::addColumn<QByteArray>("sample");
    QTest::addColumn<int>("targetBits");
    QTest::addColumn<bool>("largestDraw");
    QTest::addColumn<QByteArray>("expected");
    // 4660 / 256 is 18.2. With noise -0.5 it rounds to 18, with +0.5 to 19; adding the 8-bit
    // offset of 128 gives 146 (92) and 147 (93).
    QTest::newRow("16 to 8: 4660") << 16 << wav::samples16({4660}) << 8 << false << QByteArray::fromHex("92");
    QTest::newRow("16 to 8: 4660, largest noise") << 16 << wav::samples16({4660}) << 8 << true << QByteArray::fromHex("93");
    // -1 / 256 lies just below zero: noise -0.5 takes it to -1, stored as 7F, and +0.5 to 0,
    // stored as 80.
    QTest::newRow("16 to 8: -1") << 16 << wav::samples16({-1}) << 8 << false << QByteArray::fromHex("7F");
    QTest::newRow("16 to 8: -1, largest noise") << 16 << wav::samples16({-1}) << 8 << true << QByteArray::fromHex("80");
    // Dither on a full-scale sample stays at full scale instead of wrapping to the other end.
    QTest::newRow("16 to 8: full scale, largest noise") << 16 << wav::samples16({32767}) << 8 << true
                                                         << QByteArray::fromHex("FF");
    // The smallest noise would take -128 below the 8-bit range; the result must stay at 00.
    QTest::newRow("16 to 8: lowest") << 16 << wav::samples16({-32768}) << 8 << false << QByteArray::fromHex("00");
    QTest::newRow("24 to 16: full scale, largest noise") << 24 << QByteArray::fromHex("FFFF7F") << 16 << true
                                                          << QByteArray::fromHex("FF7F");
    // Read as signed, the sample is a tiny negative value that rounds to -1 with the smallest
    // noise.
    QTest::newRow("32 to 16: FFFFFFFF is -1") << 32 << QByteArray::fromHex("FFFFFFFF") << 16 << false
                                                << QByteArray::fromHex("FFFF");
    // Widening removes the offset first: (0 - 128) * 256 is -32768, stored as 00 80. In the same
    // way 255 gives 127 * 256 = 32512, stored as 00 7F.
    QTest::newRow("8 to 16: 0") << 8 << QByteArray::fromHex("00") << 16 << false << QByteArray::fromHex("0080");
    QTest::newRow("8 to 16: 255") << 8 << QByteArray::fromHex("FF") << 16 << false << QByteArray::fromHex("007F");
    // -2 * 256 is -512, or FFFE00 in 24 bits: the added low byte is zero and the sign is kept.
    QTest::newRow("16 to 24: -2") << 16 << wav::samples16({-2}) << 24 << false << QByteArray::fromHex("00FEFF");
    QTest::newRow("24 to 32: -1") << 24 << QByteArray::fromHex("FFFFFF") << 32 << false
                                  << QByteArray::fromHex("00FFFFFF");
}

void TestWaveConverter::bitDepth()
{
    QFETCH(int, sourceBits);
    QFETCH(QByteArray, sample);
    QFETCH(int, targetBits);
    QFETCH(bool, largestDraw);
    QFETCH(QByteArray, expected);
    const QString in = source(wav::file(format(1, sourceBits), sample));
    // Must come right before the conversion: the single sample takes the next draw, the one
    // ditherSeed searched for.
    WaveConverter::seedDither(ditherSeed(largestDraw));
    WaveConverter converter;
    QCOMPARE(converter.convertBitDepth(in, path("out.wav"), targetBits), 0);
    // Comparing the whole file also shows that nothing follows the data and that the header holds
    // the new width and size.
    QCOMPARE(wav::read(path("out.wav")), buildWaveHeader(expected.size(), 44100, targetBits, 1) + expected);
}

// 24 to 16 bits of a sine at -60 dBFS, about 33 steps of 16 bits high: with the dither added
// before rounding, the error (output less the exact scaled input) is noise. Its spectrum has no
// line at DC, at the tone or at its harmonics rising above the mean power of its bins (without
// the dither, the odd harmonics stand 18 to 22 dB above it).
void TestWaveConverter::ditherLeavesNoHarmonics()
{
    // A whole number of periods fits into N samples, so the tone and its harmonics each fall on
    // exactly one bin and do not spread into others. As 1001 is odd and N a power of two, all N
    // samples have a different phase.
    constexpr int N = 65536, Cycles = 1001;
    // 8388607 / 1000 is about 8389 in 24-bit steps, which divided by 256 gives the 33 steps of 16
    // bits.
    const double amplitude = 8388607 * std::pow(10.0, -60.0 / 20);
    QByteArray data;
    QList<qint64> input;
    for (int i = 0; i < N; ++i) {
        input << std::llround(amplitude * std::sin(2 * M_PI * Cycles * i / N));
        data += wav::le(quint32(input.last()) & 0xFFFFFF, 3);
    }
    WaveConverter::seedDither(5);
    WaveConverter converter;
    QCOMPARE(converter.convertBitDepth(source(wav::file(format(1, 24), data)), path("out.wav"), 16), 0);
    // The samples start after the 44-byte header that buildWaveHeader writes.
    const QList<int> output = samples16Of(wav::read(path("out.wav")).mid(44));
    QCOMPARE(output.size(), N);
    QList<double> error;
    double mean = 0;
    for (int i = 0; i < N; ++i) {
        // One 16-bit step is 256 steps of 24 bits, so the error is measured in output steps.
        error << output[i] - double(input[i]) / 256;
        mean += error.last() / N;
    }
    double power = 0; // of a bin, on average: the error's variance times N
    for (double e : std::as_const(error))
        power += (e - mean) * (e - mean);
    // Bin 0 is the constant part and 1 the tone itself. The highest, 31 * 1001 = 31031, is still
    // below N / 2 = 32768, so no harmonic tested here folds back onto another bin.
    for (int h = 0; h <= 31; ++h) {
        double re = 0, im = 0;
        for (int i = 0; i < N; ++i) {
            // Taking the phase modulo N as an integer keeps the angle within one turn, where sine
            // and cosine lose no precision to large arguments.
            const double angle = 2 * M_PI * double((qint64(h) * Cycles * i) % N) / N;
            re += error[i] * std::cos(angle);
            im -= error[i] * std::sin(angle);
        }
        // A bin of noise exceeds 20 times the mean with a chance of e^-20.
        QVERIFY2(re * re + im * im < 20 * power, qPrintable(QStringLiteral("harmonic %1: %2 dB above the mean")
                                                                    .arg(h)
                                                                    .arg(10 * std::log10((re * re + im * im) / power))));
    }
}

void TestWaveConverter::refusals_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("result");
    // The codes in these rows: 1 when there is nothing to change, 3 when the file cannot be read
    // as WAV, 4 for a missing source, 5 when the output cannot be created, 6 for a format that is
    // not handled.
    const QByteArray stereo16 = wav::file(format(2, 16), wav::samples16({1, 2, 3, 4}));
    const QByteArray twelve = wav::file(format(1, 12), wav::samples16({16, 32}));
    wav::Format noBits = format(1, 16);
    // Block size and byte rate are computed from the bits, so they become 0 in this header as
    // well.
    noBits.bits = 0;
    const QByteArray zeroBits = wav::file(noBits, wav::samples16({1}));
    QTest::newRow("same depth") << "bits16" << stereo16 << "out.wav" << 1;
    QTest::newRow("12-bit source") << "bits16" << twelve << "out.wav" << 6;
    QTest::newRow("12-bit target") << "bits12" << stereo16 << "out.wav" << 6;
    // At 16 bits a frame takes 16384 * 2 = 32768 bytes. At 32 bits it would take 65536, one more
    // than the 16-bit block size field can hold.
    QTest::newRow("frame too wide for its block size")
            << "bits32" << wav::file(format(16384, 16), QByteArray(2 * 16384, '\0')) << "out.wav" << 6;
    QTest::newRow("not a WAV file") << "bits8" << QByteArray("MThd") << "out.wav" << 3;
    QTest::newRow("0 bits per sample") << "bits8" << zeroBits << "out.wav" << 3;
    // Empty content tells refusals() to write no file at all.
    QTest::newRow("missing source") << "bits8" << QByteArray() << "out.wav" << 4;
    QTest::newRow("output folder missing") << "bits8" << stereo16 << "no/out.wav" << 5;
    QTest::newRow("already stereo") << "stereo" << stereo16 << "out.wav" << 1;
    QTest::newRow("stereo, 0 bits per sample") << "stereo" << zeroBits << "out.wav" << 3;
    QTest::newRow("normalise 12 bits") << "normalize" << twelve << "out.wav" << 6;
    // The LIST chunk puts bytes behind the empty data, which must not be taken for samples.
    QTest::newRow("normalise no data")
            << "normalize"
            << wav::riff(wav::chunk("fmt ", format(2, 16).body()) + wav::chunk("data", {}) + wav::chunk("LIST", "INFO"))
            << "out.wav" << 1;
    QTest::newRow("normalise silence") << "normalize" << wav::file(format(1, 16), QByteArray(100, '\0')) << "out.wav"
                                       << 1;
    // The target stands behind a four-letter word, so that mid(4) yields the number for "bits" and
    // "rate" alike.
    QTest::newRow("same rate") << "rate44100" << stereo16 << "out.wav" << 1;
}

void TestWaveConverter::refusals()
{
    QFETCH(QString, operation);
    QFETCH(QByteArray, file);
    QFETCH(QString, output);
    QFETCH(int, result);
    const QString in = file.isEmpty() ? path("missing.wav") : source(file);
    WaveConverter converter;
    // No operation here is expected to return -1, so it cannot pass for a result.
    int got = -1;
    if (operation.startsWith("bits"))
        got = converter.convertBitDepth(in, path(output), operation.mid(4).toInt());
    else if (operation == "stereo")
        got = converter.convertMonoToStereo(in, path(output));
    else if (operation == "normalize")
        got = converter.normalize(in, path(output));
    else
        got = converter.convertSampleRate(in, path(output), operation.mid(4).toInt());
    QCOMPARE(got, result);
    // A refusal must leave no output, not even an empty one, and no working file.
    QVERIFY(!QFile::exists(path(output)));
    QVERIFY(clean(file.isEmpty() ? QStringList() : QStringList{"source.wav"}));
}

void TestWaveConverter::monoToStereo()
{
    QByteArray mono;
    for (int i = 0; i < 1000; ++i)
        mono += wav::samples16({i * 7 - 3000});
    WaveConverter converter;
    QCOMPARE(converter.convertMonoToStereo(source(wav::file(format(1, 16), mono)), path("out.wav")), 0);
    const QByteArray out = wav::read(path("out.wav"));
    // 1000 frames of two 16-bit samples make 4000 bytes of data.
    QCOMPARE(out.left(44), buildWaveHeader(4000, 44100, 16, 2));
    const QList<int> in = samples16Of(mono), doubled = samples16Of(out.mid(44));
    QCOMPARE(doubled.size(), 2000);
    for (int i = 0; i < 1000; ++i)
        QVERIFY(doubled[2 * i] == in[i] && doubled[2 * i + 1] == in[i]);

    // Of four channels the first two remain.
    const QByteArray four = wav::samples16({1, 2, 3, 4, 5, 6, 7, 8});
    // The two frames 1 2 3 4 and 5 6 7 8 become 1 2 and 5 6.
    QCOMPARE(converter.convertMonoToStereo(source(wav::file(format(4, 16), four)), path("out.wav")), 0);
    QCOMPARE(wav::read(path("out.wav")), buildWaveHeader(8, 44100, 16, 2) + wav::samples16({1, 2, 5, 6}));

    // 12-bit samples are copied as they stand.
    const QByteArray twelve = QByteArray::fromHex("F0FF1000");
    QCOMPARE(converter.convertMonoToStereo(source(wav::file(format(1, 12), twelve)), path("out.wav")), 0);
    QCOMPARE(wav::read(path("out.wav")).mid(44), QByteArray::fromHex("F0FFF0FF10001000"));
}

void TestWaveConverter::normalize_data()
{
    QTest::addColumn<QList<int>>("samples");
    QTest::addColumn<int>("result");
    QTest::addColumn<QList<int>>("expected");
    // Full scale would need a gain of 32767 / 8192, almost 4, so the limit of 3.5 applies: 8192
    // becomes 28672, and 3 becomes 10.5, of which the fraction is dropped.
    QTest::newRow("gain limited to 3.5") << QList<int>{8192, -100, 3} << 0 << QList<int>{28672, -350, 10};
    // The gain is 32767 / 16384 = 1.99994. The last sample shows that results are cut and not
    // rounded: 1.99994 is stored as 1.
    QTest::newRow("gain to full scale") << QList<int>{16384, -16000, 1} << 0 << QList<int>{32767, -31999, 1};
    // A gain of 1 still counts as success and writes the output, unlike the next row, where -32768
    // leaves no room and the file is refused.
    QTest::newRow("already at full scale") << QList<int>{32767, -5} << 0 << QList<int>{32767, -5};
    QTest::newRow("a sample at the negative limit") << QList<int>{100, -32768, 5} << 1 << QList<int>{};
}

void TestWaveConverter::normalize()
{
    QFETCH(QList<int>, samples);
    QFETCH(int, result);
    QFETCH(QList<int>, expected);
    QByteArray data;
    for (int v : samples)
        data += wav::samples16({v});
    WaveConverter converter;
    QCOMPARE(converter.normalize(source(wav::file(format(1, 16), data)), path("out.wav")), result);
    if (result == 0)
        QCOMPARE(samples16Of(wav::read(path("out.wav")).mid(44)), expected);
    else
        QVERIFY(!QFile::exists(path("out.wav")));
}

void TestWaveConverter::progressEveryMebibyte_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("leading"); // chunk before the data
    QTest::addColumn<int>("reports");
    // The 3 MiB of data behind the header pass three MiB points, and the closing 1.0 is the fourth
    // report. Normalising reads the data twice, which gives 3 + 3 + 1 = 7.
    QTest::newRow("bit depth") << "bits" << QByteArray() << 4;
    QTest::newRow("normalise, two passes") << "normalize" << QByteArray() << 7;
    // Samples at odd offsets never start on a MiB boundary; they still reach every point.
    QTest::newRow("samples off the boundaries") << "bits" << wav::chunk("LIST", "INFOa") << 4;
}

void TestWaveConverter::progressEveryMebibyte()
{
    QFETCH(QString, operation);
    QFETCH(QByteArray, leading);
    QFETCH(int, reports);
    QByteArray data(3 * 1024 * 1024, '\0');
    // Only the low byte of each sample is set, giving values of 0 to 96. Some must differ from
    // zero, as normalize refuses silence with 1 and would report nothing.
    for (qsizetype i = 0; i < data.size(); i += 2)
        data[i] = char(i % 97);
    const QString in = source(wav::riff(wav::chunk("fmt ", format(2, 16).body()) + leading + wav::chunk("data", data)));
    WaveConverter converter;
    QSignalSpy spy(&converter, SIGNAL(progress(double)));
    const int result = operation == "bits" ? converter.convertBitDepth(in, path("out.wav"), 24)
                                           : converter.normalize(in, path("out.wav"));
    QCOMPARE(result, 0);
    QCOMPARE(spy.size(), reports);
    QCOMPARE(spy.last().at(0).toDouble(), 1.0);
    double previous = 0;
    for (const QList<QVariant> &args : std::as_const(spy)) {
        // The values must rise strictly, also from the first pass of normalize to the second, and
        // the first must lie above 0.
        QVERIFY(args.at(0).toDouble() > previous);
        previous = args.at(0).toDouble();
    }
}

void TestWaveConverter::cancelKeepsTheOldOutput()
{
    // Large enough to hold progress points before the end, where a conversion looks at the
    // request.
    const QString in = source(wav::file(format(2, 16), QByteArray(2 * 1024 * 1024, '\x11')));
    wav::write(path("out.wav"), "old");
    WaveConverter converter;
    // Set once for both calls: the second also has to return 2, so a conversion must not clear the
    // flag itself.
    converter.cancelled = true;
    QCOMPARE(converter.convertBitDepth(in, path("out.wav"), 8), 2);
    QCOMPARE(converter.normalize(in, path("out.wav")), 2);
    // The earlier output must survive: a file of that name may be replaced only once the new one
    // is complete.
    QCOMPARE(wav::read(path("out.wav")), QByteArray("old"));
    QVERIFY(clean({"out.wav", "source.wav"}));
}

void TestWaveConverter::suspendWaits()
{
    // Just over 1 MiB, so that the bit depth conversion has a progress point with work still ahead
    // of it.
    const QString in = source(wav::file(format(2, 16), QByteArray(1024 * 1024 + 64, '\x11')));
    WaveConverter converter;
    std::thread resume;
    bool first = true;
    // The direct connection runs this inside the converter's own emit. The suspension is thus in
    // force before the conversion goes on, and only another thread can lift it while this one
    // waits.
    connect(&converter, &WaveConverter::progress, &converter, [&] {
        // Only the first report may start the thread: assigning to a std::thread that is still
        // joinable ends the program.
        if (std::exchange(first, false)) {
            converter.suspendChangeRequired(true);
            resume = std::thread([&] {
                // One and a half poll periods: the converter finds itself still suspended after
                // its first wait and has to wait again.
                QThread::msleep(3 * SuspendPollMs / 2);
                converter.suspendChangeRequired(false);
            });
        }
    }, Qt::DirectConnection);
    QElapsedTimer timer;
    timer.start();
    // The source is stereo already, so this is refused; the same converter must still work for the
    // next call.
    QCOMPARE(converter.convertMonoToStereo(in, path("out.wav")), 1);
    QCOMPARE(converter.convertBitDepth(in, path("out.wav"), 8), 0);
    // The thread uses the converter and this function's variables by reference, so it must end
    // before they do.
    resume.join();
    // Only a lower bound is checked, as a loaded machine may take any time longer.
    QVERIFY(timer.elapsed() >= qint64(SuspendPollMs));
}

void TestWaveConverter::byteWindowWritesBackChangesOnly()
{
    // A buffer that counts the writes it is asked for.
    struct Device : QBuffer
    {
        using QBuffer::QBuffer;
        int writes = 0;
        qint64 writeData(const char *data, qint64 length) override
        {
            ++writes;
            return QBuffer::writeData(data, length);
        }
    };
    QByteArray data(3000, 'a');
    // The buffer works directly on data, so the checks at the end see what the window wrote.
    Device device(&data);
    QVERIFY(device.open(QIODevice::ReadWrite));
    {
        // The inner block ends the window's life before the last count is taken, as its destructor
        // does the final write.
        ByteWindow window(&device);
        QCOMPARE(window.value(10), 'a');
        QCOMPARE(window.value(2999), 'a'); // moves the window without writing the first
        window.writeBack();
        QCOMPARE(device.writes, 0);
        // Access through at() marks the window as changed, while value() above only read and
        // caused no write.
        window.at(2000) = 'b';
        window.writeBack();
        window.writeBack(); // nothing new
        QCOMPARE(device.writes, 1);
        // Moves the window away from index 2000, whose change is written already, so the move
        // itself must not add a write.
        window.at(5) = 'c';
    }
    QCOMPARE(device.writes, 2); // the window at index 5, at destruction
    // Exactly one of each, and the same size as before: the changes went to their own places and
    // nothing was appended or copied elsewhere.
    QCOMPARE(data.count('b'), 1);
    QCOMPARE(data.count('c'), 1);
    QCOMPARE(data.size(), 3000);
}

// Eight-point Lagrange weights reproduce any polynomial up to degree 7 between the samples.
void TestWaveConverter::lagrangeReproducesCubics()
{
    // A cubic is well within degree 7, so apart from rounding the interpolated value must equal f
    // itself.
    const auto f = [](double x) { return x * x * x - 2 * x + 1; };
    // The first and the last position inside the interval and two between them; k / 65535 is the
    // distance from the sample before, so 32767 stands almost at the middle.
    for (int k : {1, 1000, 32767, 65534}) {
        const double g = double(k) / 65535;
        // Weight j belongs to the sample at j - 3. The eight samples lie at -3 to 4, with the
        // wanted point between 0 and 1, three whole samples to either side of that interval.
        const double *c = SamplingFormatConverter::lagrangeCoefficients(8, 65535, k);
        double sum = 0, value = 0;
        for (int j = 0; j < 8; ++j) {
            sum += c[j];
            value += c[j] * f(j - 3);
        }
        // Weights that add up to 1 keep a constant signal at its level.
        QVERIFY(std::abs(sum - 1) < 1e-12);
        QVERIFY(std::abs(value - f(g)) < 1e-9);
    }
}

void TestWaveConverter::rateConversion_data()
{
    QTest::addColumn<int>("sourceRate");
    QTest::addColumn<int>("frames");
    QTest::newRow("48000 to 44100") << 48000 << 4800;
    QTest::newRow("42819 to 44100") << 42819 << 4282;
    // Shorter than the filters; only the header, the length and the files left behind are checked
    // for it.
    QTest::newRow("10 frames") << 48000 << 10;
}

void TestWaveConverter::rateConversion()
{
    QFETCH(int, sourceRate);
    QFETCH(int, frames);
    const QString in = source(wav::file(format(2, 16, sourceRate), stereoSine(frames, sourceRate, 1000, 16000)));
    WaveConverter converter;
    QSignalSpy spy(&converter, SIGNAL(progress(double)));
    QCOMPARE(converter.convertSampleRate(in, path("out.wav"), 44100), 0);
    QCOMPARE(spy.last().at(0).toDouble(), 1.0);
    for (qsizetype i = 1; i < spy.size(); ++i)
        QVERIFY(spy.at(i).at(0).toDouble() > spy.at(i - 1).at(0).toDouble());

    WaveFormatInfo info;
    QCOMPARE(info.read(path("out.wav")), 0);
    QVERIFY(info.isPlayableOnInstrument());
    // A stereo frame of 16 bits takes 4 bytes.
    const qint64 n = info.dataSize / 4;
    QCOMPARE(QFileInfo(path("out.wav")).size(), 44 + 4 * n);
    // 4800 frames at 48000 make exactly 4410, and 4410 or 4411 is accepted. 4282 at 42819 make
    // 4410.1, which leaves only 4411; 10 at 48000 make 9.19, which leaves only 10. The source is
    // thus always covered to its end.
    const double exact = double(frames) * 44100 / sourceRate;
    QVERIFY2(n >= std::ceil(exact) && n <= std::floor(exact + 0.5) + 1, qPrintable(QString::number(n)));
    QVERIFY(clean({"out.wav", "source.wav"}));
    if (frames < 1000)
        return;
    // The tone keeps its level and its pitch.
    const QList<int> out = samples16Of(wav::read(path("out.wav")).mid(44));
    int peak = 0, crossings = 0;
    // 200 frames at each end are left out, where the filters reach past the signal and the level
    // is not settled.
    for (qint64 i = 200; i < n - 200; ++i) {
        peak = std::max(peak, std::abs(out[2 * i]));
        // The source channels mirror each other, so any difference in how the two are treated or
        // rounded shows here.
        QCOMPARE(out[2 * i + 1], -out[2 * i]);
        crossings += (out[2 * i] < 0) != (out[2 * i + 2] < 0) ? 1 : 0;
    }
    QVERIFY2(peak > 15500 && peak < 16500, qPrintable(QString::number(peak)));
    // A sine crosses zero twice per period. For n = 4410 the range lasts 4010 / 44100 s, which
    // gives about 182 crossings; the ends may add or lose one each.
    const double expectedCrossings = 2.0 * 1000 * (n - 400) / 44100;
    QVERIFY(std::abs(crossings - expectedCrossings) <= 2);
}

// The filters overshoot on a full-scale signal: the result is clipped, never wrapped.
void TestWaveConverter::rateConversionClipsFullScale()
{
    QByteArray data;
    // Both channels stand constantly at their limits, so the slightest overshoot leaves the 16-bit
    // range.
    for (int i = 0; i < 4800; ++i)
        data += wav::samples16({32767, -32768});
    SamplingFormatConverter converter;
    QCOMPARE(converter.convert(source(wav::file(format(2, 16, 48000), data)), path("out.wav"), 8, 44100), 0);
    const QList<int> out = samples16Of(wav::read(path("out.wav")).mid(44));
    QVERIFY(out.size() > 8000);
    bool clipped = false;
    for (qsizetype i = 100; i < out.size() / 2 - 100; ++i) {
        // A wrapped value would have the opposite sign and miss these limits by far.
        QVERIFY(out[2 * i] > 30000 && out[2 * i + 1] < -30000);
        clipped = clipped || out[2 * i] == 32767;
    }
    // Without a single sample at the limit the test would not show that clipping took place.
    QVERIFY(clipped);
}

void TestWaveConverter::rateConversionFailures()
{
    const QString in = source(wav::file(format(2, 16, 48000), stereoSine(100, 48000, 1000, 1000)));
    SamplingFormatConverter converter;
    QCOMPARE(converter.convert(in, path("no/out.wav"), 8, 44100), 5);
    QVERIFY(clean({"source.wav"}));
    // A target rate of 0 is refused as a format, before anything is divided by it.
    QCOMPARE(converter.convert(in, path("out.wav"), 8, 0), 6);
    // This converter takes no mono; that is why the mono chains in referenceOutputs_data begin
    // with "stereo".
    QCOMPARE(converter.convert(source(wav::file(format(1, 16, 48000), wav::samples16({1, 2})), "mono.wav"),
                               path("out.wav"), 8, 44100),
             6);
    QCOMPARE(converter.convert(source("RIFF", "bad.wav"), path("out.wav"), 8, 44100), 3);
    QCOMPARE(converter.convert(path("missing.wav"), path("out.wav"), 8, 44100), 4);
    QVERIFY(clean({"bad.wav", "mono.wav", "source.wav"}));

    // The work stays in memory: no temporary folder is needed.
    const QString notAFolder = m_root.filePath(QStringLiteral("file"));
    // A plain file in place of the temporary folder makes every attempt to create a working file
    // there fail.
    wav::write(notAFolder, "x");
    qputenv("TMPDIR", QFile::encodeName(notAFolder));
    const int result = converter.convert(in, path("out.wav"), 8, 44100);
    // Restored before the result is compared, as a failing QCOMPARE returns at once and would
    // leave the later tests with the wrong folder.
    qputenv("TMPDIR", QFile::encodeName(m_tmp));
    QCOMPARE(result, 0);
}

void TestWaveConverter::rateConversionCancel_data()
{
    QTest::addColumn<double>("cancelAt"); // progress at which the owner cancels; 0: before starting
    QTest::newRow("before the conversion") << 0.0;
    QTest::newRow("during the interpolation") << 0.45;
}

// The owner's cancel request reaches the inner converter, which throws at its next progress point
// and leaves no working file and no output.
void TestWaveConverter::rateConversionCancel()
{
    QFETCH(double, cancelAt);
    const QString in = source(wav::file(format(2, 16, 48000), stereoSine(140000, 48000, 440, 8000)));
    Requests requests;
    WaveConverter converter;
    // The signals are handed over as text together with their sender, so that the converter can
    // connect them to the inner converter it uses for the rate.
    converter.cancelSource = &requests;
    converter.cancelSignal = SIGNAL(cancelRequested());
    converter.suspendSource = &requests;
    converter.suspendSignal = SIGNAL(suspendRequested(bool));
    double last = 0;
    // Runs directly within the report, so the request arrives at the very progress point chosen
    // and not after the conversion. It sets the flag and emits the signal, as the outer and the
    // inner converter each learn of it in their own way.
    connect(&converter, &WaveConverter::progress, &requests, [&](double value) {
        last = value;
        if (cancelAt > 0 && value >= cancelAt) {
            converter.cancelled = true;
            emit requests.cancelRequested();
        }
    }, Qt::DirectConnection);
    // With 0 the request is there before the call, and no report is needed to trigger it.
    converter.cancelled = cancelAt == 0;
    // Stays -1 when the call returns normally, so a conversion that ran to its end or only
    // returned a code fails the comparison below.
    int thrown = -1;
    try {
        converter.convertSampleRate(in, path("out.wav"), 44100);
    } catch (T code) {
        thrown = code;
    }
    QCOMPARE(thrown, int(kub::skpr::comm::CommandErrorCode::Cancelled));
    // Later reports would mean that the conversion went on after the request; cancelled before the
    // start, last is still 0.
    QVERIFY(last < 0.85);
    QVERIFY(clean({"source.wav"}));
}

// Flipped, cut and inserted bytes: the reader and the converters give a result for every file,
// none crashes or hangs. They run from the sanitized copy where there is one, so a read out of
// range fails the run; the loop stays short, as each round costs more there.
void TestWaveConverter::mutatedFilesNeverCrash()
{
    // Holds an extended fmt chunk, a chunk before the data and a loop table with sampler bytes
    // after it, so the mutations reach each kind of length and count the reader meets.
    const QByteArray seed = wav::riff(wav::chunk("fmt ", format(2, 16).body() + wav::le(0, 2))
                                      + wav::chunk("LIST", "INFOab") + wav::chunk("data", stereoSine(40, 44100, 1000, 9000))
                                      + wav::sampler({{1, 30}}, 2));
    // Also a 44-byte file with an empty data chunk, and 32768 channels in a 2-byte block.
    wav::Format crowded = format(32768, 16);
    // The computed size, 32768 * 2 = 65536, would be cut to 0 in the 16-bit field; 2 gives a block
    // far too small for its channels instead.
    crowded.blockAlign = 2;
    const QByteArray seeds[] = {seed, wav::file(format(2, 16), {}), wav::file(crowded, wav::samples16({1, 2}))};
    // A fixed seed repeats the same 600 files in every run, 200 from each source, so a failure can
    // be reproduced.
    QRandomGenerator random(7);
    WaveConverter converter;
    for (int i = 0; i < 600; ++i) {
        const QByteArray data = mutated(seeds[i % 3], random, 3);
        const QString in = source(data);
        WaveFormatInfo info;
        const int read = info.read(in);
        QVERIFY(read == 0 || read == 1);
        if (read == 0) {
            // The converters divide by and step with these values, so a header that is accepted
            // must have none of them at zero.
            QVERIFY(info.blockAlign > 0 && info.sampleRate > 0 && info.bitsPerSample > 0 && info.channels > 0);
            // Lengths in a mutated header may claim more than the file holds; the end of the data
            // must still be a position inside it.
            QVERIFY(info.dataEnd < QFileInfo(in).size());
        }
        const std::function<int()> operations[] = {[&] { return converter.convertBitDepth(in, path("out.wav"), 8); },
                                                   [&] { return converter.convertMonoToStereo(in, path("out.wav")); },
                                                   [&] { return converter.normalize(in, path("out.wav")); }};
        for (const auto &operation : operations) {
            const int r = operation();
            // A source the reader rejects must give 3 from each converter; a readable one may end
            // in any of the known results.
            QVERIFY(r >= 0 && r <= 6 && (read == 0 || r == 3));
            WaveFormatInfo written;
            // The output is looked at only after a success, since out.wav may still be there from
            // an earlier operation.
            QVERIFY(r != 0 || written.read(path("out.wav")) == 0); // what a converter writes reads back
        }
    }
    QVERIFY(QDir(m_tmp).isEmpty());
}

void TestWaveConverter::referenceOutputs_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("frames");
    QTest::addColumn<double>("level");
    // Words separated by single spaces: "stereo" and "normalize" stand alone, "bits" and "rate"
    // take one number, "points" takes the point count and then the target rate.
    QTest::addColumn<QString>("steps"); // applied in order, each to the previous output
    QTest::addColumn<QByteArray>("digest"); // of the last output: its SHA-256, first 8 bytes
    // The card copy chain on every rate pair and source width.
    QTest::newRow("48000 to 44100") << 48000 << 2 << 16 << 150000 << 0.95 << "rate 44100"
            << QByteArray("634c872ae09f315d");
    QTest::newRow("44100 to 48000") << 44100 << 2 << 16 << 100000 << 0.95 << "rate 48000"
            << QByteArray("f67da29a9e734b46");
    QTest::newRow("42819 to 44100") << 42819 << 2 << 16 << 100000 << 0.95 << "rate 44100"
            << QByteArray("5861657056811a55");
    QTest::newRow("44100 to 42819") << 44100 << 2 << 16 << 100000 << 0.95 << "rate 42819"
            << QByteArray("e5b179c23d64ff90");
    QTest::newRow("22050 to 44100") << 22050 << 2 << 16 << 50000 << 0.95 << "rate 44100"
            << QByteArray("f1033987e2507eb2");
    QTest::newRow("44100 to 22050") << 44100 << 2 << 16 << 150000 << 0.95 << "rate 22050"
            << QByteArray("f23f97d4e644017b");
    // Three steps, each from the file before: two channels first, then 16 bits, then the new rate.
    QTest::newRow("8-bit mono 48000 to 44100") << 48000 << 1 << 8 << 80000 << 0.9 << "stereo bits 16 rate 44100"
            << QByteArray("dc70b2a0142f3731");
    QTest::newRow("8-bit stereo 22050 to 44100") << 22050 << 2 << 8 << 40000 << 0.9 << "bits 16 rate 44100"
            << QByteArray("f5abcbde26f07035");
    QTest::newRow("16-bit mono 42819 to 44100") << 42819 << 1 << 16 << 80000 << 0.9 << "stereo rate 44100"
            << QByteArray("ec5021344ce0efa9");
    // Narrowing adds dither: these two follow the fixed seed.
    QTest::newRow("24-bit stereo 44100 to 48000") << 44100 << 2 << 24 << 40000 << 0.9 << "bits 16 rate 48000"
            << QByteArray("4f8cfe3bc5fa9dd9");
    QTest::newRow("24-bit mono 48000 to 44100") << 48000 << 1 << 24 << 40000 << 0.9 << "stereo bits 16 rate 44100"
            << QByteArray("6dd5c88d688eec24");
    // Steps longer than the taps, and far apart.
    QTest::newRow("384000 to 44100") << 384000 << 2 << 16 << 200000 << 0.95 << "rate 44100"
            << QByteArray("a0dd11101a0d79b1");
    // Here an output frame advances by 8000 / 44100, about 0.18 of a source frame, while the row
    // above advances by 384000 / 44100, about 8.7 frames.
    QTest::newRow("8000 to 44100") << 8000 << 2 << 16 << 20000 << 0.95 << "rate 44100"
            << QByteArray("b26537c2db98da76");
    // Other point counts, and sources shorter than the filters and the interpolation.
    QTest::newRow("4 points") << 48000 << 2 << 16 << 30000 << 0.9 << "points 4 44100" << QByteArray("7bf743319538e322");
    QTest::newRow("16 points") << 22050 << 2 << 16 << 30000 << 0.9 << "points 16 44100"
            << QByteArray("ed9c0b06be3ecaa8");
    QTest::newRow("10 frames") << 48000 << 2 << 16 << 10 << 0.9 << "rate 44100" << QByteArray("6075025b65fee45d");
    // The shortest source there can be: every filter tap but one falls outside it.
    QTest::newRow("1 frame up") << 22050 << 2 << 16 << 1 << 0.9 << "rate 44100" << QByteArray("a1f04a348af010d6");
    // The byte windows of the other operations.
    QTest::newRow("8-bit to 24-bit") << 44100 << 2 << 8 << 30000 << 0.9 << "bits 24" << QByteArray("9079b930f623592f");
    QTest::newRow("16-bit to 32-bit") << 44100 << 1 << 16 << 30000 << 0.9 << "bits 32"
            << QByteArray("30d0c6a5aa3d2787");
    QTest::newRow("normalise 24-bit mono") << 44100 << 1 << 24 << 30000 << 0.4 << "normalize"
            << QByteArray("3dae8f173835cd0e");
    QTest::newRow("normalise 8-bit stereo") << 44100 << 2 << 8 << 30000 << 0.5 << "normalize"
            << QByteArray("b20b8b9ca216cdda");
    // At level 0.2 the peak is at most 0.19 of full scale, so the gain is held at its limit of
    // 3.5.
    QTest::newRow("normalise 16-bit stereo") << 44100 << 2 << 16 << 30000 << 0.2 << "normalize"
            << QByteArray("cebecc73d317788d");
}

// Outputs of fixed inputs, known from earlier builds byte for byte: the conversions' working
// storage must never change what they produce.
void TestWaveConverter::referenceOutputs()
{
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(int, bits);
    QFETCH(int, frames);
    QFETCH(double, level);
    QFETCH(QString, steps);
    QFETCH(QByteArray, digest);
    wav::Format f = format(channels, bits, rate);
    QString in = source(wav::file(f, testSignal(frames, channels, bits, level)));
    // The dither generator is shared by all converters. Without a fixed start, the draws of
    // earlier tests would change the output of the narrowing rows.
    WaveConverter::seedDither(99);
    WaveConverter converter;
    SamplingFormatConverter rateConverter;
    const QStringList words = steps.split(QLatin1Char(' '));
    for (qsizetype i = 0; i < words.size(); ++i) {
        // Named after the position of the step's word, so no step writes to the file it reads:
        // "stereo bits 16 rate 44100" gives step0, step1 and step3.
        const QString out = path(QStringLiteral("step%1.wav").arg(i));
        const QString &word = words[i];
        int result = -1;
        // A step that takes numbers moves i past them, so the loop meets only step names. An
        // unknown word leaves the result at -1 and fails below.
        if (word == "stereo")
            result = converter.convertMonoToStereo(in, out);
        else if (word == "normalize")
            result = converter.normalize(in, out);
        else if (word == "bits")
            result = converter.convertBitDepth(in, out, words[++i].toInt());
        else if (word == "rate")
            result = converter.convertSampleRate(in, out, words[++i].toInt());
        else if (word == "points")
            result = rateConverter.convert(in, out, words[i + 1].toInt(), words[i + 2].toInt()), i += 2;
        QCOMPARE(result, 0);
        in = out;
    }
    const QByteArray got = QCryptographicHash::hash(wav::read(in), QCryptographicHash::Sha256).left(8).toHex();
    // The digest found is the failure message, so it can be compared with the one in the table.
    QVERIFY2(got == digest, got.constData());
}

// Requests and TestWaveConverter both declare Q_OBJECT in a .cpp file, so the moc output has to be
// included after them.
TONALIS_TEST_GUILESS_MAIN(TestWaveConverter)
#include "tst_waveconverter.moc"
