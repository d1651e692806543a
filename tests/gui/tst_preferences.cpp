// The preferences page against the simulated instrument: what it shows, what it stores, the one
// connection attempt after a run of changes, the data folder button and the MIDI OUT interval
// calibration with its waits, its time budget and its failures.

#include <tests/gui/ScriptedPresenter.h>
#include <tests/support/PrivateHome.h>
#include <tests/support/TestMain.h>

#include <platform/winmm/VirtualMidiDevice.h>
#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/etc/settings/Settings.h>
#include <sk/source/gui/DirectoryDialogToolButton.h>
#include <sk/source/gui/MidiOutIntervalCalibration.h>
#include <sk/source/gui/PathLineEdit.h>
#include <sk/source/gui/PreferenceWidget.h>
#include <sk/source/midi/DeviceHandler.h>
#include <sk/source/midi/sysex/Decoder.h>
#include <sk/source/midi/sysex/IPRDecoder.h>
#include <sk/source/midi/sysex/IPSDecoder.h>
#include <sk/source/midi/sysex/IPSEncoder.h>
#include <sk/source/midi/sysex/MsgError.h>
#include <sk/source/midi/sysex/SysexFrame.h>
#include <sk/source/ps/PsParameterNames.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QPushButton>
#include <QSettings>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <atomic>
#include <memory>

using namespace kub::skpr;
using gui::MidiOutIntervalCalibration;
using gui::PreferenceWidget;
using platform::instrument::SimulatedInstrument;
using platform::winmm::VirtualMidiDevice;
namespace PS = sysex::PS;

namespace {

// Runs the preferences page against a simulated instrument and a few virtual ports, and checks its
// widgets, the settings and the messages the instrument logged. init() reconnects the
// communicator, resets the instrument and the settings and builds a new page, so a test sets only
// what differs. The page does not connect by itself: it asks through midiDeviceConnectionRequired
// after a delay, and the tests call its success and failure methods to play the outcome. A
// calibration runs inside the click on its button and takes its waits, clock and send interval
// from a Timing object. The tests hand one over to the page and keep a plain pointer to what it
// records.
const QString kOtherPort = QStringLiteral("Other MIDI");
const QString kNoWait = QStringLiteral("Interval : No Wait");
const QString kFailed = QStringLiteral("Calibration Failed");

// The calibration's waits recorded instead of slept, its send intervals recorded instead of given
// to the port layer (which then sends without pause), and a clock that moves only with the waits,
// or jumps past the budget once the instrument has been asked enough reads.
class ScriptedTiming : public MidiOutIntervalCalibration::Timing
{
public:
    QList<int> pauses;
    // Gets one entry for each interval the calibration tries.
    QList<int> intervals;
    // Called from within the calibration, which lets a test change the instrument or cancel
    // between two candidates.
    std::function<void(int pausesSoFar)> afterPause;
    // When set, it is asked at each look at the clock; true makes the budget appear used up.
    std::function<bool()> budgetGone;

    // Nothing to start, since the time is worked out from the recorded waits.
    void startClock() override {}
    qint64 elapsedMs() const override
    {
        // The sum of the waits so far: after waits of 5000 and 5500 the clock shows 10500.
        qint64 t = 0;
        for (const int ms : pauses)
            t += ms;
        // One millisecond past the budget, so the result is over the limit and not merely at it.
        return budgetGone && budgetGone() ? t + MidiOutIntervalCalibration::kTimeBudgetMs + 1 : t;
    }
    void pause(int ms) override
    {
        // Recorded before the callback runs, so the count passed on includes this wait.
        pauses << ms;
        if (afterPause)
            afterPause(int(pauses.size()));
    }
    void setSendInterval(midi::DeviceHandler *, int ms) override { intervals << ms; }
};

// Real clock and pacing, recorded waits.
class RecordedWaits : public MidiOutIntervalCalibration::Timing
{
public:
    // Belongs to the test and has to live as long as calibrations run with this timing.
    QList<int> *pauses;
    explicit RecordedWaits(QList<int> *pauses) : pauses(pauses) {}
    void pause(int ms) override { *pauses << ms; }
};

// An instrument that answers every read with one value too few, each the value last written, so
// that only the length of the reply is wrong.
class ShortReplier
{
public:
    static inline const QString kName = QStringLiteral("Short Replier");

