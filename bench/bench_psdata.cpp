// A whole stage setting (8,615 values) as the parameter editors handle it: saved to and loaded
// from its text file, and built from the defaults of every element (goal: each under 20 ms);
// and the parameter list export of the largest template.

#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/data/PsParameterList.h>
#include <ted/data/PsTemplate.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace kub::ted::data;

namespace {

// A container without sends: nothing here reaches an instrument.
std::unique_ptr<PsDataContainer> patchWithDefaults()
{
    auto c = std::make_unique<PsDataContainer>(PS::Patch);
    c->endBusy();
    c->sendLevel = -1;
    for (const QString &key : PsGetTemplateKeys(PS::Patch))
        c->setValueStringByKey(key, c->valueStringByKey(key));
    return c;
}

void BM_BuildPatchWithDefaults(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(patchWithDefaults());
}
BENCHMARK(BM_BuildPatchWithDefaults)->Unit(benchmark::kMillisecond);

void BM_SavePatchFile(benchmark::State &state)
{
    QTemporaryDir dir;
    const auto c = patchWithDefaults();
    const QString path = dir.filePath("Stage.patch");
    for (auto _ : state)
        c->save(path);
}
BENCHMARK(BM_SavePatchFile)->Unit(benchmark::kMillisecond);

void BM_LoadPatchFile(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Stage.patch");
    patchWithDefaults()->save(path);
    PsDataContainer c(PS::Patch);
    for (auto _ : state)
        c.load(path, QStringLiteral("Stage"), PS::Work, 0);
}
BENCHMARK(BM_LoadPatchFile)->Unit(benchmark::kMillisecond);

// The parameter list CSV of one empty parameter-set file for the largest template (LMPiano):
// every cell a default. Goal: under 50 ms.
void BM_ExportEmptyLMPianoCsv(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Empty.lmpiano");
    QFile empty(path);
    empty.open(QIODevice::WriteOnly);
    empty.close();
    for (auto _ : state) {
        QBuffer csv;
        PsOutputParameterListCsv(PS::LMPiano, PS::User, {path}, &csv);
        benchmark::DoNotOptimize(csv.data());
    }
}
BENCHMARK(BM_ExportEmptyLMPianoCsv)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    PsItemStringTable::instance().addBuiltInItems();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
