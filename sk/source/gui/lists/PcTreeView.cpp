#include "PcTreeView.h"

namespace kub::skpr::gui {

PcTreeView::PcTreeView(QWidget *parent) : BaseTreeView(parent)
{
    setColumns({tr("Name"), tr("Size")});
}

void PcTreeView::reload(data::const_DataCategory *category)
{
    this->category = category;
}

void PcTreeView::reload() {}

void PcTreeView::dropItems(const QModelIndex &, const QMimeData *) {}

data::MimeData *PcTreeView::createMimeData(const QModelIndexList &)
{
    return nullptr;
}

bool PcTreeView::acceptsFileUrls() const
{
    return false;
}

void PcTreeView::sendToTrash() {}

} // namespace kub::skpr::gui
