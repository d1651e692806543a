#pragma once

// Every category of the edited package at once; the tree is built with the package page.

#include "BaseTreeView.h"

namespace kub::skpr::gui {

class DataPackageAllContentsTreeView : public BaseTreeView
{
    Q_OBJECT

public:
    explicit DataPackageAllContentsTreeView(QWidget *parent = nullptr);

    // Placeholders until the list's own drag rules come: no drags, no drops, no deletes.
    void dropItems(const QModelIndex &target, const QMimeData *data) override;
    data::MimeData *createMimeData(const QModelIndexList &indexes) override;
    bool acceptsFileUrls() const override;
    void sendToTrash() override;

public slots:
    void reload(QVariant package);
};

} // namespace kub::skpr::gui
