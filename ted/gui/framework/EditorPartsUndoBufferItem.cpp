/*
 * Gathers the before and after texts of one change, which may span several parts, and decides
 * whether the change counts. Entries refer to parts without owning them, so a part has to outlive
 * the calls to isValid on every item and clone that names it.
 */
#include "EditorPartsUndoBufferItem.h"

#include "EditorPartsMixin.h"

#include <algorithm>

namespace kub::ted::gui {

void EditorPartsUndoBufferItem::append(EditorPartsMixin *part, const QString &oldValue, const QString &newValue)
{
    entries_.append({part, oldValue, newValue});
}

EditorPartsUndoBufferItem *EditorPartsUndoBufferItem::clone() const
{
    auto *copy = new EditorPartsUndoBufferItem;
    // Clones have their own list but point to the same parts.
    copy->entries_ = entries_;
    return copy;
}

bool EditorPartsUndoBufferItem::isValid() const
{
    const auto settled = [](const Entry &e) { return e.part->isValueSettled(); };
    const auto differs = [](const Entry &e) { return e.oldValue != e.newValue; };
    // One unsettled part rejects the whole item, whereas one differing text is enough: 5 to 5
    // together with 3 to 4 passes.
    return !entries_.isEmpty() && std::all_of(entries_.cbegin(), entries_.cend(), settled) &&
           std::any_of(entries_.cbegin(), entries_.cend(), differs);
}

} // namespace kub::ted::gui
