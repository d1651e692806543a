// The parameter edit page as the program builds it, from a fresh start on the demo memory, with the
// program's own reply time (1.5 s), against a simulated instrument that stops answering (every
// reply silenced) just before a change. For each change below, the longest the window is held:
// the change's own call, and then each turn of the event loop that runs what it left queued, as
// a stretch the loop does not come round. Counters, the longest of the iterations (not a mean):
// "firstChangeMs", the first change after the instrument fell silent, and "nextChangeMs", the
// next change of the same value (goals: the first at most one reply time, the next none), and
// "nextWriteMs", from the next change's start until the instrument took its first parameter write
// (goal: at once; nothing the first change left queued holds it back):
//   - ToneLevel: Tone Z3's level turned;
//   - LinkedZoneVolume: the Stage Setting's zone 3 volume, the zones linked as the page starts;
//   - MixerFaderDrag: a Mixer part's fader dragged in six steps;
//   - ZoneToneChoice: the Stage Setting's zone 4 tone chosen;
//   - LayerToneSplit: an oscillator's split picked on Tone Z2's layer tone, chosen while the
//     instrument still answered parameter reads but not bulk ones, so that the page shows none of
//     its data.
// Against an instrument that answers parameter reads but no bulk read (Bulk), or answers every
// request 100 ms late (Late):
//   - ToneLevelBulk, ToneLevelLate: Tone Z3's level turned, the tab showing no tone yet;
//   - ZoneToneChoiceBulk: the Stage Setting's zone 4 tone chosen, the four zones linked as the
//     page starts, so that each zone's tone tab follows;
//   - MixerToneChoiceBulk: the Mixer's part 4 tone chosen;
//   - ZonePasteLate: the Stage Setting's zone 3 pasted onto zone 2.
//   - MixerVolume: a Mixer part's volume turned from a fresh start, the Stage Setting tab
//     showing no stage setting yet, so that the change must read it first.
// Against an instrument that answers every request the given milliseconds late (0, 5, 20, 100):
//   - FreshToneLevel/<ms>: Tone Z3's level turned from a fresh start, the tab showing no tone yet,
//     so that its first change reads the zone's tone before it is written;
//   - FreshMixerVolume/<ms>: a Mixer part's volume turned from a fresh start, so that its first
//     change reads the stage setting (and, as the Stage Setting tab's Reload does, each zone's
//     tone) before it is written.
// Silent again, a data command after its dialog (the name reads the list started are dropped
// with it): "firstChangeMs" the first, "nextChangeMs" the next:
//   - ToneChoice: Tone Z3's own choice of a user melody;
//   - ToneChoiceAfterListSwitch: the same, the dialog's list switched to the presets and back
//     first (each user list starts a chain of name reads);
//   - ToneStore: Tone Z3 stored into a user melody's area.
//   build/bench/bench_silentinstrument

#include <bench/SimulatedConnection.h>
#include <bench/WidgetBenchmarks.h>

#include <ped/gui/ParameterEditorRootWidget.h>
#include <ped/gui/ParameterEditorWidget.h>
#include <simulator/DemoMemory.h>
#include <sk/source/gui/services/MessageDialog.h>
#include <sk/source/gui/services/WaitingNotifierWindow.h>
#include <sk/source/midi/sysex/IPSDecoder.h>
#include <sk/source/midi/sysex/MsgError.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/gui/editors/zone/ZoneTones.h>
#include <ted/gui/framework/controls/EditorPartsSlider.h>
#include <ted/gui/framework/form/EditorFormDialogs.h>
#include <ted/gui/editors/patch/MixerPartUnitWidget.h>
#include <ted/gui/editors/zone/PatchZoneUnitWidget.h>

#include <tests/support/parameterroot/ParameterRoot.h>
#include <tests/support/parameterroot/RootState.h>
#include <tests/support/parameterroot/ScriptedChoices.h>
#include <tests/support/parameterroot/ZoneValues.h>

#include <QAbstractEventDispatcher>
#include <QComboBox>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace {

namespace PS = kub::skpr::sysex::PS;
namespace Patch = kub::skpr::sysex::PsParam::Patch;
using Clock = std::chrono::steady_clock;

