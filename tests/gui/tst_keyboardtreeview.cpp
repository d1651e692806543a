// The instrument area list against the simulated instrument: lazy reading of the visible rows,
// retries and their message, the memory bar, sending dropped files to areas, clearing areas and
// the replace question of a batch.

#include <tests/support/SmfBuilder.h>
#include <tests/gui/ScriptedPresenter.h>
#include <tests/support/CommunicatorIdle.h>
#include <tests/support/PrivateHome.h>
#include <tests/gui/TakeFiles.h>
#include <tests/support/ProgramConsole.h>
#include <tests/support/TestMain.h>

#include <sk/source/comm/CommandResults.h>
#include <sk/source/comm/files/PhraseConvertCommand.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/data/DataCategories.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/etc/GenericChecker.h>
#include <sk/source/etc/settings/Settings.h>
#include <sk/source/file/AbstractFile.h>
#include <sk/source/file/DataPackage.h>
#include <sk/source/gui/DataReplaceUserConfirmChecker.h>
#include <sk/source/gui/lists/KeyboardTreeView.h>
#include <sk/source/gui/lists/MimeData.h>
#include <sk/source/gui/lists/RemoteTreeViewStackedWidget.h>
#include <sk/source/gui/lists/TrashLabel.h>
#include <sk/source/gui/services/MessageDialog.h>
#include <sk/source/midi/sysex/SysexFrame.h>

#include <simulator/SimulatedInstrument.h>

#include <QApplication>
#include <QDir>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QHeaderView>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

using namespace kub::skpr;
using gui::KeyboardTreeView;
using gui::MessageDialog;
using platform::instrument::SimulatedInstrument;
namespace PS = sysex::PS;

namespace {

// Returns the shared category object, which the caller must not delete. Categories are compared by
// pointer, as the check of mime->category does.
const data::DataCategory *phrase()
{
    return data::PhraseDataCategory::instance();
}

// The area numbers the instrument was asked about, in order.
QList<int> queriedAreas(const SimulatedInstrument &instrument, bool answeredOnly = true)
{
    QList<int> areas;
    for (const auto &query : instrument.areaQueries()) {
        // With answeredOnly off, queries that the instrument left unanswered are included; the
        // difference between the two lengths is then the number of failed reads, as
        // fiveFailuresGiveOneMessage() uses it.
        if (query.answered || !answeredOnly)
            areas << query.area.number;
    }
    return areas;
}

// Counts the messages sent to the instrument whose sixth byte is the bulk start command, which
// gives the number of transfers that really reached it. The size test comes first so that byte 5
// exists, and the cast keeps a byte above 0x7F from comparing as negative.
int bulkStarts(const SimulatedInstrument &instrument)
{
    int count = 0;
    for (const auto &entry : instrument.log())
        count += entry.incoming && entry.bytes.size() > 5 && quint8(entry.bytes[5]) == sysex::Command::SBS;
    return count;
}

} // namespace

// One simulated instrument and one communicator serve the whole run, while each test builds its
// own list. The list queues its reads and sends with the communicator, and the tests judge the
// outcome from both ends: the row texts and signals of the list, and the areas, queries and
// message log of the instrument. init() resets the shared part before each table row.
class TestKeyboardTreeView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void memoryPercentage_data();
    void memoryPercentage();
    void onlyRowsNearTheVisibleOnesAreRead();
    void hiddenListReadsNothingUntilShown();
    void rowsShowWhatTheAreasHold();
    void reloadKeepsThePlaceOfTheSameCategory();
    void toneRowsShowTheTemplateSize_data();
    void toneRowsShowTheTemplateSize();
    void fiveFailuresGiveOneMessage();
    void filesDroppedOnRowsAreSent_data();
    void filesDroppedOnRowsAreSent();
    void dropOnUnreadRowsWaitsForTheirReads_data();
    void dropOnUnreadRowsWaitsForTheirReads();
    void wrongFilesAreRefused();
    void selectedAreasAreClearedInOrder();
    void trashedAreaReadsEmpty_data();
    void trashedAreaReadsEmpty();
    void trashDropTracesOnlyWhenAskedFor_data();
    void trashDropTracesOnlyWhenAskedFor();
    void failedSendNamesItsArea();
    void convertedPhraseKeepsItsName_data();
    void convertedPhraseKeepsItsName();
    void resultsWithoutACategoryAreErrors_data();
    void resultsWithoutACategoryAreErrors();
    void yesToAllIsAskedOncePerBatch();
    void packageElementsAreSent();
    void stackedListPages();

private:
    // A shown list of the phrase areas, ten or so rows high, on the simulated instrument.
    std::unique_ptr<KeyboardTreeView> makeList(etc::GenericChecker *checker = nullptr);
    // Waits until no row reads any more.
    bool settled(KeyboardTreeView &list);
    // The rows the list reads: the visible ones and five on either side.
    QList<int> readWindow(KeyboardTreeView &list);
    // Gives the full path of the written file, or an empty string when it could not be written
    // completely.
    QString writeFile(const QString &name, const QByteArray &bytes);
    QStringList rowNames(KeyboardTreeView &list, int first, int count);

    // Has to exist before the communicator is fetched and to outlive it; initTestCase() and
    // cleanupTestCase() keep that order.
    std::unique_ptr<SimulatedInstrument> instrument_;
    // Obtained from instance() but deleted by this class, in cleanupTestCase().
    comm::KeyboardCommunicator *communicator_ = nullptr;
    std::shared_ptr<ScriptedPresenter> presenter_;
    // The replace checker for lists made without one of their own: it agrees without asking, so
    // tests that are not about the question see no box. As a member it outlives the lists that
    // hold its address.
    etc::AlwaysYesChecker yes_;
    // One folder for the whole run. Tests reuse names such as take.ZPH, and writeFile() simply
    // overwrites them.
    QTemporaryDir folder_;
};

// The instrument is created before the communicator is asked for, since the connection is expected
// to be up straight after instance() returns.
void TestKeyboardTreeView::initTestCase()
{
    QVERIFY(MessageDialog::createInstance());
    instrument_ = std::make_unique<SimulatedInstrument>();
    communicator_ = comm::KeyboardCommunicator::instance();
    QVERIFY(communicator_->isConnected());
    QVERIFY(folder_.isValid());
}

