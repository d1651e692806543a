// The stage setting's thirteen controller assign units (four knobs, six sliders, the modulation
// controller, two pedals: 26 target lists of 182 items) on one Patch container, as a stage-setting
// change redoes them: their item lists registered and handed to the controls, then every control
// reloaded (goal: median under 20 ms).
//   build/bench/bench_assigneditors

#include <bench/WidgetBenchmarks.h>

#include <ted/gui/editors/zone/PatchCommonKnobSliEditWidget.h>
#include <ted/gui/editors/zone/PatchCommonPedalEditWidget.h>

#include <sk/source/data/Vk451Info.h>
#include <sk/source/ps/PsCatalog.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <QComboBox>

#include <chrono>

using namespace kub;
using namespace kub::ted::gui;
namespace PS = kub::skpr::sysex::PS;
using Clock = std::chrono::steady_clock;

namespace {

// The common settings' share of a stage setting: only the assign units.
class AssignUnits : public EditorWidgetBase {
public:
    int category() const override { return PS::Patch; }
    void setupEditor() override
    {
        for (int i = 0; i < 4; ++i)
            addChildEditor(new PatchCommonKnobSliEditWidget(this, i, PatchCommonKnobSliEditWidget::Knob));
        for (int i = 0; i < 6; ++i)
            addChildEditor(new PatchCommonKnobSliEditWidget(this, i, PatchCommonKnobSliEditWidget::Slider));
        addChildEditor(new PatchCommonKnobSliEditWidget(this, 0, PatchCommonKnobSliEditWidget::Modulation));
        for (int i = 0; i < 2; ++i)
            addChildEditor(new PatchCommonPedalEditWidget(this, i));
    }
};

void BM_AssignUnitsReload(benchmark::State &state)
{
    skpr::data::currentKeyboardInfo = skpr::data::Vk451Info::instance();
    ted::data::PsItemStringTable::instance().addBuiltInItems();
    ted::data::PsDataContainer container(PS::Patch);
    container.sendLevel = -1; // the instrument plays no part here
    AssignUnits page;
    page.setPsDataContainer(&container);
    page.reloadListsRecursively();
    page.setupEditor();
    page.reloadAllParts();
    container.endBusy();

    for (auto _ : state) {
        const auto start = Clock::now();
        page.reloadListsRecursively();
        page.reloadAllParts();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    int targets = 0;
    for (QComboBox *box : page.findChildren<QComboBox *>())
        if (box->objectName().startsWith(QLatin1String("Target")))
            targets += box->count() == 182 ? 1 : 0;
    state.counters["target lists of 182"] = targets;
}
BENCHMARK(BM_AssignUnitsReload)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
