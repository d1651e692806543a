// The main window's instrument connection against the simulated instrument: the attempt at
// start-up and the ports it prefers, judging model and revision, the disconnected state, device
// arrival with its timed retries, removal and reload re-checks, the memory bar and error boxes,
// and synchronous reads that end while the instrument is silent or being unplugged.

#include <tests/gui/ScriptedPresenter.h>
#include <tests/support/PrivateHome.h>
#include <tests/support/TestMain.h>

#include <platform/win32/DeviceNotifyRegister.h>
#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/AbstractCommand.h>
#include <sk/source/comm/FinishWaiter.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/etc/settings/Settings.h>
#include <sk/source/gui/CommandProgressIndicator.h>
#include <sk/source/gui/PreferenceWidget.h>
#include <sk/source/gui/mainwindow/MainWindow.h>
#include <sk/source/midi/DeviceHandler.h>
#include <sk/source/midi/sysex/IPRDecoder.h>
#include <sk/source/midi/sysex/MsgError.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <thread>

using namespace kub::skpr;
using etc::DeviceChangeEvent;
using gui::MainWindow;
using platform::instrument::SimulatedInstrument;

namespace {

// The waits for a silence, which no reply is to beat. Replies of a live simulated instrument take
// a few milliseconds, but hundreds of them on a busy machine: they get the program's own times.
constexpr int kSilenceProbeTimeoutMs = 300;
constexpr int kSilenceReplyTimeoutMs = 600;
// Outcomes that come through the event loop, however busy the machine.
constexpr int kEventWaitMs = 20000;

const QString kInstrumentPath = QStringLiteral("\\\\?\\USB#VID_0BFE&PID_2C91#1-2#{A5DCBF10-6530-11D2-901F-00C04FB951ED}");
const QString kOtherDevicePath = QStringLiteral("\\\\?\\USB#VID_046D&PID_C52B#1-3#{A5DCBF10-6530-11D2-901F-00C04FB951ED}");

// The test's clock: notes what the window asks for and fires when the test says.
class ManualTimer : public gui::SingleShotTimer
{
public:
    QList<int> starts;

    void start(int msec) override
    {
        starts << msec;
        active = true;
    }
    void stop() override { active = false; }
    bool isActive() const override { return active; }
    void fire()
    {
        active = false;
        emit timeout();
    }

private:
    bool active = false;
};

} // namespace

class TestConnection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void startUpSearchesTheLastPortsFirst_data();
    void startUpSearchesTheLastPortsFirst();
    void answerIsJudgedByModelAndRevision_data();
    void answerIsJudgedByModelAndRevision();
    void removalRechecksTheInstrument_data();
    void removalRechecksTheInstrument();
    void otherDevicesChangeNothing();
    void arrivalRetriesUntilTheInstrumentAnswers_data();
    void arrivalRetriesUntilTheInstrumentAnswers();
    void arrivalWhileConnectedStartsNothing();
    void onlyTimerAttemptsAreRetried();
    void namedPortsAreOpenedWithoutSearch();
    void removalDuringACommandSeriesWaitsForThePanel();
    void reloadButtonRechecksOrConnects();
    void firstRetryComesOneSecondAfterArrival();
    void memoryBarTexts();
    void commandErrorsBecomeBoxes();
    void synchronousReadsEndWhileTheInstrumentIsGone_data();
    void synchronousReadsEndWhileTheInstrumentIsGone();

private:
    const Ui::MainWindow &form() const { return window_->form(); }
    void startWindow(SimulatedInstrument::ReplyFault fault = SimulatedInstrument::ReplyFault::None);
    // The instrument's replies as the fault makes them, awaited as expectReplies does.
    void setReplyFault(SimulatedInstrument::ReplyFault fault);
    // The program's own probe and reply times where replies are expected, else the short waits
    // for a silence.
    void expectReplies(bool expected);
    ManualTimer *installManualTimer();
    void inject(DeviceChangeEvent::Change change, const QString &path = kInstrumentPath);
    QLabel *preferenceStateLabel() const;
    void verifyConnectedState();
    void verifyDisconnectedState();

    std::unique_ptr<SimulatedInstrument> instrument_;
    comm::KeyboardCommunicator *communicator_ = nullptr;
    std::shared_ptr<ScriptedPresenter> presenter_;
    std::unique_ptr<MainWindow> window_;
};

