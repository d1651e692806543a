#pragma once

// One entry of an undo history, and the null entry that stands before the first one.

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

namespace kub::ted::data {
class PsDataContainer;
}

namespace kub::ted::gui {

class UndoBuffer;

// A value an undo entry writes: a data key of a parameter set.
struct StepValue {
    data::PsDataContainer *set = nullptr;
    QString key;

    bool operator==(const StepValue &) const = default;
};

inline size_t qHash(const StepValue &value, size_t seed = 0)
{
    return qHashMulti(seed, value.set, value.key);
}

// A value an entry writes and the number it held when the entry was last through.
struct HeldValue {
    StepValue value;
    uint number = 0;
};

class UndoBufferItem
{
public:
    UndoBufferItem() = default;
    virtual ~UndoBufferItem();

    // A new heap copy of the entry's own members; its time is null, its owner unset and it holds
    // nothing yet.
    virtual UndoBufferItem *clone() const = 0;
    // Puts the change back (false) or makes it again (true).
    virtual void apply(bool redo) = 0;
    // An invalid entry is not recorded.
    virtual bool isValid() const;
    // The values applying the entry writes, either way (one may come more than once), read as it
    // writes them: every element a part writes, under the block numbers of the change. None in
    // the base: an entry that puts back no value of a set (a switch's state, the instrument a page
    // shows) is never found stale.
    virtual QList<StepValue> writtenValues() const;

    // When the entry was recorded; null before.
    QDateTime time;
    // The buffer that recorded it.
    UndoBuffer *owner = nullptr;
    // Kept by its history for each value it writes, each once: the number the value held when the
    // entry was last through, done or redone (what it left) or undone (what it found). Undo and
    // redo apply the entry only where every value still holds it. A list, not a hash: most
    // entries write one value, and a long history keeps thousands of them.
    QList<HeldValue> held;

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
