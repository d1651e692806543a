/*
 * Shows the contents of a package as a tree: the keyboard model at the root, a row for each area
 * that has data, and the data items below. Each reload rebuilds the tree from the package it is
 * given and carries over which rows were open, matching areas by their displayed name. The view is
 * for looking only: the right button scrolls it by grabbing, and drags over it are refused.
 */
#include <sk/source/gui/lists/DataPackageAllContentsTreeView.h>

#include <sk/source/gui/services/MessageDialog.h>

#include <sk/source/data/DataCategory.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/file/PackageFile.h>
#include <sk/source/ps/PsCatalog.h>

#include <QDragEnterEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPixmap>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

namespace kub::skpr::gui {

namespace {

// The model's keyboard picture is far wider than an icon: the root shows it at the size it was
// drawn, not squeezed into the view's 26 x 26, while every other row keeps that size.
class DrawnSizeRootDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The size must be set before the base call, which fits the icon into decorationSize. An icon
    // without sizes, as from a picture that failed to load, keeps the view's size.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        if (!index.parent().isValid() && index.column() == 0) {
            const QList<QSize> sizes = index.data(Qt::DecorationRole).value<QIcon>().availableSizes();
            if (!sizes.isEmpty())
                option->decorationSize = sizes.first();
        }
        QStyledItemDelegate::initStyleOption(option, index);
    }
};

} // namespace

DataPackageAllContentsTreeView::DataPackageAllContentsTreeView(QWidget *parent)
    : QTreeView(parent), ted::gui::GrabbableScrollAreaMixin(this), rows(new QStandardItemModel(this))
{
    setModel(rows);
    setItemDelegate(new DrawnSizeRootDelegate(this));
    header()->setSectionsMovable(false);
    setIconSize(QSize(26, 26));
}

void DataPackageAllContentsTreeView::reload(QVariant value)
{
    // Any other value empties and disables the view. With the root gone, the next package opens
    // fully expanded.
    if (!value.canConvert<file::PackageFile>()) {
        rows->clear();
        setEnabled(false);
        return;
    }
    const auto package = value.value<file::PackageFile>();

    collapsedGroupNames.clear();
    rootExpanded = true;
    // The open state has to be read before rows->clear() destroys the items. Collapsed names are
    // kept rather than open ones, so an area that was not there before starts open.
    if (const QStandardItem *oldRoot = rows->item(0, 0)) {
        rootExpanded = isExpanded(oldRoot->index());
        for (int row = 0; row < oldRoot->rowCount(); ++row) {
            const QStandardItem *group = oldRoot->child(row, 0);
            if (!isExpanded(group->index()))
                collapsedGroupNames.append(group->text());
        }
    }
    rows->clear();
    setEnabled(true);

    // For an unknown model the view stays enabled but empty.
    const data::KeyboardInfo *model = data::KeyboardInfo::findByModelName(package.modelName);
    if (!model) {
        MessageDialog::requestFileFormatError(package.path);
        return;
    }
    auto *root = new QStandardItem(QIcon(QPixmap(model->keyboardImagePath())), package.modelName);
    rows->setColumnCount(2);
    // Areas follow the order of the model's records, not that of the package.
    for (const data::KeyboardInfo::AreaRecord &record : model->areaRecords) {
        const data::DataCategory *category = record.category;
        const file::PackageFile::Group *group = package.group(category->tag());
        if (!group)
            continue;
        QStandardItem *categoryRow = nullptr;
        for (int index = 0; index < group->items.size(); ++index) {
            const file::PackageFile::Item &item = group->items.at(index);
            // A negative size marks a place without data. It is skipped but still counts: with
            // sizes 100, -1, 100 the rows get the numbers of indexes 0 and 2.
            if (item.size < 0)
                continue;
            // Made only at the first item with data, so an area with none gets no row.
            if (!categoryRow) {
                categoryRow = new QStandardItem(category->displayName());
                root->appendRow(categoryRow);
            }
            categoryRow->appendRow(
                {new QStandardItem(model->dataNumberText(category->categoryId(), sysex::PS::User, index)),
                 new QStandardItem(category->icon24(), item.dataName)});
        }
    }
    // The root joins the model once it is filled; the index() calls below need it there, since an
    // item outside a model has no valid index.
    rows->setItem(0, 0, root);
    // The root row takes the whole width for its picture, and its height alone: the columns and
    // the rows below it keep the size of their icons.
    setFirstColumnSpanned(0, QModelIndex(), true);
    // Uniform heights would give every row the height of the root's picture.
    setUniformRowHeights(false);
    rows->setHorizontalHeaderLabels({tr("Area"), tr("File Name")});
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header()->setSectionResizeMode(1, QHeaderView::Stretch);

    // Expansion belongs to the view and went with the old rows, so it is set again for the new
    // ones.
    setExpanded(root->index(), rootExpanded);
    for (int row = 0; row < root->rowCount(); ++row) {
        const QStandardItem *group = root->child(row, 0);
        setExpanded(group->index(), !collapsedGroupNames.contains(group->text()));
    }
}

void DataPackageAllContentsTreeView::mousePressEvent(QMouseEvent *event)
{
    QTreeView::mousePressEvent(event);
    // The right button must be the only one held; with a second button down no grab starts.
    if (event->buttons() == Qt::RightButton)
        beginGrabScroll();
}

void DataPackageAllContentsTreeView::mouseMoveEvent(QMouseEvent *event)
{
    QTreeView::mouseMoveEvent(event);
    if (event->buttons() == Qt::RightButton)
        grabScroll();
}

void DataPackageAllContentsTreeView::mouseReleaseEvent(QMouseEvent *event)
{
    QTreeView::mouseReleaseEvent(event);
    // Tests button(), the one just released, because buttons() no longer holds it.
    if (event->button() == Qt::RightButton)
        endGrabScroll();
}

void DataPackageAllContentsTreeView::dragEnterEvent(QDragEnterEvent *event)
{
    QTreeView::dragEnterEvent(event);
    // Qt sends move events only after the entry is accepted; dragMoveEvent then refuses every
    // position, so nothing can be dropped.
    event->accept();
}

void DataPackageAllContentsTreeView::dragMoveEvent(QDragMoveEvent *event)
{
    QTreeView::dragMoveEvent(event);
    // Comes after the base call, which may have accepted the move.
    event->ignore();
}

void DataPackageAllContentsTreeView::dragLeaveEvent(QDragLeaveEvent *event)
{
    QTreeView::dragLeaveEvent(event);
    event->ignore();
}

} // namespace kub::skpr::gui

#include "moc_DataPackageAllContentsTreeView.cpp"
