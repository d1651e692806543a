// The progress panel, the splash window and the waiting window.

#include <tests/gui/ScriptedPresenter.h>
#include <tests/support/TestMain.h>

#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/gui/CommandProgressIndicator.h>
#include <sk/source/gui/SplashWindow.h>
#include <sk/source/gui/services/CloseLockable.h>
#include <sk/source/gui/services/MessageDialog.h>
#include <sk/source/gui/services/WaitingNotifierWindow.h>

#include <QElapsedTimer>
#include <QFrame>
#include <QGuiApplication>
#include <QHideEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>

#include <memory>

using namespace kub::skpr;
using gui::CommandProgressIndicator;
using gui::MessageDialog;
using gui::WaitingNotifierWindow;

namespace {

// Short enough for quick tests, long enough that a step of the test does not outlast it.
constexpr int kShortHideDelayMs = 50;

// Records the lock requests. locked is the latest state and calls the full sequence, so a
// superfluous or repeated request is noticed as well.
struct FakeMainWindow : gui::CloseLockable {
    bool locked = false;
    QList<bool> calls;
    void setCloseLocked(bool lock) override
    {
        locked = lock;
        calls << lock;
    }
};

// Looks the bar up by object name and gives null when there is none. The callers use the result
// unchecked, so a renamed bar would crash the test instead of failing it.
QProgressBar *bar(QWidget *widget, const char *name)
{
    return widget->findChild<QProgressBar *>(QLatin1String(name));
}

} // namespace

class TestShellWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void progressShare_data();
    void progressShare();
    void progressValueIsClamped_data();
    void progressValueIsClamped();
    void titleShowsThePercentage();
    void countsThenHidesAfterTheDelay();
    void startWithinTheDelayKeepsThePanel();
    void registrationAloneDoesNotKeepThePanel();
    void finishWithoutRegistration();
    void cancelAnswered_data();
    void cancelAnswered();
    void cancelQuestionClosesWhenTheBatchEnds();
    void spontaneousHideEndsNoBatch();
    void countBarAndCancelButton();
    void barsHaveStylesOfTheirOwn();

    void splashProgress_data();
    void splashProgress();
    void splashStages_data();
    void splashStages();
    void splashWindow();

    void nestedWaitingWindows();
    void destroyedInnerFirst();
    void suppressedWaitingWindow();
    void pendingEventsRunBeforeTheLockIsCleared();

private:
    // Gives a panel that is already started and hides 50 ms after its last command.
    std::unique_ptr<CommandProgressIndicator> startedPanel(const QString &title = QStringLiteral("Sending"));

    // Shared with MessageDialog, which asks it in place of opening a real box.
    std::shared_ptr<ScriptedPresenter> presenter_;
    FakeMainWindow mainWindow_;
};

void TestShellWindows::initTestCase()
{
    MessageDialog::createInstance();
    // The address is registered once for the whole run, so the object has to stay where it is.
    gui::CloseLockable::setMainWindow(&mainWindow_);
}

void TestShellWindows::init()
{
    // A new presenter for every test, so no scripted answer and no recorded question is carried
    // over.
    presenter_ = std::make_shared<ScriptedPresenter>();
    MessageDialog::setPresenter(presenter_);
    // The switch is global and one row of cancelAnswered turns it off, so it is turned on again
    // here.
    MessageDialog::setEnabledGlobally(true);
    // Assigns into the registered object, which clears its record while its address stays valid.
    mainWindow_ = FakeMainWindow();
}

std::unique_ptr<CommandProgressIndicator> TestShellWindows::startedPanel(const QString &title)
{
    auto panel = std::make_unique<CommandProgressIndicator>();
    panel->setHideDelay(kShortHideDelayMs);
    panel->start(QVariant(title));
    return panel;
}

