// The undo history of an editor page as it grows to 10,000 steps. The page: a Stage Setting
// (Patch) page of 500 bound sliders, one on each of the first 500 elements of the set's template
// that take at least two numbers (no priority parameter). Its set is edited without an instrument:
// its writes are stored, not sent, so that no command queue grows under the heap measure. Each
// step is made through the change path as the program makes it: a slider is set, as its wheel or
// keys set it, and its report stores the value and records one EditorPartsUndoBufferItem of one
// value, within a user action. Every value steps between its lowest number and the next, so every
// step is valid and the steps end where they began; "values" is how many of the sliders the steps
// take in turn (1: all on the first; 500: each value written by 20 steps).
// - BM_RecordSteps: 10,000 steps from an empty history, timed whole. Counter bytesPerStep: the
//   heap in use (glibc's mallinfo2, small and mapped blocks) after the steps less before, over the
//   steps: the entries, the history's list and the undo watch's bookkeeping (goal: at most 600
//   bytes).
// - BM_ReadOverHistory: a read outside any user action that changes all 500 values: the set's
//   byte image with each of them one above where the steps leave it, applied as a reload applies
//   what it received (PsApplyByteImage; the page's reload after it is not timed). Timed over an
//   empty history (steps:0) and over 10,000 steps on 1 or on 500 of the values, which the read
//   drops, since it changes what they write (counter stepsLeft: the steps kept, 0). Before each
//   read, untimed, the set is put back where the steps leave it and shown, and the history is made
//   anew, so every read starts from the same values and the same history. Goal: the read over
//   10,000 steps within 2 times the read over the empty history; the medians of all reads and
//   their ratios are printed at the end.
//   build/bench/bench_undohistory --benchmark_repetitions=5 --benchmark_report_aggregates_only
// Afterwards every run of steps must have left one entry per step, and every read none.

#include <bench/WidgetBenchmarks.h>

#include <sk/source/ps/PsCatalog.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsDataContainerImage.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/data/PsTemplate.h>
#include <ted/gui/framework/controls/EditorPartsSlider.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>
#include <ted/gui/framework/undo/UndoBuffer.h>

#include <QGridLayout>
#include <QMap>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

using namespace kub;
using namespace kub::ted::gui;
namespace PS = kub::skpr::sysex::PS;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kSteps = 10000;
constexpr int kReadValues = 500;

// The heap glibc has handed out and not taken back, the blocks it maps on their own included
// (a history's list of 10,000 entries is one of those).
size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// One slider per key, in a grid.
class SliderPage : public EditorWidgetBase {
public:
    explicit SliderPage(const QStringList &keys) : keys_(keys) {}
    int category() const override { return PS::Patch; }
    void setupEditor() override
    {
        auto *layout = new QGridLayout(this);
        for (const QString &key : keys_) {
            auto *slider = new EditorPartsSlider(this);
            layout->addWidget(slider, int(sliders.size()) / 25, int(sliders.size()) % 25);
            registerPartsByKey(slider, key);
            sliders << slider;
        }
    }
    QList<EditorPartsSlider *> sliders;

private:
    QStringList keys_;
};