// The user's melody tones the zone tone choices take, one after the other.
constexpr int kFirstChosenMelody = 5;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The longest stretch the window is held by a change: its own call, then every turn of the event
// loop that runs what it left queued, until none is left.
double longestHold(const std::function<void()> &change)
{
    const Clock::time_point start = Clock::now();
    change();
    double longest = msSince(start);
    for (int turn = 0; turn < 100; ++turn) {
        const Clock::time_point turnStart = Clock::now();
        if (!QCoreApplication::eventDispatcher()->processEvents(QEventLoop::AllEvents))
            break;
        longest = std::max(longest, msSince(turnStart));
    }
    return longest;
}

int stepped(int value, int step)
{
    return value > step + 10 ? value - step : value + step;
}

class SilentInstrumentPage
{
public:
    SilentInstrumentPage()
    {
        platform::instrument::fillDemoMemory(simulated.instrument);
        kub::skpr::gui::MessageDialog::createInstance();
        // The boxes would wait for a user: a benchmark has none.
        kub::skpr::gui::MessageDialog::setEnabledGlobally(false);
        kub::skpr::gui::WaitingNotifierWindow::setSuppressed(true);
        kub::ted::data::PsItemStringTable::instance().addBuiltInItems();
        kub::ted::gui::EditorFormDialogs::set(dialogs);
        root = fixture::startedRoot();
    }
    ~SilentInstrumentPage()
    {
        kub::ted::gui::EditorFormDialogs::set(nullptr);
        simulated.instrument.setReplyFault(platform::instrument::SimulatedInstrument::ReplyFault::None);
        simulated.instrument.bulk().setSilent(false);
        simulated.instrument.setReplyDelay(0);
    }

    // What the instrument stops answering just before the change.
    enum class Fault { None, Silent, Bulk, Late };
    void fail(Fault fault)
    {
        switch (fault) {
        case Fault::None:
            break;
        case Fault::Silent:
            simulated.instrument.setReplyFault(platform::instrument::SimulatedInstrument::ReplyFault::Silent);
            break;
        case Fault::Bulk:
            simulated.instrument.bulk().setSilent(true);
            break;
        case Fault::Late:
            simulated.instrument.setReplyDelay(kLateReplyMs);
            break;
        }
    }
    static constexpr int kLateReplyMs = 100;

    SimulatedConnection simulated;
    std::shared_ptr<fixture::ScriptedChoices> dialogs = std::make_shared<fixture::ScriptedChoices>();
    std::unique_ptr<kub::ped::gui::ParameterEditorRootWidget> root;
};

void turnToneLevel(kub::ped::gui::ParameterEditorRootWidget &root)
{
    kub::ted::gui::EditorWidgetBase *tone =
        fixture::editorOf(fixture::shownPage(fixture::tab(root, "tabTone3")), PS::Tone);
    using kub::skpr::sysex::PsParam::Tone::TONE_TONE_LEVEL;
    fixture::turnPart(tone, TONE_TONE_LEVEL, stepped(fixture::partValue(tone, TONE_TONE_LEVEL), 14));
}

void turnZoneVolume(kub::ped::gui::ParameterEditorRootWidget &root)
{
    QWidget *zone = fixture::zoneUnit(root, 2);
    fixture::turnControl(zone, Patch::PATCH_PART_VOLUME, stepped(fixture::controlValue(zone, Patch::PATCH_PART_VOLUME), 9));
}

void turnMixerVolume(kub::ped::gui::ParameterEditorRootWidget &root)
{
    QWidget *part = fixture::mixerUnit(root, 1);
    fixture::turnControl(part, Patch::PATCH_PART_VOLUME, stepped(fixture::controlValue(part, Patch::PATCH_PART_VOLUME), 10));
}

void dragMixerFader(kub::ped::gui::ParameterEditorRootWidget &root)
{
    auto *fader = fixture::mixerUnit(root, 2)->findChild<kub::ted::gui::EditorPartsSlider *>(QStringLiteral("volume"));
    fader->setSliderDown(true);
    for (int v = fader->value(), to = stepped(v, 6); v != to;)
        fader->setValue(v += v < to ? 1 : -1);
    fader->setSliderDown(false);
}

