// The MIDI layer against the virtual ports and the simulated instrument:
//   build/bench/bench_midi
// A parameter request and its reply, once spinning on the queue (the raw round trip) and once
// waiting on the handler's condition; and how long an asynchronous instrument search leaves
// the calling thread's event loop without a turn (the reported time is that longest gap).

#include <platform/winmm/VirtualMidiDevice.h>
#include <simulator/SimulatedInstrument.h>
#include <sk/source/midi/DeviceHandler.h>
#include <sk/source/midi/sysex/IPREncoder.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <optional>

using namespace kub::skpr;
using platform::instrument::SimulatedInstrument;
using platform::winmm::VirtualMidiDevice;

namespace {

// The handler's ports open on the simulated instrument, and a request for the model name.
struct Connected {
    SimulatedInstrument instrument;
    midi::DeviceHandler handler;
    QByteArray request;

    bool open(benchmark::State &state)
    {
        sysex::IPREncoder encoder(sysex::PS::System, sysex::PS::Work);
        encoder.setLength(7);
        request = encoder.encode();
        if (handler.openByNames(instrument.portName(), instrument.portName()))
            return true;
        state.SkipWithError("no simulated instrument");
        return false;
    }
};

} // namespace

static void BM_ParameterRoundTrip(benchmark::State &state)
{
    Connected c;
    if (!c.open(state))
        return;
    for (auto _ : state) {
        c.handler.send(c.request);
        QByteArray reply;
        while ((reply = c.handler.takeReceived()).isEmpty()) {
        }
        benchmark::DoNotOptimize(reply);
    }
}
BENCHMARK(BM_ParameterRoundTrip)->Unit(benchmark::kMicrosecond);

static void BM_ParameterRoundTripWaiting(benchmark::State &state)
{
    Connected c;
    if (!c.open(state))
        return;
    for (auto _ : state) {
        c.handler.send(c.request);
        if (!c.handler.waitForReceived(1000)) {
            state.SkipWithError("no reply");
            return;
        }
        benchmark::DoNotOptimize(c.handler.takeReceived());
    }
}
BENCHMARK(BM_ParameterRoundTripWaiting)->Unit(benchmark::kMicrosecond);

// Twenty idle port pairs; with the argument 1 the simulated instrument comes last.
static void BM_SearchLongestEventLoopGap(benchmark::State &state)
{
    QList<std::shared_ptr<VirtualMidiDevice>> idle;
    for (int i = 0; i < 20; ++i) {
        const QString name = QStringLiteral("Idle %1").arg(i);
        idle << VirtualMidiDevice::create(name, name, {});
    }
    std::optional<SimulatedInstrument> instrument;
    if (state.range(0))
        instrument.emplace();
    double searchMs = 0;
    for (auto _ : state) {
        midi::DeviceHandler handler;
        QEventLoop loop;
        bool found = false;
        QObject::connect(&handler, &midi::DeviceHandler::searchFinished, &loop, [&](bool f) {
            found = f;
            loop.quit();
        });
        QElapsedTimer sinceTick, total;
        qint64 longestNs = 0;
        QTimer tick;
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longestNs = qMax(longestNs, sinceTick.nsecsElapsed());
            sinceTick.restart();
        });
        total.start();
        sinceTick.start();
        tick.start();
        handler.startSearch();
        loop.exec();
        longestNs = qMax(longestNs, sinceTick.nsecsElapsed());
        searchMs = double(total.nsecsElapsed()) / 1e6;
        if (found != bool(state.range(0))) {
            state.SkipWithError("wrong search result");
            return;
        }
        state.SetIterationTime(double(longestNs) / 1e9);
    }
    state.counters["search_ms"] = searchMs;
}
BENCHMARK(BM_SearchLongestEventLoopGap)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
