// The Drum page: one key change of the "Edit Target" selector, that is 28 key controls and the
// pitch envelope window retargeted and reloaded (goal: median under 5 ms, so that wheeling
// through the keys stays smooth). The container holds a value for every key.
//   build/bench/bench_drumeditor

#include <bench/SimulatedConnection.h>
#include <bench/WidgetBenchmarks.h>

#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/gui/editors/tone/DrumEditorWidget.h>

#include <QComboBox>

using namespace kub::ted::gui;
namespace PS = kub::skpr::sysex::PS;

namespace {

void BM_DrumKeyChange(benchmark::State &state)
{
    SimulatedConnection simulated;
    kub::ted::data::PsItemStringTable::instance().addBuiltInItems();
    kub::ted::data::PsDataContainer container(PS::Drum);
    container.setLocation(PS::Work, 0);
    DrumEditorWidget page;
    page.setPsDataContainer(&container);
    page.reloadListsRecursively();
    page.setupEditor();
    container.endBusy();
    container.setLoading(true);
    for (quint16 key = 0; key < 128; ++key)
        for (uint psId : {0u, 3u, 4u, 7u, 8u, 16u, 25u})
            container.setValue(key % 16, psId, {key}, 0, false);
    container.setLoading(false);
    page.reloadAllParts();

    auto *selector = page.findChild<QComboBox *>(QStringLiteral("assignKeySelect"));
    int key = 0;
    for (auto _ : state) {
        key = (key + 1) % 128;
        selector->setCurrentIndex(key);
    }
}
BENCHMARK(BM_DrumKeyChange)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
