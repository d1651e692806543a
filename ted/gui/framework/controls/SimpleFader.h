#pragma once

// The editors' numeric control: a text field showing the value (decimal or hexadecimal, shifted by
// a display offset) beside a strip dragged left or right. Wheel, Up/Down in the field and typed
// numbers committed with Return change it too. Every change is reported as unsigned decimal text;
// while the strip is dragged the reports are throttled to one per emit interval plus a trailing one.

#include <ted/gui/framework/page/EditorPartsMixin.h>

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace Ui {
class SimpleFader;
}

namespace kub::ted::gui {

class SimpleFader : public QWidget, public EditorPartsMixin
{
    Q_OBJECT

public:
    enum DisplayBase { Decimal = 0, Hexadecimal = 1 };

    // The drag throttle: at most one report per interval, and one trailing report twice the
    // interval after the last movement held back.
    static constexpr int DefaultEmitInterval = 100;

    explicit SimpleFader(QWidget *parent = nullptr);
    ~SimpleFader() override;

    // Gives the drag strip of every fader in a window at least this width, so that the window
    // opens wide enough to drag them (its layout grows it to fit).
    static constexpr int WindowStripWidth = 60;
    static void widenDragStrips(QWidget *window);

    quint64 value() const { return value_; }
    quint64 minimum() const { return minimum_; }
    quint64 maximum() const { return maximum_; }

    // Shows and reports the value brought into the range, also when it did not change.
    void setValue(quint64 value);
    // Ignored when max < min; otherwise reports the value brought into the new range.
    void setRange(quint64 min, quint64 max);
    // These two report only when the value had to move into the new range.
    void setMinimum(quint64 min);
    void setMaximum(quint64 max);

    // The drag step becomes the range divided by pixels, truncated. Range changes keep the step;
    // updateDragStep recomputes it for the current range.
    void setDragResolution(qint64 pixels);
    void updateDragStep();

    // These take effect at the next value shown.
    void setDisplayOffset(qint64 offset) { displayOffset = offset; }
    void setDisplayBase(DisplayBase base) { displayBase = base; }
    void setDefaultValue(quint64 value) { defaultValue_ = value; }

    void setWheelStep(int step) { wheelStep = step; }
    void setKeyStep(int step) { keyStep = step; }
    void setEmitInterval(int ms);
    // The trailing report's delay alone (tests shorten it; setEmitInterval sets it to twice the
    // interval).
    void setTrailingEmitDelay(int ms) { emitTimer.setInterval(ms); }

    // EditorPartsMixin
    void setValue(const QString &value) override;
    void setValue(const QVariant &value) override;
    QWidget *widget() override { return this; }
    void setItemList(const QStringList &items) override;
    QString valueString() const override;
    void setParameterAttrib(const PsParameterAttrib *attrib) override;
    int valueDistance(const QString &from, const QString &to) const override;
    QString steppedValue(const QString &value, int steps) const override;
    // The wheel.
    bool stepsFromShownValue(const QEvent *event) const override;

signals:
    void valueChanged(quint64 value);
    void valueChanged(QString text);
    void psDataChangeRequired(QString text);

protected:
    virtual qint64 toDisplayValue(quint64 value);
    virtual qint64 fromDisplayValue(qint64 number);
    virtual void emitValue(quint64 value);

    void wheelEvent(QWheelEvent *event) override;

private slots:
    void setValueByDrag(int dx);
    void setValueByLineEdit();
    void setValueByLineEditKeyEvent(int key);
    void changeLineEditTextColor();
    void resetLineEditTextColor();
    void timerSlot();
    void emitPsDataChangeRequired(QString text);

private:
    void applyValue(quint64 value);
    void setValueThrottled(quint64 value);
    static quint64 addWithSaturation(quint64 value, qint64 delta);

    std::unique_ptr<Ui::SimpleFader> form;
    quint64 maximum_ = 100;
    quint64 minimum_ = 0;
    quint64 value_ = 0;
    quint64 defaultValue_ = 0;
    qint64 displayOffset = 0;
    int dragStep = 1;
    int emitInterval = DefaultEmitInterval;
    int wheelStep = 1;
    int keyStep = 1;
    DisplayBase displayBase = Decimal;
    qint64 dragResolution = 256;
    QElapsedTimer lastEmitTime;
    QTimer emitTimer;
    quint64 pendingValue = 0;
    QColor textColor;
};

} // namespace kub::ted::gui