// Zone 4's tone chosen on the Stage Setting tab, or on the Mixer.
std::function<void(kub::ped::gui::ParameterEditorRootWidget &)> zoneToneChoice(bool onMixer = false)
{
    return [onMixer, round = 0](kub::ped::gui::ParameterEditorRootWidget &root) mutable {
        QWidget *unit = onMixer ? static_cast<QWidget *>(fixture::mixerUnit(root, 3)) : fixture::zoneUnit(root, 3);
        fixture::turnControl(unit, Patch::PATCH_PART_TONE_NUM,
                             kub::ted::gui::toneNumberOfSelection(false, PS::Melody, kFirstChosenMelody + round++, 3));
    };
}

void pickSplit(kub::ped::gui::ParameterEditorRootWidget &root)
{
    kub::ted::gui::EditorWidgetBase *layer =
        fixture::editorOf(fixture::shownPage(fixture::tab(root, "tabTone2")), PS::LayerTone);
    auto *split = layer->editorUnits().first()->findChild<QComboBox *>(QStringLiteral("splitUiNumber"));
    split->setCurrentIndex(split->currentIndex() == 5 ? 6 : 5);
}

void pasteZone(kub::ped::gui::ParameterEditorRootWidget &root)
{
    QMetaObject::invokeMethod(fixture::zoneUnit(root, 2), "copyCurrentPart");
    QMetaObject::invokeMethod(fixture::zoneUnit(root, 1), "pasteCurrentPart");
}

// Tone Z3's data command with the dialog's row: a user melody, another each time.
std::function<void(kub::ped::gui::ParameterEditorRootWidget &)> toneCommand(std::shared_ptr<fixture::ScriptedChoices> dialogs,
                                                                            const char *button)
{
    return [dialogs, button, round = 0](kub::ped::gui::ParameterEditorRootWidget &root) mutable {
        dialogs->row = kFirstChosenMelody + round++;
        fixture::button(fixture::tab(root, "tabTone3"), button)->click();
    };
}

using Fault = SilentInstrumentPage::Fault;
using Change = std::function<void(kub::ped::gui::ParameterEditorRootWidget &)>;

// Tone Z2 on its layer tone, chosen while the instrument answered parameter reads but not bulk
// ones.
void unfilledLayerTone(SilentInstrumentPage &page)
{
    page.simulated.instrument.bulk().setSilent(true);
    fixture::selectData(fixture::tab(*page.root, "tabTone2"), PS::LayerTone, PS::User, 0);
    page.simulated.instrument.bulk().setSilent(false);
}

// Tone Z3 on the user melody the dialogs choose first.
void readMelody(SilentInstrumentPage &page)
{
    fixture::selectData(fixture::tab(*page.root, "tabTone3"), PS::Tone, PS::User, kFirstChosenMelody);
}

