// One parameter change, from the communicator call to the bytes leaving the output port.
//   build/bench/bench_comm

#include <bench/SimulatedConnection.h>

#include <sk/source/comm/ParameterCommands.h>
#include <sk/source/ps/PsParameterNames.h>

#include <QCoreApplication>
#include <QThread>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>

using namespace kub::skpr;
using Clock = std::chrono::steady_clock;

static void BM_ParameterChangeLatency(benchmark::State &state)
{
    SimulatedConnection simulated;
    if (!simulated.connected) {
        state.SkipWithError("no simulated instrument");
        return;
    }
    comm::KeyboardCommunicator *communicator = simulated.communicator;
    std::atomic<Clock::rep> sentAt{0};
    QObject::connect(communicator->deviceHandler(), &midi::DeviceHandler::sent, communicator,
                     [&](const QByteArray &) { sentAt = Clock::now().time_since_epoch().count(); },
                     Qt::DirectConnection);
    int value = 0;
    for (auto _ : state) {
        sentAt = 0;
        const auto start = Clock::now();
        communicator->sendParameterValue(sysex::PS::Tone, sysex::PsParam::Tone::TONE_TONE_LEVEL, value++ & 0x7F, 0,
                                         880, {}, sysex::PS::Work);
        while (sentAt == 0) {
        }
        const auto elapsed = Clock::time_point(Clock::duration(sentAt.load())) - start;
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
    }
    communicator->closeDevice();
}
BENCHMARK(BM_ParameterChangeLatency)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A synchronous parameter read from the calling thread, against the simulated instrument: the
// raw round trip plus the hand-over to and from the communication thread.
static void BM_SynchronousParameterRead(benchmark::State &state)
{
    SimulatedConnection simulated;
    if (!simulated.connected) {
        state.SkipWithError("no simulated instrument");
        return;
    }
    comm::KeyboardCommunicator *communicator = simulated.communicator;
    for (auto _ : state) {
        bool ok = false;
        benchmark::DoNotOptimize(communicator->requestSingleValue(
            &ok, sysex::PS::System, sysex::PsParam::System::SYSTEM_BULK_SESSION_ENABLE));
        if (!ok) {
            state.SkipWithError("no answer");
            break;
        }
    }
    communicator->closeDevice();
}
BENCHMARK(BM_SynchronousParameterRead)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// From queueing a command on an idle communication thread to the command's start.
static void BM_IdleThreadWakesForACommand(benchmark::State &state)
{
    comm::KeyboardCommunicator *communicator = comm::KeyboardCommunicator::instance();
    for (auto _ : state) {
        state.PauseTiming();
        // The communication thread goes idle. This thread stays awake meanwhile: on a virtual
        // machine whose every processor has halted, the first wake-up costs milliseconds of the
        // host's and would drown what is measured here.
        for (const auto idleFrom = Clock::now(); Clock::now() - idleFrom < std::chrono::milliseconds(2);) {
        }
        std::atomic<Clock::rep> startedAt{0};
        auto *wait = new kub::ted::comm::WaitCommand(0);
        QObject::connect(wait, &comm::AbstractCommand::started, wait,
                         [&](const QVariant &) { startedAt = Clock::now().time_since_epoch().count(); },
                         Qt::DirectConnection);
        state.ResumeTiming();
        const auto start = Clock::now();
        communicator->enqueue(3, comm::CommandPtr(wait));
        while (startedAt == 0) {
        }
        state.SetIterationTime(
            std::chrono::duration<double>(Clock::time_point(Clock::duration(startedAt.load())) - start).count());
    }
}
BENCHMARK(BM_IdleThreadWakesForACommand)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(500)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    delete kub::skpr::comm::KeyboardCommunicator::instance();
    return 0;
}
