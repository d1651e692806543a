// The two long conversions: card audio to 44100 Hz and a MIDI file to a phrase.
//   build/bench/bench_conversion --benchmark_repetitions=5 --benchmark_report_aggregates_only
// The rate conversion reports "realtime": seconds of audio converted per second of work, beside
// `sox in.wav -r 44100 out.wav` on the same file (skipped when sox is not installed). The
// ten-minute conversion reports the process's peak resident memory; run it alone for a clean
// figure: --benchmark_filter=TenMinutes

#include <sk/source/audio/SamplingFormatConverter.h>
#include <sk/source/audio/WaveFormatInfo.h>
#include <sk/source/etc/PhraseConverter.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>

using namespace kub::skpr;

namespace {

// Frames per second of the generated input. A frame is two 16-bit samples, 4 bytes, so a second of
// audio takes 192,000 bytes.
constexpr int SourceRate = 48000;

void writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    // The write is tried only once the file is open, and a short count is as fatal as an error, so
    // no benchmark runs on a truncated input.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        qFatal("cannot write the benchmark input");
}

// Appends the low count bytes of value, highest first: bigEndian(96, 2) gives 00 60. Higher bits
// are dropped without notice, and count must stay within 4 because a wider shift of a quint32 is
// undefined.
QByteArray bigEndian(quint32 value, int count)
{
    QByteArray out;
    for (int i = count - 1; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xFF));
    return out;
}

// A 48 kHz 16-bit stereo WAV file of two tones, written a second at a time.
QString toneFile(QTemporaryDir &dir, int seconds)
{
    const QString path = dir.filePath(QStringLiteral("source%1.wav").arg(seconds));
    // The name carries the length, so both 60-second benchmarks share source60.wav and it is
    // generated once.
    if (QFile::exists(path))
        return path;
    QFile file(path);
    // The data size is computed in int: 600 seconds give 115,200,000 bytes, and lengths above
    // 11,184 seconds would overflow.
    const QByteArray header = audio::buildWaveHeader(seconds * SourceRate * 4, SourceRate, 16, 2);
    if (!file.open(QIODevice::WriteOnly) || file.write(header) != header.size())
        qFatal("cannot write the benchmark input");
    // One buffer serves every second; each pass overwrites all 96,000 samples, so it needs no
    // initial value.
    QByteArray second(SourceRate * 4, Qt::Uninitialized);
    auto *samples = reinterpret_cast<qint16 *>(second.data());
    for (int s = 0; s < seconds; ++s) {
        for (int i = 0; i < SourceRate; ++i) {
            // Counted from the start of the file, so the tones run on across the writes: s = 1, i
            // = 0 gives t = 48000.
            const qint64 t = qint64(s) * SourceRate + i;
            samples[2 * i] = qint16(12000 * std::sin(2 * M_PI * 440 * double(t) / SourceRate));
            samples[2 * i + 1] = qint16(9000 * std::sin(2 * M_PI * 660 * double(t) / SourceRate));
        }
        if (file.write(second) != second.size())
            qFatal("cannot write the benchmark input");
    }
    return path;
}

QTemporaryDir &workDir()
{
    // Created on the first call and removed with its contents at exit, so inputs outlast the
    // repeated calls the library makes to a benchmark function.
    static QTemporaryDir dir;
    return dir;
}

} // namespace

// First, so that nothing before it raised the peak.
static void BM_RateConversionTenMinutes48000To44100(benchmark::State &state)
{
    const QString source = toneFile(workDir(), 600), output = workDir().filePath(QStringLiteral("ten.wav"));
    for (auto _ : state) {
        audio::SamplingFormatConverter converter;
        if (converter.convert(source, output, 8, 44100) != 0)
            state.SkipWithError("conversion failed");
    }
    // The peak covers the whole process and never falls. Linux gives it in KiB, hence the division
    // by 1024.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024;
    // Frees the large files; a further repetition generates the source again.
    QFile::remove(source);
    QFile::remove(output);
}
BENCHMARK(BM_RateConversionTenMinutes48000To44100)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

static void BM_RateConversion48000To44100(benchmark::State &state)
{
    constexpr int Seconds = 60;
    const QString source = toneFile(workDir(), Seconds), output = workDir().filePath(QStringLiteral("out.wav"));
    for (auto _ : state) {
        audio::SamplingFormatConverter converter;
        if (converter.convert(source, output, 8, 44100) != 0)
            state.SkipWithError("conversion failed");
    }
    // The rate divides by elapsed time: 10 iterations of 60 seconds done in 2 seconds report 300.
    state.counters["realtime"] =
            benchmark::Counter(double(Seconds) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RateConversion48000To44100)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same file through sox, for comparison.
static void BM_Sox48000To44100(benchmark::State &state)
{
    const QString sox = QStandardPaths::findExecutable(QStringLiteral("sox"));
    if (sox.isEmpty()) {
        state.SkipWithError("sox is not installed");
        return;
    }
    constexpr int Seconds = 60;
    const QString source = toneFile(workDir(), Seconds), output = workDir().filePath(QStringLiteral("sox.wav"));
    for (auto _ : state) {
        QProcess process;
        process.start(sox, {source, QStringLiteral("-r"), QStringLiteral("44100"), output});
        // Waits without a time limit; false also covers a sox that failed to start.
        if (!process.waitForFinished(-1) || process.exitCode() != 0)
            state.SkipWithError("sox failed");
    }
    state.counters["realtime"] =
            benchmark::Counter(double(Seconds) * double(state.iterations()), benchmark::Counter::kIsRate);
}
// The work happens in a child process, so only wall time captures it.
BENCHMARK(BM_Sox48000To44100)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_PhraseConversion1000Notes(benchmark::State &state)
{
    QTemporaryDir dir;
    // Built from hex because the events hold zero bytes, where a plain C string would end.
    QByteArray events = QByteArray::fromHex("00FF580404021808");
    for (int i = 0; i < 1000; ++i) {
        // Keys cycle from 48 to 71, within the 7 bits of a MIDI data byte.
        const int key = 48 + i % 24;
        events += QByteArray::fromHex("30") + char(0x90) + char(key) + char(90);
        // Each note ends before the next begins, so no two overlap.
        events += QByteArray::fromHex("30") + char(0x80) + char(key) + char(64);
    }
    events += QByteArray::fromHex("00FF2F00");
    const QString source = dir.filePath("song.mid"), output = dir.filePath("song.phr");
    // The track length must be taken after the last event is appended: 8 + 1000 * 8 + 4 = 8012
    // bytes.
    writeFile(source, "MThd" + bigEndian(6, 4) + bigEndian(0, 2) + bigEndian(1, 2) + bigEndian(96, 2) + "MTrk"
                              + bigEndian(quint32(events.size()), 4) + events);
    etc::PhraseConverterSetting setting;
    setting.convertFrom = etc::PhraseConverterSetting::ConvertFrom::BeginningOfSong;
    for (auto _ : state) {
        etc::PhraseConverter converter;
        if (converter.convert(setting, source, output) != 0)
            state.SkipWithError("conversion failed");
    }
}
BENCHMARK(BM_PhraseConversion1000Notes)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
