// The parameter edit mode's zone tone page on a Work tone against the simulated instrument: one
// full reload of the page with its DSP page, LFO selectors and three envelope graphs, which every
// data selection and undo of the tab runs (goal: under 10 ms).
//   build/bench/bench_toneeditorpublish

#include <bench/SimulatedConnection.h>
#include <bench/WidgetBenchmarks.h>

#include <ped/gui/publish/ToneEditorWidgetForPublish.h>

#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>

#include <QCoreApplication>

using namespace kub;
namespace PS = kub::skpr::sysex::PS;

namespace {

void BM_ToneZonePageReload(benchmark::State &state)
{
    SimulatedConnection simulated;
    if (!simulated.connected) {
        state.SkipWithError("no simulated instrument");
        return;
    }
    ted::data::PsItemStringTable::instance().addBuiltInItems();
    ted::data::PsDataContainer container(PS::Tone);
    container.setLocation(PS::Work, 1);
    ted::gui::ToneEditorWidgetForPublish page;
    page.setPsDataContainer(&container);
    page.reloadListsRecursively();
    page.setupEditor();
    container.endBusy();
    page.show();
    QCoreApplication::processEvents();

    for (auto _ : state) {
        page.reloadAllParts();
        QCoreApplication::processEvents();
    }
    simulated.communicator->closeDevice();
}
BENCHMARK(BM_ToneZonePageReload)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
