#include "KeyboardTreeView.h"

namespace kub::skpr::gui {

KeyboardTreeView::KeyboardTreeView(QWidget *parent) : BaseTreeView(parent)
{
    setColumns({tr("Name"), tr("No."), tr("Size")});
}

void KeyboardTreeView::reload(data::const_DataCategory *category)
{
    this->category = category;
}

void KeyboardTreeView::reload() {}

void KeyboardTreeView::procForBulkSessionIsEndWithNoError() {}

void KeyboardTreeView::clearIgnoreRow() {}

} // namespace kub::skpr::gui