void TestShellWindows::progressShare_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("value");
    // A total of 0 gives 0 instead of a division by zero.
    QTest::newRow("no total") << 5 << 0 << 0;
    QTest::newRow("negative") << -1 << 10 << 0;
    QTest::newRow("done") << 10 << 10 << 100;
    // 12 of 10 would be 120 percent and is held at 100.
    QTest::newRow("past the end") << 12 << 10 << 100;
    QTest::newRow("a third") << 1 << 3 << 33;
    // Two thirds are 66.7 percent and 66 is expected: the share is cut off, not rounded. One third
    // gives 33 in the same way.
    QTest::newRow("two thirds") << 2 << 3 << 66;
    // 2000000000 times 100 does not fit into a 32-bit int, so the share needs wider arithmetic.
    // The result is 95.2, cut to 95.
    QTest::newRow("large") << 2000000000 << 2100000000 << 95;
}

void TestShellWindows::progressShare()
{
    QFETCH(int, current);
    QFETCH(int, max);
    QFETCH(int, value);
    CommandProgressIndicator panel;
    // Moves the bar away from 0 first, so that an expected 0 proves the value was set and not just
    // left alone.
    panel.setProgressValue(50);
    panel.setProgressValue(current, max);
    QCOMPARE(bar(&panel, "progressBarCurrent")->value(), value);
}

void TestShellWindows::progressValueIsClamped_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("value");
    // QProgressBar ignores a value outside its range, so without clamping 150 would leave the old
    // value standing instead of showing 100.
    QTest::newRow("above") << 150 << 100;
    QTest::newRow("below") << -4 << 0;
    QTest::newRow("inside") << 42 << 42;
}

void TestShellWindows::progressValueIsClamped()
{
    QFETCH(int, n);
    QFETCH(int, value);
    CommandProgressIndicator panel;
    panel.setProgressValue(n);
    QCOMPARE(bar(&panel, "progressBarCurrent")->value(), value);
}

void TestShellWindows::titleShowsThePercentage()
{
    auto panel = startedPanel(QStringLiteral("Sending"));
    panel->setProgressValue(40, 100);
    QCOMPARE(bar(panel.get(), "progressBarCurrent")->text(), QStringLiteral("Sending    (40%)"));
    // A title of another type is shown as its text.
    panel->start(QVariant(7));
    // The restart also takes the bar from 40 percent back to 0.
    QCOMPARE(bar(panel.get(), "progressBarCurrent")->text(), QStringLiteral("7    (0%)"));
}

void TestShellWindows::countsThenHidesAfterTheDelay()
{
    // The one test of the real delay.
    CommandProgressIndicator panel;
    QCOMPARE(panel.hideDelay(), 500);
    QSignalSpy showed(&panel, SIGNAL(showed()));
    QSignalSpy hided(&panel, SIGNAL(hided()));
    QProgressBar *count = bar(&panel, "progressBarTotal");
    // Commands may be registered before the panel is started. The count shows 0/3 at once, and the
    // start below does not reset it, as the first finished command gives 1/3.
    for (int i = 0; i < 3; ++i)
        panel.incrementCommandCountMax();
    QCOMPARE(count->format(), QStringLiteral("0/3"));
    panel.start(QStringLiteral("Sending"));
    QVERIFY(panel.isVisible());
    QCOMPARE(showed.count(), 1);

    QStringList formats;
    for (int i = 0; i < 3; ++i) {
        panel.incrementCommandCountCurrent();
        formats << count->format();
    }
    QCOMPARE(formats, (QStringList{"1/3", "2/3", "3/3"}));
    QElapsedTimer sinceLastFinish;
    // Started just after the third finish, which is the moment the hide delay begins to run.
    sinceLastFinish.start();
    QVERIFY(panel.isVisible());

    // wait() returns as soon as the signal comes; the 5 seconds are only the limit for a panel
    // that never hides.
    QVERIFY(hided.wait(5000));
    QVERIFY(sinceLastFinish.elapsed() >= 450); // a coarse timer may fire a little early
    QVERIFY(!panel.isVisible());
    // Hiding ends the batch, so both numbers go back to 0 and the next batch counts afresh.
    QCOMPARE(count->format(), QStringLiteral("0/0"));
    QCOMPARE(count->maximum(), 0);
}

