// The parameter edit mode's data selector against the simulated instrument:
// - opening it on the 300 Melody presets: constructed, list built, shown and painted (goal: under
//   20 ms; the preset names come from the cache after the first opening);
// - the user-name chain of the 180 Melody user areas, from setCurrentData until the last row
//   shows its name (one area query after the other, no MIDI OUT interval).
//   build/bench/bench_editdataselector

#include <bench/SimulatedConnection.h>
#include <bench/WidgetBenchmarks.h>

#include <ped/gui/selector/EditDataSelector.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTreeWidget>

#include <chrono>
#include <memory>

using namespace kub;
using kub::ped::gui::EditDataSelector;
namespace PS = kub::skpr::sysex::PS;
using Clock = std::chrono::steady_clock;

namespace {

void BM_SelectorOpenOnMelodyPresets(benchmark::State &state)
{
    SimulatedConnection simulated;
    if (!simulated.connected) {
        state.SkipWithError("no simulated instrument");
        return;
    }
    int rows = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto parent = std::make_unique<QWidget>();
        auto *selector = new EditDataSelector(parent.get());
        EditDataSelector::Selection selection{PS::Preset, PS::Melody, 0, {}};
        selector->setCurrentData(&selection);
        selector->show();
        QCoreApplication::processEvents(); // the first paint
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        rows = selector->findChild<QTreeWidget *>(QStringLiteral("dataList"))->topLevelItemCount();
    }
    state.counters["rows"] = rows;
    simulated.communicator->closeDevice();
}
BENCHMARK(BM_SelectorOpenOnMelodyPresets)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_SelectorUserNameChain(benchmark::State &state)
{
    SimulatedConnection simulated;
    if (!simulated.connected) {
        state.SkipWithError("no simulated instrument");
        return;
    }
    const int count = EditDataSelector::melodyUserCount();
    for (int n = 0; n < count; ++n)
        simulated.instrument.setArea(PS::Tone, PS::User, n, n % 3 != 2, QStringLiteral("User Tone %1").arg(n, 3, 10, QLatin1Char('0')), 412);
    for (auto _ : state) {
        auto parent = std::make_unique<QWidget>();
        auto *selector = new EditDataSelector(parent.get());
        auto *list = selector->findChild<QTreeWidget *>(QStringLiteral("dataList"));
        EditDataSelector::Selection selection{PS::User, PS::Melody, 0, {}};
        const auto start = Clock::now();
        selector->setCurrentData(&selection);
        QElapsedTimer limit;
        limit.start();
        while (list->topLevelItem(count - 1)->text(2) == EditDataSelector::kLoadingText && limit.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (list->topLevelItem(count - 1)->text(2) == EditDataSelector::kLoadingText) {
            state.SkipWithError("the chain did not reach the last row");
            break;
        }
    }
    state.counters["rows"] = count;
    simulated.communicator->closeDevice();
}
BENCHMARK(BM_SelectorUserNameChain)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