    ShortReplier()
    {
        // One name serves both directions, so the same string connects the input and the output.
        // The callback holds this object, which therefore must stay in place while the port is
        // open.
        device_ = VirtualMidiDevice::create(kName, kName, [this](const QByteArray &m) { receive(m); });
    }

private:
    void receive(const QByteArray &message)
    {
        // A message that cannot be decoded is dropped without an answer.
        try {
            const int command = sysex::Decoder::commandOf(message);
            if (command == sysex::Command::IPS) {
                sysex::IPSDecoder write;
                write.decode(message);
                // Remembers the first value of a write, so that a later read returns what the
                // calibration expects.
                last_ = write.values().value(0);
            } else if (command == sysex::Command::IPR) {
                sysex::IPRDecoder request;
                request.decode(message);
                const sysex::ParameterHeader h = request.header();
                // The answer repeats the area, blocks, parameter and index of the request, so that
                // nothing but the number of values can make it fail.
                sysex::IPSEncoder answer(h.area.category, h.area.memType);
                answer.setNumber(h.area.number);
                answer.setBlocks(h.blocks);
                answer.setParameterId(h.parameterId);
                answer.setIndex(h.index);
                // A request for eight values has a length of 7, so the loop appends seven.
                for (int i = 0; i < h.length; ++i) // length is the count less one
                    answer.appendValue(last_);
                device_->send(answer.encode());
            }
        } catch (const sysex::msg_error &) {
        }
    }

    std::atomic_int last_{0};
    // Declared after last_, so that the port is let go before the value its callback uses.
    std::shared_ptr<VirtualMidiDevice> device_;
};

int readRequests(const SimulatedInstrument &instrument)
{
    int count = 0;
    for (const SimulatedInstrument::LogEntry &entry : instrument.log()) {
        // The size and the first byte are tested before commandOf() is called, so short messages
        // and those that are not SysEx never reach the decoder. Incoming is meant from the
        // instrument's side: the requests it received.
        if (entry.incoming && entry.bytes.size() > 5 && quint8(entry.bytes[0]) == 0xF0
            && sysex::Decoder::commandOf(entry.bytes) == sysex::Command::IPR)
            ++count;
    }
    return count;
}

} // namespace

class TestPreferences : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void showsTheSettingsAndStoresNothing_data();
    void showsTheSettingsAndStoresNothing();
    void revisionVersionAndNotice();
    void twoPortChangesMakeOneAttempt();
    void autoSearchSwitchesThePortLists();
    void savedNameStoresNothingButAsksAgain();
    void reloadButtonRefillsTheListsAndAsks();
    void connectionOutcomeShows();
    void dataFolderFromTheBrowseButton();

    void calibrationFindsTheIntervalTheInstrumentKeepsUpWith();
    void calibrationRules_data();
    void calibrationRules();
    void replyOfSevenValuesFailsItsCandidate();
    void cancelledCalibrationKeepsTheStoredInterval();
    void calibrationWithoutOpenPortsDisablesTheButton();
    void calibrationAnsweredNoDoesNothing();

private:
    // Looks the widget up by object name and class. A wrong name stops a debug build at the
    // assertion.
    template <typename T>
    T *child(const char *name) const
    {
        T *widget = page_->findChild<T *>(name);
        Q_ASSERT(widget);
        return widget;
    }
    QString intervalLabel() const { return child<QLabel>("midiOutInterval")->text(); }
    void answerCalibrationQuestion(QMessageBox::StandardButton button);
    void setSavedPorts(const QString &in, const QString &out, bool autoSearch);

    std::unique_ptr<SimulatedInstrument> instrument_;
    comm::KeyboardCommunicator *communicator_ = nullptr;
    std::shared_ptr<ScriptedPresenter> presenter_;
    std::unique_ptr<PreferenceWidget> page_;
    // A second port that takes any message and answers none; it is there to be listed and chosen.
    std::shared_ptr<VirtualMidiDevice> other_;
    QTemporaryDir dataRoot_;
};

void TestPreferences::initTestCase()
{
    gui::MessageDialog::createInstance();
    instrument_ = std::make_unique<SimulatedInstrument>();
    // Made before the first page exists, so each page finds both ports when it fills its lists.
    other_ = VirtualMidiDevice::create(kOtherPort, kOtherPort, [](const QByteArray &) {});
    communicator_ = comm::KeyboardCommunicator::instance();
    QVERIFY(dataRoot_.isValid());
}

