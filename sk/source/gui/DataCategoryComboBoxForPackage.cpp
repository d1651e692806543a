/*
 * Lists the categories of the model named by the package instead of the current model.
 * setPackage() refreshes nothing itself, so a reload() has to follow it.
 */
#include <sk/source/gui/DataCategoryComboBoxForPackage.h>

#include <sk/source/file/PackageFile.h>

namespace kub::skpr::gui {

void DataCategoryComboBoxForPackage::setPackage(file::PackageFile *package)
{
    this->package = package;
}

void DataCategoryComboBoxForPackage::reload()
{
    if (!package)
        return;
    if (const data::KeyboardInfo *info = data::KeyboardInfo::findByModelName(package->modelName))
        DataCategoryComboBox::reload(categoriesOf(*info));
}

} // namespace kub::skpr::gui

#include "moc_DataCategoryComboBoxForPackage.cpp"
