// The fader: saturating steps at both ends of 64 bits, which range changes report, the display
// offset and base for shown and typed numbers, the drag step and the drag throttle, the variant
// and parameter-text set operations, the steps linked faders take, the DSP fader's 20-bit word,
// and a fader on a page whose change reaches the container and the simulated instrument.

#include <tests/support/ParameterWrites.h>
#include <tests/support/TestMain.h>
#include <tests/ted/gui/framework/EditorFixture.h>

#include <ted/gui/framework/controls/DspLongParameterFader.h>
#include <ted/gui/framework/controls/SimpleFader.h>
#include <ted/gui/framework/undo/UndoBuffer.h>
#include <ted/gui/framework/widgets/MouseTracker.h>
#include <ted/gui/framework/widgets/SimpleFaderLineEdit.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/KeyboardCommunicator.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <limits>
#include <memory>

using namespace kub::ted::gui;
using platform::instrument::SimulatedInstrument;

namespace {

// Rows that start at or near this value expose a step added without saturation, because unsigned
// 64-bit addition would wrap round to a small number.
constexpr quint64 kTop = std::numeric_limits<quint64>::max();
// Long enough that every drag of a test falls inside one throttle window.
constexpr int kLongWindow = 600000;

// Looks the field up by object name. findChild returns null when no child matches and the callers
// dereference the result directly, so renaming that object in the fader crashes these tests rather
// than failing them.
SimpleFaderLineEdit *lineEdit(SimpleFader &f)
{
    return f.findChild<SimpleFaderLineEdit *>(QStringLiteral("lineEdit"));
}

// Drag tests send their mouse events to this child, not to the fader itself. It depends on the
// object name in the same way as lineEdit().
MouseTracker *tracker(SimpleFader &f)
{
    return f.findChild<MouseTracker *>(QStringLiteral("tracker"));
}

// Delivers the event synchronously, so its effect on the fader can be checked as soon as this
// returns. The y position is fixed; horizontal travel is all a test can vary.
void sendMouse(QWidget *w, QEvent::Type type, int x)
{
    const QPointF pos(x, 5);
    // Follows Qt's convention: the held buttons describe the state after the event, so a release
    // has none. A move is not caused by a button, so its own button is NoButton while the left one
    // still counts as held.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// Presses the strip and moves the pointer by each distance in turn.
void drag(SimpleFader &f, const QList<int> &moves)
{
    // The distances add up from here: {4, -6, 1} visits 104, 98 and 99. Starting at 100 keeps
    // leftward moves at positive coordinates.
    int x = 100;
    sendMouse(tracker(f), QEvent::MouseButtonPress, x);
    for (int dx : moves) {
        x += dx;
        sendMouse(tracker(f), QEvent::MouseMove, x);
    }
    sendMouse(tracker(f), QEvent::MouseButtonRelease, x);
}

// The delta is in eighths of a degree as Qt defines it, so 120 is one notch of a common wheel, and
// its sign gives the direction.
void wheel(QWidget *w, int delta)
{
    const QPointF pos(5, 5);
    QWheelEvent e(pos, w->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &e);
}

// An empty spy gives an empty string, so a missing report shows up as a failed comparison instead
// of a crash in last().
QString lastReport(const QSignalSpy &spy)
{
    return spy.isEmpty() ? QString() : spy.last().at(0).toString();
}

// Read from the palette because the fader marks typed but uncommitted text by colour; typing()
// compares this before, during and after an edit.
QColor textColor(SimpleFader &f)
{
    return lineEdit(f)->palette().color(QPalette::Text);
}

} // namespace

// Qt Test runs the private slots as tests and calls a slot's _data partner first to fill its
// table. Each test row builds its own fader, so no fader state carries over; the simulated
// instrument is the one object shared by the whole run.
class TestFader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void steps_data();
    void steps();
    void rangeChanges_data();
    void rangeChanges();
    void typing_data();
    void typing();
    void variants_data();
    void variants();
    void parameterAttrib();
    void linkingSteps_data();
    void linkingSteps();

    void drag_data();
    // Inside the class this name hides the free helper that moves the mouse, which is why the
    // tests call that one as ::drag.
    void drag();
    void dragReportsHeldBackUntilTimer();
    void twoDragMovesFiftyMsApart();

    void dspWord_data();
    void dspWord();