void TestShellWindows::startWithinTheDelayKeepsThePanel()
{
    auto panel = startedPanel();
    QSignalSpy hided(panel.get(), SIGNAL(hided()));
    panel->incrementCommandCountMax();
    panel->incrementCommandCountCurrent(); // 1/1: the hide delay runs
    panel->start(QStringLiteral("Next"));  // and is stopped
    // Four times the delay, 200 ms, so a delay that was still running would have hidden the panel
    // by now.
    QTest::qWait(kShortHideDelayMs * 4);
    QVERIFY(panel->isVisible());
    QCOMPARE(hided.count(), 0);
}

void TestShellWindows::registrationAloneDoesNotKeepThePanel()
{
    auto panel = startedPanel();
    QSignalSpy hided(panel.get(), SIGNAL(hided()));
    panel->incrementCommandCountMax();
    panel->incrementCommandCountCurrent();
    panel->incrementCommandCountMax(); // 1/2, but the hide delay still runs
    QVERIFY(hided.wait(5000));
    // The second command never finished, but hiding drops its registration as well: 1/2 becomes
    // 0/0. Only a new start, as in the test above, holds the panel open.
    QCOMPARE(bar(panel.get(), "progressBarTotal")->format(), QStringLiteral("0/0"));
}

void TestShellWindows::finishWithoutRegistration()
{
    auto panel = startedPanel();
    QSignalSpy hided(panel.get(), SIGNAL(hided()));
    // One finished command against none registered counts as a finished batch, so the hide delay
    // starts although the display reads 1/0.
    panel->incrementCommandCountCurrent();
    QCOMPARE(bar(panel.get(), "progressBarTotal")->format(), QStringLiteral("1/0"));
    QVERIFY(hided.wait(5000));
    QVERIFY(!panel->isVisible());
}

void TestShellWindows::cancelAnswered_data()
{
    QTest::addColumn<bool>("boxes");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("emitted");
    // Suspension frames the question: it is requested before the box opens and lifted after the
    // answer. The cancel comes in between, while the work is still suspended.
    QTest::newRow("yes") << true << int(QMessageBox::Yes) << QStringList{"suspend true", "cancel", "suspend false"};
    QTest::newRow("no") << true << int(QMessageBox::No) << QStringList{"suspend true", "suspend false"};
    // With boxes off nobody is asked and the prepared Yes is never used. That must not count as
    // consent, so no cancel follows, yet the suspension is still lifted.
    QTest::newRow("boxes off") << false << int(QMessageBox::Yes) << QStringList{"suspend true", "suspend false"};
}

void TestShellWindows::cancelAnswered()
{
    QFETCH(bool, boxes);
    QFETCH(int, answer);
    QFETCH(QStringList, emitted);
    MessageDialog::setEnabledGlobally(boxes);
    auto panel = startedPanel();
    // Signals and the question go into one list, since their order relative to each other is what
    // is checked.
    QStringList got;
    connect(panel.get(), &CommandProgressIndicator::suspendChangeRequested, this,
            [&got](bool suspended) { got << (suspended ? "suspend true" : "suspend false"); });
    connect(panel.get(), &CommandProgressIndicator::cancelRequested, this, [&got] { got << "cancel"; });
    // The answer refers to local variables, so it may be called only while this test runs. The
    // next init() replaces the presenter.
    presenter_->answer = [&](const gui::MessageBoxContent &, QObject *, const char *) {
        got << "asked";
        return QMessageBox::StandardButton(answer);
    };

    QTest::mouseClick(panel->findChild<QPushButton *>("cancelPushButton"), Qt::LeftButton);
    if (boxes) {
        // Places the question right after the suspension. For Yes the whole sequence is suspend
        // true, asked, cancel, suspend false.
        emitted.insert(1, "asked");
        QCOMPARE(presenter_->texts(), QStringList{"Cancel?"});
    }
    QCOMPARE(got, emitted);
}

