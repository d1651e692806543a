/*
 * Shows a row of vertical bars whose values can be dragged with the mouse. A press or drag writes
 * the column's value at once and starts that column's timer, and the timer's slot announces the
 * value at intervals, so a fast drag does not flood receivers. setValue, by contrast, announces at
 * once. Painting reads the same stored values, plus the hovered column.
 */
#include <ted/gui/framework/widgets/LevelMeter.h>

#include <sk/source/base/CheckedConnect.h>

#include <QDebug>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace kub::ted::gui {

namespace {

constexpr int kInitialColumns = 16;
constexpr int kMinimumHeight = 50;

} // namespace

LevelMeter::LevelMeter(QWidget *parent) : QWidget(parent)
{
    setMinimumHeight(kMinimumHeight);
    // Without tracking, moves arrive only while a button is held, and the hover highlight would
    // not follow the pointer.
    setMouseTracking(true);
    setColumnCount(kInitialColumns);
}

LevelMeter::~LevelMeter()
{
    setColumnCount(0);
}

void LevelMeter::setColumnCount(int count)
{
    while (columns.size() < count) {
        auto *timer = new QTimer(this);
        timer->setInterval(sendInterval);
        // Tells the shared slot which column ticked. The index stays right because columns are
        // added and removed only at the end.
        timer->setProperty("column", int(columns.size()));
        kub::checkedConnect(timer, SIGNAL(timeout()), this, SLOT(sendTimerSlot()));
        columns.append({0, timer});
    }
    // A negative count is taken as 0, so takeLast is never called on an empty list.
    while (columns.size() > qMax(count, 0))
        delete columns.takeLast().sendTimer;
}

void LevelMeter::setValue(int column, int value)
{
    // The column must exist; it is not checked here.
    columns[column].value = value;
    emit valueChanged(column, value);
}

void LevelMeter::reset()
{
    for (int column = 0; column < columns.size(); ++column) {
        // Stopped first, so the column does not tick again until the next press or drag on it.
        columns.at(column).sendTimer->stop();
        setValue(column, 0);
    }
    update();
}

int LevelMeter::columnAt(int x) const
{
    // Left of the widget is outside too, although x / 24 would still give 0 there.
    if (x < 0)
        return -1;
    // With 24-pixel columns and 16 of them, x 383 gives 15, while 384 gives 16 and so -1.
    const int column = x / kColumnWidth;
    return column < columns.size() ? column : -1;
}

void LevelMeter::setSendInterval(int ms)
{
    sendInterval = ms;
    for (const Column &column : std::as_const(columns))
        column.sendTimer->setInterval(ms);
}

void LevelMeter::sendTimerSlot()
{
    auto *timer = qobject_cast<QTimer *>(sender());
    if (!timer)
        return;
    const int column = timer->property("column").toInt();
    if (column < 0 || column >= columns.size())
        return;
    const int current = columns.at(column).value;
    // Unset until the first tick, which therefore always sends; later ticks send only a value that
    // differs from the one at the tick before.
    const QVariant previous = timer->property("prev");
    if (!previous.isValid() || previous.toInt() != current)
        setValue(column, current);
    timer->setProperty("prev", current);
}

void LevelMeter::setValueAt(QPoint pos)
{
    // The top is full and the bottom empty: at height 200, y 50 gives 0.75. A drag past the
    // widget's edge is held to 0 or 1.
    const double ratio = qBound(0.0, 1.0 - static_cast<double>(pos.y()) / height(), 1.0);
    const int column = columnAt(pos.x());
    if (column == -1)
        return;
    // Written directly, not through setValue, so that no signal goes out for each mouse move.
    columns[column].value = static_cast<int>(ratio * maximumValue);
    // Starting a running timer would begin its interval again, and a steady drag could put off the
    // tick for as long as it lasts.
    if (!columns.at(column).sendTimer->isActive())
        columns.at(column).sendTimer->start();
}

void LevelMeter::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        setValueAt(event->position().toPoint());
        update();
    }
}

void LevelMeter::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // A move event names no single button, so the held ones are asked for.
    const bool leftHeld = event->buttons() & Qt::LeftButton;
    if (leftHeld)
        setValueAt(pos);
    const int column = columnAt(pos.x());
    // Plain hovering repaints only when the pointer enters another column.
    if (leftHeld || column != hovered) {
        hovered = column;
        update();
        qDebug() << "LevelMeter" << pos;
    }
}

void LevelMeter::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    hovered = -1;
    update();
}

void LevelMeter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    const int h = height();
    for (int c = 0; c < columns.size(); ++c) {
        const int left = kColumnWidth * c;
        const int right = left + kColumnWidth - 1;
        QLinearGradient background(left, 0, right, 0);
        background.setColorAt(0, Qt::black);
        background.setColorAt(1, Qt::darkGray);
        painter.fillRect(QRect(left, 0, kColumnWidth, h), background);
        // Measured from the top: at height 200, a quarter of the maximum gives top 150 and a bar
        // 50 high; value 0 gives an empty rectangle.
        const int top = static_cast<int>((1.0 - static_cast<double>(columns.at(c).value) / maximumValue) * h);
        QLinearGradient bar(left, 0, right, 0);
        bar.setColorAt(0, QColor(0, 255, 0));
        bar.setColorAt(1, QColor(0, 160, 0));
        painter.fillRect(QRect(left, top, kColumnWidth, h - top), bar);
    }
    // Painted last and mostly transparent, so the bar beneath stays visible.
    if (hovered != -1)
        painter.fillRect(QRect(kColumnWidth * hovered, 0, kColumnWidth, h), QColor(255, 255, 255, 48));
}

} // namespace kub::ted::gui

#include "moc_LevelMeter.cpp"
