// The parameter edit mode's data selector and its number-and-name lookups, against the simulated
// instrument: the lists by memory type and timbre, the choice it returns, and the user names it
// reads one after the other (retries, stale answers, closing).

#include <ped/gui/selector/EditDataSelector.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/AbstractCommand.h>
#include <sk/source/comm/CommandResults.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/data/DataCategory.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/midi/sysex/IPRDecoder.h>
#include <sk/source/midi/sysex/MsgError.h>
#include <sk/source/ps/PsParameterNames.h>

#include <tests/support/ProgramConsole.h>
#include <tests/support/SilenceAfter.h>
#include <tests/support/TestMain.h>

#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTreeWidget>

#include <memory>

using kub::ped::gui::EditDataSelector;
using platform::instrument::SimulatedInstrument;
namespace PS = kub::skpr::sysex::PS;
namespace PsParam = kub::skpr::sysex::PsParam;
using Selection = EditDataSelector::Selection;

namespace {

// Each of the eleven failed reads below can cost one such timeout, so 11 × 250 ms = 2750 ms stays
// far inside the 30 s that test allows.
constexpr int kShortTimeoutMs = 250;
// Longer than any wait of a test: a read the instrument never answers holds its queue that long.
constexpr int kLongTimeoutMs = 30000;

// Reads the global keyboard model without a null check, so a model must be set. The _data
// functions may call it because Qt Test runs initTestCase() before them.
QString label(int category, int memType, int number)
{
    return kub::skpr::data::currentKeyboardInfo->dataNumberText(category, memType, number);
}

// A selector as callers make one: the child of a parentless widget that lives for the call.
struct Dialog {
    // The parent owns the selector through Qt's object tree. It has to be declared first, because
    // the next initializer already uses it, and resetting it leaves the selector pointer dangling.
    std::unique_ptr<QWidget> parent = std::make_unique<QWidget>();
    EditDataSelector *selector = new EditDataSelector(parent.get());

    // Widgets are found by object name, so a renamed widget makes these helpers return null and
    // the test crash instead of failing a comparison.
    QTreeWidget *list() const { return selector->findChild<QTreeWidget *>(QStringLiteral("dataList")); }
    QRadioButton *radio(const char *name) const { return selector->findChild<QRadioButton *>(QLatin1String(name)); }
    QStringList column(int column) const
    {
        QStringList texts;
        for (int row = 0; row < list()->topLevelItemCount(); ++row)
            texts << list()->topLevelItem(row)->text(column);
        return texts;
    }
    // The selection is a local that ends with this call, so nothing may reach it through the
    // pointer afterwards. Tests read the outcome from selector->selection() instead.
    void open(int memType, unsigned category, int number = 0)
    {
        Selection selection{memType, category, number, {}};
        selector->setCurrentData(&selection);
    }
    // QStringList::contains() compares whole texts, so this stays true until the last row has its
    // name, "<Empty>" or "<Error>". An empty list counts as loaded, and a wait on it ends at once.
    bool loading() const { return column(2).contains(EditDataSelector::kLoadingText); }
};

// The parameter reads the instrument got, as (category, parameter id, first element).
QList<std::tuple<int, int, int>> parameterReads(const SimulatedInstrument &instrument)
{
    // Reads are kept in the order of the log, so a comparison with an expected list checks their
    // sequence as well as their number.
    QList<std::tuple<int, int, int>> reads;
    for (const SimulatedInstrument::LogEntry &entry : instrument.log()) {
        if (!entry.incoming)
            continue;
        // A fresh decoder for each entry keeps a message that failed to decode from affecting the
        // next one.
        kub::skpr::sysex::IPRDecoder decoder;
        try {
            decoder.decode(entry.bytes);
        } catch (const kub::skpr::sysex::msg_error &) {
            // A message that does not decode as a parameter message is passed over, not reported.
            // Tests that want no traffic at all therefore check the log itself.
            continue;
        }
        reads << std::tuple(int(decoder.header().area.category), int(decoder.header().parameterId),
                            int(decoder.header().index));
    }
    return reads;
}

// Whether an area read the test queued itself came back answered.
class AreaProbe : public QObject
{
    Q_OBJECT

public:
    // Stays false while no answer has come and also when the read came back with an error, so
    // waiting for true means waiting for a successful read.
    bool answered = false;

public slots:
    // The slot is connected by its text through SLOT(), which is resolved at run time. A changed
    // name or argument type would still compile, but the answer would never arrive.
    void onPsDataGot(QVariant result)
    {
        answered = result.value<kub::skpr::comm::AreaData>().errorCode == kub::skpr::comm::CommandErrorCode::None;
    }
};

} // namespace

