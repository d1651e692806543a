#pragma once

// The package being edited, one category at a time. It always holds a package once the main
// window has started a new one; listing its items, dropping files on it, opening and saving come
// with the package page.

#include "BaseTreeView.h"

#include <PackageFile.h>

namespace kub::skpr::gui {

class DataPackageContentsTreeView : public BaseTreeView
{
    Q_OBJECT

public:
    explicit DataPackageContentsTreeView(QWidget *parent = nullptr);

    // Placeholders until the list's own drag rules come: no drags, no drops, no deletes.
    void dropItems(const QModelIndex &target, const QMimeData *data) override;
    data::MimeData *createMimeData(const QModelIndexList &indexes) override;
    bool acceptsFileUrls() const override;
    void sendToTrash() override;

    // True when the caller may discard the current package.
    bool confirmSaveIfModified();

    file::PackageFile package;
    bool modified = false;

public slots:
    void initialize();
    void initializeWithConfirm();
    void openFileWithConfirm();
    void reload(kub::skpr::data::const_DataCategory *category);
    void reload();
    void save();

signals:
    void reloaded(QVariant package);
    void notifyPackageFileName(QString name);
    void notifyMemoryDisplayRequired(bool visible);
    void notifyCategoryCurrentMemory(int used);
    void notifyCategoryTotalMemory(int total);
};

} // namespace kub::skpr::gui
