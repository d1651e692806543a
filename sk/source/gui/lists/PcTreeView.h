#pragma once

// A list of data files in a PC folder. Listing, renaming, deleting, receiving and extracting come
// with the transfer page's lists.

#include "BaseTreeView.h"

namespace kub::skpr::gui {

class PcTreeView : public BaseTreeView
{
    Q_OBJECT

public:
    explicit PcTreeView(QWidget *parent = nullptr);

public slots:
    void reload(kub::skpr::data::const_DataCategory *category);
    void reload();

signals:
    void fileDeleted();
    void fileRenamed();
    void multipleBulkSendEndCommandStarted();
    void entiretyKeyboardDropped();
};

} // namespace kub::skpr::gui
