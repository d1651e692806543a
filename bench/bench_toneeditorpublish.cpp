// The parameter edit mode's zone tone page on a Work tone against the simulated instrument: one
// full reload of the page with its DSP page, LFO selectors and three envelope graphs, which every
// data selection and undo of the tab runs (goal: under 10 ms).
//   build/bench/bench_toneeditorpublish

#include <bench/TonePageReload.h>
#include <bench/WidgetBenchmarks.h>

#include <ped/gui/publish/ToneEditorWidgetForPublish.h>

using namespace kub;

namespace {

void BM_ToneZonePageReload(benchmark::State &state)
{
    benchmarkTonePageReload<ted::gui::ToneEditorWidgetForPublish>(state);
}
BENCHMARK(BM_ToneZonePageReload)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
