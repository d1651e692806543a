// The parameter edit page as the program builds it, against the simulated instrument's demo memory:
//   - a control change on the Stage Setting page until its parameter write and the edited mark
//     have left the output port, the broadcast to all seven tabs included (goal: median ≤ 2 ms);
//   - a reload of the chosen stage setting from the instrument: one bulk receive of the Work stage
//     setting and its application to the page (goal: under 150 ms for the application, so the
//     whole reload is an upper bound);
//   - choosing another stage setting until the page shows it (goal: under 1.5 s);
//   - choosing another stage setting until it and the four tone tabs show it, zone 1 switching
//     between a drum kit and a melody tone, with the program's waiting window (goal: under 1.2 s,
//     and no stall beyond the switch's pauses plus 100 ms);
//   - for the reload and the choices, guiThreadMs: the CPU time the GUI thread spends in one (the
//     wall time is mostly waits for the instrument and the switch's pauses);
//   - the reload and the choice with the tone tabs also against an instrument that answers every
//     request 20 ms late (the argument: the reply delay), where the wall time is what the
//     instrument is asked;
//   - a switch to the next tab until it is painted, round all seven tabs and again (goal: under
//     100 ms);
//   - the build of the tabs in idle turns after the Stage Setting tab and the window: each turn's
//     time, by the page it built (the counters, e.g. tabTone1.drumMs; goal: none over 100 ms).
//   build/bench/bench_parameteredit

#include <bench/SimulatedConnection.h>
#include <bench/WidgetBenchmarks.h>

#include <ped/gui/ParameterEditorPage.h>
#include <ped/gui/ParameterEditorRootWidget.h>
#include <ped/gui/ParameterEditorWidget.h>

#include <simulator/DemoMemory.h>
#include <sk/source/gui/services/WaitingNotifierWindow.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainerImage.h>
#include <ted/gui/framework/controls/EditorPartsSlider.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>
#include <ted/gui/framework/undo/InstrumentAction.h>
#include <ted/gui/framework/windows/WaitingWindowApplyHook.h>

#include <QCoreApplication>
#include <QScopeGuard>
#include <QSet>
#include <QStackedWidget>
#include <QTabWidget>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <map>
#include <memory>
#include <string>

using namespace kub;
namespace PS = kub::skpr::sysex::PS;
using Clock = std::chrono::steady_clock;

namespace {

struct StartedPage {
    SimulatedConnection simulated;
    ped::gui::ParameterEditorRootWidget root;
    ped::gui::ParameterEditorWidget *stage = nullptr;

    StartedPage()
    {
        platform::instrument::fillDemoMemory(simulated.instrument);
        skpr::gui::WaitingNotifierWindow::setSuppressed(true);
        root.initializeEditors();
        root.show();
        stage = root.findChild<ped::gui::ParameterEditorWidget *>(QStringLiteral("tabPatch"));
        QCoreApplication::processEvents();
    }

    bool choose(int area)
    {
        bool chosen = false;
        QMetaObject::invokeMethod(stage, "onSelectData", Q_RETURN_ARG(bool, chosen),
                                  Q_ARG(kub::skpr::sysex::PS::Category, PS::Patch),
                                  Q_ARG(kub::skpr::sysex::PS::MemType, PS::User), Q_ARG(int, area));
        QCoreApplication::processEvents();
        return chosen;
    }

    ted::gui::EditorPartsSlider *zoneVolume(int zone)
    {
        auto *page = qobject_cast<ped::gui::ParameterEditorPage *>(
            stage->findChild<QStackedWidget *>(QStringLiteral("pages"))->currentWidget());
        for (auto *slider : page->editors.value(0)->findChildren<ted::gui::EditorPartsSlider *>())
            if (slider->property("PSID").toUInt() == skpr::sysex::PsParam::Patch::PATCH_PART_VOLUME &&
                slider->psBlock().value(0) == zone)
                return slider;
        return nullptr;
    }
};

// The GUI thread's CPU time in the spans it is given, summed over the iterations; reported as the
// counter "guiThreadMs", the mean per iteration.
class GuiThreadTime
{
public:
    [[nodiscard]] auto span()
    {
        return qScopeGuard([this, start = nowMs()] { totalMs_ += nowMs() - start; });
    }
    void report(benchmark::State &state) const
    {
        state.counters["guiThreadMs"] = benchmark::Counter(totalMs_, benchmark::Counter::kAvgIterations);
    }

private:
    // The benchmarks run on the GUI thread.
    static double nowMs()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
    }
    double totalMs_ = 0;
};

