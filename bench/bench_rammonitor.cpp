// The System page's monitors against the simulated instrument: a read of all 2048 MPRAM words
// with no pause between messages (one address send and one waited request each; goal: median
// under 1 s), and a coefficient file of four FIR tables loaded into a FIR unit, first table shown
// (goal under 10 ms).
//   build/bench/bench_rammonitor

#include <bench/SimulatedConnection.h>
#include <bench/WidgetBenchmarks.h>

#include <ted/gui/editors/dsp/DspRamMonitorFirUnitWidget.h>
#include <ted/gui/editors/dsp/DspRamMonitorRamUnitWidget.h>
#include <ted/gui/editors/dsp/DspRamMonitorWidget.h>
#include <ted/gui/editors/dsp/SystemEditorWidget.h>

#include <ted/data/PsDataContainer.h>

#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace kub;
namespace PS = kub::skpr::sysex::PS;

namespace {

// Times two jobs of the System page's monitor widgets: reading memory words through a simulated
// instrument, and loading a generated coefficient file. The read goes through a whole page built
// by this struct, pressing its real button; the load uses a bare monitor window with no connection
// opened. Both find their target by position in a unit list, so reordering those lists changes
// what is measured. The page is declared after the container it points to, so it is destroyed
// first.
struct SystemPage {
    ted::data::PsDataContainer container{PS::System};
    ted::gui::SystemEditorWidget page;

    SystemPage()
    {
        container.setLocation(PS::Work, 0);
        page.setPsDataContainerAndReload(&container);
        page.setupEditor();
        container.endBusy();
    }
};

void BM_MpramReadAll(benchmark::State &state)
{
    SimulatedConnection simulated;
    if (!simulated.connected) {
        state.SkipWithError("no simulated instrument");
        return;
    }
    SystemPage p;
    ted::gui::DspRamMonitorRamUnitWidget *mpRam = p.page.dspRamMonitor()->ramUnits()[5];
    mpRam->setReadAddress(0);
    mpRam->setReadSize(2048);
    // Found by object name: renaming either widget in the form gives a null pointer here, which is
    // then dereferenced.
    auto *read = mpRam->findChild<QPushButton *>(QStringLiteral("readButton"));
    auto *table = mpRam->findChild<QTableWidget *>(QStringLiteral("tableWidget"));
    for (auto _ : state) {
        read->click();
        // Rows count from zero, so row 2047 holds the last of the 2048 words.
        if (!table->item(2047, 0))
            state.SkipWithError("the read stopped early");
    }
    simulated.communicator->closeDevice();
}
BENCHMARK(BM_MpramReadAll)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FirFileLoad(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("fir.txt"));
    {
        // The inner block closes the file on leaving, which flushes the buffered text before the
        // load reads it.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the file");
            return;
        }
        for (int t = 0; t < 4; ++t) {
            file.write("// Table " + QByteArray::number(t) + "\n{\n");
            // Each value is masked to 20 bits, so at most five hex digits: table 1, entry 2 gives
            // 7919 + 209458 = 217377, written as 0x35121.
            for (int i = 0; i < 512; ++i)
                file.write("0x" + QByteArray::number((t * 7919 + i * 104729) & 0xFFFFF, 16) + ", // " +
                           QByteArray::number(i) + "\n");
            file.write("};\n");
        }
    }
    ted::data::PsDataContainer container{PS::System};
    ted::gui::DspRamMonitorWidget window;
    window.setPsDataContainer(&container);
    window.setupEditor();
    ted::gui::DspRamMonitorFirUnitWidget *unit = window.firUnits()[0];
    for (auto _ : state) {
        if (!unit->loadTableFile(path))
            state.SkipWithError("the file was refused");
    }
}
BENCHMARK(BM_FirFileLoad)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
