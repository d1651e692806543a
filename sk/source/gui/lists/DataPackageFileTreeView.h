#pragma once

// The package files of the data folder on the package transfer page. Selecting one arms the
// package send button; a file dragged onto the instrument's picture is sent whole.

#include <sk/source/gui/lists/PcTreeView.h>

#include <QIcon>

namespace kub::skpr::gui {

class DataPackageFileTreeView : public PcTreeView
{
    Q_OBJECT

public:
    explicit DataPackageFileTreeView(QWidget *parent = nullptr);

    QPixmap dragPixmap(const QModelIndexList &indexes) const override;

public slots:
    // Lists the folder's package files, whatever the case of their suffix.
    void reload() override;

private:
    QIcon packageIcon;
};

} // namespace kub::skpr::gui
