// The main window against the simulated instrument: construction, mode changes and the queues,
// the busy state, placement, the close rules, its connections and the detachable tabs.

#include <tests/gui/ScriptedPresenter.h>
#include <tests/support/PrivateHome.h>
#include <tests/support/TestMain.h>

#include <ped/gui/ParameterEditorRootWidget.h>
#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/InstrumentQueryCommands.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/data/DataCategory.h>
#include <sk/source/etc/settings/Settings.h>
#include <sk/source/gui/DataReplaceUserConfirmChecker.h>
#include <sk/source/gui/DetachableTabWidget.h>
#include <sk/source/gui/MainTabWidget.h>
#include <sk/source/gui/SplashWindow.h>
#include <sk/source/gui/lists/DataPackageContentsTreeView.h>
#include <sk/source/gui/lists/KeyboardTreeView.h>
#include <sk/source/gui/lists/MimeData.h>
#include <sk/source/gui/mainwindow/MainWindow.h>
#include <sk/source/gui/services/WindowPlacement.h>
#include <sk/source/ps/PsCatalog.h>

#include <QApplication>
#include <QDebug>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTabBar>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QTest>

#include <limits>
#include <memory>

using namespace kub::skpr;
using gui::MainWindow;
using platform::instrument::SimulatedInstrument;
namespace PS = sysex::PS;

// How long a wait command holds the parameter queue, so that what is queued behind it is still
// waiting when the page changes, however busy the machine.
constexpr int kHoldQueueMs = 1000;

// QtTest calls initTestCase() once, then init() and cleanup() around each test function and each
// of its data rows. So every row gets its own window and presenter, while the simulated
// instrument, the communicator and the settings live on for the whole run. A test that changes an
// instrument value or a setting hands that change to the tests after it unless it puts it back.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startsOnTheParameterEditPageConnected();
    void parameterEditTabsFollowOnceTheWindowShows();
    void startsDisconnectedWhenNoInstrumentAnswers();
    void modeButtonSwitchesItsPageOnce_data();
    void modeButtonSwitchesItsPageOnce();
    void writeQueuedBeforeModeChangeReachesInstrument();
    void nameLabelsShowNamesAsText();
    void queriesTheWindowWaitsOnSurviveAPageChange_data();
    void queriesTheWindowWaitsOnSurviveAPageChange();
    void busyStateEndsWhenTheProgressPanelHides();
    void fitIntoAvailableGeometry_data();
    void fitIntoAvailableGeometry();
    void fittedWindowGeometry_data();
    void fittedWindowGeometry();
    void storedGeometryIsFittedToTheScreen_data();
    void storedGeometryIsFittedToTheScreen();
    void closeIsRefusedUnderTheLock();
    void exitQuestionWhileCommandsRun();
    void unsavedPackageQuestionAtClose();
    void maximisedWindowStoresNoGeometry();
    void everyConnectionOfTheTablesIsMade();
    void detachedTabComesBackAtTheNextStart();
    void detachAndReattach();
    void detachedWindowOpensAtThePageSize_data();
    void detachedWindowOpensAtThePageSize();
    void detachedWindowDrawsItsTabsPlain();
    void tabIdsAndTheirWidgetId();
    void mainTabWidgetLocksTheOtherTabs();

private:
    // Reads through window_ at each call, so after a test has replaced the window it yields the
    // new window's widgets. Widget pointers taken from it before the replacement belong to the old
    // window and have to be fetched again.
    const Ui::MainWindow &form() const { return window_->form(); }
    QObject *byName(const QString &name) const;

    // Declared first, so destroyed last: members go in reverse order, and a window still held at
    // the end goes before the instrument it talks to.
    std::unique_ptr<SimulatedInstrument> instrument_;
    // The communicator's shared instance, fetched once in initTestCase() and not owned here.
    comm::KeyboardCommunicator *communicator_ = nullptr;
    std::shared_ptr<ScriptedPresenter> presenter_;
    // Tests that need a restart assign a new window. The right-hand side is evaluated first, so
    // the new window is built before the old one is deleted; a test that needs the old one gone
    // first calls reset() itself, as startsDisconnectedWhenNoInstrumentAnswers does.
    std::unique_ptr<MainWindow> window_;
};

void TestMainWindow::initTestCase()
{
    gui::MessageDialog::createInstance();
    // Created before the communicator, so its search finds the instrument.
    instrument_ = std::make_unique<SimulatedInstrument>();
    communicator_ = comm::KeyboardCommunicator::instance();
}

// Builds the window last, since it already needs the presenter in place. A new presenter for every
// row means the recorded boxes start empty and no answer set by an earlier test is still in force.
void TestMainWindow::init()
{
    presenter_ = std::make_shared<ScriptedPresenter>();
    gui::MessageDialog::setPresenter(presenter_);
    // Boxes are switched off while the window is built. startsOnTheParameterEditPageConnected
    // checks that the window has turned them on again by the end of its construction.
    gui::MessageDialog::setEnabledGlobally(false);
    window_ = std::make_unique<MainWindow>();
}

// The window goes first, so that commands queued up to and during its destruction are dropped too
// and do not run into the next test.
void TestMainWindow::cleanup()
{
    window_.reset();
    communicator_->clearCommandQueues();
}

// Resolves the names used in the test tables. Three of them cannot be found by object name below
// the window: the window itself, because findChild looks only at descendants, the communicator,
// which is held apart, and the replace checker, which is found by its type. Any other name is
// searched through the whole tree, and an unknown one gives null, so callers check the result.
QObject *TestMainWindow::byName(const QString &name) const
{
    if (name == "MainWindow")
        return window_.get();
    if (name == "communicator")
        return communicator_;
    if (name == "replaceChecker")
        return window_->findChild<gui::DataReplaceUserConfirmChecker *>();
    return window_->findChild<QObject *>(name);
}

// The window comes up with the Stage Setting tab built; the other tabs follow once it shows. The
// splash, closed by then, takes no progress from them.
void TestMainWindow::parameterEditTabsFollowOnceTheWindowShows()
{
    kub::ped::gui::ParameterEditorRootWidget *root = form().pageParameterEditor;
    auto *splash = window_->findChild<gui::SplashWindow *>();
    QVERIFY(splash && !splash->isVisible());
    // Still false here, because showing the window is what starts the building of the remaining
    // tabs. If this were already true, the wait below would prove nothing.
    QVERIFY(!root->isInitialized());
    auto *bar = splash->findChild<QProgressBar *>();
    QVERIFY(bar);
    // The spy is attached before show(), so a progress value set at any moment of the later
    // building would be counted.
    QSignalSpy splashProgress(bar, &QProgressBar::valueChanged);

    window_->show();
    // The macro runs the event loop while it waits, which gives the tabs the idle turns they are
    // built in. The 20 seconds are only an upper limit for a slow machine; the wait ends as soon
    // as the condition holds.
    QTRY_VERIFY_WITH_TIMEOUT(root->isInitialized(), 20000);
    QCOMPARE(splashProgress.size(), 0);
    QVERIFY(!splash->isVisible());
}