void TestShellWindows::cancelQuestionClosesWhenTheBatchEnds()
{
    auto panel = startedPanel();
    panel->incrementCommandCountMax();
    QSignalSpy cancel(panel.get(), SIGNAL(cancelRequested()));
    QSignalSpy suspend(panel.get(), SIGNAL(suspendChangeRequested(bool)));
    // While the question is open the last command finishes; the panel hides and takes it away.
    presenter_->answer = [&](const gui::MessageBoxContent &, QObject *sender, const char *signal) {
        // Runs inside requestCancel(), while the question counts as open. It brings the count to
        // 1/1, which starts the 50 ms delay, and the wait below lasts until the sender's signal
        // closes the question.
        panel->incrementCommandCountCurrent();
        return ScriptedPresenter::waitForClose(sender, signal);
    };
    panel->requestCancel();
    // The question was asked once and could be closed from outside. Without that it would outlive
    // the batch it asks about.
    QCOMPARE(presenter_->closable, QList<bool>{true});
    QVERIFY(!panel->isVisible());
    QCOMPARE(cancel.count(), 0);
    // One request to suspend and one to resume: a question that closes by itself must not leave
    // the work suspended.
    QCOMPARE(suspend.count(), 2);
}

void TestShellWindows::spontaneousHideEndsNoBatch()
{
    auto panel = startedPanel();
    panel->incrementCommandCountMax();
    QSignalSpy hided(panel.get(), SIGNAL(hided()));
    QHideEvent fromWindowSystem;
    // Marks the event as coming from the window system, as when the user minimizes the window.
    // Only a hide made by the program ends a batch.
    QSpontaneKeyEvent::setSpontaneous(&fromWindowSystem);
    QCoreApplication::instance()->notify(panel.get(), &fromWindowSystem); // sendEvent would clear the mark
    QCOMPARE(hided.count(), 0);
    // The registered command is still counted, so the batch goes on behind the hidden window.
    QCOMPARE(bar(panel.get(), "progressBarTotal")->format(), QStringLiteral("0/1"));
}

void TestShellWindows::countBarAndCancelButton()
{
    CommandProgressIndicator panel;
    QProgressBar *count = bar(&panel, "progressBarTotal");
    auto *cancel = panel.findChild<QPushButton *>("cancelPushButton");
    QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
    QCOMPARE(count->minimumWidth(), 100);
    QCOMPARE(count->maximumWidth(), 100);

    // Disabled before the start, and startWithoutTotalProgress() leaves it that way. The plain
    // start() below brings back both the button and the count bar.
    panel.disableCancel();
    panel.startWithoutTotalProgress(QVariant(QStringLiteral("Converting")));
    // isHidden() asks for the bar's own state, whether or not its parents are on screen.
    QVERIFY(count->isHidden());
    QVERIFY(!cancel->isEnabled());
    panel.start(QStringLiteral("Sending"));
    QVERIFY(!count->isHidden());
    QVERIFY(cancel->isEnabled());
    panel.hideTotalProgress();
    QVERIFY(count->isHidden());
}

void TestShellWindows::barsHaveStylesOfTheirOwn()
{
    CommandProgressIndicator panel;
    QStyle *total = bar(&panel, "progressBarTotal")->style();
    QStyle *current = bar(&panel, "progressBarCurrent")->style();
    QVERIFY(total != current);
    // Compares objects, not names: each bar has a style object of its own, shared neither with the
    // other bar nor with the panel.
    QVERIFY(total != panel.style());
    QCOMPARE(total->name(), QStringLiteral("fusion"));
    QCOMPARE(current->name(), QStringLiteral("fusion"));
}

