/*
 * Gives entries their defaults, valid and writing no values, and a null entry whose apply does
 * nothing.
 */
#include <ted/gui/framework/undo/UndoBufferItem.h>

namespace kub::ted::gui {

UndoBufferItem::~UndoBufferItem() = default;

bool UndoBufferItem::isValid() const
{
    return true;
}

QList<StepValue> UndoBufferItem::writtenValues() const
{
    return {};
}

NullUndoBufferItem *NullUndoBufferItem::clone() const
{
    return new NullUndoBufferItem;
}

void NullUndoBufferItem::apply(bool)
{
}

} // namespace kub::ted::gui
