// The parameter editors' preference dialog: port boxes from the device handler, the stored
// choices shown again, and OK storing them and opening the ports with the thru switch.

#include <tests/support/TestMain.h>

#include <platform/winmm/VirtualMidiDevice.h>
#include <sk/source/comm/KeyboardCommunicatorTed.h>
#include <sk/source/midi/DeviceHandler.h>
#include <ted/data/EditorSettings.h>
#include <ted/data/PsDataContainer.h>
#include <ted/gui/framework/windows/PreferenceDialog.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>

#include <memory>

using platform::winmm::VirtualMidiDevice;
using kub::ted::data::EditorSettings;
using kub::ted::gui::PreferenceDialog;

namespace {

// The handler comes from the shared keyboard communicator, so the open ports and the thru switch
// set by one test are still there in the next.
kub::skpr::midi::DeviceHandler *handler()
{
    return kub::ted::data::keyboardCommunicatorTed()->deviceHandler();
}

// Returned by reference: writing through it changes the live settings that a new dialog reads, and
// they outlast the test. Tests therefore call store() before they build a dialog.
QHash<QString, QVariant> &settings()
{
    return EditorSettings::instance()->values;
}

// The dialog's parts, found by the names its form gives them.
struct Parts {
    // findChild gives null when no child has both that name and that type, so a renamed widget in
    // the form shows up as a null pointer here. Check complete() before using the members in a new
    // test.
    explicit Parts(PreferenceDialog &dialog)
        : in(dialog.findChild<QComboBox *>(QStringLiteral("midiInDevice"))),
          out(dialog.findChild<QComboBox *>(QStringLiteral("midiOutDevice"))),
          thru(dialog.findChild<QCheckBox *>(QStringLiteral("midiThru"))),
          log(dialog.findChild<QCheckBox *>(QStringLiteral("logSentMidiMessage"))),
          buttons(dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox")))
    {
    }
    bool complete() const { return in && out && thru && log && buttons; }
    // click() runs the button's handler before it returns, so the caller can check the dialog's
    // result, the settings and the ports on the next line.
    void ok() const { buttons->button(QDialogButtonBox::Ok)->click(); }
    void cancel() const { buttons->button(QDialogButtonBox::Cancel)->click(); }

    // The dialog owns these widgets; a Parts object must not be used after its dialog is gone.
    QComboBox *in;
    QComboBox *out;
    QCheckBox *thru;
    QCheckBox *log;
    QDialogButtonBox *buttons;
};

// Texts are listed in index order, so comparing them with the handler's names checks the order of
// the ports as well as their presence.
QStringList items(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// Writes all four keys, adding missing ones, so no choice from an earlier test shines through. The
// switches are texts, not booleans: "1" is on.
void store(const QString &in, const QString &out, const QString &thru, const QString &log)
{
    settings()[QStringLiteral("MidiInDevice")] = in;
    settings()[QStringLiteral("MidiOutDevice")] = out;
    settings()[QStringLiteral("MidiThru")] = thru;
    settings()[QStringLiteral("LogSentMidiMessages")] = log;
}

} // namespace

// Qt Test runs the slots in the order they are declared, and these share the settings, the handler
// and two virtual devices. okWithoutPortsOpensNothing releases the devices for good, so it has to
// stay last; a test placed after it would work on null pointers.
class TestPreference : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void portBoxesFollowTheHandler();
    void storedChoicesShown_data();
    void storedChoicesShown();
    void okStoresAndOpens();
    void okUncheckedSwitchesThruOff();
    void cancelChangesNothing();
    void okWithoutPortsOpensNothing();

private:
    // Two devices, so that an input of one can be combined with an output of the other and a
    // mix-up between them is noticed.
    std::shared_ptr<VirtualMidiDevice> deviceA_;
    std::shared_ptr<VirtualMidiDevice> deviceB_;
};

void TestPreference::initTestCase()
{
    // The tests look at which ports are open and not at the traffic, so the bytes a device
    // receives are dropped.
    const auto ignore = [](const QByteArray &) {};
    deviceA_ = VirtualMidiDevice::create(QStringLiteral("Stage A In"), QStringLiteral("Stage A Out"), ignore);
    deviceB_ = VirtualMidiDevice::create(QStringLiteral("Stage B In"), QStringLiteral("Stage B Out"), ignore);
}

void TestPreference::portBoxesFollowTheHandler()
{
    store({}, {}, {}, {});
    PreferenceDialog dialog;
    Parts parts(dialog);
    QVERIFY(parts.complete());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Preference"));
    // The expected names are taken from the handler instead of being written out, because the
    // machine may have MIDI ports besides the virtual ones.
    QStringList inNames;
    for (const auto &port : handler()->inDeviceInfoList)
        inNames << port.name();
    QStringList outNames;
    for (const auto &port : handler()->outDeviceInfoList)
        outNames << port.name();
    QCOMPARE(items(parts.in), inNames);
    QCOMPARE(items(parts.out), outNames);
    // Two empty lists would also compare equal; these checks prove that the virtual ports really
    // reached the boxes.
    QVERIFY(inNames.contains(QStringLiteral("Stage B In")));
    QVERIFY(outNames.contains(QStringLiteral("Stage A Out")));
}

void TestPreference::storedChoicesShown_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("thru");
    QTest::addColumn<QString>("log");
    QTest::addColumn<QString>("shownIn"); // empty: the first port
    QTest::addColumn<QString>("shownOut");
    QTest::addColumn<bool>("thruChecked");
    QTest::addColumn<bool>("logChecked");
    QTest::newRow("both found, both on") << "Stage B In" << "Stage A Out" << "1" << "1" << "Stage B In" << "Stage A Out"
                                         << true << true;
    // The boxes fall back separately: "Gone In" matches no port and gives index 0, while "Stage B
    // Out" is still found. The text "0" leaves a switch unchecked.
    QTest::newRow("missing port selects the first") << "Gone In" << "Stage B Out" << "0" << "0" << "" << "Stage B Out"
                                                    << false << false;
    // "stage b in" does not match "Stage B In", so the box falls back to its first port. Empty
    // switch texts count as off.
    QTest::newRow("names compare case by case") << "stage b in" << "STAGE A OUT" << "" << "" << "" << "" << false
                                                << false;
    // Just the text "1" checks a box; "true" and "yes" leave it unchecked, so whatever writes
    // these settings has to use "1".
    QTest::newRow("true is not 1") << "Stage A In" << "Stage A Out" << "true" << "yes" << "Stage A In" << "Stage A Out"
                                   << false << false;
}