// Qt Test runs the private slots in the order declared, with init() and cleanup() around each data
// row. All tests share one instrument and one communicator, so what a test changes there must be
// undone before the next.
class TestEditDataSelector : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // The dialog.
    void form();
    void windowFlagsTraceOnlyWhenAskedFor_data();
    void windowFlagsTraceOnlyWhenAskedFor();
    void userRowCounts_data();
    void userRowCounts();
    void specialAndPresetRows_data();
    void specialAndPresetRows();
    void melodyRadioStandsForMelodyTones_data();
    void melodyRadioStandsForMelodyTones();
    void timbresForZone_data();
    void timbresForZone();
    void titles_data();
    void titles();
    void okReturnsTheRowsLabel();
    void okWithoutARowKeepsTheDialogOpen();
    void markedRows();

    // User names against the instrument.
    void userNamesInAscendingOrderEachAskedOnce();
    void tenFailuresAreRetriedTheEleventhShowsError();
    void timbreSwitchMidChainAsksNothingTwice();
    void closingOrDestroyingStopsTheChain_data();
    void closingOrDestroyingStopsTheChain();
    void closingDropsEveryChain();

    // Lookups.
    void lookupLabelsAndPresetNames_data();
    void lookupLabelsAndPresetNames();
    void userNameIsShapedForALabel();
    void currentDataNameIsShapedForALabel();
    void silentFirstReadMakesNoSecond();
    void otherCategoriesAskNothing();
    void withoutAModelNothingIsNamed();

private:
    void waitUntilQuiet();

    std::unique_ptr<SimulatedInstrument> instrument_;
    // Points to the communicator's single instance; cleanupTestCase() deletes it.
    kub::skpr::comm::KeyboardCommunicator *communicator_ = nullptr;
};

void TestEditDataSelector::initTestCase()
{
    // The instrument has to exist before the communicator connects, since its port name is used
    // for both directions.
    instrument_ = std::make_unique<SimulatedInstrument>();
    communicator_ = kub::skpr::comm::KeyboardCommunicator::instance();
    QVERIFY(communicator_->reconnectByNames(instrument_->portName(), instrument_->portName()));
    QString model = QStringLiteral("QN-4T");
    // The tests set the model themselves instead of waiting for the instrument to name it. Labels,
    // preset names and some data rows depend on this pointer.
    kub::skpr::data::currentKeyboardInfo = kub::skpr::data::KeyboardInfo::find(model, SimulatedInstrument::kRevision);
    QVERIFY(kub::skpr::data::currentKeyboardInfo);
}

void TestEditDataSelector::init()
{
    // The tests compare whole lists of queries and messages, so traffic from an earlier test or
    // data row would break their counts.
    instrument_->clearLog();
    instrument_->clearAreaQueries();
}

void TestEditDataSelector::cleanup()
{
    // Qt Test calls cleanup() after a failed test too, so faults are taken back here and not at
    // the end of each test. Failures and delay go first, so that they do not slow down the wait
    // that follows.
    instrument_->failAreaQueries(0);
    instrument_->setReplyDelay(0);
    waitUntilQuiet();
    answerAgain(*instrument_);
}

void TestEditDataSelector::cleanupTestCase()
{
    // The communicator is connected to the instrument's ports, so it goes before the instrument
    // does.
    delete communicator_;
    instrument_.reset();
}

// Whatever a test left queued runs out before the next begins.
void TestEditDataSelector::waitUntilQuiet()
{
    // Clearing drops the waiting requests, while one already under way may still need its answer
    // or timeout. Hence the wait for an empty queue, which also keeps the event loop running.
    communicator_->clearQueue(kub::ted::comm::KeyboardCommunicatorTed::kParameterQueue);
    QTRY_VERIFY_WITH_TIMEOUT(communicator_->isQueueEmpty(kub::ted::comm::KeyboardCommunicatorTed::kParameterQueue),
                             10000);
    // An empty queue does not mean that each result has been delivered: queued signals need a few
    // more turns of the event loop.
    QTest::qWait(20);
}

// The dialog -----------------------------------------------------------------------------------

void TestEditDataSelector::form()
{
    Dialog d;
    QCOMPARE(d.selector->windowTitle(), "Performance Data Selector");
    QVERIFY(!(d.selector->windowFlags() & Qt::WindowContextHelpButtonHint));
    QVERIFY(d.radio("preset")->isChecked());
    // The dialog is never shown here, so isVisible() would be false for each widget. isHidden()
    // tells whether this one was hidden explicitly.
    QVERIFY(d.radio("special")->isHidden());
    QCOMPARE(d.list()->headerItem()->text(0), "!");
    QCOMPARE(d.list()->headerItem()->text(1), "Area");
    QCOMPARE(d.list()->headerItem()->text(2), "Data Name");
    QHeaderView *header = d.list()->header();
    QCOMPARE(header->sectionSize(0), 20);
    // Nine widths of "M" plus 10 pixels: with an "M" 12 pixels wide the column is 9 × 12 + 10 =
    // 118. It is computed from the header's font because that differs between platforms.
    QCOMPARE(header->sectionSize(1), 9 * QFontMetrics(header->font()).horizontalAdvance(QLatin1Char('M')) + 10);
    QCOMPARE(header->sectionResizeMode(2), QHeaderView::Fixed);
    QCOMPARE(d.selector->selection().category, 5u);
    QCOMPARE(d.selector->selection().memType, 0);
    QCOMPARE(d.selector->memoryButton(-1), d.radio("special"));
    QCOMPARE(d.selector->memoryButton(1), d.radio("user"));
    // Memory type 3 has no button of its own and falls to the preset button.
    QCOMPARE(d.selector->memoryButton(3), d.radio("preset"));
}