    void changeOnPageReachesInstrument();

private:
    // Created in initTestCase() and kept until the test object is destroyed, so it is there for
    // the page test, which reads the parameter writes it received.
    std::unique_ptr<SimulatedInstrument> instrument_;
};

void TestFader::initTestCase()
{
    instrument_ = std::make_unique<SimulatedInstrument>();
    // A failure here stops the whole run, since Qt Test executes no test function once
    // initTestCase() has failed.
    QVERIFY(kub::skpr::comm::KeyboardCommunicator::instance()->isConnected());
}

void TestFader::steps_data()
{
    QTest::addColumn<quint64>("min");
    QTest::addColumn<quint64>("max");
    QTest::addColumn<quint64>("start");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("step");
    QTest::addColumn<quint64>("expected");
    QTest::newRow("wheel down at 0") << quint64(0) << quint64(100) << quint64(0) << "wheelDown" << 1 << quint64(0);
    QTest::newRow("wheel up at 2^64-1") << quint64(0) << kTop << kTop << "wheelUp" << 1 << kTop;
    // Without saturation 2^64-3 plus 1000 would wrap to 997; the expected result is the maximum.
    QTest::newRow("wheel up near 2^64-1") << quint64(0) << kTop << kTop - 2 << "wheelUp" << 1000 << kTop;
    QTest::newRow("wheel up") << quint64(0) << quint64(100) << quint64(5) << "wheelUp" << 2 << quint64(7);
    // Plain unsigned subtraction would turn 3 - 10 into 2^64-7, which clamps to the maximum of 100
    // instead of to 0.
    QTest::newRow("key down past 0") << quint64(0) << quint64(100) << quint64(3) << "keyDown" << 10 << quint64(0);
    // Here 25 - 10 = 15 does not underflow but lies below the minimum, so the lower bound is
    // tested apart from the wrap at zero.
    QTest::newRow("key down to minimum") << quint64(20) << quint64(100) << quint64(25) << "keyDown" << 10
                                         << quint64(20);
    QTest::newRow("key up to maximum") << quint64(0) << quint64(100) << quint64(95) << "keyUp" << 10 << quint64(100);
    QTest::newRow("key up at 2^64-1") << quint64(0) << kTop << kTop << "keyUp" << 1 << kTop;
    QTest::newRow("other key") << quint64(0) << quint64(100) << quint64(5) << "keyLeft" << 1 << quint64(5);
}

void TestFader::steps()
{
    QFETCH(quint64, min);
    QFETCH(quint64, max);
    QFETCH(quint64, start);
    QFETCH(QString, action);
    QFETCH(int, step);
    QFETCH(quint64, expected);
    SimpleFader f;
    // The range has to come before the value: a new fader covers 0..100, which does not hold start
    // values such as 2^64-1.
    f.setRange(min, max);
    f.setValue(start);
    f.setWheelStep(step);
    f.setKeyStep(step);
    // The spies are attached after the setup, so reports caused by setting the range and the start
    // value are not counted. SIGNAL() matches by text, so the argument types must be spelled as in
    // the signal's declaration.
    QSignalSpy reports(&f, SIGNAL(psDataChangeRequired(QString)));
    QSignalSpy values(&f, SIGNAL(valueChanged(quint64)));

    if (action == "wheelUp")
        wheel(&f, 120);
    else if (action == "wheelDown")
        wheel(&f, -120);
    else if (action == "keyUp")
        QTest::keyClick(lineEdit(f), Qt::Key_Up);
    else if (action == "keyDown")
        QTest::keyClick(lineEdit(f), Qt::Key_Down);
    else
        QTest::keyClick(lineEdit(f), Qt::Key_Left);

    QCOMPARE(f.value(), expected);
    // A key that is not a step key must leave the value alone and send no report at all, unlike a
    // step that is stopped by a limit.
    if (action == "keyLeft") {
        QCOMPARE(reports.count(), 0);
        return;
    }
    // Also holds for the rows already standing at a limit: a step that cannot move the value still
    // gives one report and one valueChanged.
    QCOMPARE(reports.count(), 1);
    QCOMPARE(lastReport(reports), QString::number(expected));
    QCOMPARE(values.count(), 1);
    QCOMPARE(values.at(0).at(0).value<quint64>(), expected);
    QCOMPARE(f.lastValue, QString::number(expected));
}

