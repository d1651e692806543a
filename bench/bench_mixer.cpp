// The mixer page with its sixteen part units on the Work stage setting against the simulated
// instrument: a whole reload of the page (goal: median under 20 ms); a volume edit of zone 2 on
// another stage-setting container passed to the page as the parameter edit mode passes it, page
// time only (goal: median under 1 ms); and the first build of the page's key set (goal: under
// 20 ms; built once per process, so one run).
//   build/bench/bench_mixer

#include <bench/SimulatedConnection.h>
#include <bench/WidgetBenchmarks.h>

#include <ted/gui/editors/patch/MixerEditorWidget.h>
#include <ted/gui/editors/patch/PatchEditorWidget.h>

#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>

#include <QCoreApplication>

#include <memory>

using namespace kub;
namespace PS = kub::skpr::sysex::PS;

namespace {

struct MixerOnWork {
    ted::data::PsDataContainer container{PS::Patch};
    ted::gui::MixerEditorWidget page;

    MixerOnWork()
    {
        ted::data::PsItemStringTable::instance().addBuiltInItems();
        ted::gui::PatchEditorWidget::registerSharedLists();
        container.setLocation(PS::Work, 0);
        page.setPsDataContainer(&container);
        page.reloadListsRecursively();
        page.setupEditor();
        page.reloadAllParts();
        container.endBusy();
        page.show();
        QCoreApplication::processEvents();
    }
};

void BM_MixerKeySetFirstBuild(benchmark::State &state)
{
    ted::gui::MixerEditorWidget page;
    for (auto _ : state)
        benchmark::DoNotOptimize(page.psDataKeys().size());
}
// First, so that the one run builds the set.
BENCHMARK(BM_MixerKeySetFirstBuild)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);

void BM_MixerReload(benchmark::State &state)
{
    SimulatedConnection simulated;
    if (!simulated.connected) {
        state.SkipWithError("no simulated instrument");
        return;
    }
    MixerOnWork mixer;
    for (auto _ : state) {
        mixer.page.reloadAllParts();
        QCoreApplication::processEvents();
    }
    simulated.communicator->closeDevice();
}
BENCHMARK(BM_MixerReload)->Unit(benchmark::kMillisecond)->Iterations(30)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_MixerZoneEditRelayed(benchmark::State &state)
{
    SimulatedConnection simulated;
    if (!simulated.connected) {
        state.SkipWithError("no simulated instrument");
        return;
    }
    MixerOnWork mixer;
    ted::data::PsDataContainer stage{PS::Patch};
    stage.setLocation(PS::Work, 0);
    stage.endBusy();
    const QString key = stage.key(skpr::sysex::PsParam::Patch::PATCH_PART_VOLUME, {1}, 0);
    uint volume = 0;
    for (auto _ : state) {
        state.PauseTiming();
        volume = (volume + 1) % 128;
        stage.setValue(volume, skpr::sysex::PsParam::Patch::PATCH_PART_VOLUME, {1}, 0, false);
        state.ResumeTiming();
        mixer.page.propagatePsDataChanged(&stage, key);
    }
    simulated.communicator->closeDevice();
}
BENCHMARK(BM_MixerZoneEditRelayed)->Unit(benchmark::kMicrosecond)->Iterations(200)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
