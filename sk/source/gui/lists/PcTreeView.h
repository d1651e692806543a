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

    // Placeholders until the list's own drag rules come: no drags, no drops, no deletes.
    void dropItems(const QModelIndex &target, const QMimeData *data) override;
    data::MimeData *createMimeData(const QModelIndexList &indexes) override;
    bool acceptsFileUrls() const override;
    void sendToTrash() override;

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