void TestKeyboardTreeView::init()
{
    QString model = QStringLiteral("QN-4T");
    data::currentKeyboardInfo = data::KeyboardInfo::find(model, SimulatedInstrument::kRevision);
    presenter_ = std::make_shared<ScriptedPresenter>();
    MessageDialog::setPresenter(presenter_);
    MessageDialog::setEnabledGlobally(true);
    // Work still under way must end before the instrument is changed below, or it would read or
    // write areas in the middle of the reset and end up in the new test's logs.
    QTRY_VERIFY_WITH_TIMEOUT(communicatorIdle(*communicator_), kCommunicatorSettleMs);
    // Undoes what failedSendNamesItsArea() and fiveFailuresGiveOneMessage() switch on the shared
    // instrument, even if such a test stopped halfway.
    instrument_->setBulkSessionEnabled(true);
    instrument_->failAreaQueries(0);
    // Empties just the phrase areas, 0 to 999. A test that fills tone or song areas has to empty
    // them itself at its end.
    for (int area = 0; area < 1000; ++area) {
        if (instrument_->areaExists(PS::PhraseDir, PS::User, area))
            instrument_->setArea(PS::PhraseDir, PS::User, area, false, QString(), 0);
    }
    // Cleared last, so that the counts of queries and transfers in a test start at zero.
    instrument_->clearAreaQueries();
    instrument_->clearLog();
}

// Runs after each table row, a failed one too, when the test's own list has already been
// destroyed.
void TestKeyboardTreeView::cleanup()
{
    // What a test leaves queued must not reach the next one.
    communicator_->clearCommandQueues();
    QTRY_VERIFY_WITH_TIMEOUT(communicatorIdle(*communicator_), kCommunicatorSettleMs);
    // A test that failed with the port closed must not fail every later one.
    if (!communicator_->isConnected())
        QVERIFY(communicator_->reconnect());
    // Events still pending are handled while the scripted presenter is in place, so a message they
    // raise does not open a real box.
    QCoreApplication::processEvents();
    MessageDialog::setPresenter(nullptr);
}

void TestKeyboardTreeView::cleanupTestCase()
{
    // The communicator goes first, because its connection is to the instrument released on the
    // next line.
    delete communicator_;
    instrument_.reset();
}

// Returns null when the window does not appear, so each caller checks the pointer before using it.
// Reading has only been started on return; a test that needs finished rows calls settled() next.
std::unique_ptr<KeyboardTreeView> TestKeyboardTreeView::makeList(etc::GenericChecker *checker)
{
    auto list = std::make_unique<KeyboardTreeView>();
    list->setCommunicator(communicator_);
    // A null checker selects the one that agrees to everything. A checker passed in must outlive
    // the list, so callers declare it first.
    list->setReplaceChecker(checker ? checker : &yes_);
    // As the transfer page's form sets it up.
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Dropping has to be enabled for dragOnto() to get its move event accepted.
    list->setDragDropMode(QAbstractItemView::DragDrop);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The height decides how many rows are visible and with them how many areas are read, so the
    // tests compute the expected range with readWindow() and do not write it out.
    list->resize(400, 300);
    list->show();
    if (!QTest::qWaitForWindowExposed(list.get()))
        return nullptr;
    // Loaded only once the window is exposed, as a list that is not shown reads nothing.
    list->reload(phrase());
    return list;
}

// Drags the data over a row and drops it there when the list accepts it; whether it did.
bool dragOnto(KeyboardTreeView &list, int row, QMimeData *data, bool drop = true)
{
    // The position comes from where the row is drawn, so the row must be scrolled into view
    // beforehand. The events go to the viewport, the part of an item view that receives drags, in
    // the order of a real drag: enter, move, drop.
    const QPoint point = list.visualRect(list.model()->index(row, 1)).center();
    QDragEnterEvent enter(point, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list.viewport(), &enter);
    QDragMoveEvent move(point, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list.viewport(), &move);
    // The answer to the move event is the list's verdict on this row. A refused drag ends here
    // without a drop event, as it would under a real mouse.
    if (!move.isAccepted())
        return false;
    // With drop set to false the function merely asks whether the row would take the data. The
    // data stays with the caller in either case.
    if (drop) {
        QDropEvent dropped(point, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list.viewport(), &dropped);
    }
    return true;
}

// Works from the present scroll position, so it has to be called again after each scroll. If rows
// 0 to 9 are visible, the result is 0 to 14: the five rows above are cut off at the first row,
// just as those below the last row are at the end.
QList<int> TestKeyboardTreeView::readWindow(KeyboardTreeView &list)
{
    const int last = list.model()->rowCount() - 1;
    const int top = list.indexAt(QPoint(0, 0)).row();
    // Below the last row the window ends at the last row.
    const QModelIndex below = list.indexAt(QPoint(0, list.viewport()->height()));
    // The point just under the viewport hits no row when the list ends higher up; the last row
    // then stands in for it.
    const int bottom = below.isValid() ? below.row() : last;
    QList<int> rows;
    for (int row = qMax(top - 5, 0); row <= qMin(bottom + 5, last); ++row)
        rows << row;
    return rows;
}

// Polls for up to 20 seconds and returns false if the list does not come to rest, so callers wrap
// it in QVERIFY. Events are processed between the polls, which is what lets results reach the list
// while the test waits.
bool TestKeyboardTreeView::settled(KeyboardTreeView &list)
{
    const auto *rows = static_cast<QStandardItemModel *>(list.model());
    return QTest::qWaitFor([&] {
        // A negative index means that no queue holds a command. A command already taken from its
        // queue no longer shows there, so running bulk transfers are asked about separately.
        if (communicator_->queues().firstNonEmpty() >= 0 || comm::BulkDumpCommand::isAnyRunning())
            return false;
        // The rows beyond the visible ones count too: the last of their reads can still be
        // running when the queues are already empty.
        for (int row : readWindow(list)) {
            // The window is worked out anew in each poll. Rows outside it may go on showing the
            // loading text indefinitely and must not be waited for.
            const QString name = rows->index(row, 1).data().toString();
            if (name == KeyboardTreeView::kLoadingText || name == KeyboardTreeView::kQueuedText)
                return false;
        }
        return true;
    }, 20000);
}

QString TestKeyboardTreeView::writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = folder_.filePath(name);
    QFile file(path);
    // Fewer bytes written than given counts as failure too. The file is closed when the function
    // returns, so its content is complete before a list opens it.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

// Reads the name column as shown, padding included. A row past the end gives an empty text and no
// error.
QStringList TestKeyboardTreeView::rowNames(KeyboardTreeView &list, int first, int count)
{
    const auto *rows = static_cast<QStandardItemModel *>(list.model());
    QStringList names;
    for (int row = first; row < first + count; ++row)
        names << rows->index(row, 1).data().toString();
    return names;
}

// The percentage covers only the memory beyond the 44000 bytes of the empty areas: 44500 used of
// 45000 is 500 of 1000, hence 50. The rows also fix the ends: a single byte already shows 1, a
// full memory stays at 99, and less than the empty areas shows 0. If nothing is left beside the
// empty areas there is nothing to divide by, and no figure is shown.
void TestKeyboardTreeView::memoryPercentage_data()
{
    // Figures as the instrument reports them: every one of the 1000 phrase areas takes 44 bytes
    // even when empty, which the bar leaves out.
    const int empty = 44 * 1000;
    QTest::addColumn<int>("used");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("percent"); // -1: no result shown
    QTest::newRow("nothing used") << empty << empty + 1000 << 0;
    QTest::newRow("one byte of a thousand") << empty + 1 << empty + 1000 << 1;
    QTest::newRow("half") << empty + 500 << empty + 1000 << 50;
    QTest::newRow("all but one byte") << empty + 999 << empty + 1000 << 99;
    QTest::newRow("full") << empty + 1000 << empty + 1000 << 99;
    QTest::newRow("less than the empty areas") << empty - 10 << empty + 1000 << 0;
    QTest::newRow("no memory beside the empty areas") << empty << empty << -1;
}

