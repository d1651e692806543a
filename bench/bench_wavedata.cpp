// The wave data export of 64 MiB of PCM waves across a bank boundary: a 40 MiB wave, then a
// 24 MiB one that ends on the boundary and so goes after 24 MiB + 8 bytes of fill, all byte-swapped,
// written as the image, the fill log and the C source. Goal: under 1 s; reported as wave bytes
// per second.

#include <ted/data/EditorSettings.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/gui/framework/form/WaveDataExport.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace kub::ted::data;

namespace {

constexpr qsizetype kMiB = 1024 * 1024;

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

void BM_ExportAcrossABank(benchmark::State &state)
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    QStringList sets;
    const std::pair<const char *, qsizetype> waves[] = {{"Low", 40 * kMiB}, {"High", 24 * kMiB}};
    for (const auto &[name, size] : waves) {
        const QString set = folder.absoluteFilePath(QStringLiteral("%1.waveparam").arg(QLatin1String(name)));
        write(set, "|WAVEPARAM_WAVE_FORMAT|0\tPCM\n");
        write(folder.absoluteFilePath(QStringLiteral("%1.wavedata").arg(QLatin1String(name))), QByteArray(size, 0x5A));
        sets << set;
    }
    for (auto _ : state)
        exportWaveData(sets, dir.path(), dir.path(), folder.absoluteFilePath(QStringLiteral("ps_wavedata.c")),
                       folder.absoluteFilePath(QStringLiteral("fill.log")), nullptr);
    state.SetBytesProcessed(state.iterations() * 64 * kMiB);
}
BENCHMARK(BM_ExportAcrossABank)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    PsItemStringTable::instance().addBuiltInItems();
    EditorSettings::instance()->values[QStringLiteral("WaveDataOffsetAdr")] = QStringLiteral("0");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