void TestConnection::initTestCase()
{
    gui::MessageDialog::createInstance();
    instrument_ = std::make_unique<SimulatedInstrument>();
    communicator_ = comm::KeyboardCommunicator::instance();
}

void TestConnection::cleanupTestCase()
{
    communicator_->clearCommandQueues();
    communicator_->closeDevice();
}

void TestConnection::init()
{
    instrument_->attachPorts();
    setReplyFault(SimulatedInstrument::ReplyFault::None);
    instrument_->setReplyDelay(0);
    instrument_->setModelName(SimulatedInstrument::kModelName);
    instrument_->setRevision(SimulatedInstrument::kRevision);
    etc::Settings *settings = etc::Settings::instance();
    settings->midiAutoSearch = true;
    settings->midiInDevice = settings->midiOutDevice = QString();
    settings->lastConnectedModel = QString();
    settings->lastConnectedRevision = 0;
    presenter_ = std::make_shared<ScriptedPresenter>();
    gui::MessageDialog::setPresenter(presenter_);
    startWindow();
}

void TestConnection::cleanup()
{
    window_.reset();
    communicator_->clearCommandQueues();
}

void TestConnection::startWindow(SimulatedInstrument::ReplyFault fault)
{
    window_.reset();
    setReplyFault(fault);
    gui::MessageDialog::setEnabledGlobally(false);
    window_ = std::make_unique<MainWindow>();
}

void TestConnection::setReplyFault(SimulatedInstrument::ReplyFault fault)
{
    instrument_->setReplyFault(fault);
    expectReplies(fault == SimulatedInstrument::ReplyFault::None);
}

void TestConnection::expectReplies(bool expected)
{
    communicator_->deviceHandler()->searcher().setProbeTimeout(expected ? midi::DeviceSearcher::kProbeTimeoutMs
                                                                        : kSilenceProbeTimeoutMs);
    comm::AbstractCommand::setDefaultReplyTimeout(expected ? comm::AbstractCommand::kDefaultReplyTimeoutMs
                                                           : kSilenceReplyTimeoutMs);
}

ManualTimer *TestConnection::installManualTimer()
{
    auto *timer = new ManualTimer;
    window_->setReconnectTimer(timer);
    return timer;
}

void TestConnection::inject(DeviceChangeEvent::Change change, const QString &path)
{
    auto *notices = window_->findChild<etc::DeviceNotifyRegister *>();
    QVERIFY(notices);
    notices->inject(change, path);
}

QLabel *TestConnection::preferenceStateLabel() const
{
    return form().pagePreference->findChild<QLabel *>("midiDeviceStateLabel");
}

void TestConnection::verifyConnectedState()
{
    QVERIFY(window_->isConnected());
    QCOMPARE(window_->windowTitle(), "VORAN Tonalis for QN-4T");
    for (QLabel *label : {form().labelKeyboardName, form().labelBackupKeyboardName, form().labelPackageKeyboardName})
        QCOMPARE(label->text(), "QN-4T");
    for (QWidget *widget : {form().widgetTransferKeyboard, form().widgetBackupKeyboard, form().widgetBackupSendReceive,
                            form().widgetPackageTransferKeyboard, form().widgetPackageTransferSend})
        QVERIFY2(widget->isEnabled(), qPrintable(widget->objectName()));
    QCOMPARE(preferenceStateLabel()->text(), "Connection OK");
}

void TestConnection::verifyDisconnectedState()
{
    QVERIFY(!window_->isConnected());
    QCOMPARE(window_->windowTitle(), "VORAN Tonalis for QN-4T <Disconnected>");
    for (QLabel *label : {form().labelKeyboardName, form().labelBackupKeyboardName, form().labelPackageKeyboardName})
        QCOMPARE(label->text(), "<Disconnected>");
    for (QWidget *widget : {form().widgetTransferKeyboard, form().widgetBackupKeyboard, form().widgetBackupSendReceive,
                            form().widgetPackageTransferKeyboard, form().widgetPackageTransferSend})
        QVERIFY2(!widget->isEnabled(), qPrintable(widget->objectName()));
    QVERIFY(!communicator_->deviceHandler()->isOpen());
    // The preferences page's red status text.
    const QString state = preferenceStateLabel()->text();
    QVERIFY2(state.contains("Communication Error") && state.contains("#FF0000", Qt::CaseInsensitive) &&
                 state.contains("#FFFFFF", Qt::CaseInsensitive),
             qPrintable(state));
    QVERIFY(presenter_->boxes.isEmpty());
}

