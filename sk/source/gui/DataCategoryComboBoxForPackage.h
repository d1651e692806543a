#pragma once

#include <sk/source/gui/DataCategoryComboBox.h>

namespace kub::skpr::file {
class PackageFile;
}

namespace kub::skpr::gui {

// The category selector of the package edit page: the categories of the edited package's model.
class DataCategoryComboBoxForPackage : public DataCategoryComboBox
{
    Q_OBJECT

public:
    using DataCategoryComboBox::DataCategoryComboBox;
    using DataCategoryComboBox::reload;

    // The package being edited, not owned; null until the main window sets it.
    void setPackage(file::PackageFile *package);

public slots:
    // Nothing without a package or for a model no description knows; the list stays as it is.
    void reload() override;

private:
    file::PackageFile *package = nullptr;
};

} // namespace kub::skpr::gui
