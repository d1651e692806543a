/*
 * Keeps the texts before and after for each changed control, with the block it was bound to, and
 * replays one side on undo or redo. append captures the block, isValid decides whether the change
 * is worth recording, and apply writes through the part and has its page redraw it. Entries hold
 * plain pointers, so the parts must outlive them. A file-wide flag, read through isApplying, tells
 * other code that a replay is running.
 */
#include <ted/gui/framework/page/EditorPartsUndoBufferItem.h>

#include <ted/gui/framework/page/EditorPartsMixin.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>
#include <ted/gui/framework/undo/UndoBuffer.h>

#include <sk/source/gui/services/WaitingNotifierWindow.h>
#include <ted/data/PsDataContainer.h>

#include <algorithm>
#include <iterator>

namespace kub::ted::gui {

namespace {

bool applying = false;

} // namespace

void EditorPartsUndoBufferItem::append(EditorPartsMixin *part, const QString &oldValue, const QString &newValue)
{
    entries_.append({part, oldValue, newValue, part->psBlock()});
}

EditorPartsUndoBufferItem *EditorPartsUndoBufferItem::clone() const
{
    auto *copy = new EditorPartsUndoBufferItem;
    copy->entries_ = entries_;
    return copy;
}

bool EditorPartsUndoBufferItem::isSettled() const
{
    // all_of is true for an empty list, so an entry without parts counts as settled; isValid tests
    // for emptiness itself.
    return std::all_of(entries_.cbegin(), entries_.cend(), [](const Entry &e) { return e.part->isValueSettled(); });
}

bool EditorPartsUndoBufferItem::isValid() const
{
    const auto differs = [](const Entry &e) { return e.oldValue != e.newValue; };
    // One changed part is enough: texts 5 to 5 and 3 to 4 together are valid, 5 to 5 alone is not.
    return !entries_.isEmpty() && isSettled() && std::any_of(entries_.cbegin(), entries_.cend(), differs);
}

void EditorPartsUndoBufferItem::apply(bool redo)
{
    skpr::gui::WaitingNotifierWindow waiting;
    if (std::any_of(entries_.cbegin(), entries_.cend(), [](const Entry &e) { return e.part->waitOnUndo; }))
        waiting.showIfPermitted();

    // The destructor clears the flag also when a write throws out of the loop below.
    struct Applying {
        Applying() { applying = true; }
        ~Applying() { applying = false; }
    } flag;
    // Keeps the owning history quiet until the loop ends, so that what the writes set off does not
    // become a new step.
    const UndoBuffer::Suspension quiet(owner);
    for (const Entry &e : std::as_const(entries_)) {
        // Every other entry is written, an unchanged one too: a tone or an effect type written
        // before it loads values that it puts back.
        if (e.part->writeRecalls && e.oldValue == e.newValue)
            continue;
        EditorWidgetBase *page = e.part->owner;
        // Written under the block numbers of the change, then the part shows its own block again.
        const skpr::sysex::BlockNumber shown = e.part->psBlock();
        e.part->setPsBlock(e.block);
        try {
            e.part->setValueToPsData(page->psDataContainer(), redo ? e.newValue : e.oldValue);
        } catch (...) {
            e.part->setPsBlock(shown);
            throw;
        }
        e.part->setPsBlock(shown);
        // The redraw follows the restored block: a change made in block 3 is written to 3, while a
        // part now bound to block 5 shows the text of 5.
        page->reloadPartIfRegistered(e.part);
    }
}

QList<StepValue> EditorPartsUndoBufferItem::writtenValues() const
{
    QList<StepValue> values;
    for (const Entry &e : entries_)
        values << writtenValuesOf(e);
    return values;
}

QList<StepValue> EditorPartsUndoBufferItem::writtenValuesOf(const Entry &entry)
{
    QList<StepValue> values;
    // A part no page holds writes nowhere.
    data::PsDataContainer *set = entry.part->owner ? entry.part->owner->psDataContainer() : nullptr;
    if (!set)
        return values;
    for (const QString &key : entry.part->writtenKeys(set, entry.block))
        values << StepValue{set, key};
    return values;
}

EditorPartsUndoBufferItem EditorPartsUndoBufferItem::filtered(const std::function<bool(const Entry &)> &keep) const
{
    EditorPartsUndoBufferItem kept;
    std::copy_if(entries_.cbegin(), entries_.cend(), std::back_inserter(kept.entries_), keep);
    return kept;
}

bool EditorPartsUndoBufferItem::isApplying()
{
    return applying;
}

} // namespace kub::ted::gui
