// The MIDI test controller: its form as built, the lists and keys the window adds, and the bytes
// each control sends, captured at a virtual output port behind the communicator.

#include <tests/support/TestMain.h>

#include "ui_GeneralController.h"

#include <platform/winmm/VirtualMidiDevice.h>
#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <ted/gui/tools/GeneralController.h>

#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <mutex>

using kub::ted::gui::GeneralController;
using platform::winmm::VirtualMidiDevice;

using Action = std::function<void(GeneralController &)>;
// QTest::addColumn and QFETCH need a type known to the meta-type system; this lets a test row
// carry a whole function. The macro has to stand at global scope, so it comes before the unnamed
// namespace.
Q_DECLARE_METATYPE(Action)

namespace {

// Sent after an action; whatever the port got before it came from the action.
const QByteArray kMarker = QByteArray::fromHex("f9");

// Turns "9f4064" into the three bytes 9F 40 64. QByteArray::fromHex skips characters that are not
// hexadecimal, so a mistyped digit shows up as a wrong message and not as an error here.
QList<QByteArray> hex(const QStringList &messages)
{
    QList<QByteArray> bytes;
    for (const QString &m : messages)
        bytes << QByteArray::fromHex(m.toLatin1());
    return bytes;
}

// Searches the whole tree below the window by both type and object name. A missing control ends
// the test program through qFatal, so callers use the result without a null check.
template <typename T>
T *child(GeneralController &window, const char *name)
{
    T *widget = window.findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}

// As the user picks an item of a list, also the one already shown.
void pick(GeneralController &window, const char *combo, int index)
{
    QComboBox *box = child<QComboBox>(window, combo);
    // Emits currentIndexChanged only if the index differs from the current one.
    box->setCurrentIndex(index);
    // Qt emits activated only for a choice made by the user, never for setCurrentIndex, so it is
    // raised by hand. For an item already shown it is the only signal of the two that fires.
    emit box->activated(index);
}

// Presses and releases at the centre of the button, so handlers of pressed, released and clicked
// all run. QAbstractButton covers the piano keys and the radio buttons alike.
void click(GeneralController &window, const char *button)
{
    QTest::mouseClick(child<QAbstractButton>(window, button), Qt::LeftButton);
}

// The slider signals a change only when the value differs from the one it holds, so a row that
// expects a message must set a new value.
void setSlider(GeneralController &window, const char *slider, int value)
{
    child<QAbstractSlider>(window, slider)->setValue(value);
}

void setSpinBox(GeneralController &window, const char *spinBox, int value)
{
    child<QSpinBox>(window, spinBox)->setValue(value);
}

// Delivers one mouse event directly and returns once it is handled. Unlike click(), it can split
// press, move and release, and the point may lie outside the widget. The last parameter holds the
// buttons still down after the event, so a release passes NoButton.
void sendMouse(QWidget *widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

// The communicator, the port and the instrument live for the whole run, while each test function
// and each data row gets a window of its own from init(). Qt Test runs the slots in the order
// declared, which leaves the test that quits the application for last.
class TestGeneralController : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void formAsBuilt();
    void listsAndKeys();
    void messages_data();
    void messages();
    void keyLeftWhileHeld();
    void manualLine_data();
    void manualLine();
    void oneWindowThatGoesAtQuit();

private:
    // The messages the port received since the last call.
    QList<QByteArray> sent();

    std::unique_ptr<platform::instrument::SimulatedInstrument> instrument_;
    std::shared_ptr<VirtualMidiDevice> port_;
    // Guards received_, which the port's callback fills and sent() reads and empties.
    std::mutex mutex_;
    // Whole messages in order of arrival, one entry each, including the marker until sent() clears
    // the list.
    QList<QByteArray> received_;
    std::unique_ptr<GeneralController> window_;
};

void TestGeneralController::initTestCase()
{
    // The instrument lets the communicator's search end at once; the messages then go to the port.
    instrument_ = std::make_unique<platform::instrument::SimulatedInstrument>();
    // The callback holds a plain pointer to this object, so the port is released in
    // cleanupTestCase() while the object still exists.
    port_ = VirtualMidiDevice::create(QStringLiteral("Capture In"), QStringLiteral("Capture Out"),
                                      [this](const QByteArray &bytes) {
                                          std::lock_guard lock(mutex_);
                                          received_ << bytes;
                                      });
    // Looks the port up by the two names given above, so the port must exist first and the names
    // must match exactly.
    QVERIFY(kub::skpr::comm::KeyboardCommunicator::instance()->reconnectByNames(QStringLiteral("Capture In"),
                                                                                QStringLiteral("Capture Out")));
    sent(); // what the communicator asks on its own
}

// Runs before every data row too, so each row starts from the default settings, such as channel 1,
// whatever the row before it changed.
void TestGeneralController::init()
{
    window_ = std::make_unique<GeneralController>();
    window_->show();
    QCOMPARE(sent(), QList<QByteArray>{}); // building the window sends nothing
}

void TestGeneralController::cleanup()
{
    window_.reset();
}

void TestGeneralController::cleanupTestCase()
{
    // The communicator is connected to the port, so it goes first; port and instrument follow, in
    // the reverse of the order they were set up.
    delete kub::skpr::comm::KeyboardCommunicator::instance();
    port_.reset();
    instrument_.reset();
}

// Sends the marker along the same path as the messages under test, so its arrival means that those
// sent before it have arrived as well. With 9F4064, 9F4000 and F9 received, the marker is at index
// 2 and the first two are returned. If the wait runs out, everything received so far is returned.
// The list is emptied either way, so each call starts afresh.
QList<QByteArray> TestGeneralController::sent()
{
    kub::skpr::comm::KeyboardCommunicator::instance()->sendMidiMessage(kMarker);
    // qWaitFor keeps processing events between checks, and the lock is held only during a check,
    // so the callback can add messages meanwhile. The marker must match an entire message; an F9
    // byte inside a longer one does not count.
    const bool arrived = QTest::qWaitFor([this] {
        std::lock_guard lock(mutex_);
        return received_.contains(kMarker);
    });
    std::lock_guard lock(mutex_);
    QList<QByteArray> messages = received_.mid(0, arrived ? received_.indexOf(kMarker) : received_.size());
    received_.clear();
    return messages;
}

// Sets up the bare form on a plain widget, without the window class, to tell what the form itself
// defines from what listsAndKeys() finds added later.
void TestGeneralController::formAsBuilt()
{
    QWidget form;
    Ui::GeneralController ui;
    ui.setupUi(&form);
    QCOMPARE(form.windowTitle(), QStringLiteral("Form"));
    QCOMPARE(form.minimumWidth(), 1016);
    for (const QComboBox *combo : form.findChildren<QComboBox *>())
        QVERIFY2(combo->count() == 0, qPrintable(combo->objectName()));
    QCOMPARE(ui.comboBox_Ass1->currentIndex(), -1);

    // Lists only the exceptions; any control not named here falls back to 0 to 127 in the lookups
    // below.
    const QHash<QString, std::pair<int, int>> ranges{
        {QStringLiteral("Slider_Bend"), {-8192, 8191}}, {QStringLiteral("spinBox_Bend"), {-8192, 8191}},
        {QStringLiteral("spinBox_MasterFTune"), {-99, 99}}, {QStringLiteral("spinBox_MasterCTune"), {-24, 24}}};
    // Scroll bars, such as those inside a text edit, are QAbstractSliders too; the name pattern
    // keeps them out of the count.
    const QList<QAbstractSlider *> sliders = form.findChildren<QAbstractSlider *>(QRegularExpression("^Slider_"));
    const QList<QSpinBox *> spinBoxes = form.findChildren<QSpinBox *>();
    QCOMPARE(sliders.size(), 18);
    QCOMPARE(spinBoxes.size(), 30);
    for (const QAbstractSlider *s : sliders)
        QCOMPARE(std::pair(s->minimum(), s->maximum()), ranges.value(s->objectName(), {0, 127}));
    for (const QSpinBox *s : spinBoxes)
        QCOMPARE(std::pair(s->minimum(), s->maximum()), ranges.value(s->objectName(), {0, 127}));

    // The note-off velocity only matters for 8x note-offs, and the form starts on 9x, so both of
    // its controls start disabled.
    QVERIFY(!ui.spinBox_NOffVel->isEnabled() && !ui.Slider_NOffVel->isEnabled());
    QVERIFY(ui.radioButton_NOT9->isChecked() && ui.radioButton_GMOFF->isChecked() && ui.pushButton_LocalCtrl->isChecked());
    for (QPushButton *blank : {ui.pushButton_AllSoundOff, ui.pushButton_ResetAllCtrl,
                                   ui.pushButton_LocalCtrl, ui.pushButton_AllNoteOff, ui.pushButton_OmniOff,
                                   ui.pushButton_OmniOn, ui.pushButton_PolyMode, ui.pushButton_GSReset,
                                   ui.pushButton_Assinable})
        QVERIFY(blank->text().isEmpty());
    QCOMPARE(ui.widget_key->minimumHeight(), 80);
    QCOMPARE(ui.widget_key->maximumHeight(), 80);
    QVERIFY(ui.textEdit_ASS5->isReadOnly());
    // The pair 1 and 32 is 01-20 in hexadecimal, the same number as the NRPN entry that the window
    // shows first.
    QCOMPARE(std::tuple(ui.spinBox_NR_Num_MSB->value(), ui.spinBox_NR_Num_LSB->value(), ui.Slider_ASS1->value(),
                        ui.Slider_ASS2->value(), ui.spinBox_MasterPan->value()),
             std::tuple(1, 32, 100, 64, 64));
    QCOMPARE(ui.lineEdit_MMSender->geometry(), QRect(210, 4, 791, 20));
}

void TestGeneralController::listsAndKeys()
{
    GeneralController &w = *window_;
    QCOMPARE(w.windowTitle(), QStringLiteral("GeneralController"));
    // Control, number of entries and the entry shown at the start. The controller lists end at 119
    // (77 hexadecimal), since 120 to 127 are channel mode messages in MIDI.
    const std::tuple<const char *, int, QString> lists[] = {
        {"comboBox_MIDICh", 16, "1"},          {"comboBox_MonoMode", 17, "Off"},
        {"comboBox_GSReset", 32, "17"},        {"comboBox_ProChange", 128, "001"},
        {"comboBox_PolyAfter", 128, "00 C -1"}, {"comboBox_RevType", 128, "00 Room 1"},
        {"comboBox_ChoType", 128, "00 Chorus 1"}, {"comboBox_Ass1", 120, "07 Volume"},
        {"comboBox_Ass2", 120, "0A Pan"},      {"comboBox_Ass3", 120, "49 Attack"},
        {"comboBox_Ass4", 120, "4A Brightness"}, {"comboBox_Ass5", 120, "10 GenCtrl1"},
        {"comboBox_RPN", 6, "00-00 Bend"},     {"comboBox_NRPN", 16, "01-20 Filter Cutoff"}};
    for (const auto &[name, count, current] : lists) {
        QComboBox *combo = child<QComboBox>(w, name);
        QCOMPARE(combo->count(), count);
        QCOMPARE(combo->currentText(), current);
    }
    QComboBox *notes = child<QComboBox>(w, "comboBox_PolyAfter");
    // An entry is the note number in hexadecimal, the note name and the octave, where the octave
    // is the number divided by 12, less 1. For 127 that is 10 - 1 = 9 with remainder 7, a G.
    QCOMPARE(QStringList({notes->itemText(1), notes->itemText(12), notes->itemText(60), notes->itemText(127)}),
             QStringList({"01 C#-1", "0C C  0", "3C C  4", "7F G  9"}));
    QComboBox *controllers = child<QComboBox>(w, "comboBox_Ass1");
    QCOMPARE(controllers->itemText(3), QStringLiteral("03 reserved"));
    QCOMPARE(controllers->itemText(0x77), QStringLiteral("77 reserved"));
    // An effect type without a name shows just its number in hexadecimal, so entry 16 reads "10".
    QCOMPARE(child<QComboBox>(w, "comboBox_RevType")->itemText(16), QStringLiteral("10"));
    QCOMPARE(child<QComboBox>(w, "comboBox_ChoType")->itemText(127), QStringLiteral("7F"));
    QCOMPARE(child<QComboBox>(w, "comboBox_GSReset")->itemText(31), QStringLiteral("7F BroadCast"));
    QCOMPARE(child<QTextEdit>(w, "textEdit_ASS5")->toPlainText(), QStringLiteral("0"));

    // findChildren returns siblings in stacking order, later ones on top, which is what the last
    // check of this function relies on.
    const QList<QPushButton *> keys = child<QWidget>(w, "widget_key")->findChildren<QPushButton *>();
    QCOMPARE(keys.size(), 128);
    int white = 0;
    int black = 0;
    for (const QPushButton *key : keys) {
        QVERIFY(key->isCheckable() && key->text().isEmpty());
        (key->height() == 70 ? white : black) += 1;
    }
    // 128 notes are ten full octaves and the eight notes C to G: 10 * 7 + 5 = 75 white keys and 10
    // * 5 + 3 = 53 black ones.
    QCOMPARE(white, 75);
    QCOMPARE(black, 53);
    QCOMPARE(child<QPushButton>(w, "key0")->geometry(), QRect(45, 5, 12, 70));
    QCOMPARE(child<QPushButton>(w, "key1")->geometry(), QRect(52, 5, 11, 42));
    // White keys are 12 wide and lie side by side from x = 45. Note 127 is the 75th of them, so 74
    // widths come before it.
    QCOMPARE(child<QPushButton>(w, "key127")->geometry(), QRect(45 + 12 * 74, 5, 12, 70));
    // The black keys lie on top of the white ones.
    QVERIFY(keys.indexOf(child<QPushButton>(w, "key1")) > keys.indexOf(child<QPushButton>(w, "key127")));
}

// Each row pairs an action on a fresh window with the exact messages it must cause, in order.
// Unless a row picks another channel, it is channel 1, whose status bytes end in 0.
void TestGeneralController::messages_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<QStringList>("expected");

