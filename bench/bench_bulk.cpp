// A whole stage-setting area (11,612 bytes) sent to and received from the simulated instrument.
//   build/bench/bench_bulk
// Reports bytes per second and the time per acknowledged packet, measured from the command's
// start to its end (the instrument's answering included, the synchronous caller's polling not).

#include <bench/SimulatedConnection.h>

#include <sk/source/comm/BulkSendCommand.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <chrono>

#include <benchmark/benchmark.h>

using namespace kub::skpr;

namespace {

constexpr int kStageSettingBytes = 11612;

struct Bench : SimulatedConnection {
    Bench() { instrument.setMemorySize(sysex::PS::Patch, sysex::PS::User, 200 * kStageSettingBytes); }
};

Bench &bench()
{
    static Bench b;
    return b;
}

void report(benchmark::State &state)
{
    const int packets = (kStageSettingBytes + comm::BulkDumpCommand::kDefaultPacketSize - 1) / comm::BulkDumpCommand::kDefaultPacketSize;
    state.SetBytesProcessed(qint64(state.iterations()) * kStageSettingBytes);
    state.counters["packets"] = packets;
    state.counters["us_per_packet"] = benchmark::Counter(double(state.iterations()) * packets,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

// Runs the command on the communication thread and returns how long it ran.
double runCommand(comm::BulkDumpCommand *command)
{
    using Clock = std::chrono::steady_clock;
    std::atomic<Clock::rep> started{0}, finished{0};
    QSemaphore done;
    QObject::connect(command, &comm::AbstractCommand::started, command,
                     [&](const QVariant &) { started = Clock::now().time_since_epoch().count(); }, Qt::DirectConnection);
    QObject::connect(command, qOverload<QVariant>(&comm::AbstractCommand::finished), command,
                     [&](const QVariant &) {
                         finished = Clock::now().time_since_epoch().count();
                         done.release();
                     },
                     Qt::DirectConnection);
    bench().communicator->enqueue(3, comm::CommandPtr(command));
    done.acquire(); // asleep, so the process's CPU time is the transfer's own
    return std::chrono::duration<double>(Clock::duration(finished - started)).count();
}

static void BM_SendStageSetting(benchmark::State &state)
{
    Bench &b = bench();
    int number = 0;
    for (auto _ : state) {
        b.instrument.setArea(sysex::PS::Patch, sysex::PS::User, number, false, {}, 0);
        auto *buffer = new QBuffer;
        buffer->setData(QByteArray(kStageSettingBytes, '\x5A'));
        auto *command = new comm::BulkSendCommand(b.communicator->deviceHandler(), sysex::PS::Patch, number, buffer);
        buffer->setParent(command);
        state.SetIterationTime(runCommand(command));
        number = (number + 1) % 100;
    }
    report(state);
}
BENCHMARK(BM_SendStageSetting)->Unit(benchmark::kMillisecond)->UseManualTime();

static void BM_ReceiveStageSetting(benchmark::State &state)
{
    Bench &b = bench();
    b.instrument.setAreaData(sysex::PS::Patch, sysex::PS::User, 99, QByteArray(kStageSettingBytes, '\x33'));
    for (auto _ : state) {
        auto *buffer = new QBuffer;
        auto *command = new comm::BulkReceiveCommand(b.communicator->deviceHandler(), sysex::PS::Patch, 99, buffer);
        buffer->setParent(command);
        state.SetIterationTime(runCommand(command));
    }
    report(state);
}
// CPU time of the whole process (communication thread and simulated instrument) beside the wall
// time: a transfer that waits on its replies spends less CPU than wall time.
BENCHMARK(BM_ReceiveStageSetting)->Unit(benchmark::kMillisecond)->UseManualTime()->MeasureProcessCPUTime();

// A session start the instrument never answers: three ERR and the RJC after four step waits of
// 2.5 s. The process's CPU time beside the wall time shows the waits asleep.
static void BM_SilentSessionStart(benchmark::State &state)
{
    Bench &b = bench();
    b.instrument.bulk().setSilent(true);
    for (auto _ : state) {
        b.instrument.setArea(sysex::PS::Patch, sysex::PS::User, 98, false, {}, 0);
        auto *buffer = new QBuffer;
        buffer->setData(QByteArray(100, '\x11'));
        auto *command = new comm::BulkSendCommand(b.communicator->deviceHandler(), sysex::PS::Patch, 98, buffer);
        buffer->setParent(command);
        state.SetIterationTime(runCommand(command));
    }
    b.instrument.bulk().setSilent(false);
}
BENCHMARK(BM_SilentSessionStart)->Unit(benchmark::kMillisecond)->UseManualTime()->MeasureProcessCPUTime()->Iterations(1);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    delete comm::KeyboardCommunicator::instance();
    return 0;
}
