// The bound dials: drags by mouse with the drag resolution, the ring segment's angles and colours
// (also as painted), the value text on the knob, the pop-up input box (its keys, a click beside
// it, the hide timer after wheel turns, "Show Input Box", the view mode), the master tuning in
// hertz, and a whole drag as one undo entry against the simulated instrument.

#include <tests/support/TestMain.h>
#include <tests/ted/gui/framework/DragFixture.h>

#include <ted/gui/framework/controls/MasterTuneDial.h>
#include <ted/gui/framework/widgets/SimpleFaderLineEdit.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/KeyboardCommunicator.h>

#include <tests/ted/gui/framework/SendWheel.h>

#include <QAction>
#include <QElapsedTimer>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <memory>

using namespace kub::ted::gui;
using platform::instrument::SimulatedInstrument;

namespace {

// Sends one mouse event straight to the widget with QApplication::sendEvent, so the handler has
// already run when this returns and the widget need not be shown. The x position stays at 17, near
// the middle of a 35 pixel dial, so y alone drives a drag.
void sendMouse(QWidget *w, QEvent::Type type, Qt::MouseButton button, int y)
{
    const QPointF pos(17, y);
    // Qt lists the buttons that are down after the event: a release carries none, while a move
    // names no button of its own but still reports the held one. Without the held button a move
    // would not count as a drag.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, pos, w->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// A drag with the left button from y = 200 through each y in turn.
void dragThrough(QWidget *dial, const QList<int> &ys)
{
    // The press at 200 is the reference for the first move, and smaller y raises the value. The
    // release repeats the last y, so it adds no travel of its own.
    sendMouse(dial, QEvent::MouseButtonPress, Qt::LeftButton, 200);
    for (int y : ys)
        sendMouse(dial, QEvent::MouseMove, Qt::LeftButton, y);
    sendMouse(dial, QEvent::MouseButtonRelease, Qt::LeftButton, ys.isEmpty() ? 200 : ys.last());
}

// A dial on its own, shown, range 0..127.
struct ShownDial {
    // Takes ownership of the dial, which the destructor deletes, so a test passes a fresh one and
    // does not keep it longer than this struct. The range goes in before the value because a value
    // is clamped to the range in force.
    explicit ShownDial(EditorPartsDial2 *d, int centre = 64, int value = 64) : dial(d)
    {
        dial->setRange(0, 127);
        dial->setCenterValue(centre);
        dial->setValue(value);
        dial->setFixedSize(35, 35);
        dial->show();
    }
    ~ShownDial() { delete dial; }
    SimpleFaderLineEdit *box() const { return dial->inputBox(); }
    // Opens the box by key, with Return sent to the dial itself. Return sent to the box afterwards
    // does something else: it applies the text and closes the box.
    void openBox() const { QTest::keyClick(dial, Qt::Key_Return); }

    EditorPartsDial2 *dial;
};

// The colour painted on the ring's middle at a Qt angle (counter-clockwise degrees).
QColor ringPixel(QWidget *dial, double degrees)
{
    // grab() renders the widget off screen, so this works for a dial that was never shown.
    const QImage image = dial->grab().toImage();
    // For a dial 35 pixels wide this is 31 / 2 - 1.5 = 14 around the centre 17.5. Qt angles turn
    // counter-clockwise while image rows run downwards, hence the minus before the sine below:
    // -242 degrees lands on pixel (11, 5).
    const double r = (dial->width() - 4) / 2.0 - 1.5;
    const double a = qDegreesToRadians(degrees);
    const QPointF centre(dial->width() / 2.0, dial->height() / 2.0);
    return image.pixelColor(QPointF(centre.x() + r * std::cos(a), centre.y() - r * std::sin(a)).toPoint());
}

// Compares each channel with a tolerance of 23, which absorbs antialiasing on the ring. The two
// segment colours differ by far more than that, so one cannot pass for the other.
bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) < 24 && qAbs(a.green() - b.green()) < 24 && qAbs(a.blue() - b.blue()) < 24;
}

} // namespace

class TestDials : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void mouseDrag_data();
    void mouseDrag();
    void ringSegment_data();
    void ringSegment();
    void ringAsPainted();
    void knobFocusColours();
    void variantsReportOnce_data();
    void variantsReportOnce();

    void knobAndBoxText();
    void boxKeys_data();
    void boxKeys();
    void clickBesideTheBoxHides();
    void wheelHidesTheBoxAfterTheDelay();
    void hideDelayInRealTime();
    void showInputBoxAndViewMode();

    void masterTuneText_data();
    void masterTuneText();
    void masterTuneTyped_data();
    void masterTuneTyped();

    void dragIsOneUndoEntry_data();
    void dragIsOneUndoEntry();
    void everyChangeIsItsOwnStep_data();
    void everyChangeIsItsOwnStep();
    void performedPressGroupsChanges();

