#pragma once

// The undo entry of a group paste: per data key the text before and after, written back into
// the pasting editor's container; sent to the instrument, or stored only where the instrument
// derives the values itself.

#include <ted/gui/framework/undo/EditorClipboard.h>
#include <ted/gui/framework/undo/UndoBufferItem.h>

#include <QList>

namespace kub::ted::gui {

class EditorWidgetBase;

class CopyAndPasteUndoBufferItem : public UndoBufferItem
{
public:
    enum class Delivery { Send, StoreOnly };

    CopyAndPasteUndoBufferItem(EditorWidgetBase *editor, const QList<PastedValue> &entries,
                               Delivery delivery = Delivery::Send);

    EditorWidgetBase *editor() const { return editor_; }
    const QList<PastedValue> &entries() const { return entries_; }

    CopyAndPasteUndoBufferItem *clone() const override;
    void apply(bool redo) override;
    QList<StepValue> writtenValues() const override;

private:
    EditorWidgetBase *editor_;
    QList<PastedValue> entries_;
    Delivery delivery_;
};

} // namespace kub::ted::gui
