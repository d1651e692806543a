// The two long conversions: a minute of card audio to 44100 Hz and a MIDI file to a phrase.
//   build/bench/bench_conversion
// The rate conversion reports "realtime": seconds of audio converted per second of work.

#include "PhraseConverter.h"
#include "SamplingFormatConverter.h"
#include "WaveFormatInfo.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>

using namespace kub::skpr;

namespace {

void writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        qFatal("cannot write the benchmark input");
}

QByteArray bigEndian(quint32 value, int count)
{
    QByteArray out;
    for (int i = count - 1; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xFF));
    return out;
}

} // namespace

static void BM_RateConversion48000To44100(benchmark::State &state)
{
    constexpr int Seconds = 60;
    constexpr int Rate = 48000;
    QTemporaryDir dir;
    QByteArray data(Seconds * Rate * 4, Qt::Uninitialized);
    auto *samples = reinterpret_cast<qint16 *>(data.data());
    for (int i = 0; i < Seconds * Rate; ++i) {
        samples[2 * i] = qint16(12000 * std::sin(2 * M_PI * 440 * i / Rate));
        samples[2 * i + 1] = qint16(9000 * std::sin(2 * M_PI * 660 * i / Rate));
    }
    const QString source = dir.filePath("source.wav"), output = dir.filePath("out.wav");
    writeFile(source, audio::buildWaveHeader(int(data.size()), Rate, 16, 2) + data);
    for (auto _ : state) {
        audio::SamplingFormatConverter converter;
        if (converter.convert(source, output, 8, 44100) != 0)
            state.SkipWithError("conversion failed");
    }
    state.counters["realtime"] =
            benchmark::Counter(double(Seconds) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RateConversion48000To44100)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_PhraseConversion1000Notes(benchmark::State &state)
{
    QTemporaryDir dir;
    QByteArray events = QByteArray::fromHex("00FF580404021808");
    for (int i = 0; i < 1000; ++i) {
        const int key = 48 + i % 24;
        events += QByteArray::fromHex("30") + char(0x90) + char(key) + char(90);
        events += QByteArray::fromHex("30") + char(0x80) + char(key) + char(64);
    }
    events += QByteArray::fromHex("00FF2F00");
    const QString source = dir.filePath("song.mid"), output = dir.filePath("song.phr");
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