private:
    // One simulated instrument serves all the tests, so parameter writes left by one would be
    // counted by the next. Tests that count them empty the record first with
    // takeParameterWrites().
    std::unique_ptr<SimulatedInstrument> instrument_;
};

void TestDials::initTestCase()
{
    // The instrument is created before the communicator is asked for its connection. If the check
    // fails here, Qt Test runs none of the test functions.
    instrument_ = std::make_unique<SimulatedInstrument>();
    QVERIFY(kub::skpr::comm::KeyboardCommunicator::instance()->isConnected());
}

void TestDials::mouseDrag_data()
{
    QTest::addColumn<int>("resolution"); // 0: one value per pixel
    QTest::addColumn<int>("start");
    QTest::addColumn<QList<int>>("path");
    QTest::addColumn<int>("value");
    QTest::newRow("10 px up from 5") << 0 << 5 << QList<int>{190} << 15;
    // From 120, 50 px up would give 170 and stops at 127, and the next 50 px change nothing. The
    // single pixel back down then gives 126. Measured from the press, y = 101 would still be 99 px
    // up and the dial would stick at 127.
    QTest::newRow("past 127 and back lowers at once") << 0 << 120 << QList<int>{150, 100, 101} << 126;
    // 127 / 256 = 0.49609375 a pixel: 128 px reach 63.5, truncated.
    QTest::newRow("resolution 256, 128 px") << 256 << 0 << QList<int>{72} << 63;
    // From 200 to -56 is 256 px, and 256 * 127 / 256 is exactly the whole range.
    QTest::newRow("resolution 256, whole travel") << 256 << 0 << QList<int>{-56} << 127;
    // 127 / 254 = 0.5 a pixel, so 3 px make 1.5, truncated to 1.
    QTest::newRow("half a value a pixel, 3 px") << 254 << 0 << QList<int>{197} << 1;
}

void TestDials::mouseDrag()
{
    QFETCH(int, resolution);
    QFETCH(int, start);
    QFETCH(QList<int>, path);
    QFETCH(int, value);
    EditorPartsDial2 dial;
    dial.setRange(0, 127);
    if (resolution)
        dial.setDragResolution(resolution);
    else
        dial.setValuePerPixel(1.0);
    dial.setValue(start);

    dragThrough(&dial, path);

    QCOMPARE(dial.value(), value);
    QVERIFY(!dial.isSliderDown());
}

void TestDials::ringSegment_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("sweep");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("extension");
    // Centre 64 on 0..127: angle(64) = -19200 / 127 = -151, angle(40) = -94, angle(100) = -236.
    QTest::newRow("below the centre") << 0 << 127 << 40 << true << -271 << 57 << QColor(237, 0, 126) << 0;
    // The segment starts at the centre's angle, -120 - 151 = -271, and sweeps by the difference
    // between the value's angle and the centre's: -236 + 151 = -85, clockwise. The row before goes
    // the other way, -94 + 151 = 57.
    QTest::newRow("above the centre") << 0 << 127 << 100 << true << -271 << -85 << QColor(51, 255, 0) << 0;
    // The centre itself takes the colour of the upper side, though a sweep of 0 leaves nothing to
    // paint in it.
    QTest::newRow("at the centre: no segment") << 0 << 127 << 64 << true << -271 << 0 << QColor(51, 255, 0) << 0;
    QTest::newRow("disabled, below") << 0 << 127 << 40 << false << -271 << 57 << QColor(Qt::darkMagenta) << 0;
    QTest::newRow("disabled, above") << 0 << 127 << 100 << false << -271 << -85 << QColor(Qt::darkCyan) << 0;
    // With minimum equal to maximum there is no span to divide by, so the centre's angle counts as
    // 0 and the start stays at -120.
    QTest::newRow("empty range: no segment") << 64 << 64 << 64 << true << -120 << 0 << QColor(51, 255, 0) << 0;
    // Four degrees more: angle(64) = -19456 / 127 = -153, the maximum at -304, the minimum at -124.
    QTest::newRow("arc extended, at the maximum") << 0 << 127 << 127 << true << -277 << -151 << QColor(51, 255, 0) << 4;
    // The span grows to 304 degrees and the base moves from -120 to -124, so the centre lies at
    // -124 - 153 = -277. The minimum has angle 0, which gives a sweep of 0 + 153.
    QTest::newRow("arc extended, at the minimum") << 0 << 127 << 0 << true << -277 << 153 << QColor(237, 0, 126) << 4;
}