// How long after the instrument's time `since` it took the first parameter write of the log's
// entries from `from` on, waiting for it up to 10 s; none for a change that writes no parameter
// (a data choice).
std::optional<double> firstWriteMs(platform::instrument::SimulatedInstrument &instrument, qsizetype from, qint64 since)
{
    const Clock::time_point start = Clock::now();
    while (msSince(start) < 10000) {
        const auto log = instrument.log();
        for (qsizetype i = from; i < log.size(); ++i) {
            if (!log.at(i).incoming)
                continue;
            try {
                kub::skpr::sysex::IPSDecoder write;
                write.decode(log.at(i).bytes);
                return double(log.at(i).timeUs - since) / 1000;
            } catch (const kub::skpr::sysex::msg_error &) {
            }
        }
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    return std::nullopt;
}

void run(benchmark::State &state, const Change &change, const std::function<void(SilentInstrumentPage &)> &prepare = {},
         Fault fault = Fault::Silent)
{
    double first = 0;
    double next = 0;
    std::optional<double> nextWrite;
    for (auto _ : state) {
        state.PauseTiming();
        SilentInstrumentPage page;
        if (!page.simulated.connected || !page.root) {
            state.SkipWithError("no simulated instrument");
            return;
        }
        if (prepare)
            prepare(page);
        QCoreApplication::processEvents();
        page.fail(fault);
        state.ResumeTiming();
        first = std::max(first, longestHold([&] { change(*page.root); }));
        const qsizetype logged = page.simulated.instrument.log().size();
        const qint64 nextStart = page.simulated.instrument.nowUs();
        next = std::max(next, longestHold([&] { change(*page.root); }));
        if (const std::optional<double> write = firstWriteMs(page.simulated.instrument, logged, nextStart))
            nextWrite = std::max(nextWrite.value_or(0), *write);
    }
    state.counters["firstChangeMs"] = first;
    state.counters["nextChangeMs"] = next;
    if (nextWrite)
        state.counters["nextWriteMs"] = *nextWrite;
}

void BM_ToneLevel(benchmark::State &state)
{
    run(state, turnToneLevel);
}

void BM_LinkedZoneVolume(benchmark::State &state)
{
    run(state, turnZoneVolume);
}

void BM_MixerFaderDrag(benchmark::State &state)
{
    run(state, dragMixerFader);
}

void BM_ZoneToneChoice(benchmark::State &state)
{
    run(state, zoneToneChoice());
}

void BM_LayerToneSplit(benchmark::State &state)
{
    run(state, pickSplit, unfilledLayerTone);
}

void BM_ToneLevelBulk(benchmark::State &state)
{
    run(state, turnToneLevel, {}, Fault::Bulk);
}

void BM_ZoneToneChoiceBulk(benchmark::State &state)
{
    run(state, zoneToneChoice(), {}, Fault::Bulk);
}

void BM_MixerToneChoiceBulk(benchmark::State &state)
{
    run(state, zoneToneChoice(true), {}, Fault::Bulk);
}

void BM_ToneLevelLate(benchmark::State &state)
{
    run(state, turnToneLevel, {}, Fault::Late);
}

void BM_ZonePasteLate(benchmark::State &state)
{
    run(state, pasteZone, {}, Fault::Late);
}

void BM_FreshToneLevel(benchmark::State &state)
{
    const int delayMs = int(state.range(0));
    run(state, turnToneLevel, [delayMs](SilentInstrumentPage &page) { page.simulated.instrument.setReplyDelay(delayMs); },
        Fault::None);
}

void BM_MixerVolume(benchmark::State &state)
{
    run(state, turnMixerVolume);
}

void BM_FreshMixerVolume(benchmark::State &state)
{
    const int delayMs = int(state.range(0));
    run(state, turnMixerVolume, [delayMs](SilentInstrumentPage &page) { page.simulated.instrument.setReplyDelay(delayMs); },
        Fault::None);
}

// The page's own dialogs, scripted per run.
void runToneCommand(benchmark::State &state, const char *button, const std::function<void(SilentInstrumentPage &)> &prepare,
                    const QStringList &listsFirst = {})
{
    auto dialogs = std::make_shared<fixture::ScriptedChoices>();
    dialogs->listsFirst = listsFirst;
    run(state, [dialogs, command = toneCommand(dialogs, button)](kub::ped::gui::ParameterEditorRootWidget &root) mutable {
        kub::ted::gui::EditorFormDialogs::set(dialogs);
        command(root);
    }, prepare);
}

void BM_ToneChoice(benchmark::State &state)
{
    runToneCommand(state, "dataSelect", {});
}

void BM_ToneChoiceAfterListSwitch(benchmark::State &state)
{
    runToneCommand(state, "dataSelect", {}, {QStringLiteral("preset"), QStringLiteral("user")});
}

void BM_ToneStore(benchmark::State &state)
{
    runToneCommand(state, "saveToMemory", readMelody);
}

} // namespace

BENCHMARK(BM_ToneLevel)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LinkedZoneVolume)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MixerFaderDrag)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ZoneToneChoice)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LayerToneSplit)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ToneLevelBulk)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ZoneToneChoiceBulk)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MixerToneChoiceBulk)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ToneLevelLate)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ZonePasteLate)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MixerVolume)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FreshToneLevel)->Arg(0)->Arg(5)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FreshMixerVolume)->Arg(0)->Arg(5)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ToneChoice)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ToneChoiceAfterListSwitch)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ToneStore)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