void TestPreferences::init()
{
    presenter_ = std::make_shared<ScriptedPresenter>();
    gui::MessageDialog::setPresenter(presenter_);
    gui::MessageDialog::setEnabledGlobally(true);
    // Done for each test, because some leave the communicator closed or connected to another port.
    QVERIFY(communicator_->reconnectByNames(instrument_->portName(), instrument_->portName()));
    communicator_->deviceHandler()->outWaitTime = 0;
    instrument_->setMinimumMessageInterval(0);
    // Takes back what an earlier calibration test may have set, even if that test ended early.
    instrument_->setQueryOverride(sysex::PsParam::System::SYSTEM_IPS_TEST_BUFFER, std::nullopt);
    // Comes after the reconnection, whose messages would otherwise count in the tests that look at
    // the log.
    instrument_->clearLog();

    etc::Settings *settings = etc::Settings::instance();
    settings->mainDataDirectory = dataRoot_.path() + "/Data";
    settings->midiOutWaitTime = 0;
    // The last of the settings, since it also saves the folder and the wait time set above.
    setSavedPorts(instrument_->portName(), instrument_->portName(), false);

    page_ = std::make_unique<PreferenceWidget>();
    page_->setCommunicator(communicator_);
    page_->reload();
}

void TestPreferences::cleanup()
{
    // The page goes first, so that it cannot queue anything after the queues are cleared.
    page_.reset();
    communicator_->clearCommandQueues();
}

// Saves the settings after changing the ports. Values that should be in the file too have to be
// set before this call.
void TestPreferences::setSavedPorts(const QString &in, const QString &out, bool autoSearch)
{
    etc::Settings *settings = etc::Settings::instance();
    settings->midiInDevice = in;
    settings->midiOutDevice = out;
    settings->midiAutoSearch = autoSearch;
    settings->save();
}

void TestPreferences::answerCalibrationQuestion(QMessageBox::StandardButton button)
{
    // The answer holds for every box until it is replaced. The button is captured by value because
    // the function outlives this call.
    presenter_->answer = [button](const ScriptedPresenter::Content &, QObject *, const char *) { return button; };
}

void TestPreferences::showsTheSettingsAndStoresNothing_data()
{
    QTest::addColumn<bool>("autoSearch");
    QTest::addColumn<QString>("savedIn");
    QTest::addColumn<uint>("waitTime");
    QTest::addColumn<QString>("shownIn");
    QTest::addColumn<QString>("interval");
    const QString simulated = SimulatedInstrument::kDefaultPortName;
    QTest::newRow("named ports, no wait") << false << simulated << 0u << simulated << kNoWait;
    // Automatic search disables the lists but still shows the saved names in them.
    QTest::newRow("auto search, 15 ms") << true << kOtherPort << 15u << kOtherPort << "Interval : 15 msec";
    // A saved name no port carries selects nothing and stays saved.
    QTest::newRow("port gone") << false << "Unplugged MIDI" << 2u << "" << "Interval : 2 msec";
}

void TestPreferences::showsTheSettingsAndStoresNothing()
{
    QFETCH(bool, autoSearch);
    QFETCH(QString, savedIn);
    QFETCH(uint, waitTime);
    QFETCH(QString, shownIn);
    QFETCH(QString, interval);
    etc::Settings *settings = etc::Settings::instance();
    settings->midiOutWaitTime = waitTime;
    // Several levels are missing, and the reload has to create them all.
    settings->mainDataDirectory = dataRoot_.path() + "/not/yet/there";
    setSavedPorts(savedIn, instrument_->portName(), autoSearch);
    QFile ini(QSettings(QSettings::IniFormat, QSettings::UserScope, "VORAN/LBQ/TonalisQN4T", "settings").fileName());
    QVERIFY(ini.open(QIODevice::ReadOnly));
    // The whole file is kept as bytes, so a save that changed any key would show, not only one of
    // the values checked here.
    const QByteArray stored = ini.readAll();
    ini.close();
    QSignalSpy attempts(page_.get(), SIGNAL(midiDeviceConnectionRequired()));

    page_->reload();

    auto *in = child<QComboBox>("midiInDevice");
    auto *out = child<QComboBox>("midiOutDevice");
    QCOMPARE(in->currentText(), shownIn);
    // An empty text alone could also be an entry without a name; the index tells that nothing is
    // selected.
    QCOMPARE(in->currentIndex() >= 0, !shownIn.isEmpty());
    QCOMPARE(out->currentText(), instrument_->portName());
    QVERIFY(in->findText(kOtherPort) >= 0);
    QCOMPARE(in->isEnabled(), !autoSearch);
    QCOMPARE(out->isEnabled(), !autoSearch);
    QCOMPARE(child<QCheckBox>("midiDeviceAutoSearch")->isChecked(), autoSearch);
    QCOMPARE(intervalLabel(), interval);
    QVERIFY(QDir(settings->mainDataDirectory).exists());
    QCOMPARE(child<gui::PathLineEdit>("lineEditPcDirectory")->text(),
             QDir::toNativeSeparators(QDir(settings->mainDataDirectory).absolutePath()));

    // Without this, a count of 0 attempts could just mean that the delay has not passed yet.
    QVERIFY(!page_->isSearchPending());
    // For the port that is gone, the empty selection must not replace the saved name.
    QCOMPARE(settings->midiInDevice, savedIn);
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QCOMPARE(ini.readAll(), stored);
    QCOMPARE(attempts.count(), 0);
}