void TestDials::ringSegment()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(bool, enabled);
    QFETCH(int, start);
    QFETCH(int, sweep);
    QFETCH(QColor, colour);
    QFETCH(int, extension);
    EditorPartsDial dial;
    dial.arcExtension = extension;
    dial.setRange(minimum, maximum);
    dial.setCenterValue(64);
    dial.setValue(value);
    dial.setEnabled(enabled);

    const EditorPartsDial::RingSegment segment = dial.ringSegment();

    QCOMPARE(segment.startAngle, start);
    QCOMPARE(segment.sweepAngle, sweep);
    QCOMPARE(segment.colour, colour);
    dial.resize(35, 35);
    QVERIFY(!dial.grab().isNull()); // an empty range paints without dividing by zero
}

void TestDials::ringAsPainted()
{
    EditorPartsDial dial;
    dial.setRange(0, 127);
    dial.setCenterValue(64);
    dial.setFixedSize(35, 35);
    // Between angle(40) and angle(64): from -214 to -271 degrees.
    const double inside = -242;

    // The segment for 40 covers -271 to -214 degrees, so the probe at -242 lies about midway,
    // clear of both ends.
    dial.setValue(40);
    QVERIFY2(near(ringPixel(&dial, inside), QColor(237, 0, 126)), qPrintable(ringPixel(&dial, inside).name()));
    // At the centre value the same spot must show neither segment colour, which proves that the
    // previous segment was painted over.
    dial.setValue(64);
    QVERIFY(!near(ringPixel(&dial, inside), QColor(237, 0, 126)));
    QVERIFY(!near(ringPixel(&dial, inside), QColor(51, 255, 0)));
    // For 100 the segment runs from -271 down to -356 degrees, so this side needs a probe of its
    // own at -300.
    dial.setValue(100);
    QVERIFY(near(ringPixel(&dial, -300), QColor(51, 255, 0)));
}

void TestDials::knobFocusColours()
{
    EditorPartsDial dial;
    dial.show();
    QCOMPARE(dial.knobColour(), QColor(32, 32, 48));
    // Focus arrives only once the window is active, and activation may be asynchronous, hence the
    // waiting check. The unfocused colour has to be read before this.
    dial.activateWindow();
    dial.setFocus();
    QTRY_VERIFY(dial.hasFocus());
    QCOMPARE(dial.knobColour(), QColor(0, 0, 102));
    dial.setEnabled(false);
    QCOMPARE(dial.knobColour(), QColor(204, 204, 204));
}

void TestDials::variantsReportOnce_data()
{
    QTest::addColumn<QVariant>("variant");
    QTest::addColumn<int>("value");
    QTest::newRow("changed") << QVariant(70) << 70;
    // Setting the value the dial already has still has to report once; a plain change signal would
    // stay silent here.
    QTest::newRow("the current value") << QVariant(64) << 64;
    QTest::newRow("text") << QVariant(QStringLiteral("30")) << 30;
    // Text that is no number falls back to the default value 100 set in the test, not to 0 and not
    // to the current 64.
    QTest::newRow("no number: the default") << QVariant(QStringLiteral("abc")) << 100;
}

void TestDials::variantsReportOnce()
{
    QFETCH(QVariant, variant);
    QFETCH(int, value);
    EditorPartsDial dial;
    dial.setRange(0, 127);
    dial.setDefaultValue(100);
    dial.setValue(64);
    // Created after the plain setValue(64), so only the report caused by the variant is counted.
    QSignalSpy reports(&dial, SIGNAL(psDataChangeRequired(QString)));

    dial.setValue(variant);

    QCOMPARE(dial.value(), value);
    QCOMPARE(reports.count(), 1);
    QCOMPARE(reports.at(0).at(0).toString(), QString::number(value));
}