void TestFader::rangeChanges_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<quint64>("a");
    // Read by the setRange rows alone; the setMinimum and setMaximum rows fill it with 0.
    QTest::addColumn<quint64>("b");
    QTest::addColumn<quint64>("start");
    QTest::addColumn<quint64>("value");
    QTest::addColumn<int>("reportCount");
    QTest::addColumn<quint64>("min");
    QTest::addColumn<quint64>("max");
    // The fader starts at range 0..100.
    QTest::newRow("setRange(5,5)") << "range" << quint64(5) << quint64(5) << quint64(0) << quint64(5) << 1
                                   << quint64(5) << quint64(5);
    // Inverted bounds are dropped as a whole: range and value stay as they were and nothing is
    // reported. Equal bounds, as in the row above, are accepted and pin the value.
    QTest::newRow("setRange(6,5) ignored") << "range" << quint64(6) << quint64(5) << quint64(20) << quint64(20) << 0
                                           << quint64(0) << quint64(100);
    // An accepted setRange reports even when the value survives. setMinimum and setMaximum differ:
    // they report when they had to move the value, as 20 to 30 or 20 to 10 below, and stay silent
    // otherwise.
    QTest::newRow("setRange keeping the value reports") << "range" << quint64(0) << quint64(50) << quint64(20)
                                                        << quint64(20) << 1 << quint64(0) << quint64(50);
    QTest::newRow("setMinimum(10) below value") << "min" << quint64(10) << quint64(0) << quint64(20) << quint64(20)
                                                << 0 << quint64(10) << quint64(100);
    QTest::newRow("setMinimum(30) above value") << "min" << quint64(30) << quint64(0) << quint64(20) << quint64(30)
                                                << 1 << quint64(30) << quint64(100);
    QTest::newRow("setMinimum above maximum ignored") << "min" << quint64(101) << quint64(0) << quint64(20)
                                                      << quint64(20) << 0 << quint64(0) << quint64(100);
    QTest::newRow("setMaximum(50) above value") << "max" << quint64(50) << quint64(0) << quint64(20) << quint64(20)
                                                << 0 << quint64(0) << quint64(50);
    QTest::newRow("setMaximum(10) below value") << "max" << quint64(10) << quint64(0) << quint64(20) << quint64(10)
                                                << 1 << quint64(0) << quint64(10);
}

void TestFader::rangeChanges()
{
    QFETCH(quint64, start);
    QFETCH(int, reportCount);
    QFETCH(quint64, min);
    QFETCH(quint64, max);
    QFETCH(QString, op);
    QFETCH(quint64, a);
    QFETCH(quint64, b);
    QFETCH(quint64, value);
    SimpleFader f;
    f.setValue(start);
    QSignalSpy reports(&f, SIGNAL(psDataChangeRequired(QString)));

    if (op == "range")
        f.setRange(a, b);
    else if (op == "min")
        f.setMinimum(a);
    else
        f.setMaximum(a);

    QCOMPARE(f.value(), value);
    QCOMPARE(reports.count(), reportCount);
    if (!reports.isEmpty())
        QCOMPARE(lastReport(reports), QString::number(value));
    QCOMPARE(f.minimum(), min);
    QCOMPARE(f.maximum(), max);
}

// The text shown is the value minus the offset, and typed text is turned back by adding it: with
// offset 64, typing 5 stores 69. Clamping applies to the stored value, not to the text.
void TestFader::typing_data()
{
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<bool>("hex");
    QTest::addColumn<quint64>("min");
    QTest::addColumn<quint64>("start");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<quint64>("value");
    QTest::addColumn<QString>("shownAfter");
    // Range min..127.
    QTest::newRow("offset 64, -64") << qint64(64) << false << quint64(0) << quint64(0) << "-64" << "-64" << quint64(0)
                                    << "-64";
    QTest::newRow("offset 64, 5") << qint64(64) << false << quint64(0) << quint64(0) << "-64" << "5" << quint64(69)
                                  << "5";
    // -70 + 64 = -6 lies below the minimum of 10, so the value becomes 10 and the field shows 10 -
    // 64 = -54.
    QTest::newRow("offset 64, -70 gives minimum") << qint64(64) << false << quint64(10) << quint64(10) << "-54"
                                                  << "-70" << quint64(10) << "-54";
    // Text that does not parse leaves the value at 70, and Return puts its text, 70 - 64 = 6, back
    // in the field.
    QTest::newRow("offset 64, letters") << qint64(64) << false << quint64(0) << quint64(70) << "6" << "abc"
                                        << quint64(70) << "6";
    QTest::newRow("above maximum") << qint64(0) << false << quint64(0) << quint64(3) << "3" << "500" << quint64(127)
                                   << "127";
    QTest::newRow("hex ff") << qint64(0) << true << quint64(0) << quint64(127) << "7F" << "ff" << quint64(255)
                            << "FF";
    // The sign is kept in front of the hex digits: -0x3F is -63, and -63 + 64 = 1. The letters
    // come back in upper case.
    QTest::newRow("hex keeps the sign") << qint64(64) << true << quint64(0) << quint64(0) << "-40" << "-3f"
                                        << quint64(1) << "-3F";
    QTest::newRow("hex does not take decimal letters") << qint64(0) << true << quint64(0) << quint64(16) << "10"
                                                       << "g" << quint64(16) << "10";
}

