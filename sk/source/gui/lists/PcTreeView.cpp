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

} // namespace kub::skpr::gui