void TestDials::knobAndBoxText()
{
    ShownDial d(new EditorPartsDial2, 64, 70);
    // The text counts from the centre: 70 - 64 = 6. Typing goes the reverse way, so the -6 entered
    // below becomes 64 - 6 = 58.
    QCOMPARE(d.dial->valueText(70), QStringLiteral("6"));
    QCOMPARE(d.box()->text(), QStringLiteral("6"));

    d.openBox();
    QVERIFY(d.box()->isVisible());
    QCOMPARE(d.box()->width(), d.dial->width());
    d.box()->setText(QStringLiteral("-6"));
    QTest::keyClick(d.box(), Qt::Key_Return);

    QCOMPARE(d.dial->value(), 58);
    QVERIFY(!d.box()->isVisible());
}

void TestDials::boxKeys_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("shown");
    QTest::newRow("Escape keeps the value") << "-6" << int(Qt::Key_Escape) << 70 << false;
    QTest::newRow("Return with no number") << "abc" << int(Qt::Key_Return) << 70 << false;
    // 1000 counts from the centre, making 1064, which the range limits to 127.
    QTest::newRow("Return beyond the range") << "1000" << int(Qt::Key_Return) << 127 << false;
    // The arrow keys move by one although the test sets a wheel step of 5, and they leave the box
    // open with its text renewed: 71 - 64 shows as 7.
    QTest::newRow("Up: one, not the wheel step") << "" << int(Qt::Key_Up) << 71 << true;
    QTest::newRow("Down") << "" << int(Qt::Key_Down) << 69 << true;
}

void TestDials::boxKeys()
{
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(int, value);
    QFETCH(bool, shown);
    ShownDial d(new EditorPartsDial2, 64, 70);
    d.dial->setWheelStep(5);
    d.openBox();
    if (!typed.isEmpty())
        d.box()->setText(typed);

    QTest::keyClick(d.box(), Qt::Key(key));

    QCOMPARE(d.dial->value(), value);
    QCOMPARE(d.box()->isVisible(), shown);
    if (shown)
        QCOMPARE(d.box()->text(), QString::number(value - 64));
}

void TestDials::clickBesideTheBoxHides()
{
    ShownDial d(new EditorPartsDial2);
    d.openBox();
    QTest::mouseClick(d.box(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QVERIFY(d.box()->isVisible());

    QSignalSpy finished(d.box(), SIGNAL(editingFinished()));
    // An open pop-up also receives presses outside its own area; x = -20 lies to the left of the
    // box. Such a press closes it without changing the value.
    QTest::mousePress(d.box(), Qt::LeftButton, Qt::NoModifier, QPoint(-20, 5));

    QVERIFY(!d.box()->isVisible());
    QCOMPARE(d.dial->value(), 64);
}

void TestDials::wheelHidesTheBoxAfterTheDelay()
{
    ShownDial d(new EditorPartsDial2);
    d.dial->setHideDelay(20);
    d.openBox();

    // An open pop-up takes the wheel; it turns the dial.
    sendWheel(d.box(), 120);

    QCOMPARE(d.dial->value(), 65);
    QVERIFY(d.box()->isVisible());
    QTRY_VERIFY(!d.box()->isVisible());

    // A press stops the timer.
    d.openBox();
    sendWheel(d.box(), 120);
    sendMouse(d.dial, QEvent::MouseButtonPress, Qt::RightButton, 10);
    // Five times the 20 ms delay, so a timer that was still running would have hidden the box by
    // now.
    QTest::qWait(100);
    QVERIFY(d.box()->isVisible());
}

void TestDials::hideDelayInRealTime()
{
    QCOMPARE(EditorPartsDial2::kHideDelayMs, 500);
    ShownDial d(new EditorPartsDial2);
    d.openBox();
    QElapsedTimer clock;
    clock.start();

    sendWheel(d.box(), 120);

    QTRY_VERIFY_WITH_TIMEOUT(!d.box()->isVisible(), 10000);
    // Only the lower bound says something about the delay, as the polling above adds time of its
    // own. The 50 ms of slack allow for a coarse Qt timer firing slightly early.
    QVERIFY2(clock.elapsed() >= 450, qPrintable(QString::number(clock.elapsed())));
}

void TestDials::showInputBoxAndViewMode()
{
    fixture::DragPage page;
    auto *dial = page.add<EditorPartsDial2>(fixture::kVibRate);
    page.start();
    page.page.show();
    QAction *show = nullptr;
    // The entry is looked up by its exact text, so renaming it in the menu makes the check after
    // the loop fail.
    for (QAction *action : dial->partsMenu.actions())
        if (action->text() == QStringLiteral("Show Input Box"))
            show = action;
    QVERIFY(show);
    QVERIFY(show->shortcut().isEmpty());

    show->trigger();
    QVERIFY(dial->inputBox()->isVisible());
    QCOMPARE(dial->inputBox()->text(), QStringLiteral("0"));

    dial->setViewMode(true);
    // In view mode the box is pinned open, so Escape must not hide it. Leaving view mode hides it
    // without any key.
    QTest::keyClick(dial->inputBox(), Qt::Key_Escape);
    QVERIFY(dial->inputBox()->isVisible());
    dial->setViewMode(false);
    QVERIFY(!dial->inputBox()->isVisible());
}

void TestDials::masterTuneText_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    // The input box is made when first needed: it shows the value whether it was made before
    // the change or after.
    QTest::addColumn<bool>("boxMadeFirst");
    // The text is (value + 3888) / 10 with one decimal: 4400 gives 440.0, 4155 gives 415.5 and
    // 4659 gives 465.9.
    QTest::newRow("512") << 512 << "440.0" << false;
    QTest::newRow("lowest") << 267 << "415.5" << false;
    QTest::newRow("highest") << 771 << "465.9" << false;
    QTest::newRow("highest, box made first") << 771 << "465.9" << true;
}

void TestDials::masterTuneText()
{
    QFETCH(int, value);
    QFETCH(QString, text);
    QFETCH(bool, boxMadeFirst);
    MasterTuneDial dial;
    QCOMPARE(dial.baseValue(), -3888);
    dial.setRange(267, 771);
    if (boxMadeFirst)
        QCOMPARE(dial.inputBox()->text(), dial.valueText(dial.value()));
    dial.setValue(value);

    QCOMPARE(dial.valueText(dial.value()), text);
    QCOMPARE(dial.inputBox()->text(), text);
}

void TestDials::masterTuneTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    // 441.25 Hz is 4412.5 tenths, rounded to 4413. Less 3888 that is the value 525, which reads
    // back as 441.3.
    QTest::newRow("441.25 rounds half away from zero") << "441.25" << 4413 - 3888 << "441.3";
    QTest::newRow("letters only hide") << "abc" << 512 << "440.0";
    // Far too large for an int, so the number has to be limited before it is converted; the result
    // is the maximum 771. Infinity, in the next row, is treated like letters and changes nothing.
    QTest::newRow("beyond the range") << "1e300" << 771 << "465.9";
    QTest::newRow("not finite") << "inf" << 512 << "440.0";
}