void TestFader::typing()
{
    QFETCH(quint64, min);
    QFETCH(qint64, offset);
    QFETCH(quint64, start);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    QFETCH(QString, shownAfter);
    QFETCH(bool, hex);
    QFETCH(quint64, value);
    SimpleFader f;
    // The hex rows need the wider range because ff is 255, which a maximum of 127 would clamp.
    f.setRange(min, hex ? 1000 : 127);
    f.setDisplayOffset(offset);
    f.setDisplayBase(hex ? SimpleFader::Hexadecimal : SimpleFader::Decimal);
    f.setValue(start);
    QCOMPARE(lineEdit(f)->text(), shown);
    const QColor normal = textColor(f);
    // If the normal colour were already red, the colour checks below would prove nothing.
    QVERIFY(normal != QColor(255, 0, 0));
    QSignalSpy reports(&f, SIGNAL(psDataChangeRequired(QString)));

    // Key clicks insert into the existing text, so the old number has to go first.
    lineEdit(f)->clear();
    QTest::keyClicks(lineEdit(f), typed);
    // Typing by itself only marks the text as pending; the value is not reported until Return
    // commits it.
    QCOMPARE(textColor(f), QColor(255, 0, 0));
    QCOMPARE(reports.count(), 0);

    QTest::keyClick(lineEdit(f), Qt::Key_Return);
    QCOMPARE(f.value(), value);
    QCOMPARE(lineEdit(f)->text(), shownAfter);
    QCOMPARE(textColor(f), normal);
    // Reported in decimal without the offset, also when nothing changed.
    QCOMPARE(reports.count(), 1);
    QCOMPARE(lastReport(reports), QString::number(value));
    QCOMPARE(f.valueString(), QString::number(value));
}

void TestFader::variants_data()
{
    QTest::addColumn<QVariant>("given");
    QTest::addColumn<quint64>("value");
    // The fader stands at 7 in 0..100 with the default 3.
    QTest::newRow("int it already has") << QVariant(7) << quint64(7);
    QTest::newRow("uint") << QVariant(9u) << quint64(9);
    // Taken as unsigned, -1 becomes a huge number and ends at the maximum of 100, not at 0.
    QTest::newRow("negative int as unsigned") << QVariant(-1) << quint64(100);
    // This type is not converted: the value stays at 7, yet the call still reports it. Text that
    // does not parse falls back to the default of 3 instead.
    QTest::newRow("double reports the current value") << QVariant(1.5) << quint64(7);
    QTest::newRow("text") << QVariant(QStringLiteral("12")) << quint64(12);
    QTest::newRow("text that is no number") << QVariant(QStringLiteral("x")) << quint64(3);
    QTest::newRow("empty text") << QVariant(QString()) << quint64(3);
}

void TestFader::variants()
{
    QFETCH(QVariant, given);
    QFETCH(quint64, value);
    SimpleFader f;
    f.setDefaultValue(3);
    f.setValue(quint64(7));
    QSignalSpy reports(&f, SIGNAL(psDataChangeRequired(QString)));

    f.setValue(given);

    QCOMPARE(f.value(), value);
    QCOMPARE(reports.count(), 1);
    QCOMPARE(lastReport(reports), QString::number(value));
}

