// Painting the wave split editor's key split view at 1200 x 120 with 16 splits of 8 keys each,
// into an image as the window system would ask for it.
//   build/bench/bench_keysplitview --benchmark_repetitions=10
// Goal: under 2 ms a paint.

#include <ted/gui/editors/tone/KeySplitView.h>

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

namespace {

void BM_PaintSixteenSplits(benchmark::State &state)
{
    kub::ted::gui::KeySplitView view;
    view.resize(1200, 120);
    QList<int> highKeys;
    for (int split = 0; split < 16; ++split)
        highKeys << 8 * split + 7;
    view.setHighKeys(highKeys);
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        view.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PaintSixteenSplits)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