    // Entry 15 is channel 16, hence 9F. Key 64 is 40 hexadecimal and the velocity 64 hexadecimal
    // is 100; the note-off is a note-on with velocity 0.
    QTest::newRow("key on channel 16, note-off 9x") << Action([](GeneralController &w) {
        pick(w, "comboBox_MIDICh", 15);
        click(w, "key64");
    }) << QStringList{"9f4064", "9f4000"};
    // The release velocity 33 is sent as 21 hexadecimal.
    QTest::newRow("key, note-off 8x") << Action([](GeneralController &w) {
        pick(w, "comboBox_MIDICh", 15);
        click(w, "radioButton_NOT8");
        setSpinBox(w, "spinBox_NOffVel", 33);
        click(w, "key64");
    }) << QStringList{"9f4064", "8f4021"};
    // The value plus 8192 goes out as 14 bits, low seven first. For -1 that is 8191, so 7F then
    // 3F; for 0 it is 8192, so 00 then 40.
    QTest::newRow("bend") << Action([](GeneralController &w) {
        for (int v : {-8192, 0, 8191, -1})
            setSlider(w, "Slider_Bend", v);
    }) << QStringList{"e00000", "e00040", "e07f7f", "e07f3f"};
    // 100 + 8192 = 8292 gives 64 40. The reset then yields two equal messages, whereas the next
    // row, whose control is already at 0, yields one.
    QTest::newRow("bend reset away from 0 sends twice") << Action([](GeneralController &w) {
        setSlider(w, "Slider_Bend", 100);
        click(w, "pushButton_BendReset");
    }) << QStringList{"e06440", "e00040", "e00040"};
    QTest::newRow("reset at 0 sends once") << Action([](GeneralController &w) { click(w, "pushButton_AfterReset"); })
                                           << QStringList{"d000"};
    // Setting 5 a second time changes nothing, so no second message follows. Spin box and slider
    // together must also send just one for the first.
    QTest::newRow("typed value sends once through the slider") << Action([](GeneralController &w) {
        setSpinBox(w, "spinBox_Mod", 5);
        setSpinBox(w, "spinBox_Mod", 5);
    }) << QStringList{"b00105"};
    // The button starts checked, as formAsBuilt() shows, so the first click switches it off and
    // sends 0.
    QTest::newRow("Local Ctrl starts on") << Action([](GeneralController &w) {
        click(w, "pushButton_LocalCtrl");
        click(w, "pushButton_LocalCtrl");
    }) << QStringList{"b07a00", "b07a7f"};
    // A failing QCOMPARE returns from the lambda only, not from messages(); the failure is still
    // recorded for the row.
    QTest::newRow("assignable switch") << Action([](GeneralController &w) {
        click(w, "pushButton_Assinable");
        QCOMPARE(child<QTextEdit>(w, "textEdit_ASS5")->toPlainText(), QStringLiteral("7F"));
        click(w, "pushButton_Assinable");
        QCOMPARE(child<QTextEdit>(w, "textEdit_ASS5")->toPlainText(), QStringLiteral("0"));
    }) << QStringList{"b0107f", "b01000"};
    QTest::newRow("assignable slider") << Action([](GeneralController &w) { setSlider(w, "Slider_ASS2", 3); })
                                       << QStringList{"b00a03"};
    QTest::newRow("program 128, mono off") << Action([](GeneralController &w) {
        pick(w, "comboBox_ProChange", 127);
        pick(w, "comboBox_MonoMode", 0);
    }) << QStringList{"c07f", "b07e00"};
    // The null parameter is 7F for both halves, the high half (controller 65) before the low one
    // (controller 64).
    QTest::newRow("RPN null") << Action([](GeneralController &w) { pick(w, "comboBox_RPN", 5); })
                              << QStringList{"b0657f", "b0647f"};
    QTest::newRow("NRPN parc decay") << Action([](GeneralController &w) { pick(w, "comboBox_NRPN", 14); })
                                     << QStringList{"b0630c", "b06240"};
    QTest::newRow("NRPN drawbar 16'") << Action([](GeneralController &w) { pick(w, "comboBox_NRPN", 2); })
                                      << QStringList{"b06300", "b06240"};
    // Cents become a 14-bit value around 8192, low seven bits first, as 8192 + v * 8192 / 100
    // rounded. For -99 that is 81.92, so 82, sent as 52 00; for 99 it is 16302, sent as 2E 7F.
    QTest::newRow("fine tuning") << Action([](GeneralController &w) {
        for (int v : {-99, 0, 99})
            setSpinBox(w, "spinBox_MasterFTune", v);
    }) << QStringList{"f07f7f04035200f7", "f07f7f04030040f7", "f07f7f04032e7ff7"};
    // Semitones are offset by 64: 64 - 24 = 40 is 28 hexadecimal, and 64 + 24 = 88 is 58.
    QTest::newRow("coarse tuning") << Action([](GeneralController &w) {
        setSpinBox(w, "spinBox_MasterCTune", -24);
        setSpinBox(w, "spinBox_MasterCTune", 24);
    }) << QStringList{"f07f7f04040028f7", "f07f7f04040058f7"};
    // Device 17 is sent as 10 hexadecimal, one less than shown, and broadcast as 7F. Choosing a
    // device sends nothing by itself. The checksum 41 covers 40 00 7F 00: the sum is 191, 63
    // modulo 128, and 128 - 63 = 65. The device byte is not part of it, so both messages end
    // alike.
    QTest::newRow("GS reset, device 17 then broadcast") << Action([](GeneralController &w) {
        click(w, "pushButton_GSReset");
        child<QComboBox>(w, "comboBox_GSReset")->setCurrentIndex(31);
        click(w, "pushButton_GSReset");
    }) << QStringList{"f04110421240007f0041f7", "f0417f421240007f0041f7"};
    QTest::newRow("GM level 2") << Action([](GeneralController &w) {
        click(w, "radioButton_GML2");
        QVERIFY(!child<QRadioButton>(w, "radioButton_GMOFF")->isChecked());
        QVERIFY(!child<QRadioButton>(w, "radioButton_GML1")->isChecked());
        QVERIFY(child<QRadioButton>(w, "radioButton_GML2")->isChecked());
    }) << QStringList{"f07e7f0903f7"};
    // The slider sends parameter 3 alone with the value 7. The button then sends all five as
    // number and value pairs, 00 00, 01 00, 02 00, 03 07 and 04 00, so it must pick up the 7 set
    // just before.
    QTest::newRow("master volume, chorus send all") << Action([](GeneralController &w) {
        setSlider(w, "Slider_MasterVol", 90);
        setSlider(w, "Slider_FeedBack", 7);
        click(w, "pushButton_ChorusSendAll");
    }) << QStringList{"f07f7f0401005af7", "f07f7f0405010101010203 07f7", "f07f7f04050101010102000001000200030704 00f7"};
}