void TestMainWindow::startsOnTheParameterEditPageConnected()
{
    QCOMPARE(form().stackedWidget->currentWidget(), form().pageParameterEditor);
    QVERIFY(form().toolButtonParameterEdit->isChecked());
    // This test never shows the window, so isVisible() would be false for every button. isHidden()
    // tells whether the button itself was hidden, whatever the state of its parents.
    QStringList hidden;
    for (QToolButton *button : form().frameModeChanger->findChildren<QToolButton *>()) {
        if (button->isHidden())
            hidden << button->text();
    }
    // Sorted so that the comparison does not depend on the order in which the buttons were
    // created.
    hidden.sort();
    QCOMPARE(hidden, (QStringList{"Audio", "Backup", "Multiple Check", "Transfer Check", "UserWave\nConvert"}));
    QVERIFY(!form().frameWave->isHidden());
    QVERIFY(form().commandProgressIndicator->isHidden());

    QVERIFY(window_->isConnected());
    QCOMPARE(window_->windowTitle(), "VORAN Tonalis for QN-4T");
    QCOMPARE(form().labelKeyboardName->text(), "QN-4T");
    QCOMPARE(form().labelPackageKeyboardName->text(), "QN-4T");
    const etc::Settings *settings = etc::Settings::instance();
    QCOMPARE(settings->lastConnectedModel, "QN-4T");
    QCOMPARE(settings->lastConnectedRevision, uint(SimulatedInstrument::kRevision));
    QCOMPARE(settings->midiInDevice, instrument_->portName());
    QCOMPARE(settings->midiOutDevice, instrument_->portName());
    // Boxes are on again once the window stands.
    QVERIFY(gui::MessageDialog::isEnabledGlobally());
    // The tab count is complete before the window has been shown;
    // parameterEditTabsFollowOnceTheWindowShows covers the building that comes afterwards.
    QCOMPARE(form().pageParameterEditor->tabWidget()->count(), 7);
}

void TestMainWindow::startsDisconnectedWhenNoInstrumentAnswers()
{
    // The window from init() has already connected. It is removed before the settings are seeded
    // and the instrument falls silent, so the only connection attempt left to observe is that of
    // the new window.
    window_.reset();
    etc::Settings *settings = etc::Settings::instance();
    settings->lastConnectedModel = "QN-4T";
    // A recognisable value: if the failed attempt stored a revision, the 1 would be overwritten by
    // it.
    settings->lastConnectedRevision = 1;
    // The fault covers just the constructor, which makes its connection attempt before it returns.
    // It is lifted before the first check, because a failing QVERIFY leaves the function at once
    // and would otherwise leave the instrument silent for all later tests.
    instrument_->setReplyFault(SimulatedInstrument::ReplyFault::Silent);
    window_ = std::make_unique<MainWindow>();
    instrument_->setReplyFault(SimulatedInstrument::ReplyFault::None);

    QVERIFY(!window_->isConnected());
    QCOMPARE(window_->windowTitle(), "VORAN Tonalis for QN-4T <Disconnected>");
    for (QLabel *label : {form().labelKeyboardName, form().labelBackupKeyboardName, form().labelPackageKeyboardName})
        QCOMPARE(label->text(), "<Disconnected>");
    QVERIFY(!form().widgetTransferKeyboard->isEnabled());
    QVERIFY(!form().widgetPackageTransferSend->isEnabled());
    QCOMPARE(settings->lastConnectedRevision, 1u); // a failed attempt stores nothing
    // A failed connection at the start is reported by the title and the labels alone, with no
    // message box.
    QVERIFY(presenter_->boxes.isEmpty());

    // A reload button tries again and finds the instrument.
    QSignalSpy succeeded(window_.get(), SIGNAL(midiDeviceConnectionSucceeded()));
    form().transferReloadButton->click();
    // The click only starts the attempt; the instrument's answer arrives through the event loop,
    // so the result is waited for instead of being read at once.
    QTRY_VERIFY(window_->isConnected());
    QCOMPARE(succeeded.size(), 1);
    QCOMPARE(window_->windowTitle(), "VORAN Tonalis for QN-4T");
    QVERIFY(form().widgetTransferKeyboard->isEnabled());
}

// The signal column carries the text made by SIGNAL(), which QSignalSpy accepts as a string, so
// that one test body serves five different signals. The parameter edit button has no row, because
// its page is the current one when the window starts and a click on it would announce nothing.
void TestMainWindow::modeButtonSwitchesItsPageOnce_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QByteArray>("signal");
    QTest::newRow("transfer") << "toolButtonTransfer" << "pageTransfer" << QByteArray(SIGNAL(transferModeTransitioned()));
    QTest::newRow("phrase") << "toolButtonPhraseConvert" << "pagePhraseConvert"
                            << QByteArray(SIGNAL(phraseConvertModeTransitioned()));
    QTest::newRow("package edit") << "toolButtonPackageEdit" << "pagePackageEdit"
                                  << QByteArray(SIGNAL(packageEditModeTransitioned()));
    QTest::newRow("package transfer") << "toolButtonPackageTransfer" << "pagePackageTransfer"
                                      << QByteArray(SIGNAL(packageTransferModeTransitioned()));
    QTest::newRow("preference") << "toolButtonPreference" << "pagePreference"
                                << QByteArray(SIGNAL(preferenceModeTransitioned()));
}

// A page change drops the reads still queued, once, and announces the page once; the button of
// the current page does neither.
void TestMainWindow::modeButtonSwitchesItsPageOnce()
{
    QFETCH(QString, button);
    QFETCH(QString, page);
    QFETCH(QByteArray, signal);
    auto *modeButton = qobject_cast<QToolButton *>(byName(button));
    QVERIFY(modeButton && modeButton->isVisible() == window_->isVisible());
    QSignalSpy announced(window_.get(), signal.constData());

    // The codes outlive the test: a read the thread has already taken may end after it.
    using Codes = std::shared_ptr<QList<int>>;
    // Queues one read whose result code lands in the given list. The finished signal is connected
    // before the command is enqueued, since the communication thread may take the command as soon
    // as it is in the queue. The test object is the connection's context, so a result emitted in
    // another thread is delivered in this one and the list needs no lock.
    const auto queueRead = [this](const Codes &codes) {
        auto *read = new comm::AreaDataCommand(communicator_->deviceHandler(), PS::Tone, 4, PS::User);
        connect(read, qOverload<QVariant>(&comm::AbstractCommand::finished), this,
                [codes](const QVariant &r) { *codes << r.value<comm::AreaData>().errorCode; });
        communicator_->enqueue(kub::ted::comm::KeyboardCommunicatorTed::kParameterQueue, comm::adoptCommand(read));
    };
    // The wait holds the queue, so the read is still waiting when the page changes.
    communicator_->enqueueWait(kHoldQueueMs, kub::ted::comm::KeyboardCommunicatorTed::kParameterQueue);
    const Codes codes = std::make_shared<QList<int>>();
    queueRead(codes);
    modeButton->click();
    QCOMPARE(form().stackedWidget->currentWidget(), byName(page));
    QVERIFY(modeButton->isChecked());
    QCOMPARE(announced.size(), 1);
    // Checked as soon as click() has returned, so the cancellation has to be reported within the
    // page change itself. Exactly one entry means that the dropped read finished once, not twice.
    QCOMPARE(*codes, QList<int>{int(comm::CommandErrorCode::Cancelled)});

    // A second read with a list of its own: the first list already holds a Cancelled code, so only
    // a separate one can show that a click on the current page's button cancels nothing.
    const Codes laterCodes = std::make_shared<QList<int>>();
    queueRead(laterCodes);
    modeButton->click();
    QCOMPARE(announced.size(), 1);
    QVERIFY(laterCodes->isEmpty()); // still queued, or answered later
    // The second read may still be waiting behind the hold, so it is dropped here and does not run
    // on.
    communicator_->clearCommandQueues();
}