void TestEditDataSelector::windowFlagsTraceOnlyWhenAskedFor_data()
{
    QTest::addColumn<bool>("askedFor");
    QTest::newRow("normal use") << false;
    QTest::newRow("debug output asked for") << true;
}

void TestEditDataSelector::windowFlagsTraceOnlyWhenAskedFor()
{
    QFETCH(bool, askedFor);
    // The console has to exist before the dialog, or lines written while the dialog is built would
    // be missed. The inner block destroys the dialog before the lines are checked, so output from
    // its destruction counts too.
    const ProgramConsole console(askedFor);
    {
        Dialog d;
        d.open(0, PS::Melody);
    }
    QCOMPARE(console.hasLineStartingWith(QStringLiteral("EditDataSelector window flags")), askedFor);
    // In normal use not just the trace line but any output at all is a failure.
    if (!askedFor)
        QCOMPARE(console.lines(), QStringList());
}

void TestEditDataSelector::userRowCounts_data()
{
    QTest::addColumn<unsigned>("category");
    QTest::addColumn<int>("rows");

    QTest::newRow("Melody") << unsigned(PS::Melody) << 180;
    QTest::newRow("Drum") << unsigned(PS::Drum) << 20;
    QTest::newRow("LayerTone") << unsigned(PS::LayerTone) << 150;
    QTest::newRow("Patch") << unsigned(PS::Patch) << 100;
    // A category without user rows: the list must stay empty and userCount() must say 0 as well.
    QTest::newRow("Dsp") << unsigned(PS::Dsp) << 0;
}

void TestEditDataSelector::userRowCounts()
{
    QFETCH(unsigned, category);
    QFETCH(int, rows);
    Dialog d;
    d.open(PS::User, category);
    QCOMPARE(d.list()->topLevelItemCount(), rows);
    // With no rows, topLevelItem(-1) would be null, so the last row is looked at only when there
    // is one.
    if (rows > 0) {
        QCOMPARE(d.list()->topLevelItem(rows - 1)->text(1), label(int(category), PS::User, rows - 1));
        // Checked straight after open(), with no wait for the instrument, so even the last row
        // still shows the placeholder.
        QCOMPARE(d.list()->topLevelItem(rows - 1)->text(2), EditDataSelector::kLoadingText);
    }
    QCOMPARE(EditDataSelector::userCount(category), rows);
}

void TestEditDataSelector::specialAndPresetRows_data()
{
    QTest::addColumn<int>("memType");
    QTest::addColumn<unsigned>("category");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("Special of Dsp") << -1 << unsigned(PS::Dsp) << QStringList{"Tone-DSP"};
    QTest::newRow("Special of Melody") << -1 << unsigned(PS::Melody) << QStringList{};
    QTest::newRow("Special of Patch") << -1 << unsigned(PS::Patch) << QStringList{};
    QTest::newRow("Preset of Patch") << 0 << unsigned(PS::Patch) << QStringList{};
    QTest::newRow("Preset of Dsp") << 0 << unsigned(PS::Dsp) << QStringList{};
    // The expected names come from the keyboard model, which works because initTestCase() has set
    // it before this function runs.
    QTest::newRow("Preset of Drum") << 0 << unsigned(PS::Drum)
                                    << kub::skpr::data::currentKeyboardInfo->presetNameList(
                                           kub::skpr::data::DataCategory::fromCategoryId(PS::Drum));
}

void TestEditDataSelector::specialAndPresetRows()
{
    QFETCH(int, memType);
    QFETCH(unsigned, category);
    QFETCH(QStringList, names);
    Dialog d;
    // The special button starts hidden, as form() checks; this call offers it under the text
    // "Tone".
    d.selector->enableSpecialTone();
    QCOMPARE(d.radio("special")->text(), "Tone");
    d.open(memType, category);
    QCOMPARE(d.column(2), names);
    // Names of special and preset rows are known without the instrument, so no number may be
    // requested for them.
    QVERIFY(d.selector->requestedNumbers().isEmpty());
    // Holds for an empty list too: both sides are then null. For the same reason the label check
    // below needs its guard.
    QCOMPARE(d.list()->currentItem(), d.list()->topLevelItem(0));
    if (!names.isEmpty())
        QCOMPARE(d.list()->topLevelItem(0)->text(1), label(int(category), memType, 0));
}

