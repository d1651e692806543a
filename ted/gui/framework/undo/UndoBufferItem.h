#pragma once

// One entry of an undo history, and the null entry that stands before the first one.

#include <QDateTime>
#include <QSet>
#include <QString>

namespace kub::ted::gui {

class UndoBuffer;

class UndoBufferItem
{
public:
    UndoBufferItem() = default;
    virtual ~UndoBufferItem();

    // A new heap copy of the entry's own members; its time is null and its owner unset.
    virtual UndoBufferItem *clone() const = 0;
    // Puts the change back (false) or makes it again (true).
    virtual void apply(bool redo) = 0;
    // An invalid entry is not recorded.
    virtual bool isValid() const;
    // The data keys of its page's set that applying the entry writes, either way; none in the base
    // (an entry that puts back no value of the set: a switch's state, the key a page shows).
    virtual QSet<QString> writtenKeys() const;

    // When the entry was recorded; null before.
    QDateTime time;
    // The buffer that recorded it.
    UndoBuffer *owner = nullptr;

protected:
    UndoBufferItem(const UndoBufferItem &) = default;
    UndoBufferItem &operator=(const UndoBufferItem &) = default;
};

class NullUndoBufferItem : public UndoBufferItem
{
public:
    NullUndoBufferItem() = default;
    NullUndoBufferItem *clone() const override;
    void apply(bool redo) override;
};

} // namespace kub::ted::gui