void BM_StageControlChangeToPort(benchmark::State &state)
{
    StartedPage page;
    if (!page.simulated.connected || !page.choose(2)) {
        state.SkipWithError("no stage setting chosen");
        return;
    }
    ted::gui::EditorPartsSlider *volume = page.zoneVolume(1);
    OutputPortWatch port(page.simulated.communicator);
    int value = volume->value();
    for (auto _ : state) {
        const int before = port.sent;
        value = value == 100 ? 90 : 100;
        const auto start = Clock::now();
        volume->setValue(value);
        // The parameter write and the edited mark.
        while (port.sent < before + 2)
            QThread::yieldCurrentThread();
        state.SetIterationTime(std::chrono::duration<double>(port.lastSent() - start).count());
    }
    page.simulated.communicator->closeDevice();
}
BENCHMARK(BM_StageControlChangeToPort)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_StageSettingReload(benchmark::State &state)
{
    StartedPage page;
    if (!page.simulated.connected || !page.choose(2)) {
        state.SkipWithError("no stage setting chosen");
        return;
    }
    page.simulated.instrument.setReplyDelay(int(state.range(0)));
    GuiThreadTime gui;
    for (auto _ : state) {
        const auto timed = gui.span();
        // One action, as the tab's Reload button runs it.
        const ted::gui::InstrumentAction action;
        const bool reloaded = page.stage->reloadKeyboardToPc();
        QCoreApplication::processEvents();
        if (!reloaded)
            state.SkipWithError("reload failed");
    }
    gui.report(state);
    page.simulated.communicator->closeDevice();
}
BENCHMARK(BM_StageSettingReload)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_StageSettingReload)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_StageSettingChoice(benchmark::State &state)
{
    StartedPage page;
    int area = 0;
    GuiThreadTime gui;
    for (auto _ : state) {
        area = area == 2 ? 4 : 2;
        const auto timed = gui.span();
        if (!page.choose(area))
            state.SkipWithError("no stage setting chosen");
    }
    gui.report(state);
    page.simulated.communicator->closeDevice();
}
BENCHMARK(BM_StageSettingChoice)->Unit(benchmark::kMillisecond)->Iterations(4)->Repetitions(5)->ReportAggregatesOnly(true);

// The longest time the GUI thread's event loop did not come round while it lived: a timer asks
// every 5 ms, and nested loops that serve timers count as coming round.
class StallWatch
{
public:
    StallWatch()
    {
        ticks.setInterval(5);
        QObject::connect(&ticks, &QTimer::timeout, [this] { tick(); });
        ticks.start();
        last = Clock::now();
    }
    double longestMs() { tick(); return longest; }

private:
    void tick()
    {
        const auto now = Clock::now();
        longest = std::max(longest, std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    }
    QTimer ticks;
    Clock::time_point last;
    double longest = 0;
};

// The tone tabs read their zones within the choice; zone 1 of "Grand Stage" (0) plays a drum kit,
// that of "Warm Pad Split" (2) a melody tone, so its tab changes page each time. longestStallMs:
// the longest time within a choice that the event loop did not come round (the switch's own 300
// and 500 ms pauses hold it; goal: no more than those plus 100 ms). As in the program, the waiting
// window shows and stays painted while the received data is applied.
void BM_StageSettingChoiceWithToneTabs(benchmark::State &state)
{
    StartedPage page;
    skpr::gui::WaitingNotifierWindow::setSuppressed(false);
    ted::gui::keepWaitingWindowPaintedDuringApplies();
    const auto programOnly = qScopeGuard([] {
        ted::data::PsSetApplyHook({});
        skpr::gui::WaitingNotifierWindow::setSuppressed(true);
    });
    auto *zone1 = page.root.toneEditorWidgets().value(0);
    auto *pages = zone1->findChild<QStackedWidget *>(QStringLiteral("pages"));
    page.simulated.instrument.setReplyDelay(int(state.range(0)));
    int area = 2;
    double longestStall = 0;
    GuiThreadTime gui;
    for (auto _ : state) {
        StallWatch watch;
        area = area == 2 ? 0 : 2;
        bool chosen = false;
        {
            const auto timed = gui.span();
            chosen = page.choose(area);
        }
        if (!chosen)
            state.SkipWithError("no stage setting chosen");
        const auto shown = qobject_cast<ped::gui::ParameterEditorPage *>(pages->currentWidget());
        if (!shown || shown->category != (area == 0 ? PS::Drum : PS::Tone))
            state.SkipWithError("zone 1 shows another page");
        longestStall = std::max(longestStall, watch.longestMs());
    }
    state.counters["longestStallMs"] = longestStall;
    gui.report(state);
    page.simulated.communicator->closeDevice();
}
BENCHMARK(BM_StageSettingChoiceWithToneTabs)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_StageSettingChoiceWithToneTabs)
    ->Arg(20)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

