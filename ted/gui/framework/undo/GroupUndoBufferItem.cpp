/*
 * Treats a list of undo items as one entry, passing each call on to them.
 */
#include <ted/gui/framework/undo/GroupUndoBufferItem.h>

#include <algorithm>

namespace kub::ted::gui {

GroupUndoBufferItem::GroupUndoBufferItem(const QList<std::shared_ptr<UndoBufferItem>> &items) : items_(items)
{
}

GroupUndoBufferItem *GroupUndoBufferItem::clone() const
{
    QList<std::shared_ptr<UndoBufferItem>> copies;
    // The items are cloned too, since apply() writes owner into them and shared ones would change
    // under both groups.
    for (const std::shared_ptr<UndoBufferItem> &item : items_)
        copies << std::shared_ptr<UndoBufferItem>(item->clone());
    return new GroupUndoBufferItem(copies);
}

bool GroupUndoBufferItem::isValid() const
{
    return !items_.isEmpty();
}

QList<StepValue> GroupUndoBufferItem::writtenValues() const
{
    QList<StepValue> values;
    for (const std::shared_ptr<UndoBufferItem> &item : items_)
        values << item->writtenValues();
    return values;
}

void GroupUndoBufferItem::apply(bool redo)
{
    QList<std::shared_ptr<UndoBufferItem>> order = items_;
    // If two items took one key from 1 to 2 and from 2 to 3, undo must end with the first one's 1;
    // in stored order it would end at 2.
    if (!redo)
        std::reverse(order.begin(), order.end());
    for (const std::shared_ptr<UndoBufferItem> &item : std::as_const(order)) {
        item->owner = owner;
        item->apply(redo);
    }
}

} // namespace kub::ted::gui
