/*
 * Sets recorded sync buttons to their states before a change, or on redo after it, skipping keys
 * that are not an IlluminatedSwitchButton.
 */
#include <ted/gui/framework/undo/SynchronizerUndoBufferItem.h>

#include <ted/gui/framework/undo/UndoBuffer.h>
#include <ted/gui/framework/widgets/IlluminatedSwitchButton.h>

namespace kub::ted::gui {

SynchronizerUndoBufferItem::SynchronizerUndoBufferItem(const States &before, const States &after)
    : before_(before), after_(after)
{
}

SynchronizerUndoBufferItem *SynchronizerUndoBufferItem::clone() const
{
    return new SynchronizerUndoBufferItem(before_, after_);
}

void SynchronizerUndoBufferItem::apply(bool redo)
{
    // The owning buffer is suspended for the whole loop, so whatever setState triggers appends
    // nothing there.
    const UndoBuffer::Suspension quiet(owner);
    const States &states = redo ? after_ : before_;
    for (auto it = states.cbegin(); it != states.cend(); ++it)
        if (auto *button = qobject_cast<kub::IlluminatedSwitchButton *>(it.key()))
            button->setState(it.value());
}

} // namespace kub::ted::gui