void TestShellWindows::splashProgress_data()
{
    QTest::addColumn<double>("progress");
    QTest::addColumn<int>("value");
    QTest::newRow("half") << 0.5 << 500;
    QTest::newRow("full") << 1.0 << 1000;
    // The bar has 1000 steps. 0.0999 gives 99.9, cut to 99.
    QTest::newRow("truncated") << 0.0999 << 99;
    QTest::newRow("none") << 0.0 << 0;
}

void TestShellWindows::splashProgress()
{
    QFETCH(double, progress);
    QFETCH(int, value);
    gui::SplashWindow splash;
    splash.setProgress(progress);
    QCOMPARE(splash.progressValue(), value);
}

void TestShellWindows::splashStages_data()
{
    QTest::addColumn<int>("stage");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("bar");
    QTest::newRow("construction starts") << 0 << 0.0 << 0;
    QTest::newRow("construction half") << 0 << 0.5 << 50;
    QTest::newRow("construction done") << 0 << 1.0 << 100;
    QTest::newRow("editors start") << 1 << 0.0 << 100;
    // Stage 0 fills the first 100 of the 1000 steps and stage 1 the other 900, so half of stage 1
    // is 100 + 0.5 * 900 = 550. The end of stage 0 and the start of stage 1 meet at 100, so the
    // bar does not jump.
    QTest::newRow("editors half") << 1 << 0.5 << 550;
    QTest::newRow("editors done") << 1 << 1.0 << 1000;
    QTest::newRow("end ignores the value") << 2 << 0.3 << 1000;
    // A stage that is not known changes nothing: 250 is what the test sets before the call.
    QTest::newRow("unknown stage") << 3 << 0.5 << 250;
}

void TestShellWindows::splashStages()
{
    QFETCH(int, stage);
    QFETCH(double, value);
    QFETCH(int, bar);
    gui::SplashWindow splash;
    // A starting value that no known stage gives in this table, so an untouched bar can be told
    // from one that was set.
    splash.setProgress(0.25);
    splash.setStageProgress(stage, value);
    QCOMPARE(splash.progressValue(), bar);
}

