#pragma once

#include <QList>
#include <QWidget>

class QTimer;

namespace kub::ted::gui {

// A row of vertical bars, 24 pixels each, whose heights the user sets with the left mouse
// button. A column's value is reported by its send timer, at most once a period and only when
// it changed since the timer last reported, so a drag does not flood the receiver.
class LevelMeter : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kColumnWidth = 24;
    static constexpr int kSendInterval = 50; // ms

    explicit LevelMeter(QWidget *parent = nullptr);
    ~LevelMeter() override;

    int columnCount() const { return columns.size(); }
    void setColumnCount(int count);
    int value(int column) const { return columns.at(column).value; }
    // Stores the value and reports it at once.
    void setValue(int column, int value);
    int maximum() const { return maximumValue; }
    int hoveredColumn() const { return hovered; }
    // Stops every send timer and sets every column to 0.
    void reset();
    // The column under x, -1 outside every column.
    int columnAt(int x) const;
    // The period of the send timers, existing and new.
    void setSendInterval(int ms);

signals:
    void valueChanged(int column, int value);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private slots:
    void sendTimerSlot();

private:
    struct Column {
        int value;
        QTimer *sendTimer;
    };

    void setValueAt(QPoint pos);

    QList<Column> columns;
    int maximumValue = 127;
    int hovered = -1;
    int sendInterval = kSendInterval;
};

} // namespace kub::ted::gui
