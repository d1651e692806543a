// The layer-tone page: a full reload after another layer tone was loaded, that is 430 bound
// controls (the layer's 22 and 68 in each of the six oscillator units) shown anew and the 18
// envelope graphs redrawn, with all three envelope panels open and the page painted (goal:
// median under 40 ms). Two layer tones that differ in every control take turns.
//   build/bench/bench_layertone

#include <bench/SimulatedConnection.h>
#include <bench/WidgetBenchmarks.h>

#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/gui/editors/envelope/LayerToneEditorWidget.h>
#include <ted/gui/framework/page/EditorPartsMixin.h>

#include <QCoreApplication>

using namespace kub::ted::gui;
using kub::ted::data::PsDataContainer;
namespace PS = kub::skpr::sysex::PS;

namespace {

// Every control's element at its lowest (or highest) position.
void fill(PsDataContainer &target, const QList<EditorPartsMixin *> &parts, bool high)
{
    target.endBusy();
    for (EditorPartsMixin *part : parts) {
        QWidget *w = part->widget();
        const QString value = part->steppedValue(part->valueString(), high ? 1000 : -1000);
        target.setValueString(value, EditorWidgetBase::partPsId(w), EditorWidgetBase::partPsBlock(w),
                              EditorWidgetBase::partPsIndex(w), false);
    }
}

void BM_LayerToneReload(benchmark::State &state)
{
    SimulatedConnection simulated;
    kub::ted::data::PsItemStringTable::instance().addBuiltInItems();
    PsDataContainer container(PS::LayerTone);
    container.setLocation(PS::Work, 0);
    LayerToneEditorWidget page;
    page.setPsDataContainer(&container);
    page.reloadListsRecursively();
    page.setupEditor();
    container.endBusy();
    PsDataContainer low(PS::LayerTone);
    PsDataContainer high(PS::LayerTone);
    fill(low, page.allParts(), false);
    fill(high, page.allParts(), true);
    page.togglePitchEnvelopes();
    page.toggleFilterEnvelopes();
    page.toggleAmpEnvelopes();
    page.resize(1400, 1000);
    page.show();
    QCoreApplication::processEvents();

    bool turn = false;
    for (auto _ : state) {
        turn = !turn;
        container.assignData(turn ? high : low);
        page.reloadAllParts();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_LayerToneReload)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