void TestEditDataSelector::melodyRadioStandsForMelodyTones_data()
{
    QTest::addColumn<unsigned>("category");

    for (const PS::Category category : {PS::Tone, PS::Piano, PS::LMPiano, PS::LMMelody})
        QTest::newRow(qPrintable(QString::number(category))) << unsigned(category);
}

void TestEditDataSelector::melodyRadioStandsForMelodyTones()
{
    QFETCH(unsigned, category);
    Dialog d;
    d.open(PS::Preset, category);
    QVERIFY(d.radio("pcm")->isChecked());
    QVERIFY(!d.selector->findChild<QGroupBox *>(QStringLiteral("timbreGroupBox"))->isHidden());
    // The button is already checked, so this click gives clicked() but no toggled(). The melody
    // list must be complete with its 300 rows either way.
    d.radio("pcm")->click();
    QCOMPARE(d.list()->topLevelItemCount(), 300);
    d.selector->findChild<QPushButton *>(QStringLiteral("ok"))->click();
    QCOMPARE(d.selector->result(), int(QDialog::Accepted));
    // The answer is Melody whatever melody category was passed in: opened with Piano, the dialog
    // still returns Melody.
    QCOMPARE(d.selector->selection().category, unsigned(PS::Melody));
}

void TestEditDataSelector::timbresForZone_data()
{
    QTest::addColumn<unsigned>("zone");
    QTest::addColumn<bool>("melody");
    QTest::addColumn<bool>("stackLayer");
    QTest::addColumn<bool>("drum");

    QTest::newRow("0") << 0u << true << true << true;
    QTest::newRow("1") << 1u << true << true << false;
    QTest::newRow("2") << 2u << true << false << false;
    QTest::newRow("3") << 3u << true << false << false;
    // Zone 4 allows drums again, unlike zones 1 to 3, so the rule is not one that simply tightens
    // as the zone number grows.
    QTest::newRow("4") << 4u << true << false << true;
}

void TestEditDataSelector::timbresForZone()
{
    QFETCH(unsigned, zone);
    QFETCH(bool, melody);
    QFETCH(bool, stackLayer);
    QFETCH(bool, drum);
    Dialog d;
    // The restriction acts on the buttons directly and needs no data to be opened first.
    d.selector->disableTimbresForZone(zone);
    QCOMPARE(d.radio("pcm")->isEnabled(), melody);
    QCOMPARE(d.radio("stackLayer")->isEnabled(), stackLayer);
    QCOMPARE(d.radio("pcmDrum")->isEnabled(), drum);
}

void TestEditDataSelector::titles_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<unsigned>("category");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("timbres");

    QTest::newRow("tone") << "data" << unsigned(PS::Drum) << "Tone Data Selector" << true;
    QTest::newRow("stage setting") << "data" << unsigned(PS::Patch) << "Stage Setting Data Selector" << false;
    QTest::newRow("phrase") << "data" << unsigned(PS::PhraseDir) << "Phrase Data Selector" << false;
    QTest::newRow("user tone area") << "user" << unsigned(PS::Melody) << "Select User Tone Area" << false;
    QTest::newRow("user stage setting area") << "user" << unsigned(PS::Patch) << "Select User Stage Setting Area"
                                             << false;
    QTest::newRow("looper") << "looper" << unsigned(PS::PhraseDir) << "Looper Data Selector" << false;
}

void TestEditDataSelector::titles()
{
    QFETCH(QString, how);
    QFETCH(unsigned, category);
    QFETCH(QString, title);
    QFETCH(bool, timbres);
    Dialog d;
    // Two of the three entry points take a pointer to a selection, so it is declared here to
    // outlive whichever call is made.
    Selection selection{PS::Preset, category, 0, {}};
    if (how == "data")
        d.selector->setCurrentData(&selection);
    else if (how == "user")
        d.selector->setCurrentUserArea(category, 0);
    else
        d.selector->setCurrentLooperData(&selection);
    QCOMPARE(d.selector->windowTitle(), title);
    QCOMPARE(!d.selector->findChild<QGroupBox *>(QStringLiteral("timbreGroupBox"))->isHidden(), timbres);
    // The choice of memory type is offered only through setCurrentData(); the user area and looper
    // entry points have it fixed.
    QCOMPARE(!d.selector->findChild<QGroupBox *>(QStringLiteral("memTypeGroupBox"))->isHidden(), how == "data");
}

