#include "DataPackageAllContentsTreeView.h"

namespace kub::skpr::gui {

DataPackageAllContentsTreeView::DataPackageAllContentsTreeView(QWidget *parent) : BaseTreeView(parent)
{
    setColumns({tr("Area"), tr("File Name")});
}

void DataPackageAllContentsTreeView::reload(QVariant) {}

} // namespace kub::skpr::gui
