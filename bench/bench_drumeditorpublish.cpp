// The parameter edit mode's drum page: one key group change, from the button's click to the
// twelve units retargeted and reloaded (26 controls each) with their 36 envelope graphs redrawn,
// all panels open and the page painted (goal: median under 20 ms). The container holds a value
// for every key; two groups take turns.
//   build/bench/bench_drumeditorpublish

#include <bench/SimulatedConnection.h>
#include <bench/WidgetBenchmarks.h>

#include <tests/support/drum/DrumZone.h>
#include "ui_DrumEditorWidgetForPublish.h"

#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCoreApplication>

namespace {

namespace PS = kub::skpr::sysex::PS;

void BM_DrumGroupChange(benchmark::State &state)
{
    SimulatedConnection simulated;
    kub::ted::data::PsItemStringTable::instance().addBuiltInItems();
    fixture::DrumZone zone;
    kub::ted::data::PsDataContainer *drum = zone.drum();
    drum->setLoading(true);
    for (quint16 key = 0; key < 128; ++key)
        for (uint psId : {0u, 3u, 4u, 7u, 8u, 16u, 22u, 25u})
            drum->setValue(key % 16, psId, {key}, 0, false);
    drum->setLoading(false);
    zone.page->togglePitchEnvelopes();
    zone.page->toggleFilterEnvelopes();
    zone.page->toggleAmpEnvelopes();
    zone.host->resize(1500, 1000);
    zone.host->show();
    QCoreApplication::processEvents();

    QButtonGroup *groups = zone.page->form()->buttonGroup;
    bool turn = false;
    for (auto _ : state) {
        turn = !turn;
        groups->button(turn ? 4 : 5)->click();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_DrumGroupChange)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