void TestPreferences::revisionVersionAndNotice()
{
    // The id is built into the program as a resource, and the label must show the same one.
    QFile resource(":/revision.txt");
    QVERIFY(resource.open(QIODevice::ReadOnly));
    const QString revision = QString::fromUtf8(resource.readLine()).trimmed();
    // A short commit id, or "unknown" when built outside a git checkout.
    QVERIFY2(QRegularExpression("^([0-9a-f]{7,}|unknown)$").match(revision).hasMatch(), qPrintable(revision));
    QCOMPARE(child<QLabel>("revisionLabel")->text(), "Revision : " + revision);
    QCOMPARE(child<QLabel>("version")->text(), "Version : 1.0.1");
    QCOMPARE(child<QLabel>("copyright")->text(), "Copyright (C) 2026 Tonalis for QN-4T");
}

// The one test of the real settling time.
void TestPreferences::twoPortChangesMakeOneAttempt()
{
    QSignalSpy attempts(page_.get(), SIGNAL(midiDeviceConnectionRequired()));
    auto *in = child<QComboBox>("midiInDevice");
    auto *out = child<QComboBox>("midiOutDevice");
    auto *calibrate = child<QPushButton>("calibrateMidiOutIntervalButton");
    // Puts the page into the connected state, so that the button is enabled and its later change
    // can be seen.
    page_->onSuccessMidiDeviceConnection();
    QVERIFY(calibrate->isEnabled());

    // Both changes come before the event loop runs again, well within the delay, and must be
    // joined into one request.
    in->setCurrentIndex(in->findText(kOtherPort));
    out->setCurrentIndex(out->findText(kOtherPort));
    const etc::Settings *settings = etc::Settings::instance();
    // The names are stored at once; only the request to connect waits.
    QCOMPARE(settings->midiInDevice, kOtherPort);
    QCOMPARE(settings->midiOutDevice, kOtherPort);
    QCOMPARE(attempts.count(), 0);

    // Returns as soon as the signal comes. The 10 seconds on top of the delay are slack for a slow
    // machine.
    QVERIFY(attempts.wait(PreferenceWidget::kSearchDelayMs + 10000));
    QCOMPARE(attempts.count(), 1);
    QVERIFY(!page_->isSearchPending()); // nothing more can follow
    QCOMPARE(child<QLabel>("midiDeviceStateLabel")->text(), "Connecting...");
    // No calibration may start while the connection is being made.
    QVERIFY(!calibrate->isEnabled());
}

void TestPreferences::autoSearchSwitchesThePortLists()
{
    // Shortens the delay to a millisecond, as only the number of requests matters here.
    page_->setSearchDelay(1);
    setSavedPorts(instrument_->portName(), instrument_->portName(), true);
    // Loads the stored state before the spy is attached, so that the switches below are the only
    // changes it can count.
    page_->reload();
    auto *autoSearch = child<QCheckBox>("midiDeviceAutoSearch");
    QVERIFY(!child<QComboBox>("midiInDevice")->isEnabled());
    QSignalSpy attempts(page_.get(), SIGNAL(midiDeviceConnectionRequired()));

    autoSearch->setChecked(false);
    QVERIFY(child<QComboBox>("midiInDevice")->isEnabled());
    QVERIFY(child<QComboBox>("midiOutDevice")->isEnabled());
    QCOMPARE(etc::Settings::instance()->midiAutoSearch, false);
    // Waits for the first request before the next switch; otherwise the two changes could be
    // joined into one.
    QTRY_COMPARE(attempts.count(), 1);

    autoSearch->setChecked(true);
    QVERIFY(!child<QComboBox>("midiOutDevice")->isEnabled());
    QCOMPARE(etc::Settings::instance()->midiAutoSearch, true);
    QTRY_COMPARE(attempts.count(), 2);
}