// The first elements of the set's template that a slider can step between two numbers.
QStringList steppableKeys(ted::data::PsDataContainer &container, int count)
{
    QStringList keys;
    for (const QString &key : ted::data::PsGetTemplateKeys(PS::Patch)) {
        ted::data::PsDataKey k;
        if (!container.splitKey(key, k) || ted::data::PsIsPriorityParameter(PS::Patch, int(k.psId))
            || ted::data::PsDataContainer::attribOverride(key))
            continue;
        const skpr::sysex::PsParameterAttrib &attrib = skpr::sysex::PsGetParameterAttrib(PS::Patch, k.psId);
        if (attrib.bitWidth == 0 || attrib.bitWidth > 16 || attrib.max <= attrib.min)
            continue;
        keys << key;
        if (keys.size() == count)
            break;
    }
    return keys;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The page on Work stage setting 0, the set's image where the steps leave it and the image of the
// read, and what the runs left.
struct Session {
    ted::data::PsDataContainer container{PS::Patch};
    const ted::data::PsDataContainer::SendLevelScope unsent{&container};
    std::unique_ptr<SliderPage> page;
    QByteArray stepped; // every slider at its lowest number
    QByteArray read;    // every slider one above
    QMap<int, std::vector<double>> readSeconds; // by the values the steps read over took, 0: no steps
    bool everyStepRecorded = true;
    bool everyReadDroppedAll = true;

    Session()
    {
        ted::data::PsItemStringTable::instance().addBuiltInItems();
        container.setLocation(PS::Work, 0);
        page = std::make_unique<SliderPage>(steppableKeys(container, kReadValues));
        page->setPsDataContainer(&container);
        page->reloadListsRecursively();
        page->setupEditor();
        page->reloadAllParts();
        container.endBusy();
        read = imageWithSliders(1);
        stepped = imageWithSliders(0);
        if (!ready())
            return;
        // Whatever the first steps and reads make once (connections, the watch's tables) is
        // made before any measure.
        restart();
        recordSteps(kReadValues);
        ted::data::PsApplyByteImage(&container, read);
        restart();
    }

    bool ready() const { return page->sliders.size() == kReadValues; }

    // The set's image with every slider's value `above` its lowest number.
    QByteArray imageWithSliders(int above)
    {
        for (EditorPartsSlider *slider : std::as_const(page->sliders))
            container.setValueStringByKey(page->psDataKey(slider), QString::number(slider->minimum() + above));
        return ted::data::PsToByteImage(&container);
    }

    // Where the steps leave the set, shown, with an empty history.
    void restart()
    {
        page->clearUndoBuffer();
        ted::data::PsApplyByteImage(&container, stepped);
        page->reloadAllParts();
    }

    // kSteps steps over the first `values` sliders in turn, each from its lowest number to the
    // next and back; they end where they began.
    void recordSteps(int values)
    {
        for (int i = 0; i < kSteps; ++i) {
            EditorPartsSlider *slider = page->sliders.at(i % values);
            const bool up = (i / values) % 2 == 0;
            slider->setValue(slider->minimum() + (up ? 1 : 0));
        }
        if (page->undoBuffer()->items().size() != kSteps + 1)
            everyStepRecorded = false;
    }

    int stepsLeft() { return int(page->undoBuffer()->items().size()) - 1; }
};

Session &session()
{
    static Session s;
    return s;
}

void BM_RecordSteps(benchmark::State &state)
{
    Session &s = session();
    if (!s.ready()) {
        state.SkipWithError("the set has too few elements for the sliders");
        return;
    }
    const int values = int(state.range(0));
    double grown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.restart();
        const double before = double(heapInUse());
        state.ResumeTiming();
        s.recordSteps(values);
        state.PauseTiming();
        grown += double(heapInUse()) - before;
        state.ResumeTiming();
    }
    state.counters["bytesPerStep"] = grown / double(state.iterations() * kSteps);
    s.restart();
}
BENCHMARK(BM_RecordSteps)->ArgName("values")->Arg(1)->Arg(kReadValues)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ReadOverHistory(benchmark::State &state)
{
    Session &s = session();
    if (!s.ready()) {
        state.SkipWithError("the set has too few elements for the sliders");
        return;
    }
    const int steps = int(state.range(0));
    const int values = int(state.range(1));
    std::vector<double> &seconds = s.readSeconds[steps > 0 ? values : 0];
    int left = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.restart();
        if (steps > 0)
            s.recordSteps(values);
        state.ResumeTiming();
        const auto start = Clock::now();
        ted::data::PsApplyByteImage(&s.container, s.read);
        seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        state.PauseTiming();
        left += s.stepsLeft();
        state.ResumeTiming();
    }
    if (left > 0)
        s.everyReadDroppedAll = false;
    state.counters["stepsLeft"] = double(left) / double(state.iterations());
    s.restart();
}
BENCHMARK(BM_ReadOverHistory)
    ->ArgNames({"steps", "values"})
    ->Args({0, 0})
    ->Args({kSteps, 1})
    ->Args({kSteps, kReadValues})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv, [] {
        Session &s = session();
        const double empty = median(s.readSeconds.value(0));
        for (const int values : {1, kReadValues}) {
            const double full = median(s.readSeconds.value(values));
            if (empty > 0 && full > 0)
                std::printf("read of %d values: median %.2f ms over %d steps on %d values, %.2f ms over none: "
                            "%.1f times\n",
                            kReadValues, full * 1e3, kSteps, values, empty * 1e3, full / empty);
        }
        std::printf("every run of steps left one entry per step: %s, every read left none: %s\n",
                    s.everyStepRecorded ? "yes" : "NO", s.everyReadDroppedAll ? "yes" : "NO");
        s.page.reset(); // widgets go before the application object
        return s.everyStepRecorded && s.everyReadDroppedAll ? 0 : 1;
    });
}
