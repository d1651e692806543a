/*
 * Converts, compares and steps the decimal texts of numeric editor parts, and passes variants and
 * input events on in a form those parts can use. The text functions work in 64 bits and narrow
 * only after clamping, so extreme operands cannot overflow.
 */
#include <ted/gui/framework/controls/SliderPartValues.h>

#include <ted/gui/framework/page/EditorPartsMixin.h>

#include <QAbstractSlider>
#include <QKeyEvent>
#include <QVariant>

#include <algorithm>
#include <limits>

namespace kub::ted::gui {

int integerValueDistance(const QString &from, const QString &to)
{
    bool ok = false;
    const int f = from.toInt(&ok);
    if (!ok)
        return 0;
    // From -2147483648 to 2147483647 is 4294967295, which the clamp below cuts to 2147483647.
    const qint64 distance = qint64(to.toInt()) - f;
    return int(std::clamp<qint64>(distance, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

QString steppedIntegerValue(const QString &value, int steps, int minimum, int maximum)
{
    bool ok = false;
    const int v = value.toInt(&ok);
    if (!ok)
        return value;
    // An inverted range collapses to minimum, because std::clamp needs its upper bound no lower
    // than its lower one.
    return QString::number(std::clamp<qint64>(qint64(v) + steps, minimum, std::max(minimum, maximum)));
}

void setSliderPartVariant(QAbstractSlider *slider, EditorPartsMixin *part, const QVariant &value)
{
    const int before = slider->value();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
        slider->setValue(value.toInt());
        break;
    case QMetaType::QString:
        part->setValue(value.toString());
        break;
    default:
        break;
    }
    // QAbstractSlider::setValue is silent for an equal value, so the report is made by hand.
    if (slider->value() == before)
        emit slider->valueChanged(before);
}

bool isStepInput(const QEvent *event)
{
    if (event->type() == QEvent::Wheel)
        return true;
    if (event->type() != QEvent::KeyPress)
        return false;
    switch (static_cast<const QKeyEvent *>(event)->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

} // namespace kub::ted::gui