void BM_TabSwitch(benchmark::State &state)
{
    StartedPage page;
    auto *tabs = page.root.findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    for (auto _ : state) {
        tabs->setCurrentIndex((tabs->currentIndex() + 1) % tabs->count());
        // The switch lays out and posts the paint of the new tab; the second turn paints it.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    page.simulated.communicator->closeDevice();
}
BENCHMARK(BM_TabSwitch)->Unit(benchmark::kMillisecond)->Iterations(14)->Repetitions(3)->ReportAggregatesOnly(true);

// Times summed by name over the iterations, and the longest one: reported as "<name>Ms"
// counters (the mean per iteration) and the longest under its own name.
struct TimesByName {
    void add(const std::string &name, double ms)
    {
        totals[name] += ms;
        longest = std::max(longest, ms);
    }
    void report(benchmark::State &state, const std::string &longestName) const
    {
        for (const auto &[name, ms] : totals)
            state.counters[name + "Ms"] = benchmark::Counter(ms, benchmark::Counter::kAvgIterations);
        state.counters[longestName] = longest;
    }

    std::map<std::string, double> totals;
    double longest = 0;
};

// The demo memory on the simulated instrument, without the waiting window.
void startOnDemoMemory(SimulatedConnection &simulated)
{
    platform::instrument::fillDemoMemory(simulated.instrument);
    skpr::gui::WaitingNotifierWindow::setSuppressed(true);
}

// Each idle turn of the tabs' build, timed alone and named by the pages it made ("tabTone1.drum";
// a turn that made none is counted with "other"); the counters are the mean per start.
void BM_IdleBuildSteps(benchmark::State &state)
{
    SimulatedConnection simulated;
    startOnDemoMemory(simulated);
    TimesByName times;
    for (auto _ : state) {
        ped::gui::ParameterEditorRootWidget root;
        root.initializeEditorsInIdleTurns();
        root.show();
        QSet<ped::gui::ParameterEditorPage *> seen;
        for (auto *page : root.findChildren<ped::gui::ParameterEditorPage *>())
            seen.insert(page);
        const auto start = Clock::now();
        while (!root.isInitialized() && Clock::now() - start < std::chrono::seconds(60)) {
            const auto turn = Clock::now();
            QCoreApplication::processEvents();
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - turn).count();
            std::string name;
            for (auto *page : root.findChildren<ped::gui::ParameterEditorPage *>()) {
                if (seen.contains(page) || page->editors.isEmpty())
                    continue;
                seen.insert(page);
                static const std::map<int, const char *> kinds{{PS::Patch, "stage"}, {PS::Tone, "tone"},
                                                               {PS::Drum, "drum"},   {PS::LayerTone, "layerTone"},
                                                               {PS::Spec, "system"}};
                const auto kind = kinds.find(int(page->category));
                QWidget *tab = page->parentWidget() ? page->parentWidget()->parentWidget() : nullptr;
                while (tab && !qobject_cast<ped::gui::ParameterEditorWidget *>(tab))
                    tab = tab->parentWidget();
                name += (name.empty() ? "" : "+") + (tab ? tab->objectName().toStdString() : std::string("?")) + "."
                        + (kind != kinds.end() ? kind->second : "page");
            }
            if (ms >= 1)
                times.add(name.empty() ? std::string("other") : name, ms);
        }
        if (!root.isInitialized())
            state.SkipWithError("the tabs were not built");
    }
    times.report(state, "longestTurnMs");
    simulated.communicator->closeDevice();
}
BENCHMARK(BM_IdleBuildSteps)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(1);

// A tab picked right after the window's first paint, before the idle turns built it, until it is
// painted ("tabTone1Ms", ...; the counters are the mean per start; goal: each under 100 ms).
void BM_EarlyTabClick(benchmark::State &state)
{
    SimulatedConnection simulated;
    startOnDemoMemory(simulated);
    TimesByName times;
    for (auto _ : state) {
        for (int index = 1;; ++index) {
            ped::gui::ParameterEditorRootWidget root;
            root.initializeEditorsInIdleTurns();
            root.show();
            // The first paint.
            QCoreApplication::processEvents();
            auto *tabs = root.findChild<QTabWidget *>(QStringLiteral("tabWidget"));
            if (index >= tabs->count())
                break;
            const auto start = Clock::now();
            tabs->setCurrentIndex(index);
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            times.add(tabs->widget(index)->objectName().toStdString(), ms);
        }
    }
    times.report(state, "longestMs");
    simulated.communicator->closeDevice();
}
BENCHMARK(BM_EarlyTabClick)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(1);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