// The counterpart to the dropped reads: a page change must not lose a value the user has already
// set. The write of 23 is sent while the hold occupies the parameter queue, the page changes, and
// 23 must still arrive.
void TestMainWindow::writeQueuedBeforeModeChangeReachesInstrument()
{
    const int pan = sysex::PsGetParameterId(PS::Patch, QStringLiteral("PATCH_PART_PAN"));
    // Seeds 64, so that a 23 read later can only come from the write. The instrument's own
    // functions take the same place in another order than the communicator's: here 15 comes before
    // the parameter and 0 after {3}, while sendParameterValue and requestParameterValue take 0, 15
    // and {3}.
    instrument_->setValue(PS::Patch, PS::User, 15, pan, {3}, 0, 64);
    communicator_->enqueueWait(kHoldQueueMs, kub::ted::comm::KeyboardCommunicatorTed::kParameterQueue);
    communicator_->sendParameterValue(PS::Patch, pan, 23, 0, 15, {3}, PS::User);
    form().toolButtonTransfer->click();
    QCOMPARE(form().stackedWidget->currentWidget(), form().pageTransfer);
    bool ok = false;
    // Asks over the connection and waits for the answer. The check on the instrument object below
    // then confirms that the value is stored there and not merely known on this side.
    QCOMPARE(communicator_->requestParameterValue(PS::Patch, pan, 0, 15, {3}, PS::User, &ok), 23);
    QVERIFY(ok);
    QCOMPARE(instrument_->value(PS::Patch, PS::User, 15, pan, {3}, 0), 23);
}

// The package file's name and the instrument's model name come from outside: shown as written.
void TestMainWindow::nameLabelsShowNamesAsText()
{
    // A QLabel's default format is Qt::AutoText, which renders text that looks like HTML. The
    // plain format therefore has to be set on each of these labels, and this check is what guards
    // it.
    for (QLabel *label : {form().label_5, form().labelKeyboardName, form().labelBackupKeyboardName,
                          form().labelPackageKeyboardName})
        QCOMPARE(label->textFormat(), Qt::PlainText);
    for (const QString &name : {QStringLiteral("<b>x</b>"), QStringLiteral("<img src=\":/images/package.png\">"),
                                QStringLiteral("a&b"), QStringLiteral("%p")}) {
        // Emitted by hand, so the name travels over the window's real connection to the label.
        // text() returns what was set whatever the format is, so this part shows that nothing on
        // the way escapes or alters the name.
        emit form().treeViewPackageContents->notifyPackageFileName(name);
        QCOMPARE(form().label_5->text(), name);
    }
}

// The column steers the branches of the test: "model name" runs a connection attempt, while the
// other two go through the transfer list, "area data" with the PATCH category and "category
// memory" with PHRASE.
void TestMainWindow::queriesTheWindowWaitsOnSurviveAPageChange_data()
{
    QTest::addColumn<QString>("query");
    QTest::newRow("model name of a connection attempt") << "model name";
    QTest::newRow("area data of the transfer list") << "area data";
    QTest::newRow("memory of the transfer list") << "category memory";
}

// Each asynchronous query the window waits on, still queued behind a running command when the
// page changes, leaves the state it found: a connected instrument stays connected, no row or
// memory bar turns to an error, no message.
void TestMainWindow::queriesTheWindowWaitsOnSurviveAPageChange()
{
    QFETCH(QString, query);
    using Ted = kub::ted::comm::KeyboardCommunicatorTed;
    QVERIFY(window_->isConnected());
    auto *list = form().keyboardTreeView;
    if (query != "model name") {
        // The list reads only while it is shown.
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        // The parameter edit tabs the shown window builds in idle turns each hold the event loop
        // for a while; the hold below is timed, so they are built first.
        QTRY_VERIFY_WITH_TIMEOUT(form().pageParameterEditor->isInitialized(), 20000);
        form().toolButtonTransfer->click();
        auto *selector = form().comboBoxNormal;
        // Every query that is not "area data" lands on PHRASE here, so a new row that needs
        // another category needs a case of its own.
        const QString tag = query == "area data" ? QStringLiteral("PATCH") : QStringLiteral("PHRASE");
        for (int i = 0; i < selector->count(); ++i) {
            if (selector->itemData(i).value<data::const_DataCategory *>()->tag() == tag)
                selector->setCurrentIndex(i);
        }
        // A negative firstNonEmpty() means that no queue holds a command. The reads set off by
        // showing the page and choosing the category have to be through first, or they would be
        // mistaken for the query under test.
        QTRY_VERIFY(communicator_->queues().firstNonEmpty() < 0);
    }
    // The spies are made after the connection of init() and after the list's first reading, so
    // they count only what the steps below cause.
    QSignalSpy succeeded(window_.get(), SIGNAL(midiDeviceConnectionSucceeded()));
    QSignalSpy failed(window_.get(), SIGNAL(midiDeviceConnectionFailed()));
    QSignalSpy memoryError(list, SIGNAL(notifyCategoryMemoryError()));

    // A command holds the communication thread, so the query waits in its queue.
    communicator_->enqueueWait(kHoldQueueMs, Ted::kParameterQueue);
    // An empty queue shows that the thread has taken the wait command and is now busy with it.
    // Only from here on is a newly queued query sure to stay in its queue until the hold ends.
    QTRY_VERIFY(communicator_->isQueueEmpty(Ted::kParameterQueue));
    etc::Settings *settings = etc::Settings::instance();
    if (query == "model name") {
        // Automatic search is switched off just for this attempt. It is put back before the next
        // check, since a failing check leaves the function and the setting would stay off for the
        // tests that follow.
        settings->midiAutoSearch = false;
        window_->reconnect(false);
        settings->midiAutoSearch = true;
        // Proves that the model name query is still waiting when the page changes; if it had
        // already been answered, the page change would have nothing to drop and the test would
        // pass without testing.
        QVERIFY(!communicator_->isQueueEmpty(comm::KeyboardCommunicator::kModelQueue));
        form().toolButtonTransfer->click();
    } else {
        list->reload();
        // The list may queue its query in a later event loop turn, so its arrival in the queue is
        // waited for. Changing the page before that would test an empty queue.
        QTRY_VERIFY(!communicator_->isQueueEmpty(Ted::kParameterQueue));
        form().toolButtonPackageEdit->click();
    }
    // Ends once the hold has run out and whatever was kept has been processed. The limit of 10
    // seconds leaves ample room over the hold of one second.
    QTRY_VERIFY_WITH_TIMEOUT(communicator_->queues().firstNonEmpty() < 0, 10000);
    QTest::qWait(50); // results of dropped queries are delivered queued

    QVERIFY(window_->isConnected());
    QCOMPARE(failed.size(), 0);
    // The connection attempt has to survive the page change and succeed exactly once. For the list
    // queries any success signal would mean that the window had connected anew, so 0 is expected.
    QCOMPARE(succeeded.size(), query == "model name" ? 1 : 0);
    QCOMPARE(window_->windowTitle(), "VORAN Tonalis for QN-4T");
    QCOMPARE(memoryError.size(), 0);
    for (int row = 0; row < list->model()->rowCount(); ++row)
        QVERIFY(list->model()->index(row, 1).data().toString() != gui::KeyboardTreeView::kErrorText);
    QVERIFY(presenter_->boxes.isEmpty());
}

