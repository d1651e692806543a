// The C-source export: a whole stage setting (8,615 placeholders) and a list of 16 tones, each
// file holding a value for every key of its template. Goal: under 20 ms each.

#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/data/PsTemplate.h>
#include <ted/gui/framework/form/PsSourceData.h>

#include <QApplication>
#include <QBuffer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace kub::ted;
namespace PS = kub::skpr::sysex::PS;

namespace {

// A parameter-set text file with every key of the template at its default.
QString savedDefaults(int category, const QString &path)
{
    data::PsDataContainer set(category);
    set.endBusy();
    set.sendLevel = -1;
    for (const QString &key : data::PsGetTemplateKeys(category))
        set.setValueStringByKey(key, set.valueStringByKey(key));
    set.save(path);
    return path;
}

void writeSource(benchmark::State &state, int category, const QStringList &files)
{
    for (auto _ : state) {
        QBuffer source;
        gui::PsWriteSourceData(category, PS::Preset, files, &source, gui::PsSourceConstUnlessWin32);
        benchmark::DoNotOptimize(source.data());
    }
}

void BM_PatchSetSource(benchmark::State &state)
{
    QTemporaryDir dir;
    writeSource(state, PS::Patch, {savedDefaults(PS::Patch, dir.filePath("Stage.patch"))});
}
BENCHMARK(BM_PatchSetSource)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_SixteenToneSource(benchmark::State &state)
{
    QTemporaryDir dir;
    QStringList files;
    for (int i = 0; i < 16; ++i)
        files << savedDefaults(PS::Tone, dir.filePath(QStringLiteral("Tone%1.tone").arg(i)));
    writeSource(state, PS::Tone, files);
}
BENCHMARK(BM_SixteenToneSource)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    data::PsItemStringTable::instance().addBuiltInItems();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
