// The resonator and LM piano pages. LMPianoPasteRegion: "Paste Region" over all 128 keys of an LM
// piano channel, that is the eight copied split slots written into every key (6,144 values stored
// and queued for the instrument) and the channel reloaded; the page's own time, from the click
// until the slot returns (goal: median under 200 ms). ResonatorSyncedChange: a damper-resonator
// fader set with the resonator "Sync All" on, its own key and then all 88 keys written (89 values
// stored and queued; goal: median under 5 ms). Between runs the instrument is given the time to
// take every queued value.
//   build/bench/bench_lmeditors

#include <bench/SimulatedConnection.h>
#include <bench/WidgetBenchmarks.h>

#include <ted/gui/editors/table/LMPianoEditorWidget.h>
#include <ted/gui/editors/table/LMPianoLayerWidget.h>
#include <ted/gui/editors/table/ResonatorEditorWidget.h>

#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/gui/framework/controls/SimpleFader.h>

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QThread>

using namespace kub;
namespace PS = kub::skpr::sysex::PS;

namespace {

constexpr int kKeys = 128;
constexpr int kValuesPerKey = 8 * 6; // eight slots of six parameters
constexpr int kResonatorWrites = 1 + 88;
constexpr int kDrainLimitMs = 60000;

// Waits until the values queued since sentBefore have left; false when they never do.
bool drained(const OutputPortWatch &watch, int sentBefore, int count)
{
    QElapsedTimer drain;
    drain.start();
    while (watch.sent - sentBefore < count && drain.elapsed() < kDrainLimitMs)
        QThread::msleep(1);
    return watch.sent - sentBefore >= count;
}

void BM_LMPianoPasteRegion(benchmark::State &state)
{
    using enum skpr::sysex::PsParam::LMPiano::Id;
    SimulatedConnection simulated;
    if (!simulated.connected) {
        state.SkipWithError("no simulated instrument");
        return;
    }
    OutputPortWatch watch(simulated.communicator);
    ted::data::PsItemStringTable::instance().addBuiltInItems();
    ted::data::PsDataContainer container(PS::LMPiano);
    container.setLocation(PS::Work, 0);
    ted::gui::LMPianoEditorWidget page;
    page.setPsDataContainer(&container);
    page.reloadListsRecursively();
    page.setupEditor();
    container.endBusy();
    // Key 60's slots stored, the other keys as a received set holds them.
    container.setLoading(true);
    for (quint16 key = 0; key < kKeys; ++key)
        for (quint16 slot = 0; slot < 8; ++slot)
            for (uint psId = LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_VELOCITY_RANGE_LOW;
                 psId <= LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_LEVEL_CURVE_TBL; ++psId)
                container.setValue(key == 60 && psId != LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_NUMBER ? slot + 1 : 0,
                                   psId, {1, key, slot}, 0, false);
    container.setValue(1, LMPIANO_PIANO_CHANNEL_ENABLE, {1}, 0, false); // the channel on: its buttons work
    container.setLoading(false);
    page.reloadAllParts();

    ted::gui::LMPianoLayerWidget *channel = page.channels().value(1);
    channel->findChild<QComboBox *>(QStringLiteral("keySelectComboBox"))->setCurrentIndex(60);
    channel->findChild<QPushButton *>(QStringLiteral("copyButton"))->click();
    channel->findChild<QComboBox *>(QStringLiteral("regionHighKeySelectComboBox"))->setCurrentIndex(kKeys - 1);
    channel->findChild<QComboBox *>(QStringLiteral("regionLowKeySelectComboBox"))->setCurrentIndex(0);
    auto *paste = channel->findChild<QPushButton *>(QStringLiteral("pasteRegionButton"));

    for (auto _ : state) {
        const int sentBefore = watch.sent;
        paste->click();
        state.PauseTiming();
        if (!drained(watch, sentBefore, kKeys * kValuesPerKey)) {
            state.SkipWithError("the queued values did not all reach the instrument");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["values"] = kKeys * kValuesPerKey;
    simulated.communicator->closeDevice();
}
BENCHMARK(BM_LMPianoPasteRegion)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ResonatorSyncedChange(benchmark::State &state)
{
    SimulatedConnection simulated;
    if (!simulated.connected) {
        state.SkipWithError("no simulated instrument");
        return;
    }
    OutputPortWatch watch(simulated.communicator);
    ted::data::PsDataContainer container(PS::Resonator);
    container.setLocation(PS::Work, 0);
    ted::gui::ResonatorEditorWidget page;
    page.setPsDataContainer(&container);
    page.reloadListsRecursively();
    page.setupEditor();
    container.endBusy();
    page.reloadAllParts();
    page.findChild<QComboBox *>(QStringLiteral("DR_AssignKeySelect"))->setCurrentIndex(39);
    page.findChild<QCheckBox *>(QStringLiteral("DamperResoSync"))->setChecked(true);
    auto *fader = page.findChild<ted::gui::SimpleFader *>(QStringLiteral("DR_RE_DecayRate"));

    quint64 value = 1000;
    for (auto _ : state) {
        const int sentBefore = watch.sent;
        fader->setValue(++value);
        state.PauseTiming();
        if (!drained(watch, sentBefore, kResonatorWrites)) {
            state.SkipWithError("the queued values did not all reach the instrument");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["values"] = kResonatorWrites;
    simulated.communicator->closeDevice();
}
BENCHMARK(BM_ResonatorSyncedChange)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
