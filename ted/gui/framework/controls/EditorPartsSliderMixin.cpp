#include <ted/gui/framework/controls/EditorPartsSliderMixin.h>

#include <ted/gui/framework/page/EditorPartsMixin.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <QAbstractSlider>

#include <utility>

namespace kub::ted::gui {

namespace {

bool isHeldDown(EditorPartsMixin *part)
{
    const auto *slider = qobject_cast<const QAbstractSlider *>(part->widget());
    return slider && slider->isSliderDown();
}

// The text stored for the part's key in its owner's container; null without one.
QString storedText(EditorPartsMixin *part)
{
    data::PsDataContainer *container = part->owner ? part->owner->psDataContainer() : nullptr;
    return container ? part->psDataValue(container) : QString();
}

} // namespace

EditorPartsSliderMixin::EditorPartsSliderMixin(EditorPartsMixin *part) : part_(part), dragGroup_{part}
{
}

EditorPartsSliderMixin::~EditorPartsSliderMixin() = default;

QList<EditorPartsSliderMixin *> EditorPartsSliderMixin::affectedSliders() const
{
    QList<EditorPartsSliderMixin *> sliders;
    if (!part_->owner)
        return sliders;
    for (EditorPartsMixin *p : part_->owner->affectedParts(part_))
        if (auto *slider = dynamic_cast<EditorPartsSliderMixin *>(p); slider && slider->part_->owner)
            sliders << slider;
    return sliders;
}

void EditorPartsSliderMixin::captureValueAtPress()
{
    capturedValue_ = storedText(part_);
}

void EditorPartsSliderMixin::captureAffectedAtPress()
{
    for (EditorPartsSliderMixin *slider : affectedSliders())
        slider->capturedValue_ = storedText(slider->part_);
}

bool EditorPartsSliderMixin::valueChangedSincePress() const
{
    if (!part_->owner)
        return true;
    for (EditorPartsSliderMixin *slider : affectedSliders())
        if (storedText(slider->part_) != slider->capturedValue_)
            return true;
    return false;
}

bool EditorPartsSliderMixin::isValueSettled() const
{
    if (!part_->owner)
        return !isHeldDown(part_);
    for (EditorPartsMixin *p : dragGroup_)
        if (isHeldDown(p))
            return false;
    for (EditorPartsMixin *p : part_->owner->affectedParts(part_))
        if (isHeldDown(p))
            return false;
    return true;
}

QString EditorPartsSliderMixin::currentPsDataValue()
{
    if (isValueSettled() && !capturedValue_.isEmpty())
        return std::exchange(capturedValue_, QString());
    return part_->EditorPartsMixin::currentPsDataValue();
}

void EditorPartsSliderMixin::onDragPressed()
{
    // The drag's first step is sent before its step is recorded: what it puts back is taken now,
    // after the page read its data where it must, and before the moves made meanwhile come. A
    // refused press told the user once; the drag writes nothing at any step.
    const auto pressed = [this](bool refused) {
        dragRefused_ = refused;
        captureValueAtPress();
        captureAffectedAtPress();
    };
    if (part_->owner)
        part_->owner->pressDrag(part_, pressed);
    else
        pressed(false);
}

void EditorPartsSliderMixin::onDragReleased(const std::function<void()> &report)
{
    if (!std::exchange(dragRefused_, false) && valueChangedSincePress())
        report();
    capturedValue_.clear();
    for (EditorPartsSliderMixin *slider : affectedSliders())
        slider->capturedValue_.clear();
}

} // namespace kub::ted::gui
