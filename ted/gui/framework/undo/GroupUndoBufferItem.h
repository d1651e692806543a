#pragma once

// The undo entry of one action that wrote through several entries (a value and its correction, a
// selector and the hidden switch it sets, a change and the keys it spread to): undo puts them
// back last first, redo makes them again first first.

#include <ted/gui/framework/undo/UndoBufferItem.h>

#include <QList>

#include <memory>

namespace kub::ted::gui {

class GroupUndoBufferItem : public UndoBufferItem
{
public:
    explicit GroupUndoBufferItem(const QList<std::shared_ptr<UndoBufferItem>> &items);

    const QList<std::shared_ptr<UndoBufferItem>> &items() const { return items_; }

    GroupUndoBufferItem *clone() const override;
    // Valid with at least one entry.
    bool isValid() const override;
    // What any of its entries writes.
    QList<StepValue> writtenValues() const override;
    // Every entry is applied under this entry's owner.
    void apply(bool redo) override;

private:
    QList<std::shared_ptr<UndoBufferItem>> items_;
};

} // namespace kub::ted::gui
