// A stage-setting data file (11,640 bytes) parsed and serialised as a whole.
//   build/bench/bench_datafiles

#include <sk/source/data/DataCategories.h>
#include <sk/source/data/Vk451Info.h>
#include <sk/source/file/KtDataFiles.h>
#include <sk/source/file/format/KtFormat.h>

#include <QRandomGenerator>

#include <benchmark/benchmark.h>

using namespace kub::skpr;

namespace {

// Builds the same image on each call: the fixed seed repeats the byte sequence, so timings from
// separate runs compare like with like.
QByteArray stageSettingFile()
{
    QRandomGenerator random(1);
    // Left uninitialised because the loop below writes every byte, with values 0 to 255 (the bound
    // 256 is excluded).
    QByteArray body(11612, Qt::Uninitialized);
    for (char &c : body)
        c = char(random.bounded(256));
    return file::kt::singleBodyImage("ZPF", 3, 2, body);
}

} // namespace

static void BM_ParseStageSetting(benchmark::State &state)
{
    data::currentKeyboardInfo = data::KeyboardInfo::defaultInfo();
    const QByteArray image = stageSettingFile();
    // Created once outside the timed loop, so each iteration parses into the same, already filled
    // object and creation costs nothing.
    const auto stage = data::PatchDataCategory::instance()->createFile();
    for (auto _ : state) {
        const int result = stage->parse(image);
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(state.iterations() * image.size());
}
BENCHMARK(BM_ParseStageSetting);

static void BM_SerialiseStageSetting(benchmark::State &state)
{
    // Set here as well, so this benchmark does not depend on the parse benchmark having run first.
    data::currentKeyboardInfo = data::KeyboardInfo::defaultInfo();
    const auto stage = data::PatchDataCategory::instance()->createFile();
    stage->parse(stageSettingFile());
    QByteArray out;
    for (auto _ : state) {
        stage->serialise(out);
        benchmark::DoNotOptimize(out.data());
    }
    // Read after the loop, when out holds the last serialised image.
    state.SetBytesProcessed(state.iterations() * out.size());
}
BENCHMARK(BM_SerialiseStageSetting);

BENCHMARK_MAIN();
