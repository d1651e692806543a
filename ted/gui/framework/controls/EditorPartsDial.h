#pragma once

#include <ted/gui/framework/page/EditorPartsMixin.h>
#include <ted/gui/framework/widgets/UpDownDial.h>

#include <QColor>

namespace kub::ted::gui {

// A parameter as a knob, turned by vertical drags and the wheel. It paints a coloured ring
// segment from a centre value (the parameter's display offset) to its value, and reports every
// change of its value as decimal text, also one the program made.
class EditorPartsDial : public kub::UpDownDial, public EditorPartsMixin
{
    Q_OBJECT

public:
    // The ring segment: Qt's counter-clockwise degrees from three o'clock, and its brush.
    struct RingSegment {
        int startAngle = 0;
        int sweepAngle = 0;
        QColor colour;
    };

    explicit EditorPartsDial(QWidget *parent = nullptr);

    using QAbstractSlider::setValue;

    int centerValue() const { return centerValue_; }
    void setCenterValue(int value);
    int defaultValue() const { return defaultValue_; }
    void setDefaultValue(int value) { defaultValue_ = value; }
    int dragResolution() const { return dragResolution_; }
    // Pixels of drag for the whole range; the range's changes do not update it (updateDragStep).
    void setDragResolution(int pixels);
    void updateDragStep();

    // A text that is no number shows the default value.
    void setValue(const QString &value) override;
    // Always ends in exactly one change report, even when the value stays.
    void setValue(const QVariant &value) override;
    QWidget *widget() override;
    void setItemList(const QStringList &items) override;
    QString valueString() const override;
    void setParameterAttrib(const PsParameterAttrib *attrib) override;
    int valueDistance(const QString &from, const QString &to) const override;
    QString steppedValue(const QString &value, int steps) const override;
    // The wheel and the keys; a press turns the dial by dragging from where it is.
    bool stepsFromShownValue(const QEvent *event) const override;

    // What the dial paints: the segment from the centre to the value (a sweep of 0 paints
    // none), and the knob's colour.
    RingSegment ringSegment() const;
    QColor knobColour() const;

    // Degrees added to the ring's travel: the whole range spans 300 + n degrees from 120 + n
    // degrees clockwise of three o'clock, so a dial can reach a little further round.
    int arcExtension = 0;

signals:
    void psDataChangeRequired(QString value);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private slots:
    void emitPsDataChangeRequired(QString value);
    void emitPsDataChangeRequired(int value);

private:
    // The travel of 300 degrees plus the extension: the minimum at 0, the maximum at -(300 + n),
    // truncated; 0 for an empty range.
    int angle(int value) const;

    int centerValue_ = 0;
    int defaultValue_ = 0;
    int dragResolution_ = 256;
};

} // namespace kub::ted::gui
