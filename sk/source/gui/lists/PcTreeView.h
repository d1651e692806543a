#pragma once

// The data files of one category in the data folder of the settings.

#include <sk/source/gui/lists/LocalTreeView.h>

namespace kub::skpr::gui {

class PcTreeView : public LocalTreeView
{
    Q_OBJECT

public:
    explicit PcTreeView(QWidget *parent = nullptr);

    // The settings' data folder, created when missing.
    QDir directory() const override;
};

} // namespace kub::skpr::gui