void TestGeneralController::messages()
{
    QFETCH(Action, action);
    QFETCH(QStringList, expected);
    action(*window_);
    // The spaces in some expected strings are there for reading only.
    QStringList compact;
    for (const QString &m : expected)
        compact << QString(m).remove(u' ');
    // Compares the whole list, so an extra, missing or reordered message fails the row.
    QCOMPARE(sent(), hex(compact));
}

// A press sends the note-on, but dragging off the key and letting go there sends no note-off and
// leaves the key checked. The next full click sends the note-on again and then the note-off that
// ends it.
void TestGeneralController::keyLeftWhileHeld()
{
    auto *key = child<QPushButton>(*window_, "key64");
    const QPoint inside = key->rect().center();
    // 30 pixels below the lower edge of the key.
    const QPoint outside(inside.x(), key->height() + 30);
    sendMouse(key, QEvent::MouseButtonPress, inside, Qt::LeftButton);
    sendMouse(key, QEvent::MouseMove, outside, Qt::LeftButton);
    sendMouse(key, QEvent::MouseButtonRelease, outside, Qt::NoButton);
    QVERIFY(key->isChecked()); // its note still sounds
    QCOMPARE(sent(), hex({"904064"}));
    QTest::mouseClick(key, Qt::LeftButton);
    QVERIFY(!key->isChecked());
    QCOMPARE(sent(), hex({"904064", "904000"}));

    QCOMPARE(child<QPushButton>(*window_, "pushButton_PolyAfterReset")->text(), QStringLiteral("Reset"));
    click(*window_, "pushButton_PolyAfterReset");
    // One pressure message of 0 for each of the 128 notes, in ascending order.
    const QList<QByteArray> resets = sent();
    QCOMPARE(resets.size(), 128);
    QCOMPARE(resets.first(), QByteArray::fromHex("a00000"));
    QCOMPARE(resets.last(), QByteArray::fromHex("a07f00"));
}

