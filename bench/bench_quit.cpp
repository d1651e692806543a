// Closing the program: the time from the main window asked to close, as the window manager asks
// when the user closes it, until the process has ended (the window's close with the settings
// saved, the communication thread stopped and joined, the process's exit). The real program,
// unattended, offscreen, in a private home, closed once it has settled and, after use, once it has
// walked every tab and made eleven stage-setting choices; each iteration is one start and one
// close, and only the close is timed. Goal: under 200 ms, so a new start right after a close never
// finds the old copy still running. An empty Qt Widgets program closed the same way runs beside it
// as the yardstick.

#include <bench/ProcessStat.h>
#include <tests/support/PrivateHome.h>

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

namespace {

void closeAskedToProcessGone(benchmark::State &state, const char *binary, bool afterUse)
{
    QTemporaryDir home;
    const QProcessEnvironment environment = privateProgramEnvironment(home);

    for (auto _ : state) {
        QProcess program;
        QByteArray output;
        if (!startConnected(program, environment, binary, output, state))
            break;
        // Closed as a user would: after the window has settled, with every tab built.
        if (!waitUntilSettled(program.processId())) {
            state.SkipWithError("the program did not settle");
            break;
        }
        if (afterUse) {
            program.write("visit\n");
            if (!readLine(program, output, "Visited", 120000) || !waitUntilSettled(program.processId())) {
                state.SkipWithError("the visit did not end");
                break;
            }
        }
        QElapsedTimer clock;
        clock.start();
        program.write("close\n");
        if (!readLine(program, output, "Last window closed")) {
            state.SkipWithError("the main window did not close");
            break;
        }
        const bool ended = program.waitForFinished(30000);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (!ended || program.exitCode() != 0) {
            state.SkipWithError("the program did not end cleanly");
            break;
        }
    }
}

} // namespace

BENCHMARK_CAPTURE(closeAskedToProcessGone, tonalis, TONALIS_BINARY, false)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(closeAskedToProcessGone, tonalisAfterUse, TONALIS_BINARY, true)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(closeAskedToProcessGone, emptyWidgetsProgram, EMPTY_WIDGETS_PROGRAM, false)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    return runProcessBenchmarks(argc, argv);
}
