#include "DataPackageAllContentsTreeView.h"

namespace kub::skpr::gui {

DataPackageAllContentsTreeView::DataPackageAllContentsTreeView(QWidget *parent) : BaseTreeView(parent)
{
    setColumns({tr("Area"), tr("File Name")});
}

void DataPackageAllContentsTreeView::reload(QVariant) {}

void DataPackageAllContentsTreeView::dropItems(const QModelIndex &, const QMimeData *) {}

data::MimeData *DataPackageAllContentsTreeView::createMimeData(const QModelIndexList &)
{
    return nullptr;
}

bool DataPackageAllContentsTreeView::acceptsFileUrls() const
{
    return false;
}

void DataPackageAllContentsTreeView::sendToTrash() {}

} // namespace kub::skpr::gui
