#pragma once

// What /proc tells of a running program the benchmarks started: its CPU time, its resident size,
// and when it has settled; and the main() of those benchmarks.

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <unistd.h>

#include <benchmark/benchmark.h>

// The process's user and system time in clock ticks; -1 when it cannot be read.
inline long long cpuTicks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    // The fields after the command name, which may hold spaces, begin after its closing bracket.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields[11].toLongLong() + fields[12].toLongLong() : -1;
}

// A field of the process's status file in MiB (e.g. "VmHWM:" for the peak resident size); 0 when
// unreadable.
inline double statusMiB(qint64 pid, const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').first().toDouble() / 1024;
    }
    return 0;
}

// Waits until the process has taken no CPU for a quarter of a second (what it builds in idle turns
// after its window is shown is then built); false when it is still busy after the limit.
inline bool waitUntilSettled(qint64 pid, int limitMs = 30000)
{
    constexpr int kQuietMs = 250;
    QElapsedTimer clock;
    clock.start();
    long long last = cpuTicks(pid);
    while (clock.elapsed() < limitMs) {
        QThread::msleep(kQuietMs);
        const long long now = cpuTicks(pid);
        if (now < 0)
            return false;
        if (now == last)
            return true;
        last = now;
    }
    return false;
}

// Reads the program's output into output until it holds line; false when the program stops
// answering for limitMs.
inline bool readLine(QProcess &program, QByteArray &output, const QByteArray &line, int limitMs = 30000)
{
    while (!output.contains(line)) {
        if (!program.waitForReadyRead(limitMs))
            return false;
        output += program.readAllStandardOutput();
    }
    return true;
}

// Starts the program in environment and reads its output until the main window is shown and
// connected; false, with the benchmark told why, when it does not come up so.
inline bool startConnected(QProcess &program, const QProcessEnvironment &environment, const char *binary,
                           QByteArray &output, benchmark::State &state)
{
    program.setProcessEnvironment(environment);
    program.start(QString::fromLocal8Bit(binary), {});
    if (readLine(program, output, "Main window shown: connected"))
        return true;
    state.SkipWithError("the main window did not come up connected");
    return false;
}

// A core application, for the processes the benchmarks start and read.
inline int runProcessBenchmarks(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
