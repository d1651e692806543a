// One parameter request and its reply through the virtual ports and the simulated instrument.
//   build/bench/bench_midi

#include <DeviceHandler.h>
#include <IPREncoder.h>
#include <SimulatedInstrument.h>

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace kub::skpr;

static void BM_ParameterRoundTrip(benchmark::State &state)
{
    platform::instrument::SimulatedInstrument instrument;
    midi::DeviceHandler handler;
    if (!handler.openByNames(instrument.portName(), instrument.portName())) {
        state.SkipWithError("no simulated instrument");
        return;
    }
    sysex::IPREncoder request(sysex::PS::System, sysex::PS::Work);
    request.setLength(7);
    const QByteArray bytes = request.encode();
    for (auto _ : state) {
        handler.send(bytes);
        QByteArray reply;
        while ((reply = handler.takeReceived()).isEmpty()) {
        }
        benchmark::DoNotOptimize(reply);
    }
}
BENCHMARK(BM_ParameterRoundTrip)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
