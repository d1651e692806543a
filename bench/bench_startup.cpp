// Process start to the main window shown and connected to the simulated instrument: the real
// program, started unattended on the offscreen platform in a private home. Each iteration is one
// start; the time stops when the program says its window is shown, before it is asked to end.

#include <tests/support/PrivateHome.h>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

namespace {

void startToShownAndConnected(benchmark::State &state)
{
    QTemporaryDir home;
    const QProcessEnvironment environment = privateProgramEnvironment(home);

    for (auto _ : state) {
        QProcess program;
        program.setProcessEnvironment(environment);
        QElapsedTimer clock;
        clock.start();
        program.start(TONALIS_BINARY, {});
        QByteArray output;
        while (!output.contains('\n') && program.waitForReadyRead(30000))
            output += program.readAllStandardOutput();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        program.closeWriteChannel();
        program.waitForFinished(30000);
        if (!output.startsWith("Main window shown: connected")) {
            state.SkipWithError("the main window did not come up connected");
            break;
        }
    }
}

} // namespace

BENCHMARK(startToShownAndConnected)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3)
    ->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
