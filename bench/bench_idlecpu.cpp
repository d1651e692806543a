// The CPU the program takes while it waits for the user: the real program, started unattended on
// the offscreen platform in a private home and connected to the simulated instrument, left alone
// for 30 s from 5 s after its main window is shown (the end of start-up: the window's first
// paints and the instrument's first answers). cpu_percent: the process's user and system time
// over those 30 s (from /proc/<pid>/stat) in per cent of one core (goal: under 0.1).

#include <bench/ProcessStat.h>
#include <tests/support/PrivateHome.h>

#include <benchmark/benchmark.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <unistd.h>

namespace {

constexpr int kSettleSeconds = 5;
constexpr int kIdleSeconds = 30;

void idleAfterStart(benchmark::State &state)
{
    QTemporaryDir home;
    const QProcessEnvironment environment = privateProgramEnvironment(home);
    double percent = 0;
    for (auto _ : state) {
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(TONALIS_BINARY, {});
        QByteArray output;
        while (!output.contains('\n') && program.waitForReadyRead(30000))
            output += program.readAllStandardOutput();
        QThread::sleep(kSettleSeconds);
        const long long before = cpuTicks(program.processId());
        QThread::sleep(kIdleSeconds);
        const long long after = cpuTicks(program.processId());
        program.closeWriteChannel();
        program.waitForFinished(30000);
        if (!output.startsWith("Main window shown: connected") || before < 0 || after < 0) {
            state.SkipWithError("the main window did not come up connected");
            break;
        }
        percent = 100.0 * double(after - before) / double(sysconf(_SC_CLK_TCK)) / kIdleSeconds;
    }
    state.counters["cpu_percent"] = percent;
}

} // namespace

BENCHMARK(idleAfterStart)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3)
    ->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    return runProcessBenchmarks(argc, argv);
}
