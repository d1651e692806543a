/*
 * Checks a LevelMeter, a row of bars set with the mouse, through its public calls, synthetic mouse
 * events and a rendered image. A pointer position picks a column by x and a value from 0 to 127 by
 * y. Mouse input changes the value at once but leaves the valueChanged report to that column's own
 * timer, while setValue() and reset() report directly. The tests look the timers up as children of
 * the meter by their "column" property, so that property is part of what they rely on.
 */
#include <ted/gui/framework/widgets/LevelMeter.h>
#include <tests/support/TestMain.h>

#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using kub::ted::gui::LevelMeter;

class TestLevelMeter : public QObject
{
    Q_OBJECT

private slots:
    void columnAt_data();
    void columnAt();
    void columnCount();
    void valueFromThePointer_data();
    void valueFromThePointer();
    void reportsOncePerPeriodAndOnlyChanges();
    void reportsAfterTheRealPeriod();
    void resetReportsZeroEverywhere();
    void hoveredColumn();
    void paintsTheBars();
};

namespace {

// Returns nullptr if no timer carries the column. A timer lacking the property would read as 0 and
// match column 0.
QTimer *sendTimer(LevelMeter &meter, int column)
{
    for (QTimer *timer : meter.findChildren<QTimer *>()) {
        if (timer->property("column").toInt() == column)
            return timer;
    }
    return nullptr;
}

// Lets the column's send timer fire once more.
void letTimerFire(LevelMeter &meter, int column)
{
    // A QVERIFY that fails in this helper marks the test as failed but returns only from the
    // helper, so the caller runs on.
    QSignalSpy fired(sendTimer(meter, column), SIGNAL(timeout()));
    QVERIFY(fired.wait(5000));
}

} // namespace

void TestLevelMeter::columnAt_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("column");
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("23") << 23 << 0;
    // Columns are 24 pixels wide: 23 / 24 is 0, 24 / 24 is 1 and 383 / 24 is 15, while 384 would
    // be column 16, one past the last.
    QTest::newRow("24") << 24 << 1;
    QTest::newRow("383") << 383 << 15;
    QTest::newRow("384") << 384 << -1;
    // Integer division turns -5 / 24 into 0, so a negative x needs a check of its own to avoid
    // landing in column 0.
    QTest::newRow("left of the widget") << -5 << -1;
}

void TestLevelMeter::columnAt()
{
    QFETCH(int, x);
    QFETCH(int, column);
    LevelMeter meter;
    QCOMPARE(meter.columnAt(x), column);
}

void TestLevelMeter::columnCount()
{
    LevelMeter meter;
    QCOMPARE(meter.columnCount(), 16);
    QCOMPARE(meter.minimumHeight(), 50);
    QVERIFY(meter.hasMouseTracking());
    QCOMPARE(sendTimer(meter, 15)->interval(), LevelMeter::kSendInterval);
    meter.setColumnCount(3);
    // No event loop runs in between, so the timers of dropped columns must be gone at once; one
    // waiting for deleteLater() would still be counted as a child.
    QCOMPARE(meter.findChildren<QTimer *>().size(), 3);
    // Three columns of 24 pixels end at x 71.
    QCOMPARE(meter.columnAt(72), -1);
    meter.setColumnCount(5);
    QCOMPARE(meter.columnCount(), 5);
    QCOMPARE(meter.value(4), 0);
    QVERIFY(sendTimer(meter, 4));
}

void TestLevelMeter::valueFromThePointer_data()
{
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("value");
    QTest::newRow("y 0") << 0 << 127;
    // The values fit 127 * (height - y) / height with the fraction dropped: at height 100, y 50
    // gives 63.5 and so 63.
    QTest::newRow("y 50") << 50 << 63;
    QTest::newRow("y 100") << 100 << 0;
}

