// Four linked faders against the simulated instrument (no pause between messages): 1,000 changes
// of one fader that all four follow, then all of them undone, then all redone. Each iteration is
// one step, so the reported times are per change and per undo or redo step, as the program spends
// them on its own thread (the messages are queued, not awaited).
//   build/bench/bench_sync --benchmark_repetitions=5 --benchmark_report_aggregates_only
// Afterwards everything is undone once more and the container and the instrument must hold what
// they held before.

#include <bench/SimulatedConnection.h>
#include <bench/WidgetBenchmarks.h>

#include <tests/support/LinkedUnitsPage.h>
#include <tests/support/ParameterWrites.h>

#include <ted/gui/framework/undo/UndoBuffer.h>

#include <QMap>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace fixture;

namespace {

constexpr int kSteps = 1000;

struct Session {
    SimulatedConnection connection;
    std::unique_ptr<LiveMixer> mixer = std::make_unique<LiveMixer>();
    QMap<QString, QString> containerBefore;
    QList<int> instrumentBefore;
    quint64 next = 0;

    Session()
    {
        mixer->linkUnits({0, 1, 2, 3});
        for (int i = 0; i < kUnits; ++i)
            mixer->container.setValueStringByKey(mixer->volumeKey(i), QString::number(20 * i + 10));
        mixer->page.reloadAllParts();
        mixer->page.clearUndoBuffer();
        takeParameterWrites(connection.instrument);
        containerBefore = mixer->container.data();
        instrumentBefore = instrumentVolumes();
    }

    QList<int> instrumentVolumes() const
    {
        QList<int> volumes;
        for (int i = 0; i < kUnits; ++i)
            volumes << connection.instrument.value(PS::Patch, PS::Work, 0, kPartVolume, {quint16(i)}, 0);
        return volumes;
    }

    // Back to the start through undo; true when container and instrument hold what they held.
    bool endsAsBegan()
    {
        while (mixer->page.canUndo())
            mixer->page.undoCurrentData();
        takeParameterWrites(connection.instrument);
        return mixer->container.data() == containerBefore && instrumentVolumes() == instrumentBefore;
    }
};

Session &session()
{
    static Session s;
    return s;
}

} // namespace

static void BM_LinkedChange(benchmark::State &state)
{
    Session &s = session();
    SimpleFader *fader = s.mixer->page.units[0]->fader;
    for (auto _ : state)
        fader->setValue(s.next++ % 128);
    state.counters["entries"] = s.mixer->page.undoBuffer()->currentIndex();
}
BENCHMARK(BM_LinkedChange)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);

static void BM_LinkedUndo(benchmark::State &state)
{
    EditorWidgetBase &page = session().mixer->page;
    for (auto _ : state)
        page.undoCurrentData();
}
BENCHMARK(BM_LinkedUndo)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);

static void BM_LinkedRedo(benchmark::State &state)
{
    EditorWidgetBase &page = session().mixer->page;
    for (auto _ : state)
        page.redoCurrentData();
}
BENCHMARK(BM_LinkedRedo)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv, [] {
        const bool same = session().endsAsBegan();
        session().mixer.reset(); // widgets go before the application object
        std::printf("container and instrument end as they began: %s\n", same ? "yes" : "NO");
        return same ? 0 : 1;
    });
}
