/*
 * Builds lists of numbers counting up from zero; a count of zero gives an empty list.
 */
#include <ted/gui/editors/patch/PatchItemLists.h>

namespace kub::ted::gui {

QStringList decimalItems(int count)
{
    QStringList items;
    items.reserve(count);
    for (int i = 0; i < count; ++i)
        items << QString::number(i);
    return items;
}

} // namespace kub::ted::gui