void TestKeyboardTreeView::memoryPercentage()
{
    QFETCH(int, used);
    QFETCH(int, total);
    QFETCH(int, percent);
    KeyboardTreeView list;
    list.reload(phrase()); // no communicator: the list only knows its category
    QSignalSpy current(&list, SIGNAL(notifyCategoryCurrentMemory(int)));
    QSignalSpy maximum(&list, SIGNAL(notifyCategoryTotalMemory(int)));
    QSignalSpy ok(&list, SIGNAL(notifyCategoryMemoryOk()));
    // The slot is called by name through Qt's meta-object system, which hands the list a result
    // without an instrument. A wrong name or argument type compiles but makes the call return
    // false, hence the QVERIFY.
    QVERIFY(QMetaObject::invokeMethod(&list, "onFinishCategoryMemoryLoad", Q_ARG(QVariant, QVariant::fromValue(
        comm::CategoryMemoryCommandResult{0, used, total, PS::PhraseDir}))));
    // For the row without a result neither the figure nor the "ok" signal may come, and the
    // comparisons further down would have no signal to read.
    if (percent < 0) {
        QVERIFY(current.isEmpty());
        QVERIFY(ok.isEmpty());
        return;
    }
    QCOMPARE(current.size(), 1);
    QCOMPARE(current.first().first().toInt(), percent);
    // The bar is fed a percentage, so its last announced maximum must be 100 and not a number of
    // bytes.
    QCOMPARE(maximum.last().first().toInt(), 100);
    QCOMPARE(ok.size(), 1);
}

// Builds up the full list of expected reads step by step and compares it each time with everything
// the instrument was asked so far, so a surplus, repeated or misordered read at any stage fails.
void TestKeyboardTreeView::onlyRowsNearTheVisibleOnesAreRead()
{
    auto list = makeList();
    QVERIFY(list);
    QVERIFY(settled(*list));
    const auto window = [this, &list] { return readWindow(*list); };
    QList<int> expected = window();
    QCOMPARE(expected.first(), 0);
    QCOMPARE(queriedAreas(*instrument_), expected);

    // Scrolled in one go past many rows: only the rows around where the list stops are read.
    QScrollBar *bar = list->verticalScrollBar();
    // The three jumps follow each other without a turn of the event loop, as in a fast drag of the
    // scroll bar. Just the last one, half way down, may lead to reads.
    for (int value : {bar->maximum() / 4, bar->maximum() / 3, bar->maximum() / 2})
        bar->setValue(value);
    QVERIFY(settled(*list));
    expected += window();
    QCOMPARE(queriedAreas(*instrument_), expected);

    // Back where the rows were read already: nothing is read again.
    bar->setValue(0);
    // Three times the load delay gives an unwanted second read time to start; without the wait the
    // test would pass before the list had acted.
    QTest::qWait(3 * KeyboardTreeView::kAreaDataLoadDelayMs);
    QVERIFY(settled(*list));
    // The end of the list: the window ends at the last row.
    bar->setValue(bar->maximum());
    QVERIFY(settled(*list));
    const QList<int> last = window();
    QCOMPARE(last.last(), 999);
    expected += last;
    QCOMPARE(queriedAreas(*instrument_), expected);
    // A set drops duplicates, so equal sizes show that no area appears twice. That works because
    // the three places, top, middle and end, are far enough apart for their windows not to
    // overlap.
    QCOMPARE(QSet<int>(expected.cbegin(), expected.cend()).size(), expected.size()); // each once
}

// As on the parameter edit page at start-up: a list whose page was never shown reads nothing.
void TestKeyboardTreeView::hiddenListReadsNothingUntilShown()
{
    // Set up by hand because makeList() shows its list before loading it.
    KeyboardTreeView list;
    list.setCommunicator(communicator_);
    list.setReplaceChecker(&yes_);
    list.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list.resize(400, 300);
    list.reload(phrase());
    QTest::qWait(3 * KeyboardTreeView::kAreaDataLoadDelayMs);
    QVERIFY(communicator_->queues().firstNonEmpty() < 0);
    // Unanswered queries are counted as well, since even an attempt to read would be wrong here.
    QCOMPARE(queriedAreas(*instrument_, false), QList<int>());

    // Nothing but showing the list happens here, and that alone must start the reads for the
    // visible part.
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QVERIFY(settled(list));
    QCOMPARE(queriedAreas(*instrument_), readWindow(list));
}