void TestConnection::startUpSearchesTheLastPortsFirst_data()
{
    QTest::addColumn<bool>("secondLast");
    QTest::newRow("the first instrument last") << false;
    QTest::newRow("the second instrument last") << true;
}

// Of two answering instruments, the one whose ports were stored last is taken, and what was
// found is stored again.
void TestConnection::startUpSearchesTheLastPortsFirst()
{
    QFETCH(bool, secondLast);
    SimulatedInstrument second(QStringLiteral("QN-4T MIDI 2 (simulated)"));
    second.setRevision(SimulatedInstrument::kRevision + 7);
    const SimulatedInstrument &last = secondLast ? second : *instrument_;
    etc::Settings *settings = etc::Settings::instance();
    settings->midiInDevice = settings->midiOutDevice = last.portName();
    startWindow();

    verifyConnectedState();
    QCOMPARE(settings->midiInDevice, last.portName());
    QCOMPARE(settings->midiOutDevice, last.portName());
    QCOMPARE(settings->lastConnectedModel, "QN-4T");
    QCOMPARE(settings->lastConnectedRevision, uint(secondLast ? SimulatedInstrument::kRevision + 7
                                                              : SimulatedInstrument::kRevision));
    // Saved at once: the file holds them too.
    const etc::Settings saved;
    QCOMPARE(saved.lastConnectedModel, "QN-4T");
    QCOMPARE(saved.lastConnectedRevision, settings->lastConnectedRevision);
    QCOMPARE(saved.midiInDevice, last.portName());
    QCOMPARE(saved.midiOutDevice, last.portName());
    window_.reset(); // before the second instrument goes
}

void TestConnection::answerIsJudgedByModelAndRevision_data()
{
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<int>("revision");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("another model") << QByteArray("QN-9") << int(SimulatedInstrument::kRevision) << false;
    QTest::newRow("revision 0") << QByteArray("QN-4T") << 0 << false;
    QTest::newRow("firmware 1.00") << QByteArray("QN-4T") << 35517 << true;
    QTest::newRow("development firmware") << QByteArray("QN-4T") << 1 << true;
}

void TestConnection::answerIsJudgedByModelAndRevision()
{
    QFETCH(QByteArray, model);
    QFETCH(int, revision);
    QFETCH(bool, accepted);
    etc::Settings *settings = etc::Settings::instance();
    QCOMPARE(settings->lastConnectedRevision, uint(SimulatedInstrument::kRevision));
    instrument_->setModelName(model);
    instrument_->setRevision(revision);
    QSignalSpy succeeded(window_.get(), SIGNAL(midiDeviceConnectionSucceeded()));
    QSignalSpy failed(window_.get(), SIGNAL(midiDeviceConnectionFailed()));
    emit form().pagePreference->midiDeviceConnectionRequired();
    QTRY_COMPARE_WITH_TIMEOUT(succeeded.size() + failed.size(), 1, kEventWaitMs);
    QCOMPARE(succeeded.size(), int(accepted));
    if (accepted) {
        verifyConnectedState();
        QCOMPARE(settings->lastConnectedRevision, uint(revision));
        const QPair<uint, uint> range = data::currentKeyboardInfo->revisionRange();
        QVERIFY(range.first <= uint(revision) && uint(revision) <= range.second);
    } else {
        verifyDisconnectedState();
        QCOMPARE(settings->lastConnectedModel, "QN-4T");
        QCOMPARE(settings->lastConnectedRevision, uint(SimulatedInstrument::kRevision));
    }
}

void TestConnection::removalRechecksTheInstrument_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("stays");
    QTest::newRow("still answering") << "" << true;
    QTest::newRow("silent") << "silent" << false;
    QTest::newRow("unplugged") << "unplugged" << false;
    QTest::newRow("now another model") << "model" << false;
}

