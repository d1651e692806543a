// The tone page on a Work tone against the simulated instrument: one full reload of the page, its
// sub-page and its eight envelope windows, with the part assignment it queues (goal: under 20 ms).
//   build/bench/bench_toneeditor

#include <bench/TonePageReload.h>
#include <bench/WidgetBenchmarks.h>

#include <ted/gui/editors/tone/ToneEditorWidget.h>

using namespace kub;

namespace {

void BM_ToneEditorFullReload(benchmark::State &state)
{
    benchmarkTonePageReload<ted::gui::ToneEditorWidget>(state);
}
BENCHMARK(BM_ToneEditorFullReload)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