void TestKeyboardTreeView::rowsShowWhatTheAreasHold()
{
    // Filled before the list exists, so that its first read already finds the two areas.
    instrument_->setArea(PS::PhraseDir, PS::User, 2, true, QStringLiteral("Groove"), 6936);
    instrument_->setArea(PS::PhraseDir, PS::User, 3, true, QStringLiteral("Intro"), 100);
    auto list = makeList();
    QVERIFY(list);
    QVERIFY(settled(*list));
    const auto *rows = static_cast<QStandardItemModel *>(list->model());
    QCOMPARE(rows->rowCount(), 1000);
    // Names come as the instrument pads them, which is how a later send checks the area.
    QCOMPARE(rowNames(*list, 1, 3), (QStringList{"", "Groove          ", "Intro           "}));
    QCOMPARE(rows->item(2, 2)->text(), list->sizeText(6936));
    // Besides the formatted text the item carries the plain number of bytes, which other code can
    // use without parsing the text.
    QCOMPARE(rows->item(2, 2)->data(gui::SizeRole).toInt(), 6936);
    QVERIFY(rows->item(1, 2)->text().isEmpty());
    QCOMPARE(rows->item(2, 0)->text(), data::currentKeyboardInfo->dataNumberText(PS::PhraseDir, PS::User, 2));
    QCOMPARE(list->header()->sectionSize(2), 13 * list->fontMetrics().horizontalAdvance(QLatin1Char('M')));

    // Only areas that hold data are dragged; their rows travel as they are shown.
    list->selectionModel()->select(rows->index(1, 1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Row 1 holds nothing, so a selection of it alone gives no drag data at all. Once row 2 is
    // selected as well, the result names area 2 only and the empty row is left out.
    QVERIFY(!list->createMimeData(list->selectionModel()->selectedIndexes()));
    list->selectionModel()->select(rows->index(2, 1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The caller owns the returned object, hence the smart pointer.
    std::unique_ptr<data::MimeData> mime(list->createMimeData(list->selectionModel()->selectedIndexes()));
    QVERIFY(mime);
    QCOMPARE(mime->areas, QList<int>{2});
    // The check data keeps the padded name, exactly as the row shows it, so that it can later be
    // compared with what the instrument reports.
    QCOMPARE(mime->areaChecks.value(2).name, rowNames(*list, 2, 1).first());
    QCOMPARE(mime->areaChecks.value(2).size, 6936);
    QVERIFY(mime->areaChecks.value(2).exists);
    QCOMPARE(mime->category, phrase());
    QVERIFY(mime->deletable);

    // Without the instrument the list is one empty row and asks nothing.
    communicator_->closeDevice();
    // Cleared after the connection is closed, so the check below sees only what the reload asks
    // for, answered or not.
    instrument_->clearAreaQueries();
    list->reload();
    QTest::qWait(3 * KeyboardTreeView::kAreaDataLoadDelayMs);
    QCOMPARE(rows->rowCount(), 1);
    QVERIFY(queriedAreas(*instrument_, false).isEmpty());
    // Restores the shared connection for the tests that follow; cleanup() does the same if this
    // test stops earlier.
    QVERIFY(communicator_->reconnect());
}

// The same category keeps its scroll position through a reload, because its rows are still the
// same areas; another category starts at the top.
void TestKeyboardTreeView::reloadKeepsThePlaceOfTheSameCategory()
{
    auto list = makeList();
    QVERIFY(list);
    QScrollBar *bar = list->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    // Read back from the bar and not computed, since that is the value the reload has to restore.
    const int place = bar->value();
    QVERIFY(place > 0);
    list->reload();
    QCOMPARE(bar->value(), place);
    list->reload(data::SongDataCategory::instance());
    QCOMPARE(bar->value(), 0);
}

// The casts are needed because a table cell must have exactly the declared column type: a pointer
// to a derived category would be rejected when the row is added.
void TestKeyboardTreeView::toneRowsShowTheTemplateSize_data()
{
    QTest::addColumn<const data::DataCategory *>("category");
    QTest::newRow("melody") << static_cast<const data::DataCategory *>(data::MelodyDataCategory::instance());
    QTest::newRow("drum") << static_cast<const data::DataCategory *>(data::DrumDataCategory::instance());
    QTest::newRow("layer tone") << static_cast<const data::DataCategory *>(data::LayerToneDataCategory::instance());
}

void TestKeyboardTreeView::toneRowsShowTheTemplateSize()
{
    // Tones live in the Tone areas, numbered across all tone kinds; the list shows its own
    // numbering and the size every tone of the kind has, whatever the instrument counts.
    QFETCH(const data::DataCategory *, category);
    // Row 3 of the list and its area on the instrument have different numbers; globalNumber()
    // turns the one into the other. The instrument is set up and queried with the global number,
    // the rows are checked with the local one.
    const int toneArea = category->globalNumber(3);
    // The 123 bytes are there to be ignored: the size column must show the size of the category's
    // empty data instead.
    instrument_->setArea(PS::Tone, PS::User, toneArea, true, QStringLiteral("Bright Keys"), 123);
    auto list = makeList();
    QVERIFY(list);
    // makeList() has loaded the phrase areas, so this also switches a list that is already reading
    // to another category.
    list->reload(category);
    QVERIFY(settled(*list));
    const auto *rows = static_cast<QStandardItemModel *>(list->model());
    QCOMPARE(rows->rowCount(), data::currentKeyboardInfo->areaCount(category));
    QCOMPARE(rows->item(3, 1)->text().trimmed(), QStringLiteral("Bright Keys"));
    QCOMPARE(rows->item(3, 2)->text(), list->sizeText(quint64(category->emptyDataSize())));
    QVERIFY(rows->item(2, 2)->text().isEmpty());
    QVERIFY(queriedAreas(*instrument_).contains(toneArea));
    // init() empties only phrase areas, so this tone would otherwise still be there for the next
    // row and for later tests.
    instrument_->setArea(PS::Tone, PS::User, toneArea, false, QString(), 0);
}

void TestKeyboardTreeView::fiveFailuresGiveOneMessage()
{
    // Set before the list exists, so that the failures hit its very first reads.
    instrument_->failAreaQueries(5);
    auto list = makeList();
    QVERIFY(list);
    QTRY_COMPARE_WITH_TIMEOUT(presenter_->boxes.size(), 1, 20000);
    QCOMPARE(presenter_->boxes.first().text, MessageDialog::messageText(MessageDialog::CommunicationError));
    QVERIFY(settled(*list));
    // The fifth failure was row 4's (the first four were tried again behind the other rows);
    // it gave up, and the rows whose reads were still waiting show the error too.
    const QList<int> all = queriedAreas(*instrument_, false);
    // All queries less the answered ones leaves exactly the five failures ordered above. The first
    // five asked are rows 0 to 4 in order, which shows that a failed row is not repeated on the
    // spot but goes behind the others.
    QCOMPARE(all.size() - queriedAreas(*instrument_).size(), 5);
    QCOMPARE(all.mid(0, 5), (QList<int>{0, 1, 2, 3, 4}));
    QCOMPARE(rowNames(*list, 4, 1), QStringList{KeyboardTreeView::kErrorText});
    // A row that could not be read takes no file.
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(writeFile(QStringLiteral("take.ZPH"), phrase()->emptyTemplateData(0)))});
    // The file itself is a valid phrase file, so a refusal can only come from the state of the
    // row. The drop is not carried out.
    QVERIFY(!dragOnto(*list, 4, &file, false));
    const auto *rows = static_cast<QStandardItemModel *>(list->model());
    // Each of the first 16 rows must have come to an end, either read as empty or marked as an
    // error; a loading text left behind would fail here.
    for (int row = 0; row < 16; ++row) {
        const QString name = rows->item(row, 1)->text();
        QVERIFY2(name.isEmpty() || name == KeyboardTreeView::kErrorText, qPrintable(name));
    }

    // A sixth failure shows nothing more.
    QVERIFY(QMetaObject::invokeMethod(list.get(), "onFinishAreaDataLoad", Q_ARG(QVariant, QVariant::fromValue(
        comm::AreaData{comm::CommandErrorCode::Communication, PS::PhraseDir, 40, false, QString(), 0}))));
    // Gives a second message time to appear before the count is checked again.
    QTest::qWait(50);
    QCOMPARE(presenter_->boxes.size(), 1);

    // A reload starts counting again and reads the rows anew.
    list->reload();
    // The five ordered failures are used up by now, so the rows read as empty and the error texts
    // must vanish.
    QVERIFY(settled(*list));
    QCOMPARE(rowNames(*list, 0, 5), QStringList(5, QString()));
    QCOMPARE(presenter_->boxes.size(), 1);
}

// The files fill consecutive rows from the one they are dropped on: three on row 5 go to 5, 6 and
// 7. Two on row 999 leave the second without an area, so a single send is expected and no error.
void TestKeyboardTreeView::filesDroppedOnRowsAreSent_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("files");
    QTest::addColumn<QList<int>>("areas");
    QTest::newRow("three on row 5") << 5 << 3 << QList<int>{5, 6, 7};
    QTest::newRow("two on the last row") << 999 << 2 << QList<int>{999};
}

void TestKeyboardTreeView::filesDroppedOnRowsAreSent()
{
    QFETCH(int, row);
    QFETCH(int, files);
    QFETCH(QList<int>, areas);
    const QByteArray image = takeFile(phrase());
    QList<QUrl> urls;
    for (int i = 0; i < files; ++i)
        urls << QUrl::fromLocalFile(writeFile(QStringLiteral("take%1.ZPH").arg(i), image));
    urls << QUrl::fromLocalFile(writeFile(QStringLiteral("notes.txt"), "text")); // takes no row

    auto list = makeList();
    QVERIFY(list);
    // dragOnto() needs the row on screen, and row 999 is far below the first view.
    list->scrollTo(list->model()->index(row, 1));
    QVERIFY(settled(*list));
    QSignalSpy started(list.get(), SIGNAL(commandStarted(QVariant)));
    QSignalSpy registered(list.get(), SIGNAL(newCommandRegistered()));
    QMimeData dropped;
    dropped.setUrls(urls);
    QVERIFY(dragOnto(*list, row, &dropped));

    // Checked straight after the drop: each file with a row is registered at once, while the text
    // file and a file past the last area register nothing.
    QCOMPARE(registered.size(), areas.size());
    // The affected rows show the waiting text before a single byte has been sent.
    QCOMPARE(rowNames(*list, row, int(areas.size())), QStringList(areas.size(), KeyboardTreeView::kQueuedText));
    // What is read of a waiting row meanwhile is not shown.
    QVERIFY(QMetaObject::invokeMethod(list.get(), "onFinishAreaDataLoad", Q_ARG(QVariant, QVariant::fromValue(
        comm::AreaData{0, PS::PhraseDir, row, true, QStringLiteral("Stale"), 10}))));
    QCOMPARE(rowNames(*list, row, 1), QStringList{KeyboardTreeView::kQueuedText});
    QVERIFY(settled(*list));
    // The instrument's log has to agree with the list: one bulk start per registered file.
    QCOMPARE(bulkStarts(*instrument_), areas.size());
    QStringList titles;
    for (const QList<QVariant> &signal : started)
        titles << signal.first().toString();
    // The titles follow the order of the files, so the first one names take0.ZPH and the row it
    // was dropped on.
    QCOMPARE(titles.first(), QStringLiteral("Sending \"take0.ZPH\" to Phrase ")
                                 + data::currentKeyboardInfo->dataNumberText(PS::PhraseDir, PS::User, row));
    QCOMPARE(titles.size(), areas.size());
    for (int area : areas)
        QVERIFY(instrument_->areaExists(PS::PhraseDir, PS::User, area));
    // The row above the drop target must stay untouched. It exists for both table rows, 5 and 999.
    QVERIFY(!instrument_->areaExists(PS::PhraseDir, PS::User, row - 1));
    // Once the series has ended the rows are read again.
    QVERIFY(!rowNames(*list, row, int(areas.size())).contains(KeyboardTreeView::kQueuedText));
    QVERIFY(presenter_->boxes.isEmpty());
}

// Either drop must reach past the five rows read below the visible ones. Nine files starting on
// the last visible row end eight rows further down, three beyond the read ones; 46 files from row
// 0 end on row 45.
void TestKeyboardTreeView::dropOnUnreadRowsWaitsForTheirReads_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<bool>("onLastVisibleRow");
    QTest::newRow("9 on the last visible row") << 9 << true;
    QTest::newRow("46 on the first row") << 46 << false;
}