// Plain flags, not counters: two heavy commands and one hide leave everything enabled.
void TestMainWindow::busyStateEndsWhenTheProgressPanelHides()
{
    // The signals are emitted by hand, so no command has to run and the checks can follow at once.
    // The three widgets are those that the window's own disable slots lock.
    const QList<QWidget *> locked{form().frameModeChanger, form().pageBackup, form().pagePackageTransfer};
    emit communicator_->newHeavyCommandRegistered();
    emit communicator_->newHeavyCommandRegistered();
    for (QWidget *widget : locked)
        QVERIFY2(!widget->isEnabled(), qPrintable(widget->objectName()));
    emit form().commandProgressIndicator->hided();
    for (QWidget *widget : locked)
        QVERIFY2(widget->isEnabled(), qPrintable(widget->objectName()));
    // A second round shows that the hide has reset the state fully: one new command locks again
    // and one hide releases again.
    emit communicator_->newHeavyCommandRegistered();
    QVERIFY(!form().frameModeChanger->isEnabled());
    emit form().commandProgressIndicator->hided();
    QVERIFY(form().frameModeChanger->isEnabled());
}

void TestMainWindow::fitIntoAvailableGeometry_data()
{
    // The expected values are built from the real primary screen, so the rows hold for any
    // resolution and any task bar position.
    const QRect a = QGuiApplication::primaryScreen()->availableGeometry();
    constexpr int kIntMax = std::numeric_limits<int>::max();
    constexpr int kIntMin = std::numeric_limits<int>::min();
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QPoint>("topLeft");
    QTest::addColumn<QSize>("size");
    QTest::newRow("inside") << QRect(a.left() + 10, a.top() + 20, 200, 100) << QPoint(a.left() + 10, a.top() + 20)
                            << QSize(200, 100);
    // QRect::right() is left + width - 1, so a window 200 wide that ends on the area's last column
    // starts at right() - 199. With an area from 0 to 1919 that is 1720, and 1720 + 200 - 1 =
    // 1919.
    QTest::newRow("past the right edge") << QRect(a.right() - 50, a.top() + 20, 200, 100)
                                         << QPoint(a.right() - 199, a.top() + 20) << QSize(200, 100);
    // The same sum for the height: 100 rows that end on bottom() start at bottom() - 99.
    QTest::newRow("past the bottom edge") << QRect(a.left() + 10, a.bottom() - 10, 200, 100)
                                          << QPoint(a.left() + 10, a.bottom() - 99) << QSize(200, 100);
    QTest::newRow("above and left") << QRect(a.left() - 30, a.top() - 40, 200, 100) << a.topLeft() << QSize(200, 100);
    // A window larger than the screen is made as large as the screen's available area.
    QTest::newRow("larger than the area") << QRect(a.left() + 5, a.top() + 5, a.width() + 300, a.height() + 200)
                                          << a.topLeft() << a.size();
    // The right and bottom edges come out at exactly the largest int: kIntMax - 32766 + 32767 - 1
    // = kIntMax. Any further addition to them in int would overflow.
    QTest::newRow("largest stored, at the edges of int")
        << QRect(kIntMax - 32766, kIntMax - 32766, 32767, 32767) << a.topLeft() << a.size();
    // Here the danger lies in subtraction: the distance from the smallest int to a coordinate of
    // the screen does not fit into an int once that coordinate is 0 or more.
    QTest::newRow("at the lower edges of int") << QRect(kIntMin, kIntMin, 200, 100) << a.topLeft() << QSize(200, 100);
}

void TestMainWindow::fitIntoAvailableGeometry()
{
    QFETCH(QRect, geometry);
    QFETCH(QPoint, topLeft);
    QFETCH(QSize, size);
    // A window that was never shown has no frame margins yet, so frameGeometry() and geometry()
    // agree and the expected corner can be given without a title bar. Frames are covered by
    // fittedWindowGeometry.
    QWidget window;
    MainWindow::fitIntoAvailableGeometry(&window, geometry);
    QCOMPARE(window.frameGeometry().topLeft(), topLeft);
    QCOMPARE(window.size(), size);
}

void TestMainWindow::fittedWindowGeometry_data()
{
    constexpr int kIntMax = std::numeric_limits<int>::max();
    constexpr int kIntMin = std::numeric_limits<int>::min();
    QTest::addColumn<QRect>("geometry"); // the client area asked for
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("fitted");
    // QMargins takes left, top, right and bottom, so the 30 is the title bar's height and the
    // other sides are 4 wide.
    const QMargins titled(4, 30, 4, 4);
    // The last column is 1919 and the last row 24 + 1026 - 1 = 1049. With a right margin of 4 the
    // client area may reach column 1915, so a width of 400 starts at 1915 - 399 = 1516. With a top
    // margin of 30 the client area cannot start above row 24 + 30 = 54.
    const QRect belowBar(0, 24, 1920, 1026); // a task bar along the top
    QTest::newRow("inside") << QRect(100, 100, 400, 300) << titled << belowBar << QRect(100, 100, 400, 300);
    // Its frame's right edge comes to the area's.
    QTest::newRow("frame past the right edge") << QRect(1700, 100, 400, 300) << titled << belowBar
                                               << QRect(1516, 100, 400, 300);
    // Its title bar comes below the task bar.
    QTest::newRow("title bar under the task bar") << QRect(100, 30, 400, 300) << titled << belowBar
                                                  << QRect(100, 54, 400, 300);
    // The frame takes 4 + 4 columns and 30 + 4 rows from the area, which leaves 1920 - 8 = 1912 by
    // 1026 - 34 = 992 for the client area, placed at (4, 54).
    QTest::newRow("larger than the area") << QRect(0, 0, 32767, 32767) << titled << belowBar
                                          << QRect(4, 54, 1912, 992);
    // Each direction is fitted for itself: the height shrinks to 992 and the top moves to 54,
    // while the left edge and the width, which fit, stay as they were.
    QTest::newRow("higher than the area only") << QRect(300, 0, 800, 5000) << titled << belowBar
                                               << QRect(300, 54, 800, 992);
    // The client area's right edge is exactly the largest int, so adding the frame's 2 in int
    // would overflow. The width shrinks to 800 - 4 = 796; the height fits and ends above the lower
    // margin, at 800 - 2 - 600 = 198.
    QTest::newRow("frame's edges beyond int") << QRect(kIntMax - 799, kIntMax - 599, 800, 600) << QMargins(2, 2, 2, 2)
                                              << QRect(0, 0, 800, 800) << QRect(2, 198, 796, 600);
    QTest::newRow("frame's edges below int") << QRect(kIntMin, kIntMin, 800, 600) << QMargins(2, 2, 2, 2)
                                             << QRect(0, 0, 1024, 768) << QRect(2, 2, 800, 600);
    // An area need not start at 0 and may have negative coordinates. Row 100 lies between -200 and
    // 823 and stays; column 100 lies left of the area and moves to 1920.
    QTest::newRow("another screen's area") << QRect(100, 100, 400, 300) << QMargins() << QRect(1920, -200, 1280, 1024)
                                           << QRect(1920, 100, 400, 300);
}

