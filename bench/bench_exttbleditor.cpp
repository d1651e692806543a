// The external table page: "Execute" on a complete node list, from the click until the last of
// its 258 table writes (256 values, block 0 and the last block again) left the output port:
// sampling, storing and sending (goal: median under 5 ms). click_ms: the part until the click
// returned, with every write stored and queued.
//   build/bench/bench_exttbleditor

#include <bench/SimulatedConnection.h>
#include <bench/WidgetBenchmarks.h>

#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/gui/editors/table/ExtTblEditorWidget.h>
#include <ted/gui/editors/table/ExtTblGraph.h>

#include <QPushButton>

using namespace kub::ted::gui;
namespace PS = kub::skpr::sysex::PS;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kWrites = 256 + 2;

void BM_ExtTblExecuteToOutputPort(benchmark::State &state)
{
    SimulatedConnection simulated;
    if (!simulated.connected) {
        state.SkipWithError("no simulated instrument");
        return;
    }
    OutputPortWatch port{simulated.communicator};
    kub::ted::data::PsItemStringTable::instance().addBuiltInItems();
    kub::ted::data::PsDataContainer container(PS::ExtTbl);
    container.setLocation(PS::Work, 4);
    ExtTblEditorWidget page;
    page.setPsDataContainer(&container);
    page.setupEditor();
    container.endBusy();
    page.setPsDataContainerAndReload(&container);
    ExtTblGraph *graph = page.graph();
    graph->clearGraph();
    for (const QPoint &node : {QPoint(0, 512), QPoint(60, 120), QPoint(300, 60), QPoint(512, 0)})
        graph->appendNode(node);
    auto *execute = page.findChild<QPushButton *>(QStringLiteral("executeButton"));

    double clickSeconds = 0;
    for (auto _ : state) {
        port.sent = 0;
        const auto start = Clock::now();
        execute->click();
        clickSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        while (port.sent < kWrites) {
            if (Clock::now() - start > std::chrono::seconds(5)) {
                state.SkipWithError("the table did not reach the port");
                return;
            }
        }
        state.SetIterationTime(std::chrono::duration<double>(port.lastSent() - start).count());
    }
    state.counters["click_ms"] = clickSeconds * 1000 / double(state.iterations());
}
BENCHMARK(BM_ExtTblExecuteToOutputPort)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
