// The DSP page on a Work Dsp set against the simulated instrument: an algorithm change from Rotary
// to Delay picked in the selector (48 units relabelled, every Delay default stored and sent, one
// undo item; goal: median under 10 ms), a whole reload of the page on a Rotary (goal under 10 ms),
// and the algorithm catalogue built (goal under 1 ms).
//   build/bench/bench_dspeditor

#include <bench/SimulatedConnection.h>
#include <bench/WidgetBenchmarks.h>

#include <ted/gui/editors/dsp/DspAlgorithm.h>
#include <ted/gui/editors/dsp/DspEditorWidget.h>
#include <ted/gui/framework/controls/LookupComboBox.h>

#include <ted/data/PsDataContainer.h>

#include <QCoreApplication>

using namespace kub;
namespace PS = kub::skpr::sysex::PS;

namespace {

struct DspPage {
    ted::data::PsDataContainer container{PS::Dsp};
    ted::gui::DspEditorWidget page;
    ted::gui::LookupComboBox *selector = page.findChild<ted::gui::LookupComboBox *>(QStringLiteral("dspAlgorithm"));

    DspPage()
    {
        container.setLocation(PS::Work, 1);
        page.setPsDataContainer(&container);
        page.reloadListsRecursively();
        page.setupEditor();
        container.endBusy();
        page.show();
        QCoreApplication::processEvents();
    }
    void choose(const QString &name) { selector->setCurrentIndex(selector->findText(name)); }
};

void BM_DspAlgorithmChange(benchmark::State &state)
{
    SimulatedConnection simulated;
    if (!simulated.connected) {
        state.SkipWithError("no simulated instrument");
        return;
    }
    DspPage p;
    for (auto _ : state) {
        state.PauseTiming();
        p.choose(QStringLiteral("Rotary"));
        QCoreApplication::processEvents();
        state.ResumeTiming();
        p.choose(QStringLiteral("Delay"));
        QCoreApplication::processEvents();
    }
    simulated.communicator->closeDevice();
}
BENCHMARK(BM_DspAlgorithmChange)->Unit(benchmark::kMillisecond)->Iterations(30)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_DspReloadAllParts(benchmark::State &state)
{
    SimulatedConnection simulated;
    if (!simulated.connected) {
        state.SkipWithError("no simulated instrument");
        return;
    }
    DspPage p;
    p.choose(QStringLiteral("Rotary"));
    QCoreApplication::processEvents();
    for (auto _ : state) {
        p.page.reloadAllParts();
        QCoreApplication::processEvents();
    }
    simulated.communicator->closeDevice();
}
BENCHMARK(BM_DspReloadAllParts)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_DspCatalogue(benchmark::State &state)
{
    QList<ted::data::DspAlgorithm> catalogue;
    for (auto _ : state) {
        ted::data::dspAlgorithmCatalogue(catalogue);
        benchmark::DoNotOptimize(catalogue.size());
    }
}
BENCHMARK(BM_DspCatalogue)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
