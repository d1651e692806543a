// The Stage Setting page with its four tabs (System, Master, the Zone tab with its four zone units
// and keyboard, Common with its thirteen assign editors) on the Work stage setting against the
// simulated instrument, sending without pauses: a whole reload of the page after the phrase
// changed underneath, so the phrase button asks the instrument for the new phrase's name (goal:
// median under 60 ms), reported with the instrument reads each reload made; and one drag move of
// a zone's end on the key-range keyboard with its repaint (goal: median under 2 ms).
//   build/bench/bench_patcheditor

#include <bench/SimulatedConnection.h>
#include <bench/WidgetBenchmarks.h>

#include <ted/gui/editors/patch/PatchEditorWidget.h>
#include <ted/gui/editors/zone/PatchZoneUnitKeyWidget.h>
#include <ted/gui/editors/zone/PatchZoneWidget.h>

#include <sk/source/midi/sysex/IPRDecoder.h>
#include <sk/source/midi/sysex/MsgError.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>

#include <QCoreApplication>
#include <QMouseEvent>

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

void sendMouse(QWidget *widget, QEvent::Type type, QPoint pos)
{
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

void BM_ZoneKeyDragMove(benchmark::State &state)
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
    auto *zones = page.findChild<ted::gui::PatchZoneWidget *>();
    ted::gui::PatchZoneUnitKeyWidget *keys = zones->keyWidget();
    zones->setZoneKeyRange(36, 96, 0);
    keys->repaint();

    // The low end of zone 1 held and moved to and fro; nothing is written before the release.
    sendMouse(keys, QEvent::MouseButtonPress, {keys->endX(36), keys->barY(0)});
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 40;
        sendMouse(keys, QEvent::MouseMove, {keys->endX(20 + step), keys->barY(0)});
        keys->repaint();
    }
    sendMouse(keys, QEvent::MouseButtonRelease, {keys->endX(36), keys->barY(0)});
    simulated.communicator->closeDevice();
}
BENCHMARK(BM_ZoneKeyDragMove)->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