void TestPreference::storedChoicesShown()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QFETCH(QString, thru);
    QFETCH(QString, log);
    QFETCH(QString, shownIn);
    QFETCH(QString, shownOut);
    QFETCH(bool, thruChecked);
    QFETCH(bool, logChecked);
    // The settings must be in place before the dialog is built: it is never shown here, so the
    // choices have to be read during construction.
    store(in, out, thru, log);
    PreferenceDialog dialog;
    Parts parts(dialog);
    QCOMPARE(parts.in->currentIndex(), shownIn.isEmpty() ? 0 : parts.in->findText(shownIn));
    QCOMPARE(parts.out->currentIndex(), shownOut.isEmpty() ? 0 : parts.out->findText(shownOut));
    QCOMPARE(parts.thru->isChecked(), thruChecked);
    QCOMPARE(parts.log->isChecked(), logChecked);
}

void TestPreference::okStoresAndOpens()
{
    // The input and both switches start at values other than those chosen below, so finding the
    // new ones afterwards proves that OK wrote them.
    store(QStringLiteral("Stage A In"), QStringLiteral("Stage A Out"), QStringLiteral("0"), QStringLiteral("0"));
    PreferenceDialog dialog;
    Parts parts(dialog);
    // Without show() the dialog would be invisible from the start and the later isVisible() check
    // would prove nothing.
    dialog.show();
    // Input from B and output from A: had the dialog taken both ports from one device, one of the
    // four open checks below would fail.
    parts.in->setCurrentIndex(parts.in->findText(QStringLiteral("Stage B In")));
    parts.out->setCurrentIndex(parts.out->findText(QStringLiteral("Stage A Out")));
    parts.thru->setChecked(true);
    parts.log->setChecked(true);
    parts.ok();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(settings().value(QStringLiteral("MidiInDevice")).toString(), QStringLiteral("Stage B In"));
    QCOMPARE(settings().value(QStringLiteral("MidiOutDevice")).toString(), QStringLiteral("Stage A Out"));
    QCOMPARE(settings().value(QStringLiteral("MidiThru")).toString(), QStringLiteral("1"));
    QCOMPARE(settings().value(QStringLiteral("LogSentMidiMessages")).toString(), QStringLiteral("1"));
    // One port of each device, as chosen.
    QVERIFY(handler()->isOpen());
    QVERIFY(deviceB_->isInputOpen());
    QVERIFY(!deviceB_->isOutputOpen());
    QVERIFY(deviceA_->isOutputOpen());
    QVERIFY(!deviceA_->isInputOpen());
    QVERIFY(handler()->isMidiThruOn());
    // The next dialog shows what was stored.
    PreferenceDialog again;
    Parts shown(again);
    QCOMPARE(shown.in->currentText(), QStringLiteral("Stage B In"));
    QVERIFY(shown.thru->isChecked());
}

