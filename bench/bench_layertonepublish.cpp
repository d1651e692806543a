// The parameter edit mode's layer-tone page: an oscillator's split picked with Init By Wave on,
// from the pick to the oscillator shown anew (goal: median under 50 ms). That is the pick sent,
// three reads from the simulated instrument (split number, Init By Wave, split number again), 43
// values of the wave table's row stored unsent with the oscillator's three envelope graphs
// redrawn after each write (18 graphs on the page, all panels open, the page painted), and the
// Init By Wave switch showing the state read. Two splits take turns.
//   build/bench/bench_layertonepublish

#include <bench/SimulatedConnection.h>
#include <bench/WidgetBenchmarks.h>

#include <tests/support/layertone/LayerToneZone.h>

#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/gui/framework/controls/LookupComboBox.h>

#include <QCoreApplication>

namespace {

namespace PS = kub::skpr::sysex::PS;

void BM_LayerToneSplitChangeInitByWave(benchmark::State &state)
{
    SimulatedConnection simulated;
    kub::ted::data::PsItemStringTable::instance().addBuiltInItems();
    simulated.instrument.setValue(PS::Spec, PS::Work, 0, kub::skpr::sysex::PsParam::Spec::SPEC_INIT_BY_WAVE, {}, 0, 1);
    fixture::LayerToneZone zone(0);
    zone.page->togglePitchEnvelopes();
    zone.page->toggleFilterEnvelopes();
    zone.page->toggleAmpEnvelopes();
    zone.host->resize(1400, 1000);
    zone.host->show();
    QCoreApplication::processEvents();
    auto *split = zone.page->editorUnits().at(2)->findChild<kub::ted::gui::LookupComboBox *>(
        QStringLiteral("splitUiNumber"));

    bool turn = false;
    for (auto _ : state) {
        turn = !turn;
        split->setCurrentIndex(turn ? 12 : 13);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_LayerToneSplitChangeInitByWave)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