void TestFader::parameterAttrib()
{
    SimpleFader f;
    QSignalSpy reports(&f, SIGNAL(psDataChangeRequired(QString)));
    PsParameterAttrib attrib;
    attrib.min = 0;
    attrib.max = 127;
    attrib.defaultValue = 64;
    attrib.displayOffset = 64;
    // Applying the attributes moves the fader to the default. The field shows 64 - 64 = 0 while
    // the report carries the stored 64.
    f.setParameterAttrib(&attrib);
    QCOMPARE(f.value(), quint64(64));
    QCOMPARE(lineEdit(f)->text(), QStringLiteral("0"));
    QCOMPARE(lastReport(reports), QStringLiteral("64"));

    // A value text that does not parse shows the default.
    f.setValue(quint64(100));
    // The fader is moved to 100 first because it already stood at the default, where a fallback to
    // 64 would not be visible.
    f.setValue(QStringLiteral("Grand"));
    QCOMPARE(f.value(), quint64(64));

    // A 32-bit maximum stored as -1 is the whole unsigned range.
    attrib.max = -1;
    attrib.displayOffset = 0;
    f.setParameterAttrib(&attrib);
    QCOMPARE(f.maximum(), quint64(0xFFFFFFFFu));
}

// Distance and steps are tested independently: the distance is to minus from, unclamped, while
// steppedValue adds the steps to from and clamps. 120 + 10 = 130 becomes 127, and 15 - 10 = 5
// becomes 10.
void TestFader::linkingSteps_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("distance");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("stepped");
    // Range 10..127; steppedValue moves from and keeps to the range.
    QTest::newRow("up") << "90" << "100" << 10 << 20 << "110";
    QTest::newRow("past the top") << "120" << "100" << -20 << 10 << "127";
    QTest::newRow("past the bottom") << "15" << "10" << -5 << -10 << "10";
    QTest::newRow("no steps") << "50" << "50" << 0 << 0 << "50";
    QTest::newRow("unparsable target counts as 0") << "50" << "x" << -50 << 3 << "53";
    // A start that does not parse gives distance 0, not 50, and steppedValue hands the text back
    // unchanged. A bad target, in contrast, still counts as a number.
    QTest::newRow("unparsable start") << "x" << "50" << 0 << 3 << "x";
}

void TestFader::linkingSteps()
{
    QFETCH(QString, to);
    QFETCH(int, distance);
    QFETCH(int, steps);
    QFETCH(QString, stepped);
    QFETCH(QString, from);
    SimpleFader f;
    f.setRange(10, 127);
    // Both calls work from the text passed in, not from the fader's own value, which is never set
    // to the row's start here.
    QCOMPARE(f.valueDistance(from, to), distance);
    QCOMPARE(f.steppedValue(from, steps), stepped);
}

void TestFader::drag_data()
{
    QTest::addColumn<quint64>("max");
    QTest::addColumn<qint64>("resolution");
    QTest::addColumn<quint64>("start");
    QTest::addColumn<QList<int>>("moves");
    QTest::addColumn<quint64>("value");
    // resolution 0: the drag step stays 1.
    QTest::newRow("3 pixels right") << quint64(100) << qint64(0) << quint64(10) << QList<int>{3} << quint64(13);
    // The move event has no horizontal travel, so the value stays at 10, but drag() still expects
    // a trailing report for it.
    QTest::newRow("vertical only") << quint64(100) << qint64(0) << quint64(10) << QList<int>{0} << quint64(10);
    QTest::newRow("left past 0") << quint64(100) << qint64(0) << quint64(2) << QList<int>{-5} << quint64(0);
    // 2^64-2 plus 5 would wrap to 3 without saturation.
    QTest::newRow("right past 2^64-1") << kTop << qint64(0) << kTop - 1 << QList<int>{5} << kTop;
    QTest::newRow("back and forth") << quint64(100) << qint64(0) << quint64(50) << QList<int>{4, -6, 1}
                                    << quint64(49);
    // One pixel moves the value by the range divided by the resolution, rounded down: 524287 / 256
    // gives 2047.
    QTest::newRow("0..524287 at 256") << quint64(524287) << qint64(256) << quint64(0) << QList<int>{1}
                                      << quint64(2047);
    // 100 / 256 rounds down to a step of 0, so dragging leaves the value at 50.
    QTest::newRow("step 0") << quint64(100) << qint64(256) << quint64(50) << QList<int>{5} << quint64(50);
}