// The frame, margins and all, ends inside the area: moved as fitIntoAvailableGeometry moves it,
// made no larger than the area first, never overflowing however far out the stored edges lie.
void TestMainWindow::fittedWindowGeometry()
{
    QFETCH(QRect, geometry);
    QFETCH(QMargins, frame);
    QFETCH(QRect, available);
    QFETCH(QRect, fitted);
    // The function takes the frame and the area as arguments, so these cases need neither a window
    // nor a particular screen.
    QCOMPARE(gui::fittedWindowGeometry(geometry, frame, available), fitted);
}

void TestMainWindow::storedGeometryIsFittedToTheScreen_data()
{
    constexpr int kIntMax = std::numeric_limits<int>::max();
    QTest::addColumn<bool>("detachedTab"); // else the main window
    QTest::addColumn<QRect>("stored");
    QTest::newRow("main window, largest stored") << false << QRect(0, 0, 32767, 32767);
    QTest::newRow("main window, edges at the limit of int") << false << QRect(kIntMax - 799, kIntMax - 599, 800, 600);
    QTest::newRow("detached tab, largest stored") << true << QRect(0, 0, 32767, 32767);
    QTest::newRow("detached tab, largest stored at the limits of int")
        << true << QRect(kIntMax - 32766, kIntMax - 32766, 32767, 32767);
}

// A stored window larger than any screen, or out where edges overflow, comes up inside the
// screen's available area, frame and all, and what is stored at the close is what was shown.
void TestMainWindow::storedGeometryIsFittedToTheScreen()
{
    QFETCH(bool, detachedTab);
    QFETCH(QRect, stored);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    etc::Settings *settings = etc::Settings::instance();
    // The key under which the tab's record is stored: the tab widget's ID property, a hyphen and
    // the tab's text with its blanks. A changed tab text therefore means a different record.
    const QString id = QStringLiteral("ParameterEdit- Mixer ");
    const QRect before = settings->windowGeometry;
    // The geometry is stored before the window is built, because the window takes it up at its
    // start. Only one of the two records is prepared per row, so the fitting of each kind of
    // window is tested by itself.
    if (detachedTab)
        settings->saveDetachableTabSettings(etc::DetachableTabSettings{id, true, stored, false});
    else
        settings->windowGeometry = stored;

    window_ = std::make_unique<MainWindow>();
    window_->show();
    gui::DetachableTabWidget *tabs = form().pageParameterEditor->tabWidget();
    const int mixer = 5;
    // Guards the fixed index: if the tabs were reordered, this would fail here rather than let the
    // test look at a different tab.
    QCOMPARE(tabs->tabId(mixer), id);
    QWidget *shown = detachedTab ? tabs->tabContainer(mixer) : window_.get();
    QVERIFY(shown->isVisible());
    QVERIFY2(available.contains(shown->frameGeometry()), qPrintable(QDebug::toString(shown->frameGeometry())));
    // Taken while the window is still shown, to be compared with what the close stores.
    const QRect shownGeometry = shown->geometry();
    QVERIFY(window_->close());

    etc::DetachableTabSettings record;
    settings->loadDetachableTabSettings(record, id);
    const QRect storedAfter = detachedTab ? record.geometry : settings->windowGeometry;
    QCOMPARE(storedAfter, shownGeometry);
    QVERIFY(available.contains(storedAfter));
    // The next tests start attached, at the usual size.
    settings->saveDetachableTabSettings(etc::DetachableTabSettings{id, false, QRect(), false});
    settings->windowGeometry = before;
}

void TestMainWindow::closeIsRefusedUnderTheLock()
{
    window_->show();
    // The cast gives the CloseLockable part of the window, whose address may differ from the
    // window's own under multiple inheritance. The comparison shows that the current window is the
    // registered one and not one from an earlier test.
    QCOMPARE(gui::CloseLockable::mainWindow(), static_cast<gui::CloseLockable *>(window_.get()));
    window_->setCloseLocked(true);
    // close() returns false when the window ignores the close event, so both the return value and
    // the visibility show the refusal.
    QVERIFY(!window_->close());
    QVERIFY(window_->isVisible());
    window_->setCloseLocked(false);
    QVERIFY(window_->close());
}

void TestMainWindow::exitQuestionWhileCommandsRun()
{
    window_->show();
    // The visible progress panel stands for running commands here; nothing is queued.
    form().commandProgressIndicator->show();
    QSignalSpy cancelled(form().commandProgressIndicator, SIGNAL(cancelRequested()));
    QMessageBox::StandardButton answer = QMessageBox::No;
    // The lambda refers to the local variable, so assigning to it changes the next reply without
    // setting a new function. The reference holds only while this test function runs.
    presenter_->answer = [&answer](const gui::MessageBoxContent &, QObject *, const char *) { return answer; };

    QVERIFY(!window_->close());
    QCOMPARE(presenter_->texts(), QStringList{"Exit?"});
    QVERIFY(window_->isVisible());
    // Answering No has to leave the commands running, so no cancel request may go out until the
    // second close is answered with Yes.
    QCOMPARE(cancelled.size(), 0);

    answer = QMessageBox::Yes;
    QVERIFY(window_->close());
    QCOMPARE(cancelled.size(), 1);
}

void TestMainWindow::unsavedPackageQuestionAtClose()
{
    window_->show();
    // The window starts with a new package, listed when its page is shown, also in the
    // whole-package tree.
    form().toolButtonPackageEdit->click();
    gui::DataPackageContentsTreeView *editor = form().treeViewPackageContents;
    // The category is the one chosen in the package selector. The file name extension, the file
    // content and the expected number of rows below are all taken from it, so the test does not
    // depend on which category comes first.
    QVERIFY(editor->category);
    QVERIFY(editor->isEnabled());
    QCOMPARE(editor->model()->rowCount(), editor->package.group(editor->category->tag())->items.size());
    QCOMPARE(form().treeViewPackageAllContents->model()->index(0, 0).data().toString(), QStringLiteral("QN-4T"));

    QTemporaryDir dir;
    QFile dataFile(dir.filePath(QStringLiteral("Item") + editor->category->fileExtension()));
    // The category's own empty template serves as file content, which gives the drop an item of
    // the matching kind.
    const QByteArray bytes = editor->category->emptyTemplateData(0);
    QVERIFY(dataFile.open(QIODevice::WriteOnly) && dataFile.write(bytes) == bytes.size());
    // QFile buffers its writes, so the file is closed before the drop gets its name; otherwise a
    // reader could find it short or empty.
    dataFile.close();
    data::MimeData dropped(nullptr);
    dropped.filePaths = {dataFile.fileName()};
    // Calls the drop handling directly with hand-made data instead of sending drag events. The
    // modified flag checked next is the condition for the question at the close.
    editor->dropItems(editor->model()->index(0, 0), &dropped);
    QVERIFY(editor->modified);

    QMessageBox::StandardButton answer = QMessageBox::Cancel;
    presenter_->answer = [&answer](const gui::MessageBoxContent &, QObject *, const char *) { return answer; };
    QVERIFY(!window_->close());
    QCOMPARE(presenter_->texts(), QStringList{"Package Data has Changed.\nSave Changes?"});
    QVERIFY(window_->isVisible());
    // No closes the window without saving, whereas Cancel above kept it open; both answers meet
    // the same question.
    answer = QMessageBox::No;
    QVERIFY(window_->close());
}

