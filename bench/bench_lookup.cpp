// A lookup box of 720 tone names bound on a Tone page against the simulated instrument: one
// character typed while the box has the focus, until the candidate list is filtered, shown and
// painted (goal: under 5 ms).
//   build/bench/bench_lookup

#include <bench/SimulatedConnection.h>
#include <bench/WidgetBenchmarks.h>

#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/gui/framework/controls/LookupComboBox.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QVBoxLayout>

#include <chrono>

using namespace kub;
using namespace kub::ted::gui;
namespace PS = kub::skpr::sysex::PS;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kNames = 720;
constexpr uint kTimbreNumber = skpr::sysex::PsParam::Tone::TONE_TONE_KEYON_TIMBRE_NUM;

// The key-on timbre number with 720 names as its items.
class LookupPage : public EditorWidgetBase {
public:
    // The category under which the names are added to the string table and the container is made,
    // so all three have to agree.
    int category() const override { return PS::Tone; }
    void setupEditor() override
    {
        auto *layout = new QVBoxLayout(this);
        box = new LookupComboBox(this);
        layout->addWidget(box);
        registerParts(box, kTimbreNumber, {}, 0);
    }
    // Null until setupEditor() has run; the page owns the box as its Qt parent.
    LookupComboBox *box = nullptr;
};

// Delivers a key press with no release. sendEvent returns only after the event was handled and
// takes no ownership, so the event can live on the stack.
void sendKey(QWidget *to, int key, const QString &text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(to, &press);
}

void BM_LookupTypeOneCharacter(benchmark::State &state)
{
    SimulatedConnection simulated;
    if (!simulated.connected) {
        state.SkipWithError("no simulated instrument");
        return;
    }
    QStringList names;
    const char *const kinds[] = {"Grand", "Upright", "E.Piano", "Organ", "Strings", "Pad"};
    // The number is padded to three digits and makes each name unique: i = 7 gives 7 % 6 = 1,
    // hence "Upright 007". No kind contains a digit, so a typed digit can match only in the
    // number.
    for (int i = 0; i < kNames; ++i)
        names << QStringLiteral("%1 %2").arg(QLatin1String(kinds[i % std::size(kinds)])).arg(i, 3, 10, QLatin1Char('0'));
    ted::data::PsItemStringTable::instance().addItems(PS::Tone, kTimbreNumber, names);

    // Declared before the page, which is given its address, so that it is destroyed after the
    // page.
    ted::data::PsDataContainer container(PS::Tone);
    LookupPage page;
    page.setPsDataContainer(&container);
    page.reloadListsRecursively();
    page.setupEditor();
    page.reloadAllParts();
    container.endBusy();
    page.show();
    // Qt gives a widget the keyboard focus only in the active window, so this comes before
    // setFocus().
    QApplication::setActiveWindow(&page);
    page.box->setFocus();
    QCoreApplication::processEvents();

    int candidates = 0;
    for (auto _ : state) {
        // With the old text selected, the typed character replaces it instead of being appended to
        // it.
        page.box->lineEdit()->selectAll();
        const auto start = Clock::now();
        sendKey(page.box, Qt::Key_7, QStringLiteral("7"));
        QCoreApplication::processEvents(); // the list's paint
        const auto elapsed = Clock::now() - start;
        if (!page.box->isCandidateListShown()) {
            state.SkipWithError("the candidate list did not open");
            break;
        }
        // Manual time is given in seconds; the check above and the Escape below stay outside it.
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
        candidates = page.box->candidateView()->model()->rowCount();
        sendKey(page.box->candidateView(), Qt::Key_Escape);
    }
    // The row count of the last completed iteration, 0 if the first one failed.
    state.counters["candidates"] = candidates;
    simulated.communicator->closeDevice();
}
// Reported in microseconds, so the goal of 5 ms reads as 5000.
BENCHMARK(BM_LookupTypeOneCharacter)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
