/*
 * Undoes and redoes a paste by writing the old or the new texts of its entries back under their
 * keys, then reloading the editor's parts once at the end.
 */
#include <ted/gui/framework/page/CopyAndPasteUndoBufferItem.h>

#include <ted/gui/framework/page/EditorWidgetBase.h>
#include <ted/gui/framework/undo/UndoBuffer.h>

#include <ted/data/PsDataContainer.h>

namespace kub::ted::gui {

CopyAndPasteUndoBufferItem::CopyAndPasteUndoBufferItem(EditorWidgetBase *editor, const QList<PastedValue> &entries,
                                                       Delivery delivery)
    : editor_(editor), entries_(entries), delivery_(delivery)
{
}

CopyAndPasteUndoBufferItem *CopyAndPasteUndoBufferItem::clone() const
{
    // The copy works on the same editor but has its own list of entries.
    return new CopyAndPasteUndoBufferItem(editor_, entries_, delivery_);
}

QList<StepValue> CopyAndPasteUndoBufferItem::writtenValues() const
{
    QList<StepValue> values;
    for (const PastedValue &e : entries_)
        values << StepValue{editor_->psDataContainer(), e.key};
    return values;
}

void CopyAndPasteUndoBufferItem::apply(bool redo)
{
    // Lives to the end of the method, so it also covers the reload.
    const UndoBuffer::Suspension quiet(owner);
    data::PsDataContainer *container = editor_->psDataContainer();
    for (const PastedValue &e : std::as_const(entries_)) {
        const QString &text = redo ? e.newText : e.oldText;
        data::PsDataKey key;
        // Send hands over the key whole; otherwise it is split first, and an entry whose key
        // cannot be split is skipped.
        if (delivery_ == Delivery::Send)
            container->setValueStringByKey(e.key, text);
        else if (container->splitKey(e.key, key))
            container->setValueString(text, key.psId, key.block, key.index, false);
    }
    editor_->reloadAllParts();
}

} // namespace kub::ted::gui
