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

void KeyboardTreeView::dropItems(const QModelIndex &, const QMimeData *) {}

data::MimeData *KeyboardTreeView::createMimeData(const QModelIndexList &)
{
    return nullptr;
}

bool KeyboardTreeView::acceptsFileUrls() const
{
    return false;
}

void KeyboardTreeView::sendToTrash() {}

} // namespace kub::skpr::gui