// After OK, name is the number label of the "Area" column, not the data name.
void TestEditDataSelector::okReturnsTheRowsLabel()
{
    Dialog d;
    // The restriction is set before the data is opened and must survive it: the memory type group
    // stays hidden and "user" stays checked.
    d.selector->restrictToUserMemory();
    d.open(PS::User, PS::Patch, 12);
    QVERIFY(d.selector->findChild<QGroupBox *>(QStringLiteral("memTypeGroupBox"))->isHidden());
    QVERIFY(d.radio("user")->isChecked());
    QCOMPARE(d.list()->topLevelItemCount(), 100);
    d.selector->findChild<QPushButton *>(QStringLiteral("ok"))->click();
    QCOMPARE(d.selector->result(), int(QDialog::Accepted));
    const Selection chosen = d.selector->selection();
    QCOMPARE(chosen.memType, int(PS::User));
    QCOMPARE(chosen.category, unsigned(PS::Patch));
    QCOMPARE(chosen.number, 12);
    QCOMPARE(chosen.name, label(PS::Patch, PS::User, 12));

    // A cancelled dialog must not hand out the row it stood on: opened at number 3, it still
    // reports 0.
    Dialog cancelled;
    cancelled.open(PS::Preset, PS::Melody, 3);
    cancelled.selector->findChild<QPushButton *>(QStringLiteral("cancel"))->click();
    QCOMPARE(cancelled.selector->result(), int(QDialog::Rejected));
    QCOMPARE(cancelled.selector->selection().number, 0);
}

void TestEditDataSelector::okWithoutARowKeepsTheDialogOpen()
{
    Dialog d;
    // Drum has 20 presets, numbered 0 to 19, so 40 selects nothing and the dialog opens without a
    // current row.
    d.open(PS::Preset, PS::Drum, 40);
    QVERIFY(!d.list()->currentIndex().isValid());
    d.selector->show();
    // Shown in the middle of the primary screen's free area.
    const QPoint middle = QGuiApplication::primaryScreen()->availableGeometry().center();
    // The distance is the sum of the x and y offsets. Two pixels are allowed because centers of
    // integer rectangles are rounded.
    QVERIFY((d.selector->frameGeometry().center() - middle).manhattanLength() <= 2);
    d.selector->findChild<QPushButton *>(QStringLiteral("ok"))->click();
    QVERIFY(d.selector->isVisible());
    // 0 is also the value of QDialog::Rejected, so this check alone would not prove the dialog
    // still open; the visibility check before it does.
    QCOMPARE(d.selector->result(), 0);

    d.list()->setCurrentItem(d.list()->topLevelItem(19));
    d.selector->findChild<QPushButton *>(QStringLiteral("ok"))->click();
    QVERIFY(!d.selector->isVisible());
    QCOMPARE(d.selector->selection().number, 19);
}

void TestEditDataSelector::markedRows()
{
    Dialog d;
    // Marks are matched against the whole number label. The bare "3" is there to show that a row's
    // plain number adds no mark: of the 20 rows only row 3 gets its "!".
    d.selector->setMarkedLabels({label(PS::Drum, PS::Preset, 3), QStringLiteral("3")});
    d.open(PS::Preset, PS::Drum);
    QStringList expected(20, QString());
    expected[3] = QStringLiteral("!");
    QCOMPARE(d.column(0), expected);

    Dialog store;
    store.selector->setCurrentUserArea(PS::Patch, 4);
    // When a user area is chosen as a target, the column for marks is hidden and the given number,
    // here 4, becomes the current row.
    QVERIFY(store.list()->isColumnHidden(0));
    QCOMPARE(store.list()->currentItem(), store.list()->topLevelItem(4));
    QVERIFY(store.radio("user")->isChecked());
}

// User names against the instrument -----------------------------------------------------------------

// An existing area shows its name as the instrument holds it (16 characters, untrimmed), one
// without data "<Empty>"; the areas are asked in order, each once.
void TestEditDataSelector::userNamesInAscendingOrderEachAskedOnce()
{
    // Drum sounds share the Tone area with other tones: user drum n lies at number 180 + n. So 180
    // fills row 0 and 183 fills row 3.
    instrument_->setArea(PS::Tone, PS::User, 180, true, QStringLiteral("Rock Kit"), 6936);
    instrument_->setArea(PS::Tone, PS::User, 183, true, QStringLiteral("Brush & Jazz Kit"), 6936);
    Dialog d;
    d.open(PS::User, PS::Drum);
    QTRY_VERIFY_WITH_TIMEOUT(!d.loading(), 20000);

    // "Rock Kit" has 8 characters and is filled up with 8 spaces to 16. The list does not trim it,
    // unlike the lookups tested below.
    QCOMPARE(d.list()->topLevelItem(0)->text(2), "Rock Kit        ");
    QCOMPARE(d.list()->topLevelItem(3)->text(2), "Brush & Jazz Kit");
    QCOMPARE(d.list()->topLevelItem(1)->text(2), EditDataSelector::kEmptyText);
    QList<SimulatedInstrument::AreaQuery> expected;
    for (int n = 180; n < 200; ++n)
        expected << SimulatedInstrument::AreaQuery{{PS::Tone, PS::User, n}, true};
    // Comparing whole lists checks order, count and the answered flag together: a repeated,
    // skipped or unanswered area would fail.
    QCOMPARE(instrument_->areaQueries(), expected);
    QCOMPARE(d.selector->requestedNumbers().size(), 20);
}