void TestConnection::removalRechecksTheInstrument()
{
    QFETCH(QString, change);
    QFETCH(bool, stays);
    verifyConnectedState();
    if (change == "silent") {
        setReplyFault(SimulatedInstrument::ReplyFault::Silent);
    } else if (change == "unplugged") {
        expectReplies(false);
        instrument_->detachPorts();
    }
    else if (change == "model")
        instrument_->setModelName("QN-9");
    QSignalSpy succeeded(window_.get(), SIGNAL(midiDeviceConnectionSucceeded()));
    QSignalSpy failed(window_.get(), SIGNAL(midiDeviceConnectionFailed()));
    // The re-check is synchronous: its outcome stands when the broadcast has been handled.
    inject(DeviceChangeEvent::RemoveComplete);
    QCOMPARE(succeeded.size(), 0);
    QCOMPARE(failed.size(), int(!stays));
    if (stays)
        verifyConnectedState();
    else
        verifyDisconnectedState();
    // A second removal while disconnected asks nothing.
    instrument_->clearLog();
    inject(DeviceChangeEvent::RemoveComplete);
    QCOMPARE(failed.size(), int(!stays));
    if (!stays)
        QVERIFY(instrument_->log().isEmpty());
}

// The broadcasts of other devices reach the window and change nothing: a silent instrument would
// be found gone by a re-check, and an attempt would need the timer.
void TestConnection::otherDevicesChangeNothing()
{
    ManualTimer *timer = installManualTimer();
    setReplyFault(SimulatedInstrument::ReplyFault::Silent);
    QSignalSpy failed(window_.get(), SIGNAL(midiDeviceConnectionFailed()));
    inject(DeviceChangeEvent::RemoveComplete, kOtherDevicePath);
    inject(DeviceChangeEvent::Arrival, kOtherDevicePath);
    QVERIFY(window_->isConnected());
    QCOMPARE(failed.size(), 0);
    QVERIFY(timer->starts.isEmpty());
}

void TestConnection::arrivalRetriesUntilTheInstrumentAnswers_data()
{
    QTest::addColumn<int>("answersAt"); // the attempt at which the instrument answers, 0 never
    QTest::newRow("at once") << 1;
    QTest::newRow("at the third attempt") << 3;
    QTest::newRow("at the fifth attempt") << 5;
    QTest::newRow("never") << 0;
}

// After an arrival the first attempt comes 1 s later and each further one 3 s after the previous
// attempt failed, five at most; every failed attempt applies the disconnected state once.
void TestConnection::arrivalRetriesUntilTheInstrumentAnswers()
{
    QFETCH(int, answersAt);
    startWindow(SimulatedInstrument::ReplyFault::Silent);
    verifyDisconnectedState();
    ManualTimer *timer = installManualTimer();
    QSignalSpy succeeded(window_.get(), SIGNAL(midiDeviceConnectionSucceeded()));
    QSignalSpy failed(window_.get(), SIGNAL(midiDeviceConnectionFailed()));
    QSignalSpy searches(communicator_, SIGNAL(reconnected(bool)));

    inject(DeviceChangeEvent::Arrival);
    QList<qint64> attemptTimes;
    qint64 now = 0;
    while (timer->isActive() && attemptTimes.size() < 6) {
        now += timer->starts.last();
        attemptTimes << now;
        if (attemptTimes.size() == answersAt)
            setReplyFault(SimulatedInstrument::ReplyFault::None);
        const int judged = succeeded.size() + failed.size();
        timer->fire();
        QTRY_COMPARE_WITH_TIMEOUT(succeeded.size() + failed.size(), judged + 1, kEventWaitMs);
    }

    const int attempts = answersAt ? answersAt : 5;
    QCOMPARE(attemptTimes, (QList<qint64>{1000, 4000, 7000, 10000, 13000}.mid(0, attempts)));
    QCOMPARE(searches.size(), attempts);
    QCOMPARE(succeeded.size(), int(answersAt > 0));
    QCOMPARE(failed.size(), attempts - int(answersAt > 0));
    QVERIFY(!timer->isActive());
    if (answersAt)
        verifyConnectedState();
    else
        verifyDisconnectedState();

    // A new arrival starts a new series.
    if (!answersAt) {
        inject(DeviceChangeEvent::Arrival);
        QVERIFY(timer->isActive());
        QCOMPARE(timer->starts.last(), 1000);
    }
}

void TestConnection::arrivalWhileConnectedStartsNothing()
{
    ManualTimer *timer = installManualTimer();
    inject(DeviceChangeEvent::Arrival);
    QVERIFY(timer->starts.isEmpty());
    verifyConnectedState();
}

