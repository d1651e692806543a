// The Stage Setting page with its landed tabs (System, Master, Common with its thirteen assign
// editors) on the Work stage setting against the simulated instrument, sending without pauses: a
// whole reload of the page after the phrase changed underneath, so the phrase button asks the
// instrument for the new phrase's name (goal: median under 30 ms). Reported with the
// instrument reads each reload made.
//   build/bench/bench_patcheditor

#include <bench/SimulatedConnection.h>
#include <bench/WidgetBenchmarks.h>

#include <ted/gui/editors/patch/PatchEditorWidget.h>

#include <sk/source/midi/sysex/IPRDecoder.h>
#include <sk/source/midi/sysex/MsgError.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>

#include <QCoreApplication>

using namespace kub;
namespace PS = kub::skpr::sysex::PS;

namespace {

int parameterReads(const platform::instrument::SimulatedInstrument &instrument)
{
    int reads = 0;
    for (const auto &entry : instrument.log()) {
        if (!entry.incoming)
            continue;
        skpr::sysex::IPRDecoder decoder;
        try {
            decoder.decode(entry.bytes);
            ++reads;
        } catch (const skpr::sysex::msg_error &) {
        }
    }
    return reads;
}

void BM_PatchPageReload(benchmark::State &state)
{
    SimulatedConnection simulated;
    if (!simulated.connected) {
        state.SkipWithError("no simulated instrument");
        return;
    }
    ted::data::PsItemStringTable::instance().addBuiltInItems();
    ted::data::PsDataContainer container{PS::Patch};
    ted::gui::PatchEditorWidget page;
    container.setLocation(PS::Work, 0);
    page.setPsDataContainer(&container);
    page.reloadListsRecursively();
    page.setupEditor();
    page.reloadAllParts();
    container.endBusy();
    page.show();
    QCoreApplication::processEvents();

    int phrase = 0;
    int reads = 0;
    for (auto _ : state) {
        state.PauseTiming();
        phrase = (phrase + 1) % 8;
        container.setValueString(QString::number(phrase), skpr::sysex::PsParam::Patch::PATCH_ETC_PHRASE_SEQ_NUMBER,
                                 {}, 0, false);
        simulated.instrument.clearLog();
        state.ResumeTiming();
        page.reloadAllParts();
        QCoreApplication::processEvents();
        state.PauseTiming();
        reads += parameterReads(simulated.instrument);
        state.ResumeTiming();
    }
    state.counters["instrumentReads"] = benchmark::Counter(reads, benchmark::Counter::kAvgIterations);
    simulated.communicator->closeDevice();
}
BENCHMARK(BM_PatchPageReload)->Unit(benchmark::kMillisecond)->Iterations(30)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