// Ten failed reads in a row are asked again; the eleventh failure shows "<Error>" and the chain
// goes on with the next area.
void TestEditDataSelector::tenFailuresAreRetriedTheEleventhShowsError()
{
    instrument_->setArea(PS::Tone, PS::User, 181, true, QStringLiteral("Second Kit"), 6936);
    kub::skpr::comm::AbstractCommand::setDefaultReplyTimeout(kShortTimeoutMs);
    // One failure more than is retried, so the first area uses up all of them and the second is
    // answered at its first reading.
    instrument_->failAreaQueries(EditDataSelector::kRetriedFailures + 1);
    Dialog d;
    d.open(PS::User, PS::Drum);
    QTRY_VERIFY_WITH_TIMEOUT(!d.loading(), 30000);

    QCOMPARE(d.list()->topLevelItem(0)->text(2), EditDataSelector::kErrorText);
    QCOMPARE(d.list()->topLevelItem(1)->text(2), "Second Kit      ");
    QCOMPARE(d.column(2).count(EditDataSelector::kErrorText), 1);
    const QList<SimulatedInstrument::AreaQuery> queries = instrument_->areaQueries();
    int unanswered = 0;
    for (const SimulatedInstrument::AreaQuery &query : queries)
        unanswered += query.answered ? 0 : 1;
    // Exactly the planned failures went unanswered, so no timeout of another kind slipped in and
    // turned a later row into a retry.
    QCOMPARE(unanswered, EditDataSelector::kRetriedFailures + 1);
    // The first area failed in every round of retries; it is not asked after its "<Error>".
    QCOMPARE(queries.last().area.number, 199);
}

// The list is rebuilt for the new timbre and read from its first item; answers for the old one
// end its chain, and no area is asked twice.
void TestEditDataSelector::timbreSwitchMidChainAsksNothingTwice()
{
    Dialog d;
    d.open(PS::User, PS::Melody);
    // Waiting for the third row makes sure the melody chain is really under way, with answers
    // received and more to ask, before the timbre changes.
    QTRY_VERIFY_WITH_TIMEOUT(d.list()->topLevelItem(2)->text(2) != EditDataSelector::kLoadingText, 10000);
    const qsizetype askedBeforeTheSwitch = instrument_->areaQueries().size();
    d.radio("pcmDrum")->click();
    QCOMPARE(d.list()->topLevelItemCount(), 20);
    QTRY_VERIFY_WITH_TIMEOUT(!d.loading(), 20000);
    // A melody question still on its way must reach the log before the counts are taken.
    waitUntilQuiet();

    QSet<int> asked;
    for (const SimulatedInstrument::AreaQuery &query : instrument_->areaQueries()) {
        QVERIFY2(!asked.contains(query.area.number), qPrintable(QString::number(query.area.number)));
        asked << query.area.number;
    }
    for (int n = 180; n < 200; ++n)
        QVERIFY(asked.contains(n));
    // The melody chain stopped where the switch found it: at most the question then under way
    // was still asked.
    QVERIFY(asked.size() <= 20 + askedBeforeTheSwitch + 1);
}

void TestEditDataSelector::closingOrDestroyingStopsTheChain_data()
{
    QTest::addColumn<QString>("how");

    QTest::newRow("window closed") << "close";
    QTest::newRow("cancelled") << "cancel";
    QTest::newRow("destroyed") << "destroy";
}

void TestEditDataSelector::closingOrDestroyingStopsTheChain()
{
    QFETCH(QString, how);
    // Slow replies, so that the chain is still early when the dialog goes.
    instrument_->setReplyDelay(20);
    Dialog d;
    // The dialog is shown because closing a window that was never visible would not be the case a
    // user meets.
    d.selector->show();
    d.open(PS::User, PS::Drum);
    // One finished row proves that the chain has started; without it, a chain that never ran would
    // pass the test.
    QTRY_VERIFY_WITH_TIMEOUT(d.list()->topLevelItem(0)->text(2) != EditDataSelector::kLoadingText, 10000);
    if (how == "close")
        d.selector->close();
    else if (how == "cancel")
        d.selector->findChild<QPushButton *>(QStringLiteral("cancel"))->click();
    else
        d.parent.reset();
    // After the "destroy" case d.selector points to a deleted object, so from here on only the
    // instrument is asked.
    const qsizetype askedWhenClosed = instrument_->areaQueries().size();
    // With replies delayed by 20 ms, 200 ms leaves room for several more questions, so a chain
    // still running would show itself.
    QTest::qWait(200);
    waitUntilQuiet();
    // At most the one request that was on its way when the dialog closed.
    QVERIFY(instrument_->areaQueries().size() <= askedWhenClosed + 1);
    // Drum has 20 user areas. Had all been asked already, the check above would hold without the
    // chain having been stopped.
    QVERIFY(instrument_->areaQueries().size() < 20);
}

