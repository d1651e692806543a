#pragma once

// What the benchmarks that build widgets run in main(): an application object on the offscreen
// platform (unless another is asked for) and, after the runs, the communicator ended before it.

#include <KeyboardCommunicator.h>

#include <QApplication>

#include <benchmark/benchmark.h>

inline int runWidgetBenchmarks(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    delete kub::skpr::comm::KeyboardCommunicator::instance();
    return 0;
}