void TestPreferences::savedNameStoresNothingButAsksAgain()
{
    page_->setSearchDelay(1);
    auto *in = child<QComboBox>("midiInDevice");
    QSignalSpy attempts(page_.get(), SIGNAL(midiDeviceConnectionRequired()));
    in->setCurrentIndex(-1); // an empty name is never stored
    QCOMPARE(etc::Settings::instance()->midiInDevice, instrument_->portName());
    // For the list this is a change, from nothing to a port, though the stored name is the same.
    // The page asks for a connection again, which gives a way to retry a port.
    in->setCurrentIndex(in->findText(instrument_->portName()));
    QCOMPARE(etc::Settings::instance()->midiInDevice, instrument_->portName());
    // The two changes of the index together lead to a single request.
    QTRY_COMPARE(attempts.count(), 1);
}

void TestPreferences::reloadButtonRefillsTheListsAndAsks()
{
    page_->setSearchDelay(1);
    auto *in = child<QComboBox>("midiInDevice");
    const QString late = QStringLiteral("Late MIDI");
    QCOMPARE(in->findText(late), -1);
    // Created after the page filled its lists, so only a refill can find it. The variable keeps
    // the port alive to the end of the test.
    const auto device = VirtualMidiDevice::create(late, late, [](const QByteArray &) {});
    QSignalSpy attempts(page_.get(), SIGNAL(midiDeviceConnectionRequired()));

    QTest::mouseClick(child<QToolButton>("midiDeviceReload"), Qt::LeftButton);
    QVERIFY(in->findText(late) >= 0);
    // Clearing and filling the list again must neither lose the selection nor store another name.
    QCOMPARE(in->currentText(), instrument_->portName());
    QCOMPARE(child<QComboBox>("midiOutDevice")->currentText(), instrument_->portName());
    QCOMPARE(etc::Settings::instance()->midiInDevice, instrument_->portName());
    QTRY_COMPARE(attempts.count(), 1);
}

void TestPreferences::connectionOutcomeShows()
{
    auto *state = child<QLabel>("midiDeviceStateLabel");
    auto *calibrate = child<QPushButton>("calibrateMidiOutIntervalButton");
    QVERIFY(state->text().contains("Communication Error")); // until the first outcome
    QVERIFY(!calibrate->isEnabled());

    // A successful search stored the ports it found; the lists follow.
    setSavedPorts(kOtherPort, kOtherPort, true);
    page_->onSuccessMidiDeviceConnection();
    QCOMPARE(state->text(), "Connection OK");
    QVERIFY(calibrate->isEnabled());
    QCOMPARE(child<QComboBox>("midiInDevice")->currentText(), kOtherPort);
    QCOMPARE(child<QComboBox>("midiOutDevice")->currentText(), kOtherPort);
    // The lists were changed by the page and not by the user. If that counted as a change, each
    // successful connection would ask for the next one.
    QVERIFY(!page_->isSearchPending());

    page_->onFailMidiDeviceConnection();
    QVERIFY(state->text().contains("Communication Error"));
    // The error is marked by a background colour in the text of the label, which is why the tests
    // look for parts of the text.
    QVERIFY(state->text().contains("background-color:#FF0000"));
    QVERIFY(calibrate->isEnabled()); // kept as it was
    QCOMPARE(etc::Settings::instance()->midiInDevice, kOtherPort);
}

