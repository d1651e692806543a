// The Tone editor window: a change of the current entry of a 370-entry Preset list while three
// more entries are selected, that is the current set and three linked sets read from their
// files and the tone page reloaded (goal: median under 30 ms).
//   build/bench/bench_editorform

#include <bench/FormDataFolder.h>
#include <bench/SimulatedConnection.h>
#include <bench/WidgetBenchmarks.h>

#include <ted/gui/editors/tone/ToneEditorForms.h>

#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <QTemporaryDir>
#include <QTreeWidget>

using namespace kub::ted::gui;
namespace PS = kub::skpr::sysex::PS;

namespace {

constexpr int kEntries = 370;
constexpr int kLinked = 3;

void BM_ToneFormEntryChange(benchmark::State &state)
{
    SimulatedConnection simulated;
    kub::ted::data::PsItemStringTable::instance().addBuiltInItems();
    QTemporaryDir folder;
    prepareFormFolder(folder, PS::Tone, kEntries);
    ToneEditor form;
    form.initialize();
    form.endContainerBusy();
    auto *list = form.findChild<QTreeWidget *>(QStringLiteral("psTreeWidget"));

    int row = 0;
    for (auto _ : state) {
        row = (row + kLinked + 1) % (kEntries - kLinked);
        // One selection change: the current entry with three more selected.
        QItemSelection selection;
        const QModelIndex first = list->model()->index(row, 0);
        const QModelIndex last = list->model()->index(row + kLinked, 1);
        selection.select(first, last);
        list->selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
        list->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    }
    if (form.container()->name != list->topLevelItem(row)->text(1) || list->selectedItems().size() != kLinked + 1
        || !form.editor()->isEnabled())
        state.SkipWithError("the entry was not loaded");
}
BENCHMARK(BM_ToneFormEntryChange)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