void TestFader::drag()
{
    QFETCH(quint64, max);
    QFETCH(quint64, start);
    QFETCH(QList<int>, moves);
    QFETCH(qint64, resolution);
    QFETCH(quint64, value);
    SimpleFader f;
    // With a window of ten minutes no move can be reported directly, so the one report must come
    // from the trailing timer, which is set to 1 ms to keep the test quick.
    f.setEmitInterval(kLongWindow);
    f.setTrailingEmitDelay(1);
    f.setRange(0, max);
    if (resolution > 0)
        f.setDragResolution(resolution);
    f.setValue(start);
    QSignalSpy reports(&f, SIGNAL(psDataChangeRequired(QString)));

    ::drag(f, moves);

    // Shown at once, reported once by the trailing report.
    QCOMPARE(f.value(), value);
    // The field shows the value as a signed number, so 2^64-1 appears as -1, while the report
    // below carries the full unsigned text.
    QCOMPARE(lineEdit(f)->text(), QString::number(qint64(value)));
    // No event loop has run since the drag, so the timer cannot have fired, and releasing the
    // button does not send the held report either. QTRY_COMPARE then runs the loop.
    QCOMPARE(reports.count(), 0);
    QTRY_COMPARE(reports.count(), 1);
    QCOMPARE(lastReport(reports), QString::number(value));
}

void TestFader::dragReportsHeldBackUntilTimer()
{
    // The throttle window opens at construction, so an early drag is held back.
    SimpleFader f;
    f.setEmitInterval(kLongWindow);
    f.setTrailingEmitDelay(1);
    QSignalSpy reports(&f, SIGNAL(psDataChangeRequired(QString)));

    ::drag(f, {3, 2});
    QCOMPARE(reports.count(), 0);
    QTRY_COMPARE(reports.count(), 1);
    // The two moves, 3 and 2, are merged into one report of the final value.
    QCOMPARE(lastReport(reports), QStringLiteral("5"));

    // A value set while a report is held back is reported at once and replaces the held one.
    f.setTrailingEmitDelay(kLongWindow);
    ::drag(f, {1});
    // The drag took the value to 6, but with the long delay that report is still pending.
    QCOMPARE(reports.count(), 1);
    f.setValue(quint64(42));
    QCOMPARE(reports.count(), 2);
    QCOMPARE(lastReport(reports), QStringLiteral("42"));
    f.setTrailingEmitDelay(1);
    ::drag(f, {0});
    // The move of 0 starts a short trailing report. It carries 42 and not the earlier 6, and the
    // count of 3 shows that the replaced report was not sent as well.
    QTRY_COMPARE(reports.count(), 3);
    QCOMPARE(lastReport(reports), QStringLiteral("42"));
}

void TestFader::twoDragMovesFiftyMsApart()
{
    // Real clock and the shipped intervals: 100 ms window, 200 ms trailing report.
    SimpleFader f;
    QSignalSpy reports(&f, SIGNAL(psDataChangeRequired(QString)));
    // Outlasts the window opened at construction, so that the first move is reported at once.
    QTest::qWait(SimpleFader::DefaultEmitInterval + 20);

    sendMouse(tracker(f), QEvent::MouseButtonPress, 100);
    QElapsedTimer sinceFirst;
    // Started before the first move, so the time measured is never shorter than the age of the
    // window that move opens.
    sinceFirst.start();
    sendMouse(tracker(f), QEvent::MouseMove, 101);
    QCOMPARE(reports.count(), 1);
    QCOMPARE(lastReport(reports), QStringLiteral("1"));

    QTest::qWait(50);
    // Past the window the second move would be reported directly, which is correct behaviour but
    // not the case tested here, hence a skip and not a failure.
    if (sinceFirst.elapsed() > SimpleFader::DefaultEmitInterval)
        QSKIP("the machine was too busy to move twice within the window");
    sendMouse(tracker(f), QEvent::MouseMove, 102);
    QElapsedTimer sinceSecond;
    sinceSecond.start();
    QCOMPARE(reports.count(), 1);
    QCOMPARE(f.value(), quint64(2));

    // The long timeout allows for a slow machine; what is tested is the earliest moment, 200 ms
    // less 5 %, or 190 ms.
    QTRY_COMPARE_WITH_TIMEOUT(reports.count(), 2, 5000);
    // A coarse timer may fire up to 5 % early.
    QVERIFY2(sinceSecond.elapsed() >= 2 * SimpleFader::DefaultEmitInterval * 95 / 100,
             qPrintable(QString::number(sinceSecond.elapsed())));
    QCOMPARE(lastReport(reports), QStringLiteral("2"));
    // Sent after the trailing report has arrived, so the release cannot be what triggered it.
    sendMouse(tracker(f), QEvent::MouseButtonRelease, 102);
}

