// Closing the program: the main window closed as the user closes it, then the time from the
// program's report that its last window is gone until the process has ended (the communication
// thread stopped and joined on the way). The real program, unattended, offscreen, in a private
// home; each iteration is one start and one close, and only the end is timed. Goal: under 200 ms,
// so a new start right after a close never finds the old copy still running. An empty Qt Widgets
// program closed the same way runs beside it as the yardstick.

#include <bench/ProcessStat.h>
#include <tests/support/PrivateHome.h>

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

namespace {

bool readLine(QProcess &program, QByteArray &output, const QByteArray &line)
{
    while (!output.contains(line)) {
        if (!program.waitForReadyRead(30000))
            return false;
        output += program.readAllStandardOutput();
    }
    return true;
}

void lastWindowClosedToProcessGone(benchmark::State &state, const char *binary)
{
    QTemporaryDir home;
    const QProcessEnvironment environment = privateProgramEnvironment(home);

    for (auto _ : state) {
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QString::fromLocal8Bit(binary), {});
        QByteArray output;
        if (!readLine(program, output, "Main window shown: connected")) {
            state.SkipWithError("the main window did not come up connected");
            break;
        }
        // Closed as a user would: after the window has settled, with every tab built.
        if (!waitUntilSettled(program.processId())) {
            state.SkipWithError("the program did not settle");
            break;
        }
        program.write("close\n");
        if (!readLine(program, output, "Last window closed")) {
            state.SkipWithError("the main window did not close");
            break;
        }
        QElapsedTimer clock;
        clock.start();
        const bool ended = program.waitForFinished(30000);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (!ended || program.exitCode() != 0) {
            state.SkipWithError("the program did not end cleanly");
            break;
        }
    }
}

} // namespace

BENCHMARK_CAPTURE(lastWindowClosedToProcessGone, tonalis, TONALIS_BINARY)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(lastWindowClosedToProcessGone, emptyWidgetsProgram, EMPTY_WIDGETS_PROGRAM)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    return runProcessBenchmarks(argc, argv);
}
