/*
 * Notes the text each key had before a change and, once the part has settled, puts the keys that
 * really differ into one undo item. noteBefore has to run before the key is written, or the new
 * text would be kept as the old one.
 */
#include <ted/gui/framework/page/SpreadUndoRecorder.h>

#include <ted/gui/framework/page/CopyAndPasteUndoBufferItem.h>
#include <ted/gui/framework/page/EditorPartsMixin.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <ted/data/PsDataContainer.h>

namespace kub::ted::gui {

void SpreadUndoRecorder::noteBefore(data::PsDataContainer *container, const QString &key)
{
    if (before_.contains(key))
        return;
    keys_ << key;
    before_.insert(key, container->valueStringByKey(key));
}

void SpreadUndoRecorder::recordIfSettled(EditorWidgetBase *page, const EditorPartsMixin *part)
{
    if (!part->isValueSettled())
        return;
    data::PsDataContainer *container = page->psDataContainer();
    QList<PastedValue> changed;
    for (const QString &key : std::as_const(keys_)) {
        const QString now = container->valueStringByKey(key);
        // A key that went from 5 to 9 and back to 5 is left out.
        if (now != before_.value(key))
            changed << PastedValue{key, before_.value(key), now};
    }
    keys_.clear();
    before_.clear();
    if (!changed.isEmpty())
        page->appendUndoBufferItem(CopyAndPasteUndoBufferItem(page, changed));
}

} // namespace kub::ted::gui
