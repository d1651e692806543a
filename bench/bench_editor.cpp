// Editor pages against the simulated instrument:
// - a bound check box toggled by the user, until its parameter write leaves the output port
//   (goal: median at most 1 ms), and the page's own share of it: the change path from the click
//   to the command queued;
// - reloadAllParts of a page with 100 bound check and combo boxes (goal: under 5 ms).
//   build/bench/bench_editor

#include <bench/SimulatedConnection.h>
#include <bench/WidgetBenchmarks.h>

#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/gui/framework/controls/EditorPartsCheckBox.h>
#include <ted/gui/framework/controls/EditorPartsComboBox.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <QGridLayout>

#include <chrono>

using namespace kub;
using namespace kub::ted::gui;
namespace PS = kub::skpr::sysex::PS;
using Clock = std::chrono::steady_clock;

namespace {

using enum skpr::sysex::PsParam::Tone::Id;

// Tone switches and item lists; a page binds its controls to them in turn.
constexpr uint kSwitches[] = {
    TONE_TONE_ADDITIONAL_PORTAMENTO_ONOFF,
    TONE_TONE_ADDITIONAL_LEGATO_ONOFF,
    TONE_TONE_ADDITIONAL_MONOMODE_ONOFF,
    TONE_TONE_DYNAMIC_PANNING,
    TONE_TONE_ACOUSTIC_SIM_HAMMER_RESPONSE_ENABLE,
    TONE_TONE_ACOUSTIC_SIM_LID_SIMULATOR_ENABLE,
    TONE_TONE_ACOUSTIC_SIM_DAMPER_RESO_ENABLE,
    TONE_TONE_ACOUSTIC_SIM_STRING_RESO_ENABLE,
    TONE_TONE_ACOUSTIC_SIM_DAMPER_RESO_NOISE_ENABLE,
    TONE_TONE_SYS_FX_SEND_OVERRIDE,
};
constexpr uint kItemLists[] = {
    TONE_TONE_KEYOFF_VELOCITY_SELECTOR,
    TONE_TONE_DSPPAN,
    TONE_TONE_STRETCH_TUNING,
    TONE_TONE_ACOUSTIC_SIM_HAMMER_TOUCH_TABLE,
};

// checkBoxes check boxes and comboBoxes combo boxes, bound round the lists above.
class BenchPage : public EditorWidgetBase {
public:
    BenchPage(int checkBoxes, int comboBoxes) : checkBoxes_(checkBoxes), comboBoxes_(comboBoxes) {}
    int category() const override { return PS::Tone; }
    void setupEditor() override
    {
        auto *layout = new QGridLayout(this);
        for (int i = 0; i < checkBoxes_; ++i) {
            auto *box = new EditorPartsCheckBox(this);
            layout->addWidget(box, i / 10, i % 10);
            registerParts(box, kSwitches[i % std::size(kSwitches)], {}, 0);
            checkBoxes << box;
        }
        for (int i = 0; i < comboBoxes_; ++i) {
            auto *box = new EditorPartsComboBox(this);
            layout->addWidget(box, 20 + i / 10, i % 10);
            registerParts(box, kItemLists[i % std::size(kItemLists)], {}, 0);
        }
    }
    QList<EditorPartsCheckBox *> checkBoxes;

private:
    int checkBoxes_;
    int comboBoxes_;
};

// A page on a live Work container, set up as the program's hosts do.
struct LivePage {
    ted::data::PsDataContainer container{PS::Tone};
    BenchPage page;

    LivePage(int checkBoxes, int comboBoxes) : page(checkBoxes, comboBoxes)
    {
        static const bool itemsAdded = [] {
            ted::data::PsItemStringTable::instance().addBuiltInItems();
            return true;
        }();
        Q_UNUSED(itemsAdded);
        container.setLocation(PS::Work, 0);
        page.setPsDataContainer(&container);
        page.reloadListsRecursively();
        page.setupEditor();
        page.reloadAllParts();
        container.endBusy();
    }
};

// One bound check box on a live page, with the moment and the count of the messages that left
// the output port.
struct ToggledCheckBox {
    SimulatedConnection simulated;
    LivePage live{1, 0};
    EditorPartsCheckBox *box = live.page.checkBoxes.first();
    OutputPortWatch port{simulated.communicator};

    ~ToggledCheckBox() { simulated.communicator->closeDevice(); }
};

void BM_CheckBoxToggleToOutputPort(benchmark::State &state)
{
    ToggledCheckBox t;
    if (!t.simulated.connected) {
        state.SkipWithError("no simulated instrument");
        return;
    }
    for (auto _ : state) {
        t.port.sentAt = 0;
        const auto start = Clock::now();
        t.box->click();
        while (t.port.sentAt == 0) {
        }
        const auto elapsed = t.port.lastSent() - start;
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
    }
}
BENCHMARK(BM_CheckBoxToggleToOutputPort)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The page's share of the above: from the click to the write queued for the communication
// thread (the control's report, the container's store and send, the undo entry).
void BM_CheckBoxToggleChangePath(benchmark::State &state)
{
    ToggledCheckBox t;
    if (!t.simulated.connected) {
        state.SkipWithError("no simulated instrument");
        return;
    }
    for (auto _ : state) {
        const int sentBefore = t.port.sent;
        const auto start = Clock::now();
        t.box->click();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        // Not timed: the write leaves before the next click, so no queue builds up.
        while (t.port.sent == sentBefore) {
        }
    }
}
BENCHMARK(BM_CheckBoxToggleChangePath)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_ReloadAllParts100(benchmark::State &state)
{
    LivePage live(50, 50);
    for (auto _ : state)
        live.page.reloadAllParts();
}
BENCHMARK(BM_ReloadAllParts100)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