// Rows more than five below the visible ones are not read yet. A drop reaching them is taken:
// they are read first, then the busy rule judges the drop on what they hold.
void TestKeyboardTreeView::dropOnUnreadRowsWaitsForTheirReads()
{
    QFETCH(int, files);
    QFETCH(bool, onLastVisibleRow);
    const QByteArray image = takeFile(phrase());
    QList<QUrl> urls;
    for (int i = 0; i < files; ++i)
        urls << QUrl::fromLocalFile(writeFile(QStringLiteral("take%1.ZPH").arg(i), image));

    auto list = makeList();
    QVERIFY(list);
    QVERIFY(settled(*list));
    // The last pixel row inside the viewport gives the last visible row. The next check makes sure
    // that a row was hit, since an invalid index would give -1.
    const int row = onLastVisibleRow ? list->indexAt(QPoint(0, list->viewport()->height() - 1)).row() : 0;
    QVERIFY(row > 0 || !onLastVisibleRow);
    const int lastRow = row + files - 1;
    // Confirms the starting point: the last target row has not been read yet. If a taller view had
    // already read it, the test would say nothing about waiting.
    QCOMPARE(rowNames(*list, lastRow, 1), QStringList{KeyboardTreeView::kLoadingText});
    // Filled after the list has settled, so the list can learn of "Old Take" only by reading the
    // area because of the drop.
    instrument_->setArea(PS::PhraseDir, PS::User, lastRow, true, QStringLiteral("Old Take"), 100);

    QSignalSpy registered(list.get(), SIGNAL(newCommandRegistered()));
    QMimeData dropped;
    dropped.setUrls(urls);
    QVERIFY(dragOnto(*list, row, &dropped));
    // Waited for, unlike in filesDroppedOnRowsAreSent(), because the sends are registered only
    // after the missing rows have been read.
    QTRY_COMPARE_WITH_TIMEOUT(registered.size(), files, 20000);
    QVERIFY(settled(*list));
    QCOMPARE(bulkStarts(*instrument_), files);
    for (int area = row; area <= lastRow; ++area)
        QVERIFY(instrument_->areaExists(PS::PhraseDir, PS::User, area));
    QVERIFY(presenter_->boxes.isEmpty());
}

// Three refusals with three outcomes: foreign content opens a message naming the file, a missing
// file is reported by the error signal alone, and an area outside the category is ignored quietly.
// None of them may register a command or mark row 4.
void TestKeyboardTreeView::wrongFilesAreRefused()
{
    auto list = makeList();
    QVERIFY(list);
    QVERIFY(settled(*list));
    QSignalSpy registered(list.get(), SIGNAL(newCommandRegistered()));
    QSignalSpy errors(list.get(), SIGNAL(notifyError(comm::CommandErrorCode::T,QString)));

    // A phrase file whose header names another kind of data.
    list->sendFileToArea(writeFile(QStringLiteral("song.ZPH"), data::SongDataCategory::instance()->emptyTemplateData(0)),
                         nullptr, 4);
    // The message may come after the call has returned, so the test waits for it before looking at
    // the text.
    QTRY_COMPARE(presenter_->boxes.size(), 1);
    QCOMPARE(presenter_->boxes.first().text, MessageDialog::messageText(MessageDialog::FileFormatError) + "\nsong.ZPH");
    // A file that is not there.
    list->sendFileToArea(folder_.filePath(QStringLiteral("gone.ZPH")), nullptr, 4);
    // The count is 1 after both calls, so the refused format before it was reported by its message
    // only and not by this signal as well.
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.first().at(1).toString(), QString());
    // An area outside the category.
    list->sendFileToArea(writeFile(QStringLiteral("ok.ZPH"), phrase()->emptyTemplateData(0)), nullptr, 1000);

    QVERIFY(registered.isEmpty());
    QCOMPARE(rowNames(*list, 4, 1), QStringList{QString()});
    // A send queued by mistake gets a moment to reach the instrument before its log is counted.
    QTest::qWait(50);
    QCOMPARE(bulkStarts(*instrument_), 0);
}

