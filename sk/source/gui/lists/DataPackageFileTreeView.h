#pragma once

// The package files of the data folder; listing comes with the package transfer page.

#include "PcTreeView.h"

namespace kub::skpr::gui {

class DataPackageFileTreeView : public PcTreeView
{
    Q_OBJECT

public:
    using PcTreeView::PcTreeView;
};

} // namespace kub::skpr::gui
