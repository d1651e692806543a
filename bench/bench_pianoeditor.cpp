// The Piano page: "Paste Region" over all 128 keys of a layer, that is the four copied splits
// written into every key (2,048 values stored and queued for the instrument) and the layer
// reloaded. Measured is the page's own time, from the click until the slot returns (goal: median
// under 100 ms); between runs the instrument is given the time to take every queued value.
//   build/bench/bench_pianoeditor

#include <bench/SimulatedConnection.h>
#include <bench/WidgetBenchmarks.h>

#include <ted/gui/editors/tone/PianoEditorWidget.h>
#include <ted/gui/editors/tone/PianoLayerWidget.h>

#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QThread>

using namespace kub;
namespace PS = kub::skpr::sysex::PS;

namespace {

constexpr int kKeys = 128;
constexpr int kValuesPerKey = 4 * 4; // four splits of four parameters
constexpr int kDrainLimitMs = 30000;

void BM_PianoPasteRegion(benchmark::State &state)
{
    SimulatedConnection simulated;
    if (!simulated.connected) {
        state.SkipWithError("no simulated instrument");
        return;
    }
    OutputPortWatch watch(simulated.communicator);
    ted::data::PsItemStringTable::instance().addBuiltInItems();
    ted::data::PsDataContainer container(PS::Piano);
    container.setLocation(PS::Work, 0);
    ted::gui::PianoEditorWidget page;
    page.setPsDataContainer(&container);
    page.reloadListsRecursively();
    page.setupEditor();
    container.endBusy();
    // Key 60's splits stored, the others as a received set holds them.
    container.setLoading(true);
    for (quint16 key = 0; key < kKeys; ++key)
        for (quint16 split = 0; split < 4; ++split)
            for (uint psId = 7; psId <= 10; ++psId)
                container.setValue(key == 60 && psId != 9 ? split + 1 : 0, psId, {1, key, split}, 0, false);
    container.setValue(1, 0, {1}, 0, false); // the layer enabled: its buttons work
    container.setLoading(false);
    page.reloadAllParts();

    auto *layer = page.findChildren<ted::gui::PianoLayerWidget *>().value(1);
    layer->findChild<QComboBox *>(QStringLiteral("keySelectComboBox"))->setCurrentIndex(60);
    layer->findChild<QPushButton *>(QStringLiteral("copyButton"))->click();
    layer->findChild<QComboBox *>(QStringLiteral("regionHighKeySelectComboBox"))->setCurrentIndex(kKeys - 1);
    layer->findChild<QComboBox *>(QStringLiteral("regionLowKeySelectComboBox"))->setCurrentIndex(0);
    auto *paste = layer->findChild<QPushButton *>(QStringLiteral("pasteRegionButton"));

    for (auto _ : state) {
        const int sentBefore = watch.sent;
        paste->click();
        state.PauseTiming();
        QElapsedTimer drain;
        drain.start();
        while (watch.sent - sentBefore < kKeys * kValuesPerKey && drain.elapsed() < kDrainLimitMs)
            QThread::msleep(1);
        if (watch.sent - sentBefore < kKeys * kValuesPerKey) {
            state.SkipWithError("the queued values did not all reach the instrument");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["values"] = kKeys * kValuesPerKey;
    simulated.communicator->closeDevice();
}
BENCHMARK(BM_PianoPasteRegion)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
