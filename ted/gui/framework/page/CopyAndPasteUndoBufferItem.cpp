#include <ted/gui/framework/page/CopyAndPasteUndoBufferItem.h>

#include <ted/gui/framework/page/EditorWidgetBase.h>
#include <ted/gui/framework/undo/UndoBuffer.h>

#include <ted/data/PsDataContainer.h>

namespace kub::ted::gui {

CopyAndPasteUndoBufferItem::CopyAndPasteUndoBufferItem(EditorWidgetBase *editor, const QList<PastedValue> &entries)
    : editor_(editor), entries_(entries)
{
}

CopyAndPasteUndoBufferItem *CopyAndPasteUndoBufferItem::clone() const
{
    return new CopyAndPasteUndoBufferItem(editor_, entries_);
}

void CopyAndPasteUndoBufferItem::apply(bool redo)
{
    const UndoBuffer::Suspension quiet(owner);
    data::PsDataContainer *container = editor_->psDataContainer();
    for (const PastedValue &e : std::as_const(entries_))
        container->setValueStringByKey(e.key, redo ? e.newText : e.oldText);
    editor_->reloadAllParts();
}

} // namespace kub::ted::gui