// The word is the internal value plus the offset, kept to 20 bits: 0x80000 + 0x80000 = 0x100000
// becomes 0. Typing runs it backwards: 0 - 0x80000 wraps within 20 bits to 0x80000.
void TestFader::dspWord_data()
{
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<bool>("hex");
    QTest::addColumn<int>("internal");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<quint64>("typedInternal");
    QTest::newRow("0x7FFFF at offset 0x80000") << qint64(0x80000) << false << 0x7FFFF << "1048575" << "0"
                                               << quint64(0x80000);
    QTest::newRow("0x80000 at offset 0x80000") << qint64(0x80000) << false << 0x80000 << "0" << "1048575"
                                               << quint64(0x7FFFF);
    QTest::newRow("offset 0") << qint64(0) << false << 0x12345 << "74565" << "16" << quint64(16);
    QTest::newRow("hex at offset 0x80000") << qint64(0x80000) << true << 0 << "80000" << "80001" << quint64(1);
}

void TestFader::dspWord()
{
    QFETCH(QString, typed);
    QFETCH(qint64, offset);
    QFETCH(bool, hex);
    QFETCH(int, internal);
    QFETCH(QString, word);
    QFETCH(quint64, typedInternal);
    DspLongParameterFader f;
    f.setDisplayBase(hex ? SimpleFader::Hexadecimal : SimpleFader::Decimal);
    f.setMinimum(0);
    f.setMaximum(0xFFFFF);
    f.setDefaultValue(0);
    f.setOffset(offset);
    f.updateDragStep();
    QSignalSpy reports(&f, SIGNAL(psDataChangeRequired(QString)));

    f.setValue(QVariant(internal));
    QCOMPARE(lineEdit(f)->text(), word);
    QCOMPARE(reports.count(), 1);
    // The report carries the word, in decimal even when the field is hex: 80000 in hex is reported
    // as 524288. valueString() below gives the internal value instead.
    QCOMPARE(lastReport(reports), QString::number(word.toLongLong(nullptr, hex ? 16 : 10)));
    QCOMPARE(f.valueString(), QString::number(internal));

    lineEdit(f)->clear();
    QTest::keyClicks(lineEdit(f), typed);
    QTest::keyClick(lineEdit(f), Qt::Key_Return);
    QCOMPARE(f.value(), typedInternal);
    QCOMPARE(lineEdit(f)->text(), typed);
}

void TestFader::changeOnPageReachesInstrument()
{
    // Set up as a host does: the new container stays busy until the page is built.
    fixture::PsDataContainer container(fixture::PS::Tone);
    container.setLocation(fixture::PS::Work, 2);
    // Declared after the container, so it is destroyed first and never outlives the container it
    // points to. It also owns the fader, which is created with the page as parent.
    fixture::FixturePage page;
    page.setPsDataContainer(&container);
    auto *fader = new SimpleFader(&page);
    page.registerParts(fader, fixture::kLevel, {}, 0);
    container.endBusy();
    container.setValueString(QStringLiteral("90"), fixture::kLevel, {}, 0, false);
    page.reloadAllParts();
    QCOMPARE(fader->value(), quint64(90));
    // A new fader ends at 100, so 127 shows that the parameter's own range has reached it through
    // the page.
    QCOMPARE(fader->maximum(), quint64(127));
    // Loading a value into the page must not write to the instrument, so the single write checked
    // below can be put down to the wheel.
    QVERIFY(takeParameterWrites(*instrument_).isEmpty());

    wheel(fader, 120);

    QCOMPARE(container.valueString(fixture::kLevel, {}, 0), QStringLiteral("91"));
    const QList<ParameterWrite> writes = takeParameterWrites(*instrument_);
    // QCOMPARE leaves the function on failure, so writes[0] is not touched when the list is empty.
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes[0].category, int(fixture::PS::Tone));
    QCOMPARE(writes[0].number, 2);
    QCOMPARE(writes[0].psId, int(fixture::kLevel));
    QCOMPARE(writes[0].value, 91);
    QCOMPARE(page.undoBuffer()->currentIndex(), 1);
}

// The moc output is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
TONALIS_TEST_MAIN(TestFader)
#include "tst_fader.moc"