void TestDials::masterTuneTyped()
{
    QFETCH(QString, typed);
    QFETCH(int, value);
    QFETCH(QString, text);
    ShownDial d(new MasterTuneDial);
    // ShownDial has set 0..127. The wider range must come first, or the value 512 would be clamped
    // to 127.
    d.dial->setRange(267, 771);
    d.dial->setCenterValue(512);
    d.dial->setValue(512);
    d.openBox();
    QCOMPARE(d.box()->text(), QStringLiteral("440.0"));
    d.box()->setText(typed);

    QTest::keyClick(d.box(), Qt::Key_Return);

    QCOMPARE(d.dial->value(), value);
    QVERIFY(!d.box()->isVisible());
    QCOMPARE(d.dial->valueText(d.dial->value()), text);
}

void TestDials::dragIsOneUndoEntry_data()
{
    QTest::addColumn<QList<int>>("path");
    QTest::addColumn<int>("writes");
    QTest::addColumn<bool>("recorded");
    // Four moves give four writes, and ending on the starting value records nothing. The other
    // path has two moves but three writes: a drag with a net change sends its final value once
    // more.
    QTest::newRow("up and back") << QList<int>{195, 190, 195, 200} << 4 << false;
    QTest::newRow("up") << QList<int>{195, 190} << 3 << true;
}

void TestDials::dragIsOneUndoEntry()
{
    QFETCH(QList<int>, path);
    QFETCH(int, writes);
    QFETCH(bool, recorded);
    fixture::DragPage page;
    auto *dial = page.add<EditorPartsDial2>(fixture::kVibRate);
    dial->setValuePerPixel(1.0);
    page.start();
    // Drops whatever binding the page has sent, so that only the drag's writes are counted.
    takeParameterWrites(*instrument_);

    dragThrough(dial, path);

    const QList<ParameterWrite> sent = takeParameterWrites(*instrument_);
    QCOMPARE(sent.size(), writes);
    const auto entries = fixture::undoEntries(page.page);
    QCOMPARE(entries.size(), recorded ? 1 : 0);
    if (!recorded)
        return;
    QCOMPARE(sent.last().value, 74);
    QCOMPARE(entries[0]->entries()[0].oldValue, QStringLiteral("64"));
    QCOMPARE(entries[0]->entries()[0].newValue, QStringLiteral("74"));

    // The undo goes straight back to 64 in a single write; the intermediate 69 of the drag is not
    // replayed.
    page.page.undoCurrentData();

    QCOMPARE(page.stored(fixture::kVibRate), QStringLiteral("64"));
    QCOMPARE(dial->value(), 64);
    const QList<ParameterWrite> undone = takeParameterWrites(*instrument_);
    QCOMPARE(undone.size(), 1);
    QCOMPARE(undone[0].value, 64);
}

