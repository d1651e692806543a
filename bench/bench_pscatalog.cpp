// Lookups the codecs and editors make for every message and control.
//   build/bench/bench_pscatalog

#include <sk/source/ps/PsCatalog.h>

#include <benchmark/benchmark.h>

using namespace kub::skpr::sysex;

static void BM_PsGetParameterAttrib(benchmark::State &state)
{
    quint32 id = 0;
    for (auto _ : state) {
        // Taking the address times the lookup alone, without reading or copying the entry it
        // refers to.
        benchmark::DoNotOptimize(&PsGetParameterAttrib(PS::Patch, id));
        // 97 shares no factor with 605, so the ids jump about (0, 97, ... 582, 74) yet each of 0
        // to 604 comes up once before any repeats.
        id = (id + 97) % 605;
    }
}
BENCHMARK(BM_PsGetParameterAttrib);

static void BM_PsGetParameterName(benchmark::State &state)
{
    quint32 id = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PsGetParameterName(PS::Patch, id));
        id = (id + 97) % 605;
    }
}
BENCHMARK(BM_PsGetParameterName);

static void BM_PsGetParameterId(benchmark::State &state)
{
    // Built before the loop so that only the lookup by name is timed.
    const QString name = QStringLiteral("PATCH_LAYERTONE_OSC_AMP_AMP_ENVELOPE_LEVEL");
    for (auto _ : state)
        benchmark::DoNotOptimize(PsGetParameterId(PS::Patch, name));
}
BENCHMARK(BM_PsGetParameterId);

BENCHMARK_MAIN();
