/*
 * Ties a QSlider to a parameter through valueChanged(), whose number is shown in a tooltip and
 * reported as text. Press and release of the handle go to the slider mixin, which treats the moves
 * between them as one drag and may ask for a last report at the release. The wheel is handled here
 * instead of by QSlider, but its change takes the same valueChanged() route.
 */
#include <ted/gui/framework/controls/EditorPartsSlider.h>

#include <sk/source/base/CheckedConnect.h>
#include <ted/gui/framework/controls/SliderPartValues.h>

#include <QCursor>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>

namespace kub::ted::gui {

// The slider mixin is given this object's part interface, which is already built because it comes
// earlier in the list of bases.
EditorPartsSlider::EditorPartsSlider(QWidget *parent) : QSlider(parent), EditorPartsSliderMixin(this)
{
    kub::checkedConnect(this, SIGNAL(valueChanged(int)), this, SLOT(emitPsDataChangeRequired(int)));
    kub::checkedConnect(this, SIGNAL(sliderPressed()), this, SLOT(onSliderPressed()));
    kub::checkedConnect(this, SIGNAL(sliderReleased()), this, SLOT(onSliderReleased()));
}

void EditorPartsSlider::setValue(const QString &value)
{
    setValue(value.toInt());
}

void EditorPartsSlider::setValue(const QVariant &value)
{
    setSliderPartVariant(this, this, value);
}

QWidget *EditorPartsSlider::widget()
{
    return this;
}

void EditorPartsSlider::setItemList(const QStringList &)
{
}

QString EditorPartsSlider::valueString() const
{
    return QString::number(value());
}

void EditorPartsSlider::setParameterAttrib(const PsParameterAttrib *attrib)
{
    // The range goes first, or the default would be clamped to the old one: on a new QSlider, 0 to
    // 99, a default of 100 would end as 99. attrib must not be null.
    setRange(attrib->min, attrib->max);
    setValue(attrib->defaultValue);
    displayOffset_ = attrib->displayOffset;
}

int EditorPartsSlider::valueDistance(const QString &from, const QString &to) const
{
    return integerValueDistance(from, to);
}

QString EditorPartsSlider::steppedValue(const QString &value, int steps) const
{
    return steppedIntegerValue(value, steps, minimum(), maximum());
}

bool EditorPartsSlider::isValueSettled() const
{
    // Both part bases have a function of this name; unqualified, this call would recurse into
    // itself.
    return EditorPartsSliderMixin::isValueSettled();
}

bool EditorPartsSlider::isChangeRefused() const
{
    return isDragRefused();
}

QString EditorPartsSlider::currentPsDataValue()
{
    return EditorPartsSliderMixin::currentPsDataValue();
}

bool EditorPartsSlider::stepsFromShownValue(const QEvent *event) const
{
    if (isStepInput(event))
        return true;
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    // A press on the handle starts a drag, and the button that sets the value sets one of its own;
    // beside the handle the page button pages from the value shown.
    const auto *press = static_cast<const QMouseEvent *>(event);
    // The style hint is a mask of buttons: with left and middle in it, a left press passes and a
    // right press gives 0 and fails.
    const auto sets = [this, press](QStyle::StyleHint buttons) {
        return (press->button() & style()->styleHint(buttons, nullptr, this)) == press->button();
    };
    // A button that is in both masks counts as setting the value, in the order in which QSlider
    // tests them.
    if (sets(QStyle::SH_Slider_AbsoluteSetButtons) || !sets(QStyle::SH_Slider_PageSetButtons))
        return false;
    QStyleOptionSlider option;
    // The handle's place follows from the current value, so the answer is right only before
    // QSlider has handled the press.
    initStyleOption(&option);
    return style()->hitTestComplexControl(QStyle::CC_Slider, &option, press->position().toPoint(), this)
           != QStyle::SC_SliderHandle;
}

void EditorPartsSlider::mouseMoveEvent(QMouseEvent *event)
{
    QSlider::mouseMoveEvent(event);
    // QSlider ignores moves while the handle isn't held, so only a drag shows the tooltip, also
    // when the value stays at an end of the range.
    if (event->isAccepted())
        showValueToolTip(value());
}

void EditorPartsSlider::wheelEvent(QWheelEvent *event)
{
    setFocus(Qt::OtherFocusReason);
    const int delta = event->angleDelta().y();
    // A purely horizontal turn is left to QSlider.
    if (delta == 0) {
        QSlider::wheelEvent(event);
        return;
    }
    // One step per turn, whatever the single step; the slider clamps it.
    setValue(int(std::clamp<qint64>(qint64(value()) + (delta > 0 ? 1 : -1), minimum(), maximum())));
    // Accepted even when the value stays at an end of the range, so that a scroll area around the
    // slider doesn't scroll instead.
    event->accept();
}

void EditorPartsSlider::emitPsDataChangeRequired(QString value)
{
    emit psDataChangeRequired(value);
    lastValue = value;
}

void EditorPartsSlider::emitPsDataChangeRequired(int value)
{
    showValueToolTip(value);
    emitPsDataChangeRequired(QString::number(value));
}

void EditorPartsSlider::onSliderPressed()
{
    onDragPressed();
}

void EditorPartsSlider::onSliderReleased()
{
    // The slider is no longer down when this signal comes, so unlike the reports during the drag
    // this one can count as settled.
    onDragReleased([this] { emitPsDataChangeRequired(value()); });
}

void EditorPartsSlider::showValueToolTip(int value)
{
    // A value set while the slider is hidden pops up no tooltip.
    if (!isVisible())
        return;
    const QPoint at = underMouse() ? QCursor::pos() : mapToGlobal(QPoint(0, 0));
    // A value of 64 with an offset of 64 shows 0; the 64-bit subtraction can't overflow.
    QToolTip::showText(at, QString::number(qint64(value) - displayOffset_));
}

} // namespace kub::ted::gui

#include "moc_EditorPartsSlider.cpp"
