#pragma once

// The base of the lists of areas on the instrument's side and in packages: they take files from
// the desktop, and a drop of their own rows onto themselves goes to dropOntoSelf.

#include <sk/source/gui/lists/BaseTreeView.h>

namespace kub::skpr::gui {

class RemoteTreeView : public BaseTreeView
{
    Q_OBJECT

public:
    explicit RemoteTreeView(QWidget *parent);

    bool acceptsFileUrls() const override;
    virtual void dropOntoSelf(const QModelIndex &target, const QMimeData *data) = 0;

protected:
    void dropEvent(QDropEvent *event) override;
};

} // namespace kub::skpr::gui