void TestMainWindow::maximisedWindowStoresNoGeometry()
{
    etc::Settings *settings = etc::Settings::instance();
    // A known value, so that any write at the close of the maximised window would show.
    const QRect stored(40, 50, 700, 500);
    settings->windowGeometry = stored;
    window_->showMaximized();
    QVERIFY(window_->close());
    QCOMPARE(settings->windowGeometry, stored);

    // The other half of the rule: a window in its normal state does store its geometry. Without
    // it, a window that stored nothing at all would pass the first half.
    window_ = std::make_unique<MainWindow>();
    window_->show();
    window_->setGeometry(60, 70, 720, 520);
    QVERIFY(window_->close());
    // Compared with the geometry the window really has, since a minimum size or the window system
    // may have altered the one requested.
    QCOMPARE(settings->windowGeometry, window_->geometry());
}

void TestMainWindow::everyConnectionOfTheTablesIsMade()
{
    // One expected connection, with its two ends given by names that byName() resolves. The
    // signatures are compared as text with those the window recorded, so they have to match to the
    // letter, with no blank after a comma. A member may itself be a signal and then starts with
    // "2", as where the window passes its connection success on to the parameter edit page.
    struct Row {
        const char *sender;
        const char *signal;
        const char *receiver;
        const char *member;
    };
    // Signatures as the window writes them: "2" a signal, "1" a slot.
    const QList<Row> rows{
        // A. Splash and parameter edit page.
        {"pageParameterEditor", "2signalInitializeProgress(double)", "MainWindow", "1slotParameterEditorInitializeProgress(double)"},
        {"MainWindow", "2midiDeviceConnectionSucceeded()", "pageParameterEditor", "2midiDeviceConnectionSucceeded()"},
        // B. Category selectors and the lists they drive.
        {"comboBoxNormal", "2currentCategoryChanged(kub::skpr::data::const_DataCategory*)", "pcTreeView", "1reload(kub::skpr::data::const_DataCategory*)"},
        {"comboBoxNormal", "2currentCategoryChanged(kub::skpr::data::const_DataCategory*)", "keyboardTreeView", "1reload(kub::skpr::data::const_DataCategory*)"},
        {"comboBoxPackage", "2currentCategoryChanged(kub::skpr::data::const_DataCategory*)", "treeViewPackageContents", "1reload(kub::skpr::data::const_DataCategory*)"},
        {"comboBoxPackage", "2currentCategoryChanged(kub::skpr::data::const_DataCategory*)", "treeViewPackageEditPcFile", "1reload(kub::skpr::data::const_DataCategory*)"},
        {"MainWindow", "2constructed()", "comboBoxNormal", "1emitCurrentCategoryChangedSignal()"},
        {"MainWindow", "2constructed()", "comboBoxPackage", "1emitCurrentCategoryChangedSignal()"},
        {"transferReloadButton", "2requested()", "comboBoxNormal", "1reload()"},
        {"packageEditReloadButton", "2clicked()", "comboBoxPackage", "1reload()"},
        {"backupReloadButton", "2requested()", "pcBackupFileTreeView", "1reload()"},
        {"packageTransferReloadButton", "2requested()", "dataPackageFileTreeView", "1reload()"},
        // C. Memory bars.
        {"keyboardTreeView", "2notifyMemoryDisplayRequired(bool)", "keyboardProgressBar", "1setVisible(bool)"},
        {"keyboardTreeView", "2notifyCategoryCurrentMemory(int)", "keyboardProgressBar", "1setValue(int)"},
        {"keyboardTreeView", "2notifyCategoryTotalMemory(int)", "keyboardProgressBar", "1setMaximum(int)"},
        {"keyboardTreeView", "2notifyCategoryMemoryOk()", "MainWindow", "1setNormalTextToKeyboardProgressBar()"},
        {"keyboardTreeView", "2notifyCategoryMemoryError()", "MainWindow", "1setErrorTextToKeyoardProgressBar()"},
        {"keyboardTreeView", "2requireCategoryMemoryReset()", "keyboardProgressBar", "1reset()"},
        {"treeViewPackageContents", "2notifyCategoryCurrentMemory(int)", "packageProgressBar", "1setValue(int)"},
        {"treeViewPackageContents", "2notifyCategoryTotalMemory(int)", "packageProgressBar", "1setMaximum(int)"},
        {"treeViewPackageContents", "2notifyMemoryDisplayRequired(bool)", "packageProgressBar", "1setVisible(bool)"},
        // D. Package editing.
        {"packageSaveButton", "2clicked()", "treeViewPackageContents", "1save()"},
        {"packageNewButton", "2clicked()", "treeViewPackageContents", "1initializeWithConfirm()"},
        {"packageOpenButton", "2clicked()", "treeViewPackageContents", "1openFileWithConfirm()"},
        {"treeViewPackageContents", "2reloaded(QVariant)", "treeViewPackageAllContents", "1reload(QVariant)"},
        {"treeViewPackageContents", "2notifyPackageFileName(QString)", "label_5", "1setText(QString)"},
        {"treeViewPackageContents", "2allReloadRequired()", "packageEditReloadButton", "1click()"},
        {"treeViewPackageEditPcFile", "2fileDeleted()", "treeViewPackageContents", "1reload()"},
        {"treeViewPackageEditPcFile", "2fileRenamed()", "treeViewPackageContents", "1reload()"},
        // E. Package transfer and transfers between lists.
        {"packageDataKeyboardLabel", "2packageFileDropped(QString)", "sendPackageButton", "1beginSend(QString)"},
        {"dataPackageFileTreeView", "2selected(QStringList)", "sendPackageButton", "1fileSelected(QStringList)"},
        {"keyboardTreeView", "2areaDeleteFinished()", "commandProgressIndicator", "1incrementCommandCountCurrent()"},
        {"pcTreeView", "2multipleBulkSendEndCommandStarted()", "keyboardTreeView", "1procForBulkSessionIsEndWithNoError()"},
        // F. Errors.
        {"keyboardTreeView", "2notifyError(comm::CommandErrorCode::T,QString)", "MainWindow", "1showError(comm::CommandErrorCode::T,QString)"},
        {"pagePhraseConvert", "2notifyError(comm::CommandErrorCode::T,QString)", "MainWindow", "1showError(comm::CommandErrorCode::T,QString)"},
        {"pageAudio", "2notifyError(comm::CommandErrorCode::T,QString)", "MainWindow", "1showError(comm::CommandErrorCode::T,QString)"},
        // G. Instrument connection.
        {"pagePreference", "2midiDeviceConnectionRequired()", "MainWindow", "1challengeReconnect()"},
        {"MainWindow", "2midiDeviceConnectionSucceeded()", "pagePreference", "1onSuccessMidiDeviceConnection()"},
        {"MainWindow", "2midiDeviceConnectionFailed()", "pagePreference", "1onFailMidiDeviceConnection()"},
        {"transferReloadButton", "2clicked()", "MainWindow", "1reconnectByReloadButton()"},
        {"backupReloadButton", "2clicked()", "MainWindow", "1reconnectByReloadButton()"},
        {"packageTransferReloadButton", "2clicked()", "MainWindow", "1reconnectByReloadButton()"},
        {"pagePhraseConvert", "2reloaded()", "MainWindow", "1reconnectByReloadButton()"},
        // H. Busy state.
        {"communicator", "2newHeavyCommandRegistered()", "MainWindow", "1disableModeChange()"},
        {"communicator", "2newHeavyCommandRegistered()", "MainWindow", "1disableBackupMode()"},
        {"communicator", "2newHeavyCommandRegistered()", "MainWindow", "1disablePackageTransferMode()"},
        {"communicator", "2newHeavyCommandRegistered()", "pagePhraseConvert", "1disableSettingPanel()"},
        {"commandProgressIndicator", "2hided()", "MainWindow", "1enableModeChange()"},
        {"commandProgressIndicator", "2hided()", "MainWindow", "1enableBackupMode()"},
        {"commandProgressIndicator", "2hided()", "MainWindow", "1enablePackageTransferMode()"},
        {"commandProgressIndicator", "2hided()", "pagePhraseConvert", "1enableSettingPanel()"},
        {"commandProgressIndicator", "2hided()", "keyboardTreeView", "1clearIgnoreRow()"},
        {"commandProgressIndicator", "2hided()", "replaceChecker", "1clearLastSelected()"},
        // I. Mode changes.
        {"MainWindow", "2transferModeTransitioned()", "transferReloadButton", "1request()"},
        {"MainWindow", "2backupModeTransitioned()", "backupReloadButton", "1request()"},
        {"MainWindow", "2packageEditModeTransitioned()", "packageEditReloadButton", "1click()"},
        {"MainWindow", "2packageTransferModeTransitioned()", "packageTransferReloadButton", "1request()"},
        {"MainWindow", "2audioModeTransitioned()", "pageAudio", "1reload()"},
        {"MainWindow", "2phraseConvertModeTransitioned()", "pagePhraseConvert", "1reload()"},
        {"MainWindow", "2preferenceModeTransitioned()", "pagePreference", "1reload()"},
    };
    // A copy, so that the button rows can be appended while rows keeps its size. That size marks
    // where the entries begin whose sender name was allocated here.
    QList<Row> expected = rows;
    // J. Every mode button.
    for (QToolButton *button : form().frameModeChanger->findChildren<QToolButton *>())
        expected.append({qstrdup(qPrintable(button->objectName())), "2clicked()", "MainWindow", "1onClickModeButton()"});
    // Counts hidden buttons too, since findChildren does not look at visibility. A button added to
    // or removed from the frame makes this fail.
    QCOMPARE(form().frameModeChanger->findChildren<QToolButton *>().size(), 11);

    // The window keeps a record of each connection it attempts, along with the outcome. That
    // catches string-based connects, which the compiler cannot check: a mistyped signature fails
    // only at run time.
    const QList<MainWindow::Connection> &made = window_->connections();
    for (const MainWindow::Connection &c : made)
        QVERIFY2(c.made, c.signal.constData());
    for (const Row &row : expected) {
        const QObject *sender = byName(row.sender);
        const QObject *receiver = byName(row.receiver);
        QVERIFY2(sender && receiver, row.sender);
        // Looks for the exact combination of both objects and both signatures. Connections beyond
        // the expected ones do not fail the test.
        const bool found = std::any_of(made.begin(), made.end(), [&](const MainWindow::Connection &c) {
            return c.sender == sender && c.receiver == receiver && c.signal == row.signal && c.member == row.member;
        });
        QVERIFY2(found, qPrintable(QStringLiteral("%1 %2 -> %3 %4").arg(row.sender, row.signal, row.receiver, row.member)));
    }
    // Only the appended button rows own their sender name. qstrdup() allocates with new[], hence
    // delete[]; the names in the rows before them are string literals and must not be freed.
    for (int i = rows.size(); i < expected.size(); ++i)
        delete[] expected[i].sender;
    // The progress protocol of every command source, and the panel as its cancel sender.
    for (QObject *source : {byName("pcTreeView"), byName("keyboardTreeView"), byName("treeViewPackageContents"),
                            byName("sendPackageButton")}) {
        // Collects what this source has connected to the progress panel as "signal -> member"
        // text, so that each of the four steps of the protocol can be looked up by one string.
        QStringList wired;
        for (const MainWindow::Connection &c : made) {
            if (c.sender == source && c.receiver == form().commandProgressIndicator)
                wired << QString(c.signal + " -> " + c.member);
        }
        QVERIFY(wired.contains("2commandStarted(QVariant) -> 1start(QVariant)"));
        QVERIFY(wired.contains("2commandProgress(int,int) -> 1setProgressValue(int,int)"));
        QVERIFY(wired.contains("2commandFinished(QVariant) -> 1incrementCommandCountCurrent()"));
        QVERIFY(wired.contains("2newCommandRegistered() -> 1incrementCommandCountMax()"));
    }
    QCOMPARE(form().keyboardTreeView->cancelSender, form().commandProgressIndicator);
    // Wrapped in QByteArray so that the characters are compared; two plain char pointers could
    // differ although their text is the same.
    QCOMPARE(QByteArray(form().sendPackageButton->suspendSignal), QByteArray(SIGNAL(suspendChangeRequested(bool))));
}

