/*
 * Keeps two full copies of a page's state and hands the page the one that undo or redo asks for.
 */
#include <ted/gui/editors/dsp/DspStateUndoBufferItem.h>

#include <ted/gui/framework/undo/UndoBuffer.h>

#include <utility>

namespace kub::ted::gui {

DspStateUndoBufferItem::DspStateUndoBufferItem(DspEditorWidget *page, DspEditorWidget::State before,
                                               DspEditorWidget::State after)
    : page_(page), before_(std::move(before)), after_(std::move(after))
{
}

DspStateUndoBufferItem *DspStateUndoBufferItem::clone() const
{
    // The copy has its own states but refers to the same page, which the entry does not own.
    return new DspStateUndoBufferItem(page_, before_, after_);
}

void DspStateUndoBufferItem::apply(bool redo)
{
    // Has to live until restoreState returns, so that the buffer stays suspended throughout the
    // restore.
    const UndoBuffer::Suspension quiet(owner);
    page_->restoreState(redo ? after_ : before_);
}

QList<StepValue> DspStateUndoBufferItem::writtenValues() const
{
    QList<StepValue> values;
    // A key present in both states is listed twice.
    for (const DspEditorWidget::State *state : {&before_, &after_})
        for (const auto &[key, text] : state->values)
            values << StepValue{page_->psDataContainer(), key};
    return values;
}

bool DspStateUndoBufferItem::isValid() const
{
    return before_ != after_;
}

} // namespace kub::ted::gui
