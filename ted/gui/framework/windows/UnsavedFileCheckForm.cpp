/*
 * Fills a dialog with one check box per file and turns the ticked boxes back into a file list.
 * setFiles stores each file's base name and category on its box as properties, so checkedFiles
 * rebuilds the pair from them and need not parse the label. The check, uncheck and invert slots
 * work on the same list of boxes, which setFiles renews on each call.
 */
#include <ted/gui/framework/windows/UnsavedFileCheckForm.h>

#include "ui_UnsavedFileCheckForm.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace kub::ted::gui {

namespace {

const char kBaseNameProperty[] = "baseName";
const char kCategoryProperty[] = "category";

} // namespace

UnsavedFileCheckForm::UnsavedFileCheckForm(QWidget *parent)
    : QDialog(parent)
    , ui_(std::make_unique<Ui::UnsavedFileCheckForm>())
{
    ui_->setupUi(this);
}

UnsavedFileCheckForm::~UnsavedFileCheckForm() = default;

void UnsavedFileCheckForm::setFiles(const QList<File> &files)
{
    // Deleting the container also deletes the boxes it owns, so the list of pointers to them must
    // be emptied as well. On the first call the pointer is null and the delete does nothing.
    delete fileListWidget;
    fileCheckBoxes.clear();

    fileListWidget = new QWidget(this);
    auto *layout = new QVBoxLayout(fileListWidget);
    for (const File &file : files) {
        const QString categoryName = skpr::sysex::PsGetCategoryInfo(file.second).name.toLower();
        auto *box = new QCheckBox(file.first + QLatin1Char('.') + categoryName, fileListWidget);
        box->setProperty(kBaseNameProperty, file.first);
        // Kept as a plain number; checkedFiles casts it back to the category.
        box->setProperty(kCategoryProperty, int(file.second));
        layout->addWidget(box);
        fileCheckBoxes.append(box);
    }
    // Keeps a short list at the top instead of spreading it over the area.
    layout->addStretch();
    // Replaces (and deletes) the form's placeholder the first time.
    ui_->scrollArea->setWidget(fileListWidget);
}

QList<UnsavedFileCheckForm::File> UnsavedFileCheckForm::checkedFiles() const
{
    QList<File> files;
    for (const QCheckBox *box : fileCheckBoxes) {
        if (box->checkState() == Qt::Checked)
            files.append({box->property(kBaseNameProperty).toString(),
                          skpr::sysex::PS::Category(box->property(kCategoryProperty).toUInt())});
    }
    return files;
}

void UnsavedFileCheckForm::on_allCheck_clicked()
{
    for (QCheckBox *box : std::as_const(fileCheckBoxes))
        box->setChecked(true);
}

void UnsavedFileCheckForm::on_allUncheck_clicked()
{
    for (QCheckBox *box : std::as_const(fileCheckBoxes))
        box->setChecked(false);
}

void UnsavedFileCheckForm::on_invertCheck_clicked()
{
    for (QCheckBox *box : std::as_const(fileCheckBoxes))
        box->setChecked(box->checkState() != Qt::Checked);
}

void UnsavedFileCheckForm::on_buttonBox_accepted()
{
    accept();
}

void UnsavedFileCheckForm::on_buttonBox_rejected()
{
    reject();
}

} // namespace kub::ted::gui

#include "moc_UnsavedFileCheckForm.cpp"