void TestPreferences::dataFolderFromTheBrowseButton()
{
    auto *browse = child<gui::DirectoryDialogToolButton>("toolButtonBrowsePcDirectory");
    auto *field = child<gui::PathLineEdit>("lineEditPcDirectory");
    const QString shown = QDir(etc::Settings::instance()->mainDataDirectory).absolutePath();
    QCOMPARE(browse->defaultPath(), shown);

    QStringList startFolders;
    QList<QWidget *> parents;
    QString choice = dataRoot_.path() + "/Chosen";
    QVERIFY(QDir().mkpath(choice));
    // Takes the place of the system's folder dialog. The variables are captured by reference, so
    // setting choice later changes what the next click returns.
    browse->setFolderDialog([&](QWidget *parent, const QString &start) {
        parents << parent;
        startFolders << start;
        return choice;
    });
    QSignalSpy attempts(page_.get(), SIGNAL(midiDeviceConnectionRequired()));

    QTest::mouseClick(browse, Qt::LeftButton);
    // The choice reaches the setting, the field and the start folder of the next dialog together.
    QCOMPARE(etc::Settings::instance()->mainDataDirectory, choice);
    QCOMPARE(field->text(), QDir::toNativeSeparators(choice));
    QCOMPARE(browse->defaultPath(), choice);

    // Cancelled, or a folder that is gone: nothing changes; the next dialog starts where the last did.
    for (const QString &nothing : {QString(), dataRoot_.path() + "/Gone"}) {
        choice = nothing;
        QTest::mouseClick(browse, Qt::LeftButton);
        QCOMPARE(etc::Settings::instance()->mainDataDirectory, dataRoot_.path() + "/Chosen");
    }
    // Three clicks, three start folders: the one shown at first, then twice the chosen one,
    // because neither the cancelled dialog nor the missing folder moved it.
    QCOMPARE(startFolders, (QStringList{shown, dataRoot_.path() + "/Chosen", dataRoot_.path() + "/Chosen"}));
    QCOMPARE(parents, QList<QWidget *>(3, browse));
    // A new data folder has nothing to do with the ports, so no connection may be asked for.
    QVERIFY(!page_->isSearchPending());
    QCOMPARE(attempts.count(), 0);
}

// The one calibration in real time: an instrument that loses every message sent less than 8 ms
// after the one before. The waits after the failures are recorded, not slept.
void TestPreferences::calibrationFindsTheIntervalTheInstrumentKeepsUpWith()
{
    QList<int> waits;
    page_->setCalibrationTiming(std::make_unique<RecordedWaits>(&waits));
    // Candidates shorter than 8 ms lose messages and read back wrong values; the first that is
    // long enough passes.
    instrument_->setMinimumMessageInterval(8);
    answerCalibrationQuestion(QMessageBox::Yes);
    page_->onSuccessMidiDeviceConnection();

    QTest::mouseClick(child<QPushButton>("calibrateMidiOutIntervalButton"), Qt::LeftButton);

    QCOMPARE(presenter_->texts(), QStringList{"Calibrate MIDI OUT Interval,\nSure?"});
    // Three candidates failed, each followed by a wait 500 ms longer than the last. The fourth, 8
    // ms, passed and needs no wait.
    QCOMPARE(waits, (QList<int>{5000, 5500, 6000}));
    QCOMPARE(etc::Settings::instance()->midiOutWaitTime, 8u);
    QCOMPARE(intervalLabel(), "Interval : 8 msec");
    // The interval found must also be in force on the open port, not only stored for the next
    // start.
    QCOMPARE(communicator_->deviceHandler()->outWaitTime.load(), 8);
    // Makes sure that the failures came from lost messages and that the instrument really had its
    // limit.
    QVERIFY(instrument_->lostMessageCount() > 0);
    // The candidate that passed was the fourth, and its value 4 must stand in every element. A
    // lost write would have left an earlier number.
    for (int e = 0; e < MidiOutIntervalCalibration::kTestBufferElements; ++e)
        QCOMPARE(instrument_->systemValue(sysex::PsParam::System::SYSTEM_IPS_TEST_BUFFER, e), 4);
}

void TestPreferences::calibrationRules_data()
{
    QTest::addColumn<int>("failingCandidates");
    QTest::addColumn<bool>("budgetGoneAtLastRead");
    QTest::addColumn<QList<int>>("waits");
    QTest::addColumn<int>("lastInterval");
    QTest::addColumn<uint>("stored");
    QTest::addColumn<QString>("label");
    QTest::newRow("first passes") << 0 << false << QList<int>{} << 0 << 0u << kNoWait;
    // Four failures bring four waits, and the fifth candidate is 15 ms.
    QTest::newRow("fifth passes") << 4 << false << QList<int>{5000, 5500, 6000, 6500} << 15 << 15u
                                  << "Interval : 15 msec";
    // A wait follows the last failure too, so seven candidates give seven waits. The stored 3
    // stays, though 45 was the last interval tried.
    QTest::newRow("all fail") << 7 << false << QList<int>{5000, 5500, 6000, 6500, 7000, 7500, 8000} << 45 << 3u
                              << kFailed;
    // All reads are right, but the time is up when the last one ends, so the result is discarded
    // and the 3 stays.
    QTest::newRow("passed, but out of time") << 0 << true << QList<int>{} << 0 << 3u << kFailed;
}