// Shown again, the user list starts a chain of its own while the first chain's read still waits
// on a silent instrument. Closing the dialog drops both: what is asked next waits behind neither.
void TestEditDataSelector::closingDropsEveryChain()
{
    kub::skpr::comm::AbstractCommand::setDefaultReplyTimeout(kLongTimeoutMs);
    instrument_->setReplyFault(SimulatedInstrument::ReplyFault::Silent);
    Dialog d;
    d.selector->show();
    d.open(PS::User, PS::Drum);
    // The first read has to have reached the silent instrument, so that it is the one holding the
    // queue when the second chain is started.
    QTRY_VERIFY(!instrument_->areaQueries().isEmpty());
    // Leaving the user list and coming back rebuilds it, and its rows show the placeholder again.
    // The click on "user" is what starts the second chain.
    d.radio("preset")->click();
    d.radio("user")->click();
    QVERIFY(d.loading());
    d.selector->close();

    instrument_->setReplyFault(SimulatedInstrument::ReplyFault::None);
    AreaProbe probe;
    // The probe uses the same queue as the selector's reads, since only there could a leftover
    // read hold it up.
    communicator_->requestAreaData(PS::Tone, 181, PS::User, &probe, SLOT(onPsDataGot(QVariant)),
                                   kub::ted::comm::KeyboardCommunicatorTed::kParameterQueue, Qt::QueuedConnection);
    // The limit is 30000 / 3 = 10000 ms. If the old read were still in the queue, the probe would
    // wait for its 30 s timeout and miss this limit.
    QTRY_VERIFY_WITH_TIMEOUT(probe.answered, kLongTimeoutMs / 3);
}

// Lookups --------------------------------------------------------------------------------------

void TestEditDataSelector::lookupLabelsAndPresetNames_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("memType");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("expectedLabel");
    QTest::addColumn<QString>("name");

    QTest::newRow("special") << int(PS::Dsp) << -1 << 0 << "" << "";
    // Numbers count from 0 while the names count from 1, so number 4 is "Melody 005".
    QTest::newRow("melody preset") << int(PS::Melody) << 0 << 4 << label(PS::Melody, 0, 4) << "Melody 005";
    QTest::newRow("drum preset") << int(PS::Drum) << 0 << 19 << label(PS::Drum, 0, 19) << "Drum 020";
    // The 300 melody presets end at number 299, so 300 is the first one past the list. It still
    // gets a label, but no name.
    QTest::newRow("melody preset past the list") << int(PS::Melody) << 0 << 300 << label(PS::Melody, 0, 300) << "";
    QTest::newRow("patch preset, no list") << int(PS::Patch) << 0 << 3 << label(PS::Patch, 0, 3) << "";
    QTest::newRow("negative preset") << int(PS::Drum) << 0 << -1 << label(PS::Drum, 0, -1) << "";
}

void TestEditDataSelector::lookupLabelsAndPresetNames()
{
    QFETCH(int, category);
    QFETCH(int, memType);
    QFETCH(int, number);
    QFETCH(QString, expectedLabel);
    QFETCH(QString, name);
    const QPair<QString, QString> found = EditDataSelector::dataNumberAndName(category, memType, number);
    QCOMPARE(found.first, expectedLabel);
    QCOMPARE(found.second, name);
    // Preset names come from the model's own list, so even numbers outside it must not lead to a
    // question to the instrument.
    QVERIFY(parameterReads(*instrument_).isEmpty());
}

// A user name is cut to 12 characters, trimmed, and its "&" doubled; its label is that of a user
// item whatever memory type the caller passed.
void TestEditDataSelector::userNameIsShapedForALabel()
{
    instrument_->setArea(PS::Tone, PS::User, 186, true, QStringLiteral("Big & Bold  Kit!"), 6936);
    for (const int memType : {1, 2, 3}) {
        const QPair<QString, QString> found = EditDataSelector::dataNumberAndName(PS::Drum, memType, 6);
        QCOMPARE(found.first, label(PS::Drum, PS::User, 6));
        // The first 12 characters are "Big & Bold" and two spaces. Trimming removes the spaces,
        // and only then is "&" doubled, so the result may be longer than the cut. Qt shows "&&" in
        // a label as a single "&".
        QCOMPARE(found.second, "Big && Bold");
    }
    // The free function takes one overall tone number instead of category and number, and must
    // come to the same kind of name: melody 7 is "Melody 008".
    const QPair<QString, QString> preset = kub::ped::gui::toneNumberAndName(
        kub::skpr::data::currentKeyboardInfo->toneNumber(PS::Melody, 7));
    QCOMPARE(preset.second, "Melody 008");
}

