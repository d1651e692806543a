// A bound dial on a Tone page against the simulated instrument, dragged by mouse over 100 steps of
// one pixel (one value each): one move, until its parameter write leaves the output port (goal:
// median at most 1 ms).
//   build/bench/bench_dial
// Afterwards every drag must have left exactly one undo item, from its first value to its last.

#include <bench/SimulatedConnection.h>
#include <bench/WidgetBenchmarks.h>

#include <tests/support/ParameterWrites.h>

#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/gui/framework/controls/EditorPartsDial2.h>
#include <ted/gui/framework/page/EditorPartsUndoBufferItem.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>
#include <ted/gui/framework/undo/UndoBuffer.h>

#include <QApplication>
#include <QMouseEvent>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

using namespace kub;
using namespace kub::ted::gui;
namespace PS = kub::skpr::sysex::PS;
using Clock = std::chrono::steady_clock;

namespace {

using enum skpr::sysex::PsParam::Tone::Id;

constexpr int kSteps = 100;
constexpr int kStartValue = 10;
constexpr int kPressY = 200;

class DialPage : public EditorWidgetBase {
public:
    int category() const override { return PS::Tone; }
    void setupEditor() override
    {
        dial = new EditorPartsDial2(this);
        dial->setGeometry(10, 10, 35, 35);
        registerParts(dial, TONE_TONE_LFO_VIB_RATE, {}, 0);
        dial->setValuePerPixel(1.0);
    }
    EditorPartsDial2 *dial = nullptr;
};

void sendMouse(QWidget *to, QEvent::Type type, int y)
{
    const QPointF pos(17, y);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, to->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      held, Qt::NoModifier);
    QApplication::sendEvent(to, &event);
}

// The page on Work tone 0, with the moment and the count of the messages that left the output port,
// and what each drag left in the undo history.
struct Session {
    SimulatedConnection simulated;
    ted::data::PsDataContainer container{PS::Tone};
    std::unique_ptr<DialPage> page = std::make_unique<DialPage>();
    OutputPortWatch port{simulated.communicator};
    std::vector<double> moveSeconds; // every move of every drag
    int drags = 0;
    int dragsWithOneItem = 0;

    Session()
    {
        container.setLocation(PS::Work, 0);
        page->setPsDataContainer(&container);
        page->setupEditor();
        page->reloadAllParts();
        container.endBusy();
    }

    // Every drag starts from the same value, stored and sent, with an empty history.
    void prepareDrag()
    {
        page->dial->setValue(kStartValue);
        page->clearUndoBuffer();
        takeParameterWrites(simulated.instrument);
    }

    // After the release: one item from the first value to the last.
    void checkDrag()
    {
        ++drags;
        const auto &items = page->undoBuffer()->items();
        if (items.size() != 2) // the null item and the drag
            return;
        auto *item = dynamic_cast<EditorPartsUndoBufferItem *>(items.last().get());
        if (item && item->entries().size() == 1
            && item->entries().first().oldValue == QString::number(kStartValue)
            && item->entries().first().newValue == QString::number(kStartValue + kSteps))
            ++dragsWithOneItem;
    }
};

Session &session()
{
    static Session s;
    return s;
}

void BM_DialDragMoveToOutputPort(benchmark::State &state)
{
    Session &s = session();
    if (!s.simulated.connected) {
        state.SkipWithError("no simulated instrument");
        return;
    }
    EditorPartsDial2 *dial = s.page->dial;
    s.prepareDrag();
    sendMouse(dial, QEvent::MouseButtonPress, kPressY);
    int y = kPressY;
    for (auto _ : state) {
        s.port.sentAt = 0;
        const auto start = Clock::now();
        sendMouse(dial, QEvent::MouseMove, --y);
        while (s.port.sentAt == 0) {
            if (Clock::now() - start > std::chrono::seconds(1)) {
                state.SkipWithError("the move sent nothing");
                break;
            }
        }
        const auto elapsed = s.port.lastSent() - start;
        const double seconds = std::chrono::duration<double>(elapsed).count();
        state.SetIterationTime(seconds);
        s.moveSeconds.push_back(seconds);
    }
    sendMouse(dial, QEvent::MouseButtonRelease, y);
    s.checkDrag();
}
BENCHMARK(BM_DialDragMoveToOutputPort)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kSteps)
    ->Repetitions(20)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv, [] {
        Session &s = session();
        takeParameterWrites(s.simulated.instrument);
        const bool stored =
            s.simulated.instrument.value(PS::Tone, PS::Work, 0, TONE_TONE_LFO_VIB_RATE, {}, 0) == kStartValue + kSteps;
        const bool oneItem = s.drags > 0 && s.dragsWithOneItem == s.drags;
        auto &moves = s.moveSeconds;
        const auto middle = moves.begin() + std::ptrdiff_t(moves.size() / 2);
        std::nth_element(moves.begin(), middle, moves.end());
        if (!moves.empty())
            std::printf("median of %zu moves: %.1f us\n", moves.size(), *middle * 1e6);
        s.page.reset(); // widgets go before the application object
        s.simulated.communicator->closeDevice();
        std::printf("drags: %d, each left one undo item: %s, the instrument holds the last value: %s\n", s.drags,
                    oneItem ? "yes" : "NO", stored ? "yes" : "NO");
        return oneItem && stored ? 0 : 1;
    });
}
