// The tone page on a Work tone against the simulated instrument: one full reload of the page, its
// sub-page and its eight envelope windows, with the part assignment it queues (goal: under 20 ms).
//   build/bench/bench_toneeditor

#include <bench/SimulatedConnection.h>
#include <bench/WidgetBenchmarks.h>

#include <ted/gui/editors/tone/ToneEditorWidget.h>

#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>

#include <QCoreApplication>

using namespace kub;
namespace PS = kub::skpr::sysex::PS;

namespace {

void BM_ToneEditorFullReload(benchmark::State &state)
{
    SimulatedConnection simulated;
    if (!simulated.connected) {
        state.SkipWithError("no simulated instrument");
        return;
    }
    ted::data::PsItemStringTable::instance().addBuiltInItems();
    ted::data::PsDataContainer container(PS::Tone);
    container.setLocation(PS::Work, 1);
    ted::gui::ToneEditorWidget page;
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
BENCHMARK(BM_ToneEditorFullReload)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