// Each row types some text, presses one last key, and gives the text then shown and the messages
// sent. The line groups digits into upper-case pairs, each followed by a space.
void TestGeneralController::manualLine_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("typed and sent") << "f07e7f0901f7" << int(Qt::Key_Return) << "F0 7E 7F 09 01 F7 "
                                    << QStringList{"f07e7f0901f7"};
    // The last key completes the lone 7 to 07 before sending.
    QTest::newRow("single digit padded") << "F07" << int(Qt::Key_Enter) << "F0 07 " << QStringList{"f007"};
    QTest::newRow("not hexadecimal disappears") << "f0 g7" << int(Qt::Key_Return) << "F0 07 " << QStringList{"f007"};
    // Removes the whole 7E with its trailing space; in the next row only the unfinished 7 goes.
    // Neither sends anything.
    QTest::newRow("backspace takes a pair") << "f07e" << int(Qt::Key_Backspace) << "F0 " << QStringList{};
    QTest::newRow("backspace takes a digit") << "f07" << int(Qt::Key_Backspace) << "F0 " << QStringList{};
    QTest::newRow("empty line sends nothing") << "" << int(Qt::Key_Return) << "" << QStringList{};
}

void TestGeneralController::manualLine()
{
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(QString, shown);
    QFETCH(QStringList, expected);
    auto *line = child<QLineEdit>(*window_, "lineEdit_MMSender");
    // Types key by key, so that the line can regroup the text after each one; setText would skip
    // the key handling.
    QTest::keyClicks(line, typed);
    QTest::keyClick(line, Qt::Key(key));
    QCOMPARE(line->text(), shown);
    QCOMPARE(sent(), hex(expected));
}

void TestGeneralController::oneWindowThatGoesAtQuit()
{
    // This is the shared window, separate from the one init() made. The QPointer turns null by
    // itself once the window is deleted, which the last check reads.
    QPointer<GeneralController> window = GeneralController::instance();
    QCOMPARE(GeneralController::instance(), window.data());
    QVERIFY(!window->isVisible());
    GeneralController::showController();
    QVERIFY(window->isVisible());
    GeneralController::showController();
    QVERIFY(window->isVisible());
    // Deleted when the application quits, before the application object goes.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    QVERIFY(window.isNull());
}

TONALIS_TEST_MAIN(TestGeneralController)
#include "tst_generalcontroller.moc"
