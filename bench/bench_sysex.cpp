// The per-byte work of bulk transfers: 8-to-7 packing and CRC-32 over a 16 KB body.
//   build/bench/bench_sysex

#include <sk/source/midi/sysex/Crc32.h>
#include <sk/source/midi/sysex/Pack7.h>

#include <QRandomGenerator>

#include <benchmark/benchmark.h>

using namespace kub::skpr::sysex;

namespace {

// Measures packing, unpacking and checksumming separately, each over the same pseudo-random 16 KB
// body, which is built before the timed loop starts.
QByteArray body()
{
    // The fixed seed gives the same bytes on each run, so results stay comparable.
    QRandomGenerator random(1);
    QByteArray data(16 * 1024, Qt::Uninitialized);
    for (char &c : data)
        c = char(random.bounded(256));
    return data;
}

} // namespace

static void BM_Pack7(benchmark::State &state)
{
    const QByteArray data = body();
    QByteArray packed;
    for (auto _ : state) {
        // Each round starts from an empty array; clear() also drops its storage, so allocating it
        // again is part of the time.
        packed.clear();
        pack7(data, packed);
        benchmark::DoNotOptimize(packed.data());
    }
    state.SetBytesProcessed(state.iterations() * data.size());
}
BENCHMARK(BM_Pack7);

static void BM_Unpack7(benchmark::State &state)
{
    const QByteArray data = body();
    QByteArray packed;
    pack7(data, packed);
    for (auto _ : state)
        benchmark::DoNotOptimize(unpack7(packed, data.size()));
    // Counts the unpacked size, 16384 bytes a round, so the rate compares directly with packing.
    state.SetBytesProcessed(state.iterations() * data.size());
}
BENCHMARK(BM_Unpack7);

static void BM_Crc32(benchmark::State &state)
{
    const QByteArray data = body();
    for (auto _ : state)
        benchmark::DoNotOptimize(Crc32(data));
    state.SetBytesProcessed(state.iterations() * data.size());
}
BENCHMARK(BM_Crc32);

BENCHMARK_MAIN();