void TestPreferences::calibrationRules()
{
    QFETCH(int, failingCandidates);
    QFETCH(bool, budgetGoneAtLastRead);
    QFETCH(QList<int>, waits);
    QFETCH(int, lastInterval);
    QFETCH(uint, stored);
    QFETCH(QString, label);
    // None of the rows expects 3 as a result, so finding it afterwards shows that nothing was
    // stored.
    etc::Settings::instance()->midiOutWaitTime = 3;
    auto owned = std::make_unique<ScriptedTiming>();
    ScriptedTiming *timing = owned.get();
    // The page takes ownership, and the plain pointer stays usable while the page keeps this
    // timing.
    page_->setCalibrationTiming(std::move(owned));
    // Reads of a failing candidate come back with the wrong values, at once.
    using enum sysex::PsParam::System::Id;
    if (failingCandidates > 0)
        instrument_->setQueryOverride(SYSTEM_IPS_TEST_BUFFER, 0);
    // Lifts the override in the wait after the last candidate that should fail, so the next one
    // reads its own values. The references to locals are good because the click below returns only
    // when the calibration is over.
    timing->afterPause = [&](int pauses) {
        if (pauses == failingCandidates)
            instrument_->setQueryOverride(SYSTEM_IPS_TEST_BUFFER, std::nullopt);
    };
    if (budgetGoneAtLastRead) {
        // Before the last read the clock still shows time left; it has run out when that ends.
        timing->budgetGone = [this] {
            // init() cleared the log, so the count starts at 0. It reaches the 32 reads of one
            // full pass when the instrument receives the last request.
            return readRequests(*instrument_) >= MidiOutIntervalCalibration::kTestBufferElements
                                                    / MidiOutIntervalCalibration::kReadLength;
        };
    }
    answerCalibrationQuestion(QMessageBox::Yes);
    page_->onSuccessMidiDeviceConnection();

    QTest::mouseClick(child<QPushButton>("calibrateMidiOutIntervalButton"), Qt::LeftButton);

    QCOMPARE(timing->pauses, waits);
    // Each candidate sets its interval once: four failures and a pass make 5, while seven failures
    // make 7 because there is no eighth candidate.
    QCOMPARE(timing->intervals.size(), failingCandidates == 7 ? 7 : failingCandidates + 1);
    QCOMPARE(timing->intervals.last(), lastInterval);
    QCOMPARE(etc::Settings::instance()->midiOutWaitTime, stored);
    if (label == kFailed) {
        // The failure text is wrapped in markup for its colour, so it is searched for and not
        // compared as a whole.
        QVERIFY(intervalLabel().contains(kFailed));
        QVERIFY(intervalLabel().contains("background-color:#FF0000"));
    } else {
        QCOMPARE(intervalLabel(), label);
    }
    // A failing candidate stops at its first wrong read, and a passing one needs all 32. Four
    // failures and a pass therefore make 36 requests, and seven failures make 7.
    QCOMPARE(readRequests(*instrument_), (failingCandidates == 7 ? 7 : 32 + failingCandidates));
}

// The port layer takes no reply that holds fewer values than asked for, so such a read ends empty
// after its time-out, shortened here.
void TestPreferences::replyOfSevenValuesFailsItsCandidate()
{
    const int replyTimeout = comm::AbstractCommand::defaultReplyTimeout();
    comm::AbstractCommand::setDefaultReplyTimeout(100);
    // The time-out is shared by all commands, so it is put back even when a check leaves the test
    // early.
    const auto restore = qScopeGuard([&] { comm::AbstractCommand::setDefaultReplyTimeout(replyTimeout); });
    ShortReplier replier;
    QVERIFY(communicator_->reconnectByNames(ShortReplier::kName, ShortReplier::kName));
    auto owned = std::make_unique<ScriptedTiming>();
    ScriptedTiming *timing = owned.get();
    page_->setCalibrationTiming(std::move(owned));
    answerCalibrationQuestion(QMessageBox::Yes);
    page_->onSuccessMidiDeviceConnection();

    QTest::mouseClick(child<QPushButton>("calibrateMidiOutIntervalButton"), Qt::LeftButton);

    // All seven candidates failed, each with its wait, though the values that did arrive were
    // right.
    QCOMPARE(timing->pauses.size(), 7);
    QVERIFY(intervalLabel().contains(kFailed));
    QCOMPARE(etc::Settings::instance()->midiOutWaitTime, 0u);
    // Closes the connection before the replier, a local object, and its port go away.
    communicator_->closeDevice();
}

