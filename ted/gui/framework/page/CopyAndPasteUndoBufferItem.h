#pragma once

// The undo entry of a group paste: per data key the text before and after, written back into
// the pasting editor's container.

#include <ted/gui/framework/undo/EditorClipboard.h>
#include <ted/gui/framework/undo/UndoBufferItem.h>

#include <QList>

namespace kub::ted::gui {

class EditorWidgetBase;

class CopyAndPasteUndoBufferItem : public UndoBufferItem
{
public:
    CopyAndPasteUndoBufferItem(EditorWidgetBase *editor, const QList<PastedValue> &entries);

    EditorWidgetBase *editor() const { return editor_; }
    const QList<PastedValue> &entries() const { return entries_; }

    CopyAndPasteUndoBufferItem *clone() const override;
    void apply(bool redo) override;

private:
    EditorWidgetBase *editor_;
    QList<PastedValue> entries_;
};

} // namespace kub::ted::gui