void TestDials::everyChangeIsItsOwnStep_data()
{
    QTest::addColumn<QString>("first"); // how the change before the drag is made
    QTest::newRow("two drags") << "drag";
    QTest::newRow("a typed value, then a drag") << "typed";
    QTest::newRow("a wheel step, then a drag") << "wheel";
}

// A change of the dial, then a drag of it: two steps, and two Undos go back to the start on the
// page and on the instrument. Nothing is recorded while the dial is held, yet the drag is the
// page's own work: it leaves the step before it in place.
void TestDials::everyChangeIsItsOwnStep()
{
    QFETCH(QString, first);
    fixture::DragPage page;
    auto *dial = page.add<EditorPartsDial2>(fixture::kVibRate);
    dial->setValuePerPixel(1.0);
    page.start();
    page.page.show();
    // Key and pop-up handling need a window that is really on screen, so the test waits for it
    // before the first change.
    QVERIFY(QTest::qWaitForWindowExposed(&page.page));

    if (first == QLatin1String("drag")) {
        dragThrough(dial, {195, 190});
    } else if (first == QLatin1String("typed")) {
        QTest::keyClick(dial, Qt::Key_Return);
        QVERIFY(dial->inputBox()->isVisible());
        // The box expects a number relative to the centre: for a value of 64 this types 5, which
        // sets 69.
        dial->inputBox()->setText(QString::number(dial->value() + 5 - dial->centerValue()));
        QTest::keyClick(dial->inputBox(), Qt::Key_Return);
    } else {
        sendWheel(dial, 120);
    }
    const QString afterFirst = page.stored(fixture::kVibRate);
    // Guards the rest of the test: without a real first change there would be no first step to
    // undo.
    QVERIFY(afterFirst != QLatin1String("64"));
    dragThrough(dial, {195, 190});
    QCOMPARE(page.stored(fixture::kVibRate), QString::number(afterFirst.toInt() + 10));
    QCOMPARE(fixture::undoEntries(page.page).size(), 2);
    // Discards the writes of both changes. What remains at the end are the two undo writes, first
    // the value between the steps, then 64.
    takeParameterWrites(*instrument_);

    page.page.undoCurrentData();
    QCOMPARE(page.stored(fixture::kVibRate), afterFirst);
    QCOMPARE(dial->value(), afterFirst.toInt());
    page.page.undoCurrentData();
    QCOMPARE(page.stored(fixture::kVibRate), QStringLiteral("64"));
    QCOMPARE(dial->value(), 64);
    QVERIFY(!page.page.canUndo());
    const QList<ParameterWrite> undone = takeParameterWrites(*instrument_);
    QCOMPARE(undone.size(), 2);
    QCOMPARE(undone[0].value, afterFirst.toInt());
    QCOMPARE(undone[1].value, 64);
}

void TestDials::performedPressGroupsChanges()
{
    fixture::DragPage page;
    auto *dial = page.add<EditorPartsDial2>(fixture::kVibRate);
    page.start();

    // Between the performed press and release the two changes count as one gesture, so the entry
    // runs from 64 to 90 and the 80 appears nowhere in the history.
    dial->performSliderPress();
    dial->setValue(80);
    dial->setValue(90);
    dial->performSliderRelease();

    const auto entries = fixture::undoEntries(page.page);
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries[0]->entries()[0].oldValue, QStringLiteral("64"));
    QCOMPARE(entries[0]->entries()[0].newValue, QStringLiteral("90"));
    QCOMPARE(page.stored(fixture::kVibRate), QStringLiteral("90"));
    // Empties the shared instrument's record, so these writes are not left for a later test.
    takeParameterWrites(*instrument_);
}

TONALIS_TEST_MAIN(TestDials)
#include "tst_dials.moc"
