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

namespace kub::skpr::gui {

DataPackageAllContentsTreeView::DataPackageAllContentsTreeView(QWidget *parent)
    : QTreeView(parent), ted::gui::GrabbableScrollAreaMixin(this), rows(new QStandardItemModel(this))
{
    setModel(rows);
    header()->setSectionsMovable(false);
    setIconSize(QSize(26, 26));
}

void DataPackageAllContentsTreeView::reload(QVariant value)
{
    if (!value.canConvert<file::PackageFile>()) {
        rows->clear();
        setEnabled(false);
        return;
    }
    const auto package = value.value<file::PackageFile>();

    collapsedGroupNames.clear();
    rootExpanded = true;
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

    const data::KeyboardInfo *model = data::KeyboardInfo::findByModelName(package.modelName);
    if (!model) {
        MessageDialog::requestFileFormatError(package.path);
        return;
    }
    const QPixmap keyboard(model->keyboardImagePath());
    // The keyboard picture is wider than a category icon: the view makes room for its drawn
    // size, and the smaller icons keep theirs (an icon is never drawn larger than it is).
    setIconSize(QSize(26, 26).expandedTo(keyboard.size()));
    auto *root = new QStandardItem(QIcon(keyboard), package.modelName);
    rows->setColumnCount(2);
    for (const data::KeyboardInfo::AreaRecord &record : model->areaRecords) {
        const data::DataCategory *category = record.category;
        const file::PackageFile::Group *group = package.group(category->tag());
        if (!group)
            continue;
        QStandardItem *categoryRow = nullptr;
        for (int index = 0; index < group->items.size(); ++index) {
            const file::PackageFile::Item &item = group->items.at(index);
            if (item.size < 0)
                continue;
            if (!categoryRow) {
                categoryRow = new QStandardItem(category->displayName());
                root->appendRow(categoryRow);
            }
            categoryRow->appendRow(
                {new QStandardItem(model->dataNumberText(category->categoryId(), sysex::PS::User, index)),
                 new QStandardItem(category->icon24(), item.dataName)});
        }
    }
    rows->setItem(0, 0, root);
    rows->setHorizontalHeaderLabels({tr("Area"), tr("File Name")});
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header()->setSectionResizeMode(1, QHeaderView::Stretch);

    setExpanded(root->index(), rootExpanded);
    for (int row = 0; row < root->rowCount(); ++row) {
        const QStandardItem *group = root->child(row, 0);
        setExpanded(group->index(), !collapsedGroupNames.contains(group->text()));
    }
}

void DataPackageAllContentsTreeView::mousePressEvent(QMouseEvent *event)
{
    QTreeView::mousePressEvent(event);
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
    if (event->button() == Qt::RightButton)
        endGrabScroll();
}

void DataPackageAllContentsTreeView::dragEnterEvent(QDragEnterEvent *event)
{
    QTreeView::dragEnterEvent(event);
    event->accept();
}

void DataPackageAllContentsTreeView::dragMoveEvent(QDragMoveEvent *event)
{
    QTreeView::dragMoveEvent(event);
    event->ignore();
}

void DataPackageAllContentsTreeView::dragLeaveEvent(QDragLeaveEvent *event)
{
    QTreeView::dragLeaveEvent(event);
    event->ignore();
}

} // namespace kub::skpr::gui
