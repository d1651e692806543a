// The up-down dial: vertical drags with the anchor following the mouse past either end, the
// value per pixel truncated toward zero, left button only, and wheel steps.

#include <ted/gui/framework/widgets/UpDownDial.h>
#include <tests/support/TestMain.h>

#include <tests/ted/gui/framework/SendWheel.h>

#include <QSignalSpy>
#include <QTest>

namespace {

void press(QWidget *w, Qt::MouseButton button, int y)
{
    // A fixed x of 10 leaves the vertical position as the one thing that varies between calls.
    QTest::mousePress(w, button, Qt::NoModifier, QPoint(10, y));
}

void moveTo(QWidget *w, int y)
{
    // QTest::mouseMove sends no button state; the dial needs the held button in its event.
    QMouseEvent event(QEvent::MouseMove, QPointF(10, y), w->mapToGlobal(QPointF(10, y)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers the event before it returns, so a caller can read the dial's new value on
    // its next line.
    QApplication::sendEvent(w, &event);
}

void release(QWidget *w, Qt::MouseButton button, int y)
{
    QTest::mouseRelease(w, button, Qt::NoModifier, QPoint(10, y));
}

} // namespace

class TestUpDownDial : public QObject
{
    Q_OBJECT

private slots:
    void drag_data();
    void drag();
    void otherButtonsDoNotDrag();
    void wheel_data();
    void wheel();
};

void TestUpDownDial::drag_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<double>("valuePerPixel");
    QTest::addColumn<int>("start");
    QTest::addColumn<QList<int>>("path"); // y positions after a press at y = 100
    // Runs parallel to the path: one expected value after each move.
    QTest::addColumn<QList<int>>("values");

    QTest::newRow("10 px up") << 0 << 1.0 << 5 << QList<int>{90} << QList<int>{15};
    QTest::newRow("down lowers") << 0 << 1.0 << 50 << QList<int>{103} << QList<int>{47};
    QTest::newRow("half a step truncated") << 0 << 0.5 << 5 << QList<int>{97} << QList<int>{6};
    // The sum is truncated, not the offset: 5 - 1.5 = 3.5 gives 3, while cutting the offset to 1
    // first would give 4.
    QTest::newRow("half a step down truncated") << 0 << 0.5 << 5 << QList<int>{103} << QList<int>{3};
    // 0 - 1.5 becomes -1, where rounding down would give -2; the minimum of -10 keeps the clamp
    // from hiding the difference.
    QTest::newRow("truncated toward zero, not down") << -10 << 0.5 << 0 << QList<int>{103} << QList<int>{-1};
    // 120 + 20 is held at 127 and the anchor moves along to y = 60, so one pixel back already
    // gives 126. With the anchor left at 100, y = 61 would still ask for 159 and stay at 127.
    QTest::newRow("past the top turns back at once")
        << 0 << 1.0 << 120 << QList<int>{80, 60, 61} << QList<int>{127, 127, 126};
    QTest::newRow("past the bottom turns back at once")
        << 0 << 1.0 << 3 << QList<int>{110, 130, 128} << QList<int>{0, 0, 2};
    QTest::newRow("within the range the anchor stays") << 0 << 1.0 << 60 << QList<int>{70, 100} << QList<int>{90, 60};
}

void TestUpDownDial::drag()
{
    QFETCH(int, minimum);
    QFETCH(double, valuePerPixel);
    QFETCH(int, start);
    QFETCH(QList<int>, path);
    QFETCH(QList<int>, values);

    kub::UpDownDial dial;
    dial.resize(35, 200);
    // The range goes in before the value, so that a start such as 120 or 0 is measured against the
    // range of this row.
    dial.setRange(minimum, 127);
    dial.setValue(start);
    dial.setValuePerPixel(valuePerPixel);
    QSignalSpy pressed(&dial, SIGNAL(sliderPressed()));
    QSignalSpy released(&dial, SIGNAL(sliderReleased()));

    press(&dial, Qt::LeftButton, 100);
    QCOMPARE(pressed.size(), 1);
    QVERIFY(dial.isSliderDown());
    QList<int> seen;
    for (int y : path) {
        moveTo(&dial, y);
        seen << dial.value();
    }
    QCOMPARE(seen, values);
    // Releasing at the last path position adds no movement of its own, so the final value stays
    // comparable.
    release(&dial, Qt::LeftButton, path.last());
    QCOMPARE(released.size(), 1);
    QVERIFY(!dial.isSliderDown());

    // Moves after the release change nothing.
    moveTo(&dial, 0);
    // moveTo still reports the left button as held, so the dial has to remember that its drag
    // ended and cannot rely on the event's button state.
    QCOMPARE(dial.value(), values.last());
}

void TestUpDownDial::otherButtonsDoNotDrag()
{
    kub::UpDownDial dial;
    dial.resize(35, 200);
    dial.setRange(0, 127);
    dial.setValue(40);
    QSignalSpy pressed(&dial, SIGNAL(sliderPressed()));
    press(&dial, Qt::RightButton, 100);
    // This move claims a held left button although the right one was pressed, so the value stays
    // at 40 only if a drag has to begin with a left press.
    moveTo(&dial, 50);
    release(&dial, Qt::RightButton, 50);
    QCOMPARE(pressed.size(), 0);
    QCOMPARE(dial.value(), 40);
    QCOMPARE(dial.valuePerPixel(), 1);
    dial.setValuePerPixel(2.75);
    // The getter gives whole numbers, while the drag rows with 0.5 show that the fraction still
    // counts in a drag.
    QCOMPARE(dial.valuePerPixel(), 2);
}

void TestUpDownDial::wheel_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("value");

    QTest::newRow("away raises") << 1 << 10 << 120 << 11;
    QTest::newRow("towards lowers") << 1 << 10 << -120 << 9;
    // Only a negative delta lowers the value; zero takes the same branch as a positive one.
    QTest::newRow("zero delta raises") << 1 << 10 << 0 << 11;
    QTest::newRow("step 5") << 5 << 10 << -120 << 5;
    QTest::newRow("clamped at the top") << 5 << 125 << 120 << 127;
    QTest::newRow("clamped at the bottom") << 5 << 2 << -120 << 0;
}

void TestUpDownDial::wheel()
{
    QFETCH(int, step);
    QFETCH(int, start);
    QFETCH(int, delta);
    QFETCH(int, value);

    kub::UpDownDial dial;
    dial.setRange(0, 127);
    dial.setValue(start);
    dial.setWheelStep(step);
    QCOMPARE(dial.wheelStep(), step);
    sendWheel(&dial, delta);
    QCOMPARE(dial.value(), value);
}

TONALIS_TEST_MAIN(TestUpDownDial)
#include "tst_updowndial.moc"
