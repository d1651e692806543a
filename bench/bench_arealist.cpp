// Listing every area of the largest category (the 1,000 phrase areas) in the instrument area
// list against the simulated instrument, with no MIDI OUT interval: the list is scrolled from top
// to bottom a page at a time, each page waited for until its rows are read.
//   build/bench/bench_arealist
// The time includes the list's 100 ms rest before each page's reads. Counters: the queries the
// instrument answered, the distinct areas among them (each area is to be read once) and the pages.

#include <bench/SimulatedConnection.h>
#include <bench/WidgetBenchmarks.h>

#include <sk/source/data/DataCategories.h>
#include <sk/source/gui/lists/KeyboardTreeView.h>

#include <QElapsedTimer>
#include <QScrollBar>
#include <QSet>
#include <QStandardItemModel>

#include <benchmark/benchmark.h>

using namespace kub::skpr;
using gui::KeyboardTreeView;

namespace {

struct Bench : SimulatedConnection {
    Bench()
    {
        for (int area = 0; area < 1000; area += 3)
            instrument.setArea(sysex::PS::PhraseDir, sysex::PS::User, area, true, QStringLiteral("Phrase %1").arg(area),
                               1000 + area);
    }
};

// Whether every row in view shows what its area holds.
bool pageRead(KeyboardTreeView &list)
{
    const auto *rows = static_cast<QStandardItemModel *>(list.model());
    const QModelIndex top = list.indexAt(QPoint(0, 0));
    const QModelIndex bottom = list.indexAt(QPoint(0, list.viewport()->height() - 1));
    const int last = bottom.isValid() ? bottom.row() : rows->rowCount() - 1;
    for (int row = qMax(top.row(), 0); row <= last; ++row) {
        if (rows->item(row, 1)->text() == KeyboardTreeView::kLoadingText)
            return false;
    }
    return true;
}

bool waitForPage(KeyboardTreeView &list)
{
    QElapsedTimer waited;
    waited.start();
    while (!pageRead(list)) {
        if (waited.hasExpired(10000))
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents); // asleep between events
    }
    return true;
}

} // namespace

static void BM_ListAllPhraseAreas(benchmark::State &state)
{
    static Bench b;
    KeyboardTreeView list;
    list.setCommunicator(b.communicator);
    list.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list.resize(400, 600);
    list.show();
    qint64 answered = 0;
    qsizetype distinct = 0;
    int pages = 0;
    for (auto _ : state) {
        b.instrument.clearAreaQueries();
        list.reload(data::PhraseDataCategory::instance());
        QScrollBar *bar = list.verticalScrollBar();
        pages = 0;
        for (;;) {
            ++pages;
            if (!waitForPage(list)) {
                state.SkipWithError("a page was not read");
                return;
            }
            if (bar->value() >= bar->maximum())
                break;
            bar->setValue(bar->value() + bar->pageStep());
        }
        QSet<int> areas;
        for (const auto &query : b.instrument.areaQueries()) {
            answered += query.answered;
            areas.insert(query.area.number);
        }
        distinct = areas.size();
        state.PauseTiming();
        list.reload(data::PatchDataCategory::instance()); // the next round starts at the top
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["queries"] = benchmark::Counter(double(answered), benchmark::Counter::kAvgIterations);
    state.counters["areas"] = double(distinct);
    state.counters["pages"] = pages;
}
BENCHMARK(BM_ListAllPhraseAreas)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
