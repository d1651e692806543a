// One parameter change, from the communicator call to the bytes leaving the output port.
//   build/bench/bench_comm

#include <DeviceHandler.h>
#include <KeyboardCommunicator.h>
#include <SimulatedInstrument.h>

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>

using namespace kub::skpr;
using Clock = std::chrono::steady_clock;

static void BM_ParameterChangeLatency(benchmark::State &state)
{
    platform::instrument::SimulatedInstrument instrument;
    comm::KeyboardCommunicator *communicator = comm::KeyboardCommunicator::instance();
    if (!communicator->reconnectByNames(instrument.portName(), instrument.portName())) {
        state.SkipWithError("no simulated instrument");
        return;
    }
    communicator->deviceHandler()->outWaitTime = 0;
    std::atomic<Clock::rep> sentAt{0};
    QObject::connect(communicator->deviceHandler(), &midi::DeviceHandler::sent, communicator,
                     [&](const QByteArray &) { sentAt = Clock::now().time_since_epoch().count(); },
                     Qt::DirectConnection);
    int value = 0;
    for (auto _ : state) {
        sentAt = 0;
        const auto start = Clock::now();
        communicator->sendParameterValue(sysex::PS::Tone, 41, value++ & 0x7F, 0, 880, {}, sysex::PS::Work);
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

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    delete kub::skpr::comm::KeyboardCommunicator::instance();
    return 0;
}
