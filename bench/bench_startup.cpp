// Process start to the main window shown and connected to the simulated instrument: the real
// program, started unattended on the offscreen platform in a private home. Each iteration is one
// start; the time stops when the program says its window is shown, before it is asked to end. An
// empty Qt Widgets program started the same way runs beside it as the yardstick. The counter
// peakRssMiB is the process's peak resident size once its window is shown; settledPeakRssMiB the
// same once it has settled, with what it builds after the window in idle turns.

#include <bench/ProcessStat.h>
#include <tests/support/PrivateHome.h>

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

void startToShownAndConnected(benchmark::State &state, const char *binary)
{
    QTemporaryDir home;
    const QProcessEnvironment environment = privateProgramEnvironment(home);

    double peakRss = 0;
    double settledPeakRss = 0;
    for (auto _ : state) {
        QProcess program;
        program.setProcessEnvironment(environment);
        QElapsedTimer clock;
        clock.start();
        program.start(QString::fromLocal8Bit(binary), {});
        QByteArray output;
        while (!output.contains('\n') && program.waitForReadyRead(30000))
            output += program.readAllStandardOutput();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        peakRss += statusMiB(program.processId(), "VmHWM:");
        if (!waitUntilSettled(program.processId())) {
            state.SkipWithError("the program did not settle");
            break;
        }
        settledPeakRss += statusMiB(program.processId(), "VmHWM:");
        program.closeWriteChannel();
        program.waitForFinished(30000);
        if (!output.startsWith("Main window shown: connected")) {
            state.SkipWithError("the main window did not come up connected");
            break;
        }
    }
    state.counters["peakRssMiB"] = benchmark::Counter(peakRss, benchmark::Counter::kAvgIterations);
    state.counters["settledPeakRssMiB"] = benchmark::Counter(settledPeakRss, benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK_CAPTURE(startToShownAndConnected, tonalis, TONALIS_BINARY)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(startToShownAndConnected, emptyWidgetsProgram, EMPTY_WIDGETS_PROGRAM)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3)->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    return runProcessBenchmarks(argc, argv);
}
