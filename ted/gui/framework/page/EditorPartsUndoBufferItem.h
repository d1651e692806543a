#pragma once

// The undo entry of a change made through parts: per part the value text before and after, and
// the block numbers the part had then. A page that retargets its parts (a drum key, a wave split
// page, a piano key) may show another block when the entry is applied; the entry still writes
// into the block that changed.

#include <ted/gui/framework/undo/UndoBufferItem.h>

#include <sk/source/ps/PsCatalog.h>

#include <QList>
#include <QString>

#include <functional>

namespace kub::ted::gui {

class EditorPartsMixin;

class EditorPartsUndoBufferItem : public UndoBufferItem
{
public:
    struct Entry {
        EditorPartsMixin *part = nullptr;
        QString oldValue;
        QString newValue;
        skpr::sysex::BlockNumber block;
    };

    EditorPartsUndoBufferItem() = default;

    // Notes the part's block numbers as they are now.
    void append(EditorPartsMixin *part, const QString &oldValue, const QString &newValue);
    const QList<Entry> &entries() const { return entries_; }
    bool isEmpty() const { return entries_.isEmpty(); }

    EditorPartsUndoBufferItem *clone() const override;
    // Every part settled: none is in the middle of a drag.
    bool isSettled() const;
    // Valid with at least one entry, every part settled and at least one value changed.
    bool isValid() const override;
    // Writes the old (undo) or new (redo) texts, stored and sent, and shows them; records nothing.
    // A part whose write recalls data is left alone where its value does not change.
    void apply(bool redo) override;
    // What each part writes under the block numbers of the change.
    QList<StepValue> writtenValues() const override;
    static QList<StepValue> writtenValuesOf(const Entry &entry);
    // The entries keep answers true for, in order.
    EditorPartsUndoBufferItem filtered(const std::function<bool(const Entry &)> &keep) const;

    // Set while an entry is being applied.
    static bool isApplying();

private:
    QList<Entry> entries_;
};

} // namespace kub::ted::gui
