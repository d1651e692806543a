#include "DataPackageContentsTreeView.h"

#include <KeyboardInfo.h>

namespace kub::skpr::gui {

DataPackageContentsTreeView::DataPackageContentsTreeView(QWidget *parent) : BaseTreeView(parent)
{
    setColumns({tr("Name"), tr("No."), tr("Size")});
}

bool DataPackageContentsTreeView::confirmSaveIfModified()
{
    return !modified || package.isEmpty();
}

void DataPackageContentsTreeView::initialize()
{
    const data::KeyboardInfo *info = data::currentKeyboardInfo;
    package = file::PackageFile::emptyForCategories(info->categoryTagsAndCounts(), info->modelName().trimmed());
    modified = false;
    emit notifyPackageFileName(tr("Package"));
    emit allReloadRequired();
}

void DataPackageContentsTreeView::initializeWithConfirm()
{
    if (confirmSaveIfModified())
        initialize();
}

void DataPackageContentsTreeView::openFileWithConfirm() {}

void DataPackageContentsTreeView::reload(data::const_DataCategory *category)
{
    this->category = category;
}

void DataPackageContentsTreeView::reload() {}

void DataPackageContentsTreeView::save() {}

void DataPackageContentsTreeView::dropItems(const QModelIndex &, const QMimeData *) {}

data::MimeData *DataPackageContentsTreeView::createMimeData(const QModelIndexList &)
{
    return nullptr;
}

bool DataPackageContentsTreeView::acceptsFileUrls() const
{
    return false;
}

void DataPackageContentsTreeView::sendToTrash() {}

} // namespace kub::skpr::gui