// The reload buttons and the preferences page try once; a failure is not retried.
void TestConnection::onlyTimerAttemptsAreRetried()
{
    startWindow(SimulatedInstrument::ReplyFault::Silent);
    ManualTimer *timer = installManualTimer();
    QSignalSpy failed(window_.get(), SIGNAL(midiDeviceConnectionFailed()));
    form().transferReloadButton->click();
    QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, kEventWaitMs);
    emit form().pagePreference->midiDeviceConnectionRequired();
    QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 2, kEventWaitMs);
    QVERIFY(timer->starts.isEmpty());
    verifyDisconnectedState();
}

// Without automatic search the stored ports are opened by name; ports that are not there fail
// the attempt once.
void TestConnection::namedPortsAreOpenedWithoutSearch()
{
    etc::Settings *settings = etc::Settings::instance();
    settings->midiAutoSearch = false;
    settings->midiInDevice = settings->midiOutDevice = QStringLiteral("No Such Port");
    QSignalSpy succeeded(window_.get(), SIGNAL(midiDeviceConnectionSucceeded()));
    QSignalSpy failed(window_.get(), SIGNAL(midiDeviceConnectionFailed()));
    QSignalSpy searches(communicator_, SIGNAL(reconnected(bool)));
    emit form().pagePreference->midiDeviceConnectionRequired();
    QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, kEventWaitMs);
    verifyDisconnectedState();

    settings->midiInDevice = settings->midiOutDevice = instrument_->portName();
    emit form().pagePreference->midiDeviceConnectionRequired();
    QTRY_COMPARE_WITH_TIMEOUT(succeeded.size(), 1, kEventWaitMs);
    QCOMPARE(failed.size(), 1);
    QCOMPARE(searches.size(), 0);
    verifyConnectedState();
}

// While a command series runs, a removal waits for the progress panel to hide; then a
// connection attempt is made, not a re-check.
void TestConnection::removalDuringACommandSeriesWaitsForThePanel()
{
    window_->show();
    form().commandProgressIndicator->show();
    setReplyFault(SimulatedInstrument::ReplyFault::Silent);
    QSignalSpy succeeded(window_.get(), SIGNAL(midiDeviceConnectionSucceeded()));
    QSignalSpy failed(window_.get(), SIGNAL(midiDeviceConnectionFailed()));
    inject(DeviceChangeEvent::RemoveComplete);
    inject(DeviceChangeEvent::RemoveComplete);
    QVERIFY(window_->isConnected());
    QCOMPARE(failed.size(), 0);

    setReplyFault(SimulatedInstrument::ReplyFault::None);
    form().commandProgressIndicator->hide();
    emit form().commandProgressIndicator->hided();
    QTRY_COMPARE_WITH_TIMEOUT(succeeded.size(), 1, kEventWaitMs);
    QCOMPARE(failed.size(), 0);
    // The two waits were one connection, gone once it ran.
    emit form().commandProgressIndicator->hided();
    QTest::qWait(50);
    QCOMPARE(succeeded.size(), 1);
}

void TestConnection::reloadButtonRechecksOrConnects()
{
    // Switched off without a removal message: the re-check finds it gone.
    setReplyFault(SimulatedInstrument::ReplyFault::Silent);
    QSignalSpy succeeded(window_.get(), SIGNAL(midiDeviceConnectionSucceeded()));
    QSignalSpy failed(window_.get(), SIGNAL(midiDeviceConnectionFailed()));
    form().packageTransferReloadButton->click();
    QCOMPARE(failed.size(), 1);
    verifyDisconnectedState();

    setReplyFault(SimulatedInstrument::ReplyFault::None);
    form().backupReloadButton->click();
    QTRY_COMPARE_WITH_TIMEOUT(succeeded.size(), 1, kEventWaitMs);
    verifyConnectedState();
    // Connected, a reload only re-checks: nothing to announce.
    form().transferReloadButton->click();
    QCOMPARE(succeeded.size(), 1);
    QCOMPARE(failed.size(), 1);
}

