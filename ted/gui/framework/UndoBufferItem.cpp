/*
 * Supplies the base behaviour of undo items: valid unless a subclass decides otherwise, with a
 * null item that clones to a fresh one.
 */
#include "UndoBufferItem.h"

namespace kub::ted::gui {

UndoBufferItem::~UndoBufferItem() = default;

bool UndoBufferItem::isValid() const
{
    return true;
}

NullUndoBufferItem *NullUndoBufferItem::clone() const
{
    return new NullUndoBufferItem;
}

} // namespace kub::ted::gui
