// The Tone editor window: a change of the current entry of a 370-entry Preset list while three
// more entries are selected, that is the current set and three linked sets read from their
// files and the tone page reloaded (goal: median under 30 ms).
//   build/bench/bench_editorform

#include <bench/SimulatedConnection.h>
#include <bench/WidgetBenchmarks.h>

#include <ted/gui/editors/tone/ToneEditorForms.h>

#include <ted/data/EditorSettings.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/data/PsListFile.h>
#include <ted/data/PsTemplate.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace kub::ted::gui;
using kub::ted::data::EditorSettings;
namespace PS = kub::skpr::sysex::PS;

namespace {

constexpr int kEntries = 370;
constexpr int kLinked = 3;

// A Preset list of 370 sets, each holding every Tone element.
void prepareFolder(const QTemporaryDir &folder)
{
    auto &values = EditorSettings::instance()->values;
    values[EditorSettings::categoryKey(PS::Tone, EditorSettings::Directory)] = folder.filePath(QStringLiteral("Data"));
    values[EditorSettings::categoryKey(PS::Tone, EditorSettings::PresetList)] = folder.filePath(QStringLiteral("tone.lst"));
    values[EditorSettings::categoryKey(PS::Tone, EditorSettings::PresetNumber)] = kEntries;
    QStringList names;
    kub::ted::data::PsDataContainer set(PS::Tone);
    set.endBusy();
    set.sendLevel = -1;
    const QStringList keys = kub::ted::data::PsGetTemplateKeys(PS::Tone);
    for (int i = 0; i < kEntries; ++i) {
        names << QStringLiteral("Tone %1").arg(i, 3, 10, QLatin1Char('0'));
        for (const QString &key : keys)
            set.setValueStringByKey(key, set.defaultValueString(key));
        set.save(QDir(folder.filePath(QStringLiteral("Data"))).filePath(kub::ted::data::PsDataContainer::fileName(PS::Tone, names.last())));
    }
    kub::ted::data::PsListFile(names).write(folder.filePath(QStringLiteral("tone.lst")));
}

void BM_ToneFormEntryChange(benchmark::State &state)
{
    SimulatedConnection simulated;
    kub::ted::data::PsItemStringTable::instance().addBuiltInItems();
    QTemporaryDir folder;
    prepareFolder(folder);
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