// A tab detached at close is detached again at the next start, hidden until the parameter edit
// page is current, at its recorded place; other pages hide it.
void TestMainWindow::detachedTabComesBackAtTheNextStart()
{
    window_->show();
    gui::DetachableTabWidget *tabs = form().pageParameterEditor->tabWidget();
    tabs->detachTab(2, true);
    const QRect placed(40, 30, 700, 640);
    tabs->tabContainer(2)->setGeometry(placed);
    QVERIFY(window_->close());

    window_ = std::make_unique<MainWindow>();
    // The former tab widget went with the old window, so the pointer has to be fetched from the
    // new one.
    tabs = form().pageParameterEditor->tabWidget();
    QVERIFY(tabs->isDetached(2));
    QVERIFY(!tabs->isDetached(1));
    QWidget *detached = tabs->tabContainer(2);
    // The new window itself has not been shown. The detached tab is already visible because the
    // parameter edit page is the current one.
    QVERIFY(detached->isVisible());
    QCOMPARE(detached->geometry(), placed);
    QCOMPARE(detached->windowTitle(), " Tone Z2 Tab");
    form().toolButtonTransfer->click();
    QVERIFY(!detached->isVisible());
    form().toolButtonParameterEdit->click();
    QVERIFY(detached->isVisible());

    // Closing the window puts the tab back; the next start finds it attached.
    detached->close();
    QVERIFY(!tabs->isDetached(2));
    QVERIFY(window_->close());
    window_ = std::make_unique<MainWindow>();
    QVERIFY(!form().pageParameterEditor->tabWidget()->isDetached(2));
}

