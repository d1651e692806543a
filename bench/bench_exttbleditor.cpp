// The external table page and its editor window. ExtTblExecuteToOutputPort: "Execute" on a
// complete node list, from the click until the last of its 258 table writes (256 values, block 0
// and the last block again) left the output port: sampling, storing and sending (goal: median
// under 5 ms). click_ms: the part until the click returned, with every write stored and queued.
// ExtTblFormLinear and ExtTblFormNodeRelease: in the editor window on an entry of its list,
// "Linear", and the release of a node dragged on the computed curve, each up to the end of the
// event-loop turn that follows, where the window keeps the changed set in its unsaved buffer
// (goal: median under 50 ms each; the 258 writes are let out between runs).
//   build/bench/bench_exttbleditor

#include <bench/FormDataFolder.h>
#include <bench/SimulatedConnection.h>
#include <bench/WidgetBenchmarks.h>

#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/gui/editors/table/ExtTblEditorWidget.h>
#include <ted/gui/editors/table/ExtTblGraph.h>
#include <ted/gui/editors/table/TableEditorForms.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>

using namespace kub::ted::gui;
namespace PS = kub::skpr::sysex::PS;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kWrites = 256 + 2;

// Waits until the table's writes since the last reset of port.sent have left; false after 5 s.
bool tableSent(const OutputPortWatch &port, Clock::time_point start)
{
    while (port.sent < kWrites) {
        if (Clock::now() - start > std::chrono::seconds(5))
            return false;
    }
    return true;
}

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
        if (!tableSent(port, start)) {
            state.SkipWithError("the table did not reach the port");
            return;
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

// The window on its list's one entry, its page's curve made straight once.
struct ExtTblWindow {
    SimulatedConnection simulated;
    OutputPortWatch port{simulated.communicator};
    QTemporaryDir folder;
    ExtTblEditor form;
    ExtTblEditorWidget *page = nullptr;
    QPushButton *linear = nullptr;

    ExtTblWindow()
    {
        kub::ted::data::PsItemStringTable::instance().addBuiltInItems();
        prepareFormFolder(folder, PS::ExtTbl, 1);
        form.initialize();
        form.endContainerBusy();
        page = qobject_cast<ExtTblEditorWidget *>(form.editor());
        linear = page->findChild<QPushButton *>(QStringLiteral("straightButton"));
        linear->click();
        QCoreApplication::processEvents();
    }

    // Times action and the event-loop turn after it; the table's writes leave, and prepare
    // runs, between runs.
    void time(benchmark::State &state, const std::function<void()> &action, const std::function<void()> &prepare = {})
    {
        if (!simulated.connected) {
            state.SkipWithError("no simulated instrument");
            return;
        }
        for (auto _ : state) {
            state.PauseTiming();
            tableSent(port, Clock::now());
            // What the sent commands report back to the window, kept out of the next run's turn.
            QCoreApplication::processEvents();
            if (prepare)
                prepare();
            port.sent = 0;
            state.ResumeTiming();
            action();
            QCoreApplication::processEvents();
        }
        if (form.unsavedPsFileNames().size() != 1)
            state.SkipWithError("the window kept no unsaved set");
    }
};

void BM_ExtTblFormLinear(benchmark::State &state)
{
    ExtTblWindow window;
    // The first value moves in turn, so that each line changes the table.
    auto *firstValue = window.page->findChild<QLineEdit *>(QStringLiteral("firstValueEdit"));
    bool raised = false;
    window.time(state, [&] { window.linear->click(); },
                [&] { firstValue->setText(QString::number((raised = !raised) ? 16384 : 0)); });
}
BENCHMARK(BM_ExtTblFormLinear)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ExtTblFormNodeRelease(benchmark::State &state)
{
    ExtTblWindow window;
    ExtTblGraph *graph = window.page->graph();
    // Node 1 dragged up and down by ten pixels in turn; the press picks it, the release writes.
    const auto mouse = [graph](QEvent::Type type, QPoint at) {
        QMouseEvent event(type, at, graph->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(graph, &event);
    };
    int step = 10;
    bool dragged = true;
    window.time(state, [&] {
        const QPoint node = graph->nodeAt(1);
        step = -step;
        mouse(QEvent::MouseButtonPress, node);
        mouse(QEvent::MouseButtonRelease, node + QPoint(0, step));
        dragged = dragged && graph->nodeAt(1) == node + QPoint(0, step);
    });
    if (!dragged)
        state.SkipWithError("the node was not dragged");
}
BENCHMARK(BM_ExtTblFormNodeRelease)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
