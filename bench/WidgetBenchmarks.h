#pragma once

// What the benchmarks that build widgets run in main(): an application object on the offscreen
// platform (unless another is asked for) and, after the runs and an optional check of what they
// left (its result is main's), the communicator ended before it.

#include <sk/source/comm/KeyboardCommunicator.h>

#include <QApplication>

#include <functional>

#include <benchmark/benchmark.h>

inline int runWidgetBenchmarks(int argc, char **argv, const std::function<int()> &afterRuns = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const int result = afterRuns ? afterRuns() : 0;
    delete kub::skpr::comm::KeyboardCommunicator::instance();
    return result;
}
