// A standard MIDI file of 10,000 notes on four tracks converted to a phrase file: by the engine
// alone; by the conversion command run on this thread (the engine plus the save of the phrase file
// under a free name, synced to disk); and dropped on the phrase convert page's phrase list (the
// command on the heavy queue of the communication thread, then the list's reload).
//   build/bench/bench_phrasepage --benchmark_repetitions=5 --benchmark_report_aggregates_only
// The last two medians differ by what the page adds. Both convert measures 1 to 8 only, as a phrase
// holds far fewer than 10,000 notes; the whole file is still read.

#include <bench/SimulatedConnection.h>
#include <bench/WidgetBenchmarks.h>

#include <sk/source/comm/files/PhraseConvertCommand.h>
#include <sk/source/etc/PhraseConverter.h>
#include <sk/source/etc/settings/Settings.h>
#include <sk/source/gui/phrase/PhraseFileTreeView.h>

#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <benchmark/benchmark.h>

using namespace kub::skpr;

namespace {

constexpr int Tracks = 4;
constexpr int NotesPerTrack = 2500;

QByteArray bigEndian(quint32 value, int count)
{
    QByteArray out;
    for (int i = count - 1; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xFF));
    return out;
}

QByteArray track(int channel, int lowestKey)
{
    QByteArray events = QByteArray::fromHex("00FF580404021808");
    for (int i = 0; i < NotesPerTrack; ++i) {
        const char key = char(lowestKey + i % 24);
        events += QByteArray(1, 0) + char(0x90 | channel) + key + char(90);
        events += QByteArray::fromHex("30") + char(0x80 | channel) + key + char(64);
    }
    events += QByteArray::fromHex("00FF2F00");
    return "MTrk" + bigEndian(quint32(events.size()), 4) + events;
}

struct Song {
    QTemporaryDir dir;
    QString source = dir.filePath(QStringLiteral("song.mid"));
    QString folder = dir.filePath(QStringLiteral("data"));
    etc::PhraseConverterSetting setting;

    Song()
    {
        QByteArray file = "MThd" + bigEndian(6, 4) + bigEndian(1, 2) + bigEndian(Tracks, 2) + bigEndian(96, 2);
        for (int t = 0; t < Tracks; ++t)
            file += track(t, 36 + 12 * t);
        QFile out(source);
        if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size())
            qFatal("cannot write the benchmark input");
        setting.convertFrom = etc::PhraseConverterSetting::ConvertFrom::BeginningOfSong;
        setting.convertTo = etc::PhraseConverterSetting::ConvertTo::SelectedMeasure;
        setting.toMeasure = 8;
    }
};

Song &song()
{
    static Song s;
    return s;
}

// The model description the phrase files are made for comes with the connection.
SimulatedConnection &connection()
{
    static SimulatedConnection c;
    return c;
}

} // namespace

static void BM_EngineConversion10000Notes(benchmark::State &state)
{
    const QString output = song().dir.filePath(QStringLiteral("engine.phr"));
    for (auto _ : state) {
        etc::PhraseConverter converter;
        if (converter.convert(song().setting, song().source, output) != 0)
            state.SkipWithError("conversion failed");
    }
}
BENCHMARK(BM_EngineConversion10000Notes)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_CommandConversion10000Notes(benchmark::State &state)
{
    connection();
    const QString output = song().dir.filePath(QStringLiteral("command.ZPH"));
    for (auto _ : state) {
        comm::PhraseConvertCommand command(song().source, output, song().setting);
        command.run();
        state.PauseTiming();
        if (command.errorCode() != comm::CommandErrorCode::None || !QFile::remove(output))
            state.SkipWithError("the conversion did not save its file");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CommandConversion10000Notes)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_PageConversion10000Notes(benchmark::State &state)
{
    connection();
    etc::Settings *settings = etc::Settings::instance();
    settings->mainDataDirectory = song().folder;
    settings->phraseConverterSetting = song().setting;
    gui::PhraseFileTreeView list;
    int finished = 0;
    QObject::connect(&list, &gui::PhraseFileTreeView::commandFinished, [&finished] { ++finished; });
    QMimeData drop;
    drop.setUrls({QUrl::fromLocalFile(song().source)});
    const QString output = QDir(song().folder).filePath(QStringLiteral("song.ZPH"));
    for (auto _ : state) {
        const int before = finished;
        list.dropItems(QModelIndex(), &drop);
        QElapsedTimer waited;
        waited.start();
        while (finished == before && !waited.hasExpired(10000))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.PauseTiming();
        // Every round saves under the same name.
        if (finished == before || !QFile::remove(output))
            state.SkipWithError("the conversion did not save its file");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PageConversion10000Notes)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