void TestEditDataSelector::currentDataNameIsShapedForALabel()
{
    const QByteArray name("Stage & Studio 1");
    for (int i = 0; i < name.size(); ++i) {
        // The name is written one character per element, i being the position. Tone goes to work
        // area 2 and Patch to work area 0, the same numbers the lookups below pass as second
        // argument.
        instrument_->setValue(PS::Tone, PS::Work, 2, PsParam::Tone::TONE_TONE_NAME, {}, i, name.at(i));
        instrument_->setValue(PS::Patch, PS::Work, 0, PsParam::Patch::PATCH_ETC_NAME, {}, i, name.at(i));
    }
    // The second argument picks the work area the name is read from; the last two, memory type 1
    // and number 5, serve the label only.
    const QPair<QString, QString> tone = EditDataSelector::keyboardCurrentDataNumberAndName(PS::LayerTone, 2, 1, 5);
    QCOMPARE(tone.first, label(PS::LayerTone, 1, 5));
    // Cut to 12 characters the name is "Stage & Stud"; doubling the "&" makes it 13 long.
    QCOMPARE(tone.second, "Stage && Stud");
    const QPair<QString, QString> patch = EditDataSelector::keyboardCurrentDataNumberAndName(PS::Patch, 0, 1, 9);
    QCOMPARE(patch.second, "Stage && Stud");
}

// The name's second half is never asked when the first got no answer.
void TestEditDataSelector::silentFirstReadMakesNoSecond()
{
    kub::skpr::comm::AbstractCommand::setDefaultReplyTimeout(kShortTimeoutMs);
    instrument_->setReplyFault(SimulatedInstrument::ReplyFault::Silent);
    const QPair<QString, QString> found = EditDataSelector::dataNumberAndName(PS::Melody, PS::User, 0);
    // The label needs no answer from the instrument, so it is given even when the name could not
    // be read.
    QCOMPARE(found.first, label(PS::Melody, PS::User, 0));
    QCOMPARE(found.second, QString());
    const auto nameRead = std::tuple(int(PS::System), int(PsParam::System::SYSTEM_CURRENT_PS_NAME), 0);
    const QList<std::tuple<int, int, int>> expected{nameRead};
    // One entry, starting at element 0: a read of the second half would show as another entry with
    // a later first element.
    QCOMPARE(parameterReads(*instrument_), expected);
}

void TestEditDataSelector::otherCategoriesAskNothing()
{
    const QPair<QString, QString> found = EditDataSelector::keyboardCurrentDataNumberAndName(PS::Spec, 0, 1, 3);
    QCOMPARE(found.first, label(PS::Spec, 1, 3));
    QCOMPARE(found.second, QString());
    // The lookup has already returned; the pause lets a message sent late arrive before the log is
    // checked.
    QTest::qWait(50);
    QVERIFY(instrument_->log().isEmpty());
}

// Before an instrument has named its model there are no number labels to give: both lookups give
// nothing and ask the instrument nothing.
void TestEditDataSelector::withoutAModelNothingIsNamed()
{
    kub::skpr::data::KeyboardInfo *model = kub::skpr::data::currentKeyboardInfo;
    kub::skpr::data::currentKeyboardInfo = nullptr;
    const QPair<QString, QString> preset = EditDataSelector::dataNumberAndName(PS::Melody, PS::Preset, 2);
    const QPair<QString, QString> user = EditDataSelector::dataNumberAndName(PS::Melody, PS::User, 2);
    const QPair<QString, QString> current = EditDataSelector::keyboardCurrentDataNumberAndName(PS::Patch, 0, 1, 9);
    // The model is put back before the first comparison, because a failing QCOMPARE leaves the
    // function and the following code would then run without a model.
    kub::skpr::data::currentKeyboardInfo = model;
    QCOMPARE(preset, (QPair<QString, QString>()));
    QCOMPARE(user, (QPair<QString, QString>()));
    QCOMPARE(current, (QPair<QString, QString>()));
    QTest::qWait(50);
    QVERIFY(instrument_->log().isEmpty());
}

// The include below is needed because classes with Q_OBJECT are defined in this .cpp file, so
// their generated code has to be compiled along with it.
TONALIS_TEST_MAIN(TestEditDataSelector)
#include "tst_editdataselector.moc"