void TestMainWindow::detachAndReattach()
{
    // Works on a tab widget of its own, without the main window, so the steps of detaching can be
    // checked on a page whose content and layout are known.
    gui::DetachableTabWidget tabs;
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *content = new QLabel("content", page);
    layout->addWidget(content);
    tabs.addTab(page, "One");
    tabs.addTab(new QWidget, "Two");
    tabs.setDetachedWindowTitle(page, "One window");

    tabs.detachTab(0, true);
    QWidget *window = tabs.tabContainer(0);
    // tabContainer() returns the page while the tab is attached and the separate window while it
    // is detached, so comparing it with the page tells the two states apart.
    QVERIFY(window != page);
    QCOMPARE(window->windowTitle(), "One window");
    // The content itself has moved to the new window; it is not copied. The page stays in the tab
    // widget and gets the placeholder.
    QCOMPARE(content->window(), window);
    QCOMPARE(window->minimumSize(), tabs.minimumSizeHint() + QSize(70, 70));
    // The page's own label has moved out with its layout, so a label found below the page now can
    // only be the placeholder.
    auto *placeholder = page->findChild<QLabel *>();
    QVERIFY(placeholder);
    QCOMPARE(placeholder->text(), "Detached.");
    tabs.detachTab(0, true); // already detached: nothing
    QCOMPARE(tabs.tabContainer(0), window);
    // No title was set for the second page, so its window takes the tab's text. The false argument
    // detaches the tab without showing the window.
    tabs.detachTab(1, false);
    QCOMPARE(tabs.tabContainer(1)->windowTitle(), "Two");
    QVERIFY(!tabs.tabContainer(1)->isVisible());

    window->close();
    QCOMPARE(tabs.tabContainer(0), page);
    QCOMPARE(content->parentWidget(), page);
    // The very layout object comes back to the page, so pointers to it stay valid through
    // detaching and reattaching.
    QCOMPARE(page->layout(), layout);
    QCOMPARE(page->findChildren<QLabel *>(), QList<QLabel *>{content}); // the placeholder is gone
    tabs.detachTab(0, false);
    QVERIFY(tabs.tabContainer(0) != window);
}

namespace {

// A page's content that asks for a given size and makes do with little.
class SizedContent : public QWidget
{
public:
    explicit SizedContent(QSize hint) : hint_(hint) {}
    QSize sizeHint() const override { return hint_; }
    // The small minimum lets the layout shrink the content to the screen in the 5000 by 4000 row.
    // A large one would pass through the layout to the window and keep it above the screen's size.
    QSize minimumSizeHint() const override { return {50, 30}; }

private:
    QSize hint_;
};

} // namespace

void TestMainWindow::detachedWindowOpensAtThePageSize_data()
{
    QTest::addColumn<QSize>("content");
    QTest::addColumn<bool>("visible");
    QTest::newRow("fits the screen") << QSize(520, 410) << true;
    QTest::newRow("fits the screen, restored hidden") << QSize(520, 410) << false;
    // The test body compares the size with the real screen, so on a screen that has room for this
    // content the row is checked like the others.
    QTest::newRow("larger than the screen") << QSize(5000, 4000) << true;
}

// A detached window shows the whole page as far as the screen allows, never less than its minimum.
void TestMainWindow::detachedWindowOpensAtThePageSize()
{
    QFETCH(QSize, content);
    QFETCH(bool, visible);
    gui::DetachableTabWidget tabs;
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new SizedContent(content));
    tabs.addTab(page, "One");
    // The available area of the screen the tab widget is on, without task bars. It decides below
    // which of the two expectations applies.
    const QSize room = tabs.screen()->availableGeometry().size();

    tabs.detachTab(0, visible);
    QWidget *window = tabs.tabContainer(0);
    if (content.width() < room.width() && content.height() < room.height()) {
        // The page's layout, now the window's, with its margins in the window's style.
        QCOMPARE(window->size(), window->sizeHint());
        QVERIFY(window->width() >= content.width() && window->height() >= content.height());
    } else {
        // A page that is too large in either direction is expected to get exactly the available
        // area.
        QCOMPARE(window->size(), room);
    }
    window->close();
}

// The tab widgets of a detached page lose the looks their tab widget's window gave them while
// they are out, and have them again once back.
void TestMainWindow::detachedWindowDrawsItsTabsPlain()
{
    // Declared before the tab widgets and thus destroyed after them. setStyle() does not take
    // ownership of a style, so the owner keeps it alive as long as a widget may still use it.
    QObject owner;
    gui::DetachableTabWidget tabs;
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *inner = new gui::DetachableTabWidget(page);
    inner->addTab(new QWidget, "Inner");
    layout->addWidget(inner);
    tabs.addTab(page, "One");
    QStyle *paneLook = QStyleFactory::create(QStringLiteral("Windows"));
    paneLook->setParent(&owner);
    const QString barSheet = QStringLiteral("QTabBar::tab:selected { color: red; }");
    inner->setStyle(paneLook);
    inner->tabBar()->setStyleSheet(barSheet);
    // The bar's style is the one Qt makes for its style sheet, dropped with the sheet and made
    // anew when the sheet comes back: what must come back is its kind, not the object.
    const QByteArray barStyleKind = inner->tabBar()->style()->metaObject()->className();

    tabs.detachTab(0, true);
    QWidget *window = tabs.tabContainer(0);
    QCOMPARE(inner->window(), window);
    // The pane and its tab bar carry looks of different kinds, a style object and a style sheet,
    // so each is checked for itself. Both have to fall back to the detached window's style.
    QCOMPARE(inner->style(), window->style());
    QCOMPARE(inner->tabBar()->style(), window->style());
    QVERIFY(inner->tabBar()->styleSheet().isEmpty());

    window->close();
    QCOMPARE(inner->window(), tabs.window());
    // The pane's style is an object handed in from outside, so the very same object has to return,
    // unlike the bar's.
    QCOMPARE(inner->style(), paneLook);
    QCOMPARE(QByteArray(inner->tabBar()->style()->metaObject()->className()), barStyleKind);
    QCOMPARE(inner->tabBar()->styleSheet(), barSheet);
}

// An id is the ID property, a hyphen and the tab's text with its blanks. Without the property the
// first part is empty, which gives "- Stage Setting ". The ids serve as keys of the stored tab
// settings, so their form must stay the same for existing records to be found.
void TestMainWindow::tabIdsAndTheirWidgetId()
{
    gui::DetachableTabWidget tabs;
    tabs.addTab(new QWidget, " Stage Setting ");
    QCOMPARE(tabs.tabId(0), "- Stage Setting ");
    tabs.setProperty("ID", "ParameterEdit");
    QCOMPARE(tabs.tabId(0), "ParameterEdit- Stage Setting ");
    // Each tab widget has to be listed in the shared set of instances, including one created
    // outside the main window.
    QVERIFY(gui::DetachableTabWidget::instances.contains(&tabs));
}

void TestMainWindow::mainTabWidgetLocksTheOtherTabs()
{
    gui::MainTabWidget tabs;
    for (const char *text : {"A", "B", "C"})
        tabs.addTab(new QWidget, text);
    // The middle tab is made current, so the check covers a tab on either side of it.
    tabs.setCurrentIndex(1);
    tabs.disableTabWithoutCurrent();
    QCOMPARE((QList<bool>{tabs.isTabEnabled(0), tabs.isTabEnabled(1), tabs.isTabEnabled(2)}),
             (QList<bool>{false, true, false}));
    tabs.enableAllTab();
    QCOMPARE((QList<bool>{tabs.isTabEnabled(0), tabs.isTabEnabled(1), tabs.isTabEnabled(2)}),
             (QList<bool>{true, true, true}));
}

int main(int argc, char **argv)
{
    // Created first and so removed last, after the application and the test object are gone. The
    // private home is set before QApplication exists, so that paths looked up at its start already
    // lead there; if that fails, the program ends with 1 and runs no test.
    const QTemporaryDir home;
    if (!usePrivateHome(home))
        return 1;
    QApplication app(argc, argv);
    // Closing the window in a test must not end the test's own waits.
    QApplication::setQuitOnLastWindowClosed(false);
    // Created after the application and destroyed before it, because widgets still held by the
    // test must not outlive QApplication.
    TestMainWindow test;
    return kub::test::exec(&test, argc, argv);
}

#include "tst_mainwindow.moc"
