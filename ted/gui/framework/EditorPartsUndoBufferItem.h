#pragma once

// The undo entry of a change made through parts: per part the value text before and after.

#include "UndoBufferItem.h"

#include <QList>
#include <QString>

namespace kub::ted::gui {

class EditorPartsMixin;

class EditorPartsUndoBufferItem : public UndoBufferItem
{
public:
    struct Entry {
        EditorPartsMixin *part = nullptr;
        QString oldValue;
        QString newValue;
    };

    EditorPartsUndoBufferItem() = default;

    void append(EditorPartsMixin *part, const QString &oldValue, const QString &newValue);
    const QList<Entry> &entries() const { return entries_; }
    bool isEmpty() const { return entries_.isEmpty(); }

    EditorPartsUndoBufferItem *clone() const override;
    // Valid with at least one entry, every part settled and at least one value changed.
    bool isValid() const override;

private:
    QList<Entry> entries_;
};

} // namespace kub::ted::gui