void TestKeyboardTreeView::selectedAreasAreClearedInOrder()
{
    // Areas 2, 4 and 7 hold data while row 3, selected below with them, does not.
    for (int area : {2, 4, 7})
        instrument_->setArea(PS::PhraseDir, PS::User, area, true, QStringLiteral("Take %1").arg(area), 300);
    auto list = makeList();
    QVERIFY(list);
    QVERIFY(settled(*list));
    QSignalSpy started(list.get(), SIGNAL(commandStarted(QVariant)));
    const auto *rows = static_cast<QStandardItemModel *>(list->model());
    // Selected out of order, an empty row among them.
    for (int row : {7, 3, 2, 4})
        list->selectionModel()->select(rows->index(row, 1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    list->sendToTrash();
    // The six rows shown are 2 to 7: the filled ones wait, and row 3 stays blank because there is
    // nothing to clear in it.
    QCOMPARE(rowNames(*list, 2, 6), (QStringList{"<Queued>", "", "<Queued>", "", "", "<Queued>"}));
    QVERIFY(settled(*list));

    QStringList titles;
    for (const QList<QVariant> &signal : started)
        titles << signal.first().toString();
    const data::KeyboardInfo *info = data::currentKeyboardInfo;
    // The rows were selected as 7, 3, 2, 4, yet the clears run in area order 2, 4, 7.
    QCOMPARE(titles, (QStringList{"Deleting Phrase Area " + info->dataNumberText(PS::PhraseDir, PS::User, 2),
                                  "Deleting Phrase Area " + info->dataNumberText(PS::PhraseDir, PS::User, 4),
                                  "Deleting Phrase Area " + info->dataNumberText(PS::PhraseDir, PS::User, 7)}));
    // The expected bytes are built from the category's own empty template: parsed into a file,
    // turned into transfer items for area 4, of which the last holds the data that the area must
    // now contain.
    const QSharedPointer<file::AbstractFile> empty = phrase()->createFile();
    QCOMPARE(empty->parse(phrase()->emptyTemplateData(2)), 0);
    QCOMPARE(instrument_->areaData(PS::PhraseDir, PS::User, 4), phrase()->transferItems(*empty, 4).last().data);
    QCOMPARE(bulkStarts(*instrument_), 3);
    QVERIFY(presenter_->boxes.isEmpty());
}

// Covers categories whose rows map to instrument areas in different ways. The chosen rows are 3 or
// higher, since the test compares with the never used row directly above.
void TestKeyboardTreeView::trashedAreaReadsEmpty_data()
{
    QTest::addColumn<const data::DataCategory *>("category");
    QTest::addColumn<int>("row");
    QTest::newRow("phrase 004") << phrase() << 4;
    QTest::newRow("melody PNO:U:29") << static_cast<const data::DataCategory *>(data::MelodyDataCategory::instance()) << 29;
    QTest::newRow("drum") << static_cast<const data::DataCategory *>(data::DrumDataCategory::instance()) << 3;
    QTest::newRow("layer tone") << static_cast<const data::DataCategory *>(data::LayerToneDataCategory::instance()) << 3;
}

// A clear writes the category's empty data, which the instrument then holds as an area never
// used: the row reads as the never used one above it, and offers nothing to drag or clear again.
void TestKeyboardTreeView::trashedAreaReadsEmpty()
{
    QFETCH(const data::DataCategory *, category);
    QFETCH(int, row);
    // Translates the list's category and row into the instrument's own, where the area is filled
    // now and must be gone at the end.
    const auto areaCategory = PS::Category(category->areaCategoryId());
    const int area = category->globalNumber(row);
    instrument_->setArea(areaCategory, PS::User, area, true, QStringLiteral("Take"), 300);
    auto list = makeList();
    QVERIFY(list);
    list->reload(category);
    const auto *rows = static_cast<QStandardItemModel *>(list->model());
    // Melody row 29 lies outside the first view and would otherwise not be read.
    list->scrollTo(rows->index(row, 1));
    QVERIFY(settled(*list));
    // The row has to show its data first, or the empty texts at the end would prove nothing about
    // the clear.
    QCOMPARE(rows->item(row, 1)->text().trimmed(), QStringLiteral("Take"));
    QVERIFY(!rows->item(row, 2)->text().isEmpty());

    list->selectionModel()->select(rows->index(row, 1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    list->sendToTrash();
    QCOMPARE(rowNames(*list, row, 1), QStringList{KeyboardTreeView::kQueuedText});
    QVERIFY(settled(*list));
    QCOMPARE(bulkStarts(*instrument_), 1);

    const QStandardItem *name = rows->item(row, 1);
    const QStandardItem *size = rows->item(row, 2);
    const QStandardItem *neverUsed = rows->item(row - 1, 1);
    QCOMPARE(neverUsed->text(), QString());
    QCOMPARE(name->text(), QString());
    // Equal cache keys mean that both items show the very same icon image, so the cleared row
    // cannot be told from the never used one by its icon either.
    QCOMPARE(name->icon().cacheKey(), neverUsed->icon().cacheKey());
    QCOMPARE(size->text(), QString());
    // The stored byte count has to go back to zero too, as it is kept apart from the visible text.
    QCOMPARE(size->data(gui::SizeRole).toInt(), 0);
    QVERIFY(!instrument_->areaExists(areaCategory, PS::User, area));
    // An emptied row gives no drag data, the same as a row that was empty from the start.
    const std::unique_ptr<data::MimeData> dragged(list->createMimeData({rows->index(row, 1)}));
    QVERIFY(!dragged);
    list->selectionModel()->select(rows->index(row, 1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // A second clear of the same row must not queue anything: the name stays blank, and the number
    // of transfers is still 1 below.
    list->sendToTrash();
    QCOMPARE(rowNames(*list, row, 1), QStringList{QString()});
    QVERIFY(settled(*list));
    QCOMPARE(bulkStarts(*instrument_), 1);
    QVERIFY(presenter_->boxes.isEmpty());

    // The row has a number in each of its category's numbering levels, and the two lists run in
    // parallel. Emptying every level keeps the data from reaching later tests, because init()
    // looks after phrase areas only.
    const QList<int> categories = category->numberingCategoryIds();
    const QList<int> numbers = category->numberPath(category->localLevel(), row);
    for (qsizetype level = 0; level < categories.size(); ++level)
        instrument_->setArea(PS::Category(categories[level]), PS::User, numbers[level], false, QString(), 0);
}

// Both rows do the same work; they differ only in whether the trace may appear on the console.
void TestKeyboardTreeView::trashDropTracesOnlyWhenAskedFor_data()
{
    QTest::addColumn<bool>("askedFor");
    QTest::newRow("normal use") << false;
    QTest::newRow("debug output asked for") << true;
}

void TestKeyboardTreeView::trashDropTracesOnlyWhenAskedFor()
{
    QFETCH(bool, askedFor);
    instrument_->setArea(PS::PhraseDir, PS::User, 2, true, QStringLiteral("Take"), 300);
    auto list = makeList();
    QVERIFY(list);
    QVERIFY(settled(*list));
    const auto *rows = static_cast<QStandardItemModel *>(list->model());
    list->selectionModel()->select(rows->index(2, 1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Kept by the test for its whole length: the label receives a plain pointer to it.
    const std::unique_ptr<data::MimeData> dragged(list->createMimeData(list->selectionModel()->selectedIndexes()));
    QVERIFY(dragged);
    {
        // Console output is looked at only inside this block, so what the later transfer prints
        // plays no part.
        const ProgramConsole console(askedFor);
        gui::TrashLabel::throwAway(dragged.get());
        // The trace must be present when asked for and absent otherwise. In normal use the next
        // check is stricter still and allows no line of any kind.
        QCOMPARE(console.lines().join(u'\n').contains(QStringLiteral("PHRASE")), askedFor);
        if (!askedFor)
            QCOMPARE(console.lines(), QStringList());
    }
    QVERIFY(settled(*list));
    // The area is cleared in both cases; the debug setting changes the output and not the action.
    QCOMPARE(bulkStarts(*instrument_), 1);
}

// If the song has no name, the base name of the target file is used: my.ZPH is listed as "my". A
// name in the song wins over the file name.
void TestKeyboardTreeView::convertedPhraseKeepsItsName_data()
{
    QTest::addColumn<QByteArray>("songName"); // empty: the MIDI file names no song
    QTest::addColumn<QString>("listed");
    QTest::newRow("song without a name") << QByteArray() << "my";
    QTest::newRow("named song") << QByteArray("Lead Line") << "Lead Line";
}

// A MIDI file converted into my.ZPH, sent to an area and listed again: the area shows the name the
// phrase file was sent with.
void TestKeyboardTreeView::convertedPhraseKeepsItsName()
{
    QFETCH(QByteArray, songName);
    QFETCH(QString, listed);
    QByteArray events;
    // FF 03 is the MIDI meta event for a track name: its length, then the text. The length is
    // written as a single byte, which is enough for names up to 127 bytes; "Lead Line" takes 9.
    if (!songName.isEmpty())
        events += smf::msg(0, {0xFF, 0x03, int(songName.size())}) + songName;
    // A single note 60 is switched on and off again, so that the song has something to convert.
    events += smf::msg(0, {0x90, 60, 100}) + smf::msg(96, {0x80, 60, 64});
    QTemporaryDir pc;
    const QDir folder(pc.path());
    QFile midi(folder.filePath(QStringLiteral("my.mid")));
    QVERIFY(midi.open(QIODevice::WriteOnly));
    midi.write(smf::file(96, {events}));
    // Closed before the conversion so that all bytes are in the file when the command opens it.
    midi.close();
    comm::PhraseConvertCommand convert(midi.fileName(), folder.filePath(QStringLiteral("my.ZPH")), {});
    // Run directly and not through the communicator's queues, so the result can be looked for on
    // the next line.
    convert.run();
    QVERIFY(QFile::exists(folder.filePath(QStringLiteral("my.ZPH"))));

    auto list = makeList();
    QVERIFY(list);
    QVERIFY(settled(*list));
    list->sendFileToArea(folder.filePath(QStringLiteral("my.ZPH")), nullptr, 4);
    QVERIFY(settled(*list));
    // Trimmed because the instrument pads names with blanks.
    QCOMPARE(rowNames(*list, 4, 1).first().trimmed(), listed);
    QVERIFY(presenter_->boxes.isEmpty());
}

void TestKeyboardTreeView::failedSendNamesItsArea()
{
    // Reading areas still works in this state, so the list settles as usual and only the send
    // fails. init() switches bulk sessions on again.
    instrument_->setBulkSessionEnabled(false);
    auto list = makeList();
    QVERIFY(list);
    QVERIFY(settled(*list));
    QSignalSpy errors(list.get(), SIGNAL(notifyError(comm::CommandErrorCode::T,QString)));
    list->sendFileToArea(writeFile(QStringLiteral("take.ZPH"), phrase()->emptyTemplateData(0)), nullptr, 5);
    QCOMPARE(rowNames(*list, 5, 1), QStringList{KeyboardTreeView::kQueuedText});
    QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 1, 20000);
    QCOMPARE(errors.first().at(0).value<comm::CommandErrorCode::T>(), comm::CommandErrorCode::BulkSessionDisabled);
    // The message counts areas from one, so the send to area index 5 is named as area 6.
    QCOMPARE(errors.first().at(1).toString(), QStringLiteral("Send to Phrase area 6"));
    // The failed row is read again at once.
    QVERIFY(settled(*list));
    // Nothing was stored, so the row reads as empty again; neither the waiting text nor an error
    // may stay in it.
    QCOMPARE(rowNames(*list, 5, 1), QStringList{QString()});
}

// A result that names no known category cannot be a success: even code 0 becomes a communication
// error. If such a result already carries an error code, like MemoryFull in the last row, that
// code is kept.
void TestKeyboardTreeView::resultsWithoutACategoryAreErrors_data()
{
    QTest::addColumn<QVariant>("result");
    QTest::addColumn<int>("code");
    QTest::newRow("no result") << QVariant() << int(comm::CommandErrorCode::Communication);
    QTest::newRow("default record") << QVariant::fromValue(comm::BulkSendCommandResult{})
                                    << int(comm::CommandErrorCode::Communication);
    QTest::newRow("success of no category")
        << QVariant::fromValue(comm::BulkSendCommandResult{0, PS::System, PS::User, 3})
        << int(comm::CommandErrorCode::Communication);
    QTest::newRow("failure of no category")
        << QVariant::fromValue(comm::BulkSendCommandResult{comm::CommandErrorCode::MemoryFull, 49, 4, 0})
        << int(comm::CommandErrorCode::MemoryFull);
}

void TestKeyboardTreeView::resultsWithoutACategoryAreErrors()
{
    QFETCH(QVariant, result);
    QFETCH(int, code);
    auto list = makeList();
    QVERIFY(list);
    QVERIFY(settled(*list));
    QSignalSpy errors(list.get(), SIGNAL(notifyError(comm::CommandErrorCode::T,QString)));
    QSignalSpy finished(list.get(), SIGNAL(commandFinished(QVariant)));
    QVERIFY(QMetaObject::invokeMethod(list.get(), "onFinishBulkSend", Q_ARG(QVariant, result)));
    // The finished signal comes even for a result that cannot be matched to a row, so a receiver
    // waiting for the end of the command is not left hanging.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(errors.size(), 1);
    QCOMPARE(int(errors.first().at(0).value<comm::CommandErrorCode::T>()), code);
}

void TestKeyboardTreeView::yesToAllIsAskedOncePerBatch()
{
    // All three target areas hold data, so each of the three sends would have cause to ask.
    for (int area : {5, 6, 7})
        instrument_->setArea(PS::PhraseDir, PS::User, area, true, QStringLiteral("Old %1").arg(area), 300);
    // Keeps the last answer between sends, which is what this test is about. It is declared before
    // the list so that it is still there when the list is destroyed.
    gui::DataReplaceUserConfirmChecker checker;
    auto list = makeList(&checker);
    QVERIFY(list);
    QVERIFY(settled(*list));
    presenter_->answer = [](const gui::MessageBoxContent &, QObject *, const char *) { return QMessageBox::YesToAll; };
    const QByteArray image = takeFile(phrase());
    QMimeData dropped;
    dropped.setUrls({QUrl::fromLocalFile(writeFile(QStringLiteral("a.ZPH"), image)),
                     QUrl::fromLocalFile(writeFile(QStringLiteral("b.ZPH"), image)),
                     QUrl::fromLocalFile(writeFile(QStringLiteral("c.ZPH"), image))});
    // Calls the drop handling directly, without drag events, since the point here is the question
    // and not the accepting of the drop.
    list->dropItems(list->model()->index(5, 1), &dropped);
    QVERIFY(settled(*list));
    QCOMPARE(bulkStarts(*instrument_), 3);
    // Three transfers but one box, and its text names area 5, the first of the batch. "Yes to all"
    // covers areas 6 and 7.
    QCOMPARE(presenter_->boxes.size(), 1);
    QCOMPARE(presenter_->boxes.first().text,
             "Replace Phrase Area " + data::currentKeyboardInfo->dataNumberText(PS::PhraseDir, PS::User, 5)
                 + ",\nSure?");

    // The next batch asks again, once.
    checker.clearLastSelected();
    list->dropItems(list->model()->index(5, 1), &dropped);
    QVERIFY(settled(*list));
    // The log was not cleared in between, so the count covers both batches: three and three.
    QCOMPARE(bulkStarts(*instrument_), 6);
    QCOMPARE(presenter_->boxes.size(), 2);
}

void TestKeyboardTreeView::packageElementsAreSent()
{
    // Paths inside the data folder (made when missing) or anywhere; elements of another category
    // than the list shows are sent as well, without marking the list's rows.
    const QString dataFolder = folder_.filePath(QStringLiteral("data"));
    // Relative file names in the package are looked up in this folder, while the absolute path of
    // the second element is used as it stands.
    etc::Settings::instance()->mainDataDirectory = dataFolder;
    auto list = makeList();
    QVERIFY(list);
    // Brings rows 20 and 21 into view, so that they are read before the package is applied and
    // their texts can be compared.
    list->scrollTo(list->model()->index(20, 1));
    QVERIFY(settled(*list));
    QVERIFY(!QDir(dataFolder).exists());
    QSignalSpy errors(list.get(), SIGNAL(notifyError(comm::CommandErrorCode::T,QString)));
    data::DataPackage package;
    package.elements = {{phrase(), 20, QStringLiteral("take.ZPH")},
                        {phrase(), 21, writeFile(QStringLiteral("elsewhere.ZPH"), takeFile(phrase()))},
                        {data::SongDataCategory::instance(), 2, QStringLiteral("song.ZSQ")}};
    list->applyDataPackage(&package); // creates the folder; the files are not there yet
    QVERIFY(QDir(dataFolder).exists());
    // Only the element with an absolute path has a file by now, so row 21 waits and row 20 stays
    // blank. The two elements with relative names give the two errors below.
    QCOMPARE(rowNames(*list, 20, 2), (QStringList{QString(), KeyboardTreeView::kQueuedText}));
    QCOMPARE(errors.size(), 2);
    QVERIFY(settled(*list));

    // Supplies the missing take under its package name, with the same content as the other phrase
    // file.
    QVERIFY(QFile::copy(folder_.filePath(QStringLiteral("elsewhere.ZPH")), dataFolder + "/take.ZPH"));
    const QString song = writeFile(QStringLiteral("song.ZSQ"), takeFile(data::SongDataCategory::instance()));
    QVERIFY(QFile::copy(song, dataFolder + "/song.ZSQ"));
    // Drops the transfer of the first attempt, so that the count below covers the second one
    // alone.
    instrument_->clearLog();
    list->applyDataPackage(&package);
    QCOMPARE(rowNames(*list, 20, 2), QStringList(2, KeyboardTreeView::kQueuedText));
    QVERIFY(settled(*list));
    // Three transfers although just two rows were marked: the song is sent as well but has no row
    // in this phrase list.
    QCOMPARE(bulkStarts(*instrument_), 3);
    QVERIFY(instrument_->areaExists(PS::PhraseDir, PS::User, 20));
    QVERIFY(instrument_->areaExists(PS::SongDir, PS::User, 2));
    // A song area, which init() does not empty.
    instrument_->setArea(PS::SongDir, PS::User, 2, false, QString(), 0);
}

// The pages are addressed by position: 0 is the normal page, 1 the package page and 2 the audio
// recorder. They are visited from last to first because a new stack already stands at 0, where a
// call without effect would go unnoticed.
void TestKeyboardTreeView::stackedListPages()
{
    gui::RemoteTreeViewStackedWidget pages;
    for (int i = 0; i < 3; ++i)
        pages.addWidget(new QWidget);
    pages.goToAudioRecorderPage();
    QCOMPARE(pages.currentIndex(), 2);
    pages.goToPackagePage();
    QCOMPARE(pages.currentIndex(), 1);
    pages.goToNormalPage();
    QCOMPARE(pages.currentIndex(), 0);
}

// Written out by hand because the private home must be set up before the application object exists
// and settings paths are looked up. The temporary folder is declared first and so removed last,
// after the test object and the application are gone. If the home cannot be prepared, the program
// ends with 1 before running a single test.
int main(int argc, char **argv)
{
    const QTemporaryDir home;
    if (!usePrivateHome(home))
        return 1;
    QApplication app(argc, argv);
    TestKeyboardTreeView test;
    return kub::test::exec(&test, argc, argv);
}
#include "tst_keyboardtreeview.moc"