// The one test on the real clock: the attempt after an arrival waits its second.
void TestConnection::firstRetryComesOneSecondAfterArrival()
{
    instrument_->detachPorts();
    inject(DeviceChangeEvent::RemoveComplete);
    QVERIFY(!window_->isConnected());
    instrument_->attachPorts();
    QSignalSpy succeeded(window_.get(), SIGNAL(midiDeviceConnectionSucceeded()));
    QElapsedTimer clock;
    clock.start();
    inject(DeviceChangeEvent::Arrival);
    QVERIFY(succeeded.wait(kEventWaitMs));
    QVERIFY2(clock.elapsed() >= 1000, qPrintable(QString::number(clock.elapsed())));
    verifyConnectedState();
}

void TestConnection::memoryBarTexts()
{
    QProgressBar *bar = form().keyboardProgressBar;
    bar->setMaximum(200);
    bar->setValue(50);
    emit form().keyboardTreeView->notifyCategoryMemoryError();
    QCOMPARE(bar->format(), "<Error>");
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), 1);
    QCOMPARE(bar->value(), 0);
    emit form().keyboardTreeView->notifyCategoryMemoryOk();
    QCOMPARE(bar->format(), "%p% used");
}

void TestConnection::commandErrorsBecomeBoxes()
{
    QVERIFY(gui::MessageDialog::isEnabledGlobally());
    QVERIFY(QMetaObject::invokeMethod(window_.get(), "showError",
                                      Q_ARG(comm::CommandErrorCode::T, comm::CommandErrorCode::Cancelled),
                                      Q_ARG(QString, QString())));
    QVERIFY(QMetaObject::invokeMethod(window_.get(), "showError",
                                      Q_ARG(comm::CommandErrorCode::T, comm::CommandErrorCode::Communication),
                                      Q_ARG(QString, QString())));
    QTRY_COMPARE(presenter_->texts(), QStringList{"Communication Error"});
}

void TestConnection::synchronousReadsEndWhileTheInstrumentIsGone_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("silent") << "silent";
    QTest::newRow("unplugged") << "unplugged";
    QTest::newRow("unplugged during the read") << "during";
}

// The removal re-check reads on the GUI thread; a gone instrument ends each read within its own
// time-outs, and the program reports nothing from it.
void TestConnection::synchronousReadsEndWhileTheInstrumentIsGone()
{
    QFETCH(QString, how);
    std::thread unplugger;
    expectReplies(false);
    if (how == "silent") {
        setReplyFault(SimulatedInstrument::ReplyFault::Silent);
    } else if (how == "unplugged") {
        instrument_->detachPorts();
    } else {
        // The reply is held back until the ports have gone, which is as soon as the instrument
        // has the request for its name.
        instrument_->setReplyDelay(kSilenceReplyTimeoutMs / 2);
        instrument_->clearLog();
        unplugger = std::thread([this] {
            const auto asksForTheName = [](const SimulatedInstrument::LogEntry &entry) {
                sysex::IPRDecoder request;
                try {
                    request.decode(entry.bytes);
                } catch (const sysex::msg_error &) {
                    return false;
                }
                return entry.incoming && request.header().area.category == sysex::PS::System &&
                       request.header().parameterId == 0 && request.header().length == 7;
            };
            const QDeadlineTimer limit(kEventWaitMs);
            for (;;) {
                const QList<SimulatedInstrument::LogEntry> log = instrument_->log();
                if (limit.hasExpired() || std::any_of(log.cbegin(), log.cend(), asksForTheName))
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            instrument_->detachPorts();
        });
    }
    // The most a synchronous read may take: its turn, its reply time-out and the waiter's allowance.
    const qint64 limitMs = 2 * kSilenceReplyTimeoutMs + kub::ted::comm::KeyboardCommunicatorTed::kSynchronousAllowanceMs +
                           kub::ted::comm::FinishWaiter::kQuietAllowanceMs;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(communicator_->modelName(), QString());
    QVERIFY2(clock.elapsed() < limitMs, qPrintable(QString::number(clock.elapsed())));
    if (unplugger.joinable())
        unplugger.join();
    clock.restart();
    QCOMPARE(communicator_->requestVersionNumber(), 0u);
    QVERIFY2(clock.elapsed() < limitMs, qPrintable(QString::number(clock.elapsed())));
    // The window's own re-check on the same instrument.
    inject(DeviceChangeEvent::RemoveComplete);
    verifyDisconnectedState();
}

int main(int argc, char **argv)
{
    const QTemporaryDir home;
    if (!usePrivateHome(home))
        return 1;
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    TestConnection test;
    return kub::test::exec(&test, argc, argv);
}

#include "tst_connection.moc"
