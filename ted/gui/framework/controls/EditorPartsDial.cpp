/*
 * Shows and edits an integer parameter as a round dial whose ring wedge runs from the centre value
 * to the current one. setParameterAttrib loads the range, default and centre, and value changes
 * leave through valueChanged as decimal text. For painting, angle places a value on the ring,
 * ringSegment makes a start and a sweep of two such angles, and paintEvent fills the wedge and
 * covers its middle with the knob. The drag step depends on the range, so it has to be computed
 * again after a range change.
 */
#include <ted/gui/framework/controls/EditorPartsDial.h>

#include <sk/source/base/CheckedConnect.h>
#include <ted/gui/framework/controls/SliderPartValues.h>

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>
#include <QWheelEvent>

#include <algorithm>

namespace kub::ted::gui {

namespace {

// One colour set for all dials: enabled, disabled.
struct DialColours {
    // The first two colour the wedge for a value above or below the centre value.
    QColor above, below, knob, focusedKnob;
};
const DialColours kEnabledColours{QColor(51, 255, 0), QColor(237, 0, 126), QColor(32, 32, 48), QColor(0, 0, 102)};
const DialColours kDisabledColours{QColor(Qt::darkCyan), QColor(Qt::darkMagenta), QColor(204, 204, 204),
                                   QColor(Qt::darkYellow)};

// All dials share one style object, which lives as long as the application.
QStyle *sharedDialStyle()
{
    // The QPointer turns null when the application deletes the style, so a later call creates a
    // new one instead of using a dangling pointer.
    static QPointer<QStyle> style;
    if (!style) {
        style = QStyleFactory::create(QStringLiteral("Fusion"));
        if (style && QCoreApplication::instance())
            style->setParent(QCoreApplication::instance());
    }
    return style;
}

} // namespace

EditorPartsDial::EditorPartsDial(QWidget *parent) : kub::UpDownDial(parent)
{
    if (QStyle *style = sharedDialStyle())
        setStyle(style);
    kub::checkedConnect(this, SIGNAL(valueChanged(int)), this, SLOT(emitPsDataChangeRequired(int)));
    setFocusPolicy(Qt::StrongFocus);
}

void EditorPartsDial::setCenterValue(int value)
{
    centerValue_ = value;
    update();
}

void EditorPartsDial::setDragResolution(int pixels)
{
    dragResolution_ = pixels;
    // A range of 0 to 127 over 254 pixels gives 0.5 per pixel. The difference is taken in 64 bits
    // because it may exceed an int, and a resolution of 0 or less leaves the previous step in
    // force.
    if (pixels > 0)
        setValuePerPixel(double(qint64(maximum()) - minimum()) / pixels);
}

void EditorPartsDial::updateDragStep()
{
    setDragResolution(dragResolution_);
}

void EditorPartsDial::setValue(const QString &value)
{
    bool ok = false;
    const int v = value.toInt(&ok);
    // Text that is no integer, or too large for an int, selects the default taken from the last
    // parameter attributes.
    setValue(ok ? v : defaultValue_);
}

void EditorPartsDial::setValue(const QVariant &value)
{
    setSliderPartVariant(this, this, value);
}

QWidget *EditorPartsDial::widget()
{
    return this;
}

void EditorPartsDial::setItemList(const QStringList &)
{
}

QString EditorPartsDial::valueString() const
{
    return QString::number(value());
}

void EditorPartsDial::setParameterAttrib(const PsParameterAttrib *attrib)
{
    // The range comes first because a slider clamps values to its limits; set earlier, the default
    // could be cut to the old ones. The attributes must not be null.
    setRange(attrib->min, attrib->max);
    setValue(attrib->defaultValue);
    centerValue_ = attrib->displayOffset;
    defaultValue_ = attrib->defaultValue;
    updateDragStep();
    update();
}

int EditorPartsDial::valueDistance(const QString &from, const QString &to) const
{
    return integerValueDistance(from, to);
}

QString EditorPartsDial::steppedValue(const QString &value, int steps) const
{
    return steppedIntegerValue(value, steps, minimum(), maximum());
}

int EditorPartsDial::angle(int value) const
{
    const qint64 range = qint64(maximum()) - minimum();
    // Negative because Qt counts angles counterclockwise while the dial grows clockwise. If
    // arcExtension is 0, value 50 in a range of 0 to 100 gives -150. An empty range gives 0
    // instead of dividing by zero.
    return range == 0 ? 0 : int((qint64(value) - minimum()) * -(300 + arcExtension) / range);
}

EditorPartsDial::RingSegment EditorPartsDial::ringSegment() const
{
    const DialColours &colours = isEnabled() ? kEnabledColours : kDisabledColours;
    const int centre = angle(centerValue_);
    // If arcExtension is 0, the minimum lies at -120 degrees, the seven o'clock position. A range
    // of 0 to 100 with centre 50 and value 75 then starts at -270, the top of the dial, and sweeps
    // -75, a clockwise wedge in the above colour.
    return {centre - 120 - arcExtension, angle(value()) - centre, qint64(value()) - centerValue_ < 0 ? colours.below : colours.above};
}

QColor EditorPartsDial::knobColour() const
{
    const DialColours &colours = isEnabled() ? kEnabledColours : kDisabledColours;
    return hasFocus() ? colours.focusedKnob : colours.knob;
}

void EditorPartsDial::focusInEvent(QFocusEvent *event)
{
    kub::UpDownDial::focusInEvent(event);
    // The knob's colour depends on the focus, so a repaint is needed here and when the focus
    // leaves.
    update();
}

void EditorPartsDial::focusOutEvent(QFocusEvent *event)
{
    kub::UpDownDial::focusOutEvent(event);
    update();
}

bool EditorPartsDial::stepsFromShownValue(const QEvent *event) const
{
    return isStepInput(event);
}

void EditorPartsDial::wheelEvent(QWheelEvent *event)
{
    // Qt::StrongFocus covers Tab and click but not the wheel, so turning the wheel has to take the
    // focus explicitly.
    setFocus(Qt::OtherFocusReason);
    kub::UpDownDial::wheelEvent(event);
}

void EditorPartsDial::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(102, 102, 102));
    pen.setCosmetic(true);
    painter.setPen(pen);

    // The wedge starts at the middle of the dial's size; the forms give every dial equal minimum
    // and maximum sizes, and a dial without a maximum uses its own size.
    const RingSegment segment = ringSegment();
    // A zero sweep would still leave the outline of a line from the centre to the ring. It also
    // occurs just off the centre value: if arcExtension is 0, one step from 0 in a range of 0 to
    // 1000 is 0.3 degrees, cut to 0.
    if (segment.sweepAngle != 0) {
        const QPointF centre(std::min(maximumWidth(), width()) * 0.5, std::min(maximumHeight(), height()) * 0.5);
        QPainterPath path(centre);
        // arcTo first joins the centre to the start of the arc, and closing the path adds the
        // other edge of the wedge.
        path.arcTo(QRectF(rect().adjusted(2, 2, -2, -2)), segment.startAngle, segment.sweepAngle);
        path.closeSubpath();
        painter.setBrush(segment.colour);
        painter.drawPath(path);
    }
    painter.setBrush(knobColour());
    // Drawn after the wedge and inset three pixels further, so only a narrow band of the wedge
    // stays visible around the knob.
    painter.drawEllipse(rect().adjusted(5, 5, -5, -5));
}

void EditorPartsDial::emitPsDataChangeRequired(QString value)
{
    emit psDataChangeRequired(value);
    lastValue = value;
}

void EditorPartsDial::emitPsDataChangeRequired(int value)
{
    // QString::number writes plain decimal digits, the form that valueString returns and setValue
    // parses.
    emitPsDataChangeRequired(QString::number(value));
}

} // namespace kub::ted::gui

#include "moc_EditorPartsDial.cpp"
