#pragma once

// Every category of the edited package at once; the tree is built with the package page.

#include "BaseTreeView.h"

namespace kub::skpr::gui {

class DataPackageAllContentsTreeView : public BaseTreeView
{
    Q_OBJECT

public:
    explicit DataPackageAllContentsTreeView(QWidget *parent = nullptr);

public slots:
    void reload(QVariant package);
};

} // namespace kub::skpr::gui
