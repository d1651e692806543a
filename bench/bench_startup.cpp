// Process start to the main window shown and connected to the simulated instrument: the real
// program, started unattended on the offscreen platform in a private home. Each iteration is one
// start; the time stops when the program says its window is shown, before it is asked to end. An
// empty Qt Widgets program started the same way runs beside it as the yardstick. The counter
// peakRssMiB is the process's peak resident size once its window is shown; settledPeakRssMiB the
// same once it has settled, with what it builds after the window in idle turns. The program alone
// is then walked as a user's first look round would (every tab and inner tab of the parameter
// edit page, eleven stage settings chosen, a melody, a drum and a layer tone in zone 1):
// visitedPeakRssMiB is its peak resident size once settled after that, and longestStallMs the
// longest its event loop did not come round from the window's first paint until its tabs were
// built (and at least two seconds had passed).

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

void visitEveryTab(benchmark::State &state, const char *binary)
{
    QTemporaryDir home;
    const QProcessEnvironment environment = privateProgramEnvironment(home);

    double visitedPeakRss = 0;
    double longestStall = 0;
    for (auto _ : state) {
        QProcess program;
        QByteArray output;
        if (!startConnected(program, environment, binary, output, state))
            break;
        program.write("stall\n");
        if (!readLine(program, output, " ms\n")) {
            state.SkipWithError("the program did not say its longest stall");
            break;
        }
        const qsizetype stall = output.indexOf("Longest stall: ");
        longestStall += output.mid(stall + 15, output.indexOf(' ', stall + 15) - stall - 15).toDouble();
        program.write("visit\n");
        if (!readLine(program, output, "Visited", 120000) || !waitUntilSettled(program.processId())) {
            state.SkipWithError("the visit did not end");
            break;
        }
        state.SetIterationTime(1);
        visitedPeakRss += statusMiB(program.processId(), "VmHWM:");
        program.closeWriteChannel();
        program.waitForFinished(30000);
    }
    state.counters["visitedPeakRssMiB"] = benchmark::Counter(visitedPeakRss, benchmark::Counter::kAvgIterations);
    state.counters["longestStallMs"] = benchmark::Counter(longestStall, benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK_CAPTURE(startToShownAndConnected, tonalis, TONALIS_BINARY)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(startToShownAndConnected, emptyWidgetsProgram, EMPTY_WIDGETS_PROGRAM)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3)->ReportAggregatesOnly(true);

BENCHMARK_CAPTURE(visitEveryTab, tonalis, TONALIS_BINARY)->UseManualTime()->Iterations(1)->Repetitions(3)
    ->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    return runProcessBenchmarks(argc, argv);
}