void TestPreferences::cancelledCalibrationKeepsTheStoredInterval()
{
    // Differs from the 0 that the first candidate sets, so the two can be told apart afterwards.
    etc::Settings::instance()->midiOutWaitTime = 3;
    auto owned = std::make_unique<ScriptedTiming>();
    ScriptedTiming *timing = owned.get();
    page_->setCalibrationTiming(std::move(owned));
    using enum sysex::PsParam::System::Id;
    instrument_->setQueryOverride(SYSTEM_IPS_TEST_BUFFER, 0); // the first candidate fails
    // Takes the override back on each way out of the test, as the instrument is shared with the
    // others.
    const auto restore = qScopeGuard([this] { instrument_->setQueryOverride(SYSTEM_IPS_TEST_BUFFER, std::nullopt); });
    // The user cancels during the pause after the first failure.
    timing->afterPause = [this](int) {
        // The dialog is looked up while the calibration runs, since it belongs to that run.
        // Cancelling must take effect before the next candidate starts.
        auto *progress = page_->findChild<QProgressDialog *>("calibrationProgress");
        QVERIFY(progress && progress->isVisible());
        progress->cancel();
    };
    answerCalibrationQuestion(QMessageBox::Yes);
    page_->onSuccessMidiDeviceConnection();

    QTest::mouseClick(child<QPushButton>("calibrateMidiOutIntervalButton"), Qt::LeftButton);

    QCOMPARE(timing->pauses, QList<int>{5000});
    QCOMPARE(timing->intervals, QList<int>{0});
    QCOMPARE(etc::Settings::instance()->midiOutWaitTime, 3u);
    // The port gets the stored interval back: init() set it to 0, and the only interval that went
    // through the timing was 0 as well.
    QCOMPARE(communicator_->deviceHandler()->outWaitTime, 3);
    QCOMPARE(intervalLabel(), QStringLiteral("Interval : 3 msec"));
    // No read or write of the abandoned run may be left to be sent later.
    QVERIFY(communicator_->isQueueEmpty(comm::KeyboardCommunicator::kParameterQueue));
    // The first candidate stopped at its first wrong read, and no second one followed.
    QCOMPARE(readRequests(*instrument_), 1);
}

void TestPreferences::calibrationWithoutOpenPortsDisablesTheButton()
{
    page_->onSuccessMidiDeviceConnection();
    auto *calibrate = child<QPushButton>("calibrateMidiOutIntervalButton");
    QVERIFY(calibrate->isEnabled());
    // The page is not told, so the button stays enabled until the click finds the ports closed.
    communicator_->closeDevice(); // unplugged after the connection
    // With Yes prepared, a question that did appear would lead on into a calibration.
    answerCalibrationQuestion(QMessageBox::Yes);

    QTest::mouseClick(calibrate, Qt::LeftButton);
    QVERIFY(!calibrate->isEnabled());
    // The ports are checked before the question, so the user is not asked about something that
    // cannot start.
    QVERIFY(presenter_->boxes.isEmpty());
    QCOMPARE(intervalLabel(), kNoWait);
}

void TestPreferences::calibrationAnsweredNoDoesNothing()
{
    page_->onSuccessMidiDeviceConnection();
    auto owned = std::make_unique<ScriptedTiming>();
    ScriptedTiming *timing = owned.get();
    page_->setCalibrationTiming(std::move(owned));
    answerCalibrationQuestion(QMessageBox::No);

    QTest::mouseClick(child<QPushButton>("calibrateMidiOutIntervalButton"), Qt::LeftButton);
    QCOMPARE(presenter_->boxes.size(), 1);
    QVERIFY(timing->intervals.isEmpty());
    QCOMPARE(intervalLabel(), kNoWait);
    // Declining must not send a single message to the instrument.
    QVERIFY(instrument_->log().isEmpty());

    // Boxes switched off: the question counts as No.
    gui::MessageDialog::setEnabledGlobally(false);
    // Yes is prepared on purpose: if the box were shown after all, the calibration would start and
    // record an interval.
    answerCalibrationQuestion(QMessageBox::Yes);
    QTest::mouseClick(child<QPushButton>("calibrateMidiOutIntervalButton"), Qt::LeftButton);
    QVERIFY(timing->intervals.isEmpty());
}

int main(int argc, char **argv)
{
    // Declared before the application and the test, so it is destroyed after them and the folder
    // outlasts whatever they still write.
    const QTemporaryDir home;
    // Gives up rather than run on the user's own settings, which these tests overwrite.
    if (!usePrivateHome(home))
        return 1;
    QApplication app(argc, argv);
    TestPreferences test;
    return kub::test::exec(&test, argc, argv);
}

#include "tst_preferences.moc"
