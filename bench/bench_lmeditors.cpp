// The resonator and LM piano pages, alone and in their editor windows. LMPianoPasteRegion:
// "Paste Region" over all 128 keys of an LM piano channel, that is the eight copied split slots
// written into every key (6,144 values stored and queued for the instrument) and the channel
// reloaded; the page's own time, from the click until the slot returns (goal: median under
// 200 ms). ResonatorSyncedChange: a damper-resonator fader set with the resonator "Sync All" on,
// its own key and then all 88 keys written (89 values stored and queued; goal: median under
// 5 ms). The Form variants do the same in the editor window on an entry of its list, up to the
// end of the event-loop turn that follows, where the window keeps the changed set in its unsaved
// buffer (goals: Paste Region under 250 ms, Sync All under 20 ms). Between runs the instrument
// is given the time to take every queued value.
//   build/bench/bench_lmeditors

#include <bench/FormDataFolder.h>
#include <bench/SimulatedConnection.h>
#include <bench/WidgetBenchmarks.h>

#include <ted/gui/editors/table/LMPianoEditorWidget.h>
#include <ted/gui/editors/table/LMPianoLayerWidget.h>
#include <ted/gui/editors/table/ResonatorEditorWidget.h>
#include <ted/gui/editors/table/TableEditorForms.h>

#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/gui/framework/controls/SimpleFader.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>

#include <functional>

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

// Times action, and with inWindow the event-loop turn after it, letting count values reach the
// instrument between runs. reports_ms: the window's time, between runs, for the events the
// commands of a run sent back.
void timeAction(benchmark::State &state, const OutputPortWatch &watch, int count, bool inWindow,
                const std::function<void()> &action)
{
    double reportSeconds = 0;
    for (auto _ : state) {
        const int sentBefore = watch.sent;
        action();
        if (inWindow)
            QCoreApplication::processEvents();
        state.PauseTiming();
        if (!drained(watch, sentBefore, count)) {
            state.SkipWithError("the queued values did not all reach the instrument");
            break;
        }
        if (inWindow) {
            // What the sent commands report back to the window, kept out of the next run's turn.
            QElapsedTimer reports;
            reports.start();
            QCoreApplication::processEvents();
            reportSeconds += double(reports.nsecsElapsed()) / 1e9;
        }
        state.ResumeTiming();
    }
    state.counters["values"] = count;
    if (inWindow)
        state.counters["reports_ms"] = reportSeconds * 1000 / double(state.iterations());
}

// Key 60's slots stored, the other keys as a received set holds them, the channel on, key 60
// copied and the region set to every key: the page's "Paste Region" button.
QPushButton *preparePasteRegion(ted::gui::LMPianoEditorWidget &page, ted::data::PsDataContainer &container)
{
    using enum skpr::sysex::PsParam::LMPiano::Id;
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
    return channel->findChild<QPushButton *>(QStringLiteral("pasteRegionButton"));
}

// Key 40 chosen and the resonator "Sync All" on: the decay-rate fader spreads over every key.
ted::gui::SimpleFader *prepareSyncAll(ted::gui::ResonatorEditorWidget &page)
{
    page.reloadAllParts();
    page.findChild<QComboBox *>(QStringLiteral("DR_AssignKeySelect"))->setCurrentIndex(39);
    page.findChild<QCheckBox *>(QStringLiteral("DamperResoSync"))->setChecked(true);
    return page.findChild<ted::gui::SimpleFader *>(QStringLiteral("DR_RE_DecayRate"));
}

// Times the action prepare makes ready on a page of the kind Form edits: alone on its own Work
// container, or (inForm) in the editor window on an entry of its list.
template <typename Form, typename Page>
void timeOnPage(benchmark::State &state, PS::Category category, bool inForm, int count,
                const std::function<std::function<void()>(Page &, ted::data::PsDataContainer &)> &prepare)
{
    SimulatedConnection simulated;
    if (!simulated.connected) {
        state.SkipWithError("no simulated instrument");
        return;
    }
    OutputPortWatch watch(simulated.communicator);
    ted::data::PsItemStringTable::instance().addBuiltInItems();
    if (inForm) {
        QTemporaryDir folder;
        prepareFormFolder(folder, category, 1);
        Form form;
        form.initialize();
        form.endContainerBusy();
        timeAction(state, watch, count, true, prepare(*qobject_cast<Page *>(form.editor()), *form.container()));
        if (form.unsavedPsFileNames().size() != 1)
            state.SkipWithError("the window kept no unsaved set");
    } else {
        ted::data::PsDataContainer container(category);
        container.setLocation(PS::Work, 0);
        Page page;
        page.setPsDataContainer(&container);
        page.reloadListsRecursively();
        page.setupEditor();
        container.endBusy();
        timeAction(state, watch, count, false, prepare(page, container));
    }
    simulated.communicator->closeDevice();
}

std::function<void()> pasteRegion(ted::gui::LMPianoEditorWidget &page, ted::data::PsDataContainer &container)
{
    QPushButton *paste = preparePasteRegion(page, container);
    return [paste] { paste->click(); };
}

std::function<void()> syncedChange(ted::gui::ResonatorEditorWidget &page, ted::data::PsDataContainer &)
{
    ted::gui::SimpleFader *fader = prepareSyncAll(page);
    return [fader, value = quint64(1000)]() mutable { fader->setValue(++value); };
}

void BM_LMPianoPasteRegion(benchmark::State &state)
{
    timeOnPage<ted::gui::LMPianoEditor, ted::gui::LMPianoEditorWidget>(state, PS::LMPiano, false, kKeys * kValuesPerKey,
                                                                       pasteRegion);
}
BENCHMARK(BM_LMPianoPasteRegion)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LMPianoFormPasteRegion(benchmark::State &state)
{
    timeOnPage<ted::gui::LMPianoEditor, ted::gui::LMPianoEditorWidget>(state, PS::LMPiano, true, kKeys * kValuesPerKey,
                                                                       pasteRegion);
}
BENCHMARK(BM_LMPianoFormPasteRegion)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ResonatorSyncedChange(benchmark::State &state)
{
    timeOnPage<ted::gui::ResonatorEditor, ted::gui::ResonatorEditorWidget>(state, PS::Resonator, false, kResonatorWrites,
                                                                           syncedChange);
}
BENCHMARK(BM_ResonatorSyncedChange)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ResonatorFormSyncedChange(benchmark::State &state)
{
    timeOnPage<ted::gui::ResonatorEditor, ted::gui::ResonatorEditorWidget>(state, PS::Resonator, true, kResonatorWrites,
                                                                           syncedChange);
}
BENCHMARK(BM_ResonatorFormSyncedChange)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
