// A whole stage setting (8,615 values) as the parameter editors handle it: saved to and loaded
// from its text file, and built from the defaults of every element. Goal: each under 20 ms.

#include <PsDataContainer.h>
#include <PsItemStringTable.h>
#include <PsTemplate.h>

#include <QCoreApplication>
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