void TestPreference::okUncheckedSwitchesThruOff()
{
    // Thru is switched on in the handler first; otherwise it might be off already and the final
    // check would pass without OK doing anything.
    handler()->setMidiThru(true);
    store(QStringLiteral("Stage A In"), QStringLiteral("Stage A Out"), QStringLiteral("1"), QStringLiteral("0"));
    PreferenceDialog dialog;
    Parts parts(dialog);
    QVERIFY(parts.thru->isChecked());
    parts.thru->setChecked(false);
    parts.ok();
    QVERIFY(!handler()->isMidiThruOn());
    QCOMPARE(settings().value(QStringLiteral("MidiThru")).toString(), QStringLiteral("0"));
    // Unchecking thru affects just the switch: OK still opens the two chosen ports.
    QVERIFY(deviceA_->isInputOpen());
    QVERIFY(deviceA_->isOutputOpen());
}

void TestPreference::cancelChangesNothing()
{
    store(QStringLiteral("Stage A In"), QStringLiteral("Stage A Out"), QStringLiteral("0"), QStringLiteral("0"));
    PreferenceDialog first;
    // Accepting a first dialog brings the handler to a known state, with A's ports open and thru
    // off, which the cancelled dialog must leave as it is.
    Parts(first).ok();
    // Earlier tests have opened B's input, so the count is compared with its value at this point
    // and not with zero. It would also reveal a port that was opened and closed again.
    const int opens = deviceB_->inputOpenAttempts();
    PreferenceDialog dialog;
    Parts parts(dialog);
    parts.in->setCurrentIndex(parts.in->findText(QStringLiteral("Stage B In")));
    parts.thru->setChecked(true);
    parts.cancel();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(settings().value(QStringLiteral("MidiInDevice")).toString(), QStringLiteral("Stage A In"));
    QCOMPARE(settings().value(QStringLiteral("MidiThru")).toString(), QStringLiteral("0"));
    QCOMPARE(deviceB_->inputOpenAttempts(), opens);
    QVERIFY(deviceA_->isInputOpen());
    QVERIFY(!handler()->isMidiThruOn());
}

void TestPreference::okWithoutPortsOpensNothing()
{
    // The test before leaves ports open. Closing them first makes the isOpen() check at the end
    // speak for OK alone, and lets go of the ports before their devices are released.
    handler()->close();
    deviceA_.reset();
    deviceB_.reset();
    store(QStringLiteral("Stage A In"), QStringLiteral("Stage A Out"), QStringLiteral("0"), QStringLiteral("0"));
    PreferenceDialog dialog;
    Parts parts(dialog);
    // Ports that belong to the machine would fill the boxes and OK could open them, so the empty
    // case cannot be tested there.
    if (parts.in->count() || parts.out->count())
        QSKIP("the system has MIDI ports of its own");
    parts.thru->setChecked(true);
    parts.ok();
    QVERIFY(!handler()->isOpen());
    // An empty combo box has an empty current text, and OK stores that over "Stage A In" and
    // "Stage A Out". The thru choice is stored as "1" even though no port was opened.
    QCOMPARE(settings().value(QStringLiteral("MidiInDevice")).toString(), QString());
    QCOMPARE(settings().value(QStringLiteral("MidiOutDevice")).toString(), QString());
    QCOMPARE(settings().value(QStringLiteral("MidiThru")).toString(), QStringLiteral("1"));
}

TONALIS_TEST_MAIN(TestPreference)
#include "tst_preference.moc"
