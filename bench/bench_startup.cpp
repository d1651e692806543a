// Process start to the main window shown and connected to the simulated instrument: the real
// program, started unattended on the offscreen platform in a private home. Each iteration is one
// start; the time stops when the program says its window is shown, before it is asked to end. An
// empty Qt Widgets program started the same way runs beside it as the yardstick. The counter
// peakRssMiB is the process's peak resident size once its window is shown.

#include <tests/support/PrivateHome.h>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// The high-water mark of the process's resident size, from its status file; 0 when unreadable.
double peakResidentMiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    }
    return 0;
}

void startToShownAndConnected(benchmark::State &state, const char *binary)
{
    QTemporaryDir home;
    const QProcessEnvironment environment = privateProgramEnvironment(home);

    double peakRss = 0;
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
        peakRss += peakResidentMiB(program.processId());
        program.closeWriteChannel();
        program.waitForFinished(30000);
        if (!output.startsWith("Main window shown: connected")) {
            state.SkipWithError("the main window did not come up connected");
            break;
        }
    }
    state.counters["peakRssMiB"] = benchmark::Counter(peakRss, benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK_CAPTURE(startToShownAndConnected, tonalis, TONALIS_BINARY)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(startToShownAndConnected, emptyWidgetsProgram, EMPTY_WIDGETS_PROGRAM)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3)->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