void TestShellWindows::splashWindow()
{
    gui::SplashWindow splash;
    QCOMPARE(splash.progressValue(), 0);
    QVERIFY(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(splash.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Centred in the area left over by task bars and docks, not on the full screen.
    QCOMPARE(splash.frameGeometry().center(), QGuiApplication::primaryScreen()->availableGeometry().center());
    QCOMPARE(splash.findChild<QFrame *>("frame")->styleSheet(),
             QStringLiteral("QFrame#frame {\n\tbackground-color: qlineargradient(spread:pad, x1:0, y1:0, x2:1, y2:1, "
                            "stop:0 rgba(190, 187, 172, 255), stop:1 rgba(255, 255, 255, 255));\n}"));
    QCOMPARE(splash.findChild<QLabel *>("name")->text(), QStringLiteral("VORAN Tonalis for QN-4T"));
    QCOMPARE(splash.findChild<QLabel *>("version")->text(), QStringLiteral("Version 1.0.1"));
    QVERIFY(!splash.findChild<QLabel *>("icon")->pixmap().isNull());
    QProgressBar *progress = bar(&splash, "progressBar");
    QCOMPARE(progress->maximum(), 1000);
    QVERIFY(!progress->isTextVisible());
    // The frame's style sheet wraps the bar's own style.
    const QList<QStyle *> styles = splash.findChildren<QStyle *>();
    // Counts the style objects owned within the window: there is just the one made for the bar.
    QCOMPARE(styles.size(), 1);
    QCOMPARE(styles.first()->name(), QStringLiteral("fusion"));
    QVERIFY(progress->style() != splash.style());
}

void TestShellWindows::nestedWaitingWindows()
{
    {
        WaitingNotifierWindow outer;
        QVERIFY(outer.isPermitted());
        outer.showIfPermitted();
        QVERIFY(outer.isVisible());
        QVERIFY(WaitingNotifierWindow::isShown());
        QVERIFY(outer.isModal());
        QVERIFY(outer.windowFlags().testFlag(Qt::FramelessWindowHint));
        // Qt stores the opacity in 255 steps, so 0.9 may be read back as about 0.898.
        QVERIFY(qAbs(outer.windowOpacity() - 0.9) < 0.01);
        QCOMPARE(mainWindow_.calls, QList<bool>{true});
        {
            WaitingNotifierWindow inner;
            // A second window is refused while another one exists. Its showIfPermitted() does
            // nothing, so it requests no second lock either.
            QVERIFY(!inner.isPermitted());
            inner.showIfPermitted();
            QVERIFY(!inner.isVisible());
        }
        // The inner one's end clears nothing: the outer one is still up.
        QVERIFY(WaitingNotifierWindow::isShown());
        QCOMPARE(mainWindow_.calls, QList<bool>{true});
    }
    QVERIFY(!WaitingNotifierWindow::isShown());
    // One lock when the outer window is shown and one release when it ends, however many windows
    // were nested in between.
    QCOMPARE(mainWindow_.calls, (QList<bool>{true, false}));
}

void TestShellWindows::destroyedInnerFirst()
{
    // The outer one goes first; the lock stays until the last of the nest is gone.
    auto outer = std::make_unique<WaitingNotifierWindow>();
    outer->showIfPermitted();
    auto inner = std::make_unique<WaitingNotifierWindow>();
    inner->showIfPermitted();
    outer.reset();
    // Two separate things: shown ends with the window that was visible, while the lock lasts as
    // long as any window of the nest exists.
    QVERIFY(!WaitingNotifierWindow::isShown());
    QVERIFY(mainWindow_.locked);
    // A window created while the nest is still alive never shows.
    auto late = std::make_unique<WaitingNotifierWindow>();
    // Permission depends on windows that exist, not on visible ones. The inner window was never
    // shown, yet it still blocks a new one.
    QVERIFY(!late->isPermitted());
    // This is not the last window of the nest, so its end must leave the lock alone.
    late.reset();
    QVERIFY(mainWindow_.locked);
    inner.reset();
    QVERIFY(!mainWindow_.locked);
}

void TestShellWindows::suppressedWaitingWindow()
{
    // A static switch that outlasts the windows, so it is set back below before the last check.
    WaitingNotifierWindow::setSuppressed(true);
    {
        WaitingNotifierWindow window;
        window.showIfPermitted();
        QVERIFY(!window.isVisible());
        QVERIFY(!WaitingNotifierWindow::isShown());
        QVERIFY(mainWindow_.calls.isEmpty());
    }
    // The last window releases the lock when it ends even if it never took it, so a release
    // arrives here without a request before it. The main window has to accept that.
    QCOMPARE(mainWindow_.calls, QList<bool>{false});
    WaitingNotifierWindow::setSuppressed(false);
    WaitingNotifierWindow window;
    QVERIFY(window.isPermitted());
}

void TestShellWindows::pendingEventsRunBeforeTheLockIsCleared()
{
    bool lockedWhenRun = false;
    {
        WaitingNotifierWindow window;
        window.showIfPermitted();
        // Only posted here. No event loop runs before the checks below, so the call can run only
        // if the window's destructor processes the pending events.
        QMetaObject::invokeMethod(this, [&] { lockedWhenRun = mainWindow_.locked; }, Qt::QueuedConnection);
    }
    // True only if the posted call ran, and ran while the lock was still held. Events that wait
    // behind the window therefore find the main window still locked against closing.
    QVERIFY(lockedWhenRun);
    QVERIFY(!mainWindow_.locked);
}

TONALIS_TEST_MAIN(TestShellWindows)
#include "tst_shellwindows.moc"
