/*
 * Fills a drop-down with data categories and announces the selected one through
 * currentCategoryChanged(). Index changes reach the announcing slot by the connection made in the
 * constructor. A reload mutes that slot while it rebuilds the entries, then selects the kept
 * category so that it is announced once.
 */
#include <sk/source/gui/DataCategoryComboBox.h>

#include <sk/source/base/CheckedConnect.h>
#include <sk/source/data/KeyboardInfo.h>

namespace kub::skpr::gui {

DataCategoryComboBox::DataCategoryComboBox(QWidget *parent)
    : QComboBox(parent)
{
    data::registerDataCategoryTypes();
    kub::checkedConnect(this, SIGNAL(currentIndexChanged(int)), this, SLOT(emitCurrentCategoryChangedSignal(int)));
}

data::DataCategoryList DataCategoryComboBox::categoriesOf(const data::KeyboardInfo &info)
{
    data::DataCategoryList categories;
    for (const data::KeyboardInfo::AreaRecord &record : info.areaRecords)
        categories.append(record.category);
    return categories;
}

void DataCategoryComboBox::reload(data::DataCategoryList list)
{
    // clear() and the first addItem() both change the current index; without the flag these
    // passing states would be announced.
    reloading = true;
    const int position = currentIndex();
    // The old position is looked up in the new list: position 5 in a list of 3, or -1, falls back
    // to the first category.
    const data::DataCategory *kept = position >= 0 && position < list.size() ? list.at(position)
            : list.isEmpty()                                                   ? nullptr
                                                                               : list.first();
    clear();
    if (list.isEmpty()) {
        reloading = false;
        return;
    }
    for (const data::DataCategory *category : list) {
        if (!categoryMask.contains(category->tag()))
            addItem(category->icon16(), category->displayName(), QVariant::fromValue(category));
    }
    reloading = false;
    const int keptIndex = findData(QVariant::fromValue(kept));
    if (keptIndex >= 0) {
        // Through -1, so the kept entry is announced also when it was current already.
        setCurrentIndex(-1);
        setCurrentIndex(keptIndex);
    }
}

void DataCategoryComboBox::reload()
{
    if (const data::KeyboardInfo *info = data::currentKeyboardInfo)
        reload(categoriesOf(*info));
}

void DataCategoryComboBox::emitCurrentCategoryChangedSignal(int index)
{
    if (reloading || index < 0 || index >= count())
        return;
    const data::DataCategory *category = itemData(index).value<const data::DataCategory *>();
    // Slots called directly by this signal still find the previous category in currentCategory,
    // which changes only afterwards.
    emit currentCategoryChanged(category);
    currentCategory = category;
}

void DataCategoryComboBox::emitCurrentCategoryChangedSignal()
{
    if (reloading)
        return;
    // Before the first announcement the first entry is announced, whichever one is current.
    if (currentCategory)
        emitCurrentCategoryChangedSignal(currentIndex());
    else if (count() > 0)
        emitCurrentCategoryChangedSignal(0);
}

} // namespace kub::skpr::gui

#include "moc_DataCategoryComboBox.cpp"