void TestLevelMeter::valueFromThePointer()
{
    QFETCH(int, y);
    QFETCH(int, value);
    LevelMeter meter;
    meter.resize(384, 100);
    QSignalSpy reports(&meter, SIGNAL(valueChanged(int,int)));
    // x 30 lies in column 1, which covers 24 to 47.
    QTest::mousePress(&meter, Qt::LeftButton, {}, QPoint(30, y));
    QCOMPARE(meter.value(1), value);
    QCOMPARE(reports.size(), 0); // the send timer reports it
    QVERIFY(sendTimer(meter, 1)->isActive());
    // A drag above the widget sets the maximum; a drag outside every column sets nothing.
    QMouseEvent above(QEvent::MouseMove, QPointF(30, -20), QPointF(30, -20), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
    // y -20 would work out at 152, so the value has to be limited to 127.
    QCoreApplication::sendEvent(&meter, &above);
    QCOMPARE(meter.value(1), 127);
    QMouseEvent outside(QEvent::MouseMove, QPointF(400, 90), QPointF(400, 90), Qt::NoButton, Qt::LeftButton,
                        Qt::NoModifier);
    // x 400 is past the last column, which ends at 383. Column 1 keeps its 127, so a drag does not
    // stay tied to the column where it began.
    QCoreApplication::sendEvent(&meter, &outside);
    QCOMPARE(meter.value(1), 127);
    // A left press at this point would set column 2 to 12; the right button leaves it at 0.
    QTest::mousePress(&meter, Qt::RightButton, {}, QPoint(60, 90));
    QCOMPARE(meter.value(2), 0);
}

void TestLevelMeter::reportsOncePerPeriodAndOnlyChanges()
{
    LevelMeter meter;
    meter.resize(384, 100);
    // A timer with interval 0 fires as soon as the event loop is idle, so presses made without
    // running the loop count as one period.
    meter.setSendInterval(0);
    QSignalSpy reports(&meter, SIGNAL(valueChanged(int,int)));
    // Two values within one period: only the second is reported.
    QTest::mousePress(&meter, Qt::LeftButton, {}, QPoint(50, 0));
    QTest::mousePress(&meter, Qt::LeftButton, {}, QPoint(50, 50));
    letTimerFire(meter, 2);
    // The 127 of the first press was overwritten before the timer fired.
    QCOMPARE(reports.size(), 1);
    QCOMPARE(reports.at(0), (QList<QVariant>{2, 63}));
    // The timer goes on but reports nothing while the value stays.
    letTimerFire(meter, 2);
    QCOMPARE(reports.size(), 1);
    // A value and then the reported one again before the timer fires: nothing new.
    QTest::mousePress(&meter, Qt::LeftButton, {}, QPoint(50, 0));
    QTest::mousePress(&meter, Qt::LeftButton, {}, QPoint(50, 50));
    // The comparison is made when the timer fires, against the last reported 63, so the passing
    // 127 goes unnoticed.
    letTimerFire(meter, 2);
    QCOMPARE(reports.size(), 1);
    QTest::mousePress(&meter, Qt::LeftButton, {}, QPoint(50, 100));
    letTimerFire(meter, 2);
    QCOMPARE(reports.size(), 2);
    QCOMPARE(reports.at(1), (QList<QVariant>{2, 0}));
    QCOMPARE(sendTimer(meter, 2)->property("prev").toInt(), 0);
}

void TestLevelMeter::reportsAfterTheRealPeriod()
{
    LevelMeter meter;
    meter.resize(384, 100);
    QSignalSpy reports(&meter, SIGNAL(valueChanged(int,int)));
    QTest::mousePress(&meter, Qt::LeftButton, {}, QPoint(383, 0));
    // Keeps the default interval, to show that a report also arrives without the shortened period.
    QVERIFY(reports.wait(5000));
    QCOMPARE(reports.at(0), (QList<QVariant>{15, 127}));
}

void TestLevelMeter::resetReportsZeroEverywhere()
{
    LevelMeter meter;
    meter.resize(384, 100);
    QTest::mousePress(&meter, Qt::LeftButton, {}, QPoint(10, 10));
    QSignalSpy reports(&meter, SIGNAL(valueChanged(int,int)));
    meter.reset();
    // One report per column, also for the 15 that were 0 already, and without waiting for a timer.
    QCOMPARE(reports.size(), 16);
    QCOMPARE(reports.at(0), (QList<QVariant>{0, 0}));
    QCOMPARE(meter.value(0), 0);
    // The press had started this timer; stopping it leaves no late report behind the reset.
    QVERIFY(!sendTimer(meter, 0)->isActive());
    meter.setValue(3, 99);
    // Read without running the event loop, so setValue() has to report by itself.
    QCOMPARE(reports.last(), (QList<QVariant>{3, 99}));
}

void TestLevelMeter::hoveredColumn()
{
    LevelMeter meter;
    meter.resize(384, 100);
    QMouseEvent move(QEvent::MouseMove, QPointF(80, 40), QPointF(80, 40), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&meter, &move);
    // 80 / 24 is 3.
    QCOMPARE(meter.hoveredColumn(), 3);
    QCOMPARE(meter.value(3), 0); // hovering sets nothing
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&meter, &leave);
    QCOMPARE(meter.hoveredColumn(), -1);
}

void TestLevelMeter::paintsTheBars()
{
    LevelMeter meter;
    meter.resize(384, 100);
    meter.setValue(0, 127);
    QImage image(meter.size(), QImage::Format_RGB32);
    // render() paints into the image without the meter being shown.
    meter.render(&image);
    // Near the top of column 0, a spot the bar covers only at a high value; the limit of 240
    // leaves room for a slightly darker green.
    const QColor bar = image.pixelColor(1, 10);
    QVERIFY2(bar.green() > 240 && bar.red() == 0 && bar.blue() == 0, qPrintable(bar.name()));
    const QColor empty = image.pixelColor(25, 10); // column 1 at 0: black on its left edge
    QVERIFY2(empty.green() < 20 && empty.red() < 20, qPrintable(empty.name()));
}

TONALIS_TEST_MAIN(TestLevelMeter)
#include "tst_levelmeter.moc"
