#pragma once

// The whole package being edited, read-only: under one root for the package's model, a row per
// category that holds data, in the order of the model's areas, and under it a row per filled item.
// The tree is rebuilt whenever the package editor list lists a category; categories the user
// collapsed stay collapsed across rebuilds. Nothing can be dropped on it.

#include <ted/gui/framework/widgets/GrabbableScrollAreaMixin.h>

#include <QStringList>
#include <QTreeView>
#include <QVariant>

class QStandardItemModel;

namespace kub::skpr::gui {

class DataPackageAllContentsTreeView : public QTreeView, public ted::gui::GrabbableScrollAreaMixin
{
    Q_OBJECT

public:
    explicit DataPackageAllContentsTreeView(QWidget *parent = nullptr);

public slots:
    // Rebuilds the tree from the package the value holds; clears and disables it otherwise.
    void reload(QVariant package);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;

private:
    QStandardItemModel *rows;
    // Matched by display name: category rows are made anew on every rebuild.
    QStringList collapsedGroupNames;
    bool rootExpanded = true;
};

} // namespace kub::skpr::gui
