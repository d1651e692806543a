/*
 * Offers a memory type and a number within one category, whose area counts are looked up once in
 * the constructor. A change of the memory type runs resetNumberFader, which fits the number's
 * range and the OK button to that type's count; OK copies the choice into the public fields.
 */
#include <ted/gui/framework/form/PsSelectionDialog.h>

#include <sk/source/base/CheckedConnect.h>
#include "ui_PsSelectionDialog.h"

#include <QPushButton>

namespace kub::ted::gui {

PsSelectionDialog::PsSelectionDialog(int category, QWidget *parent)
    : QDialog(parent), form(std::make_unique<Ui::PsSelectionDialog>()),
      categoryInfo(skpr::sysex::PsGetCategoryInfo(skpr::sysex::PS::Category(category)))
{
    form->setupUi(this);
    kub::checkedConnect(form->memType, SIGNAL(currentIndexChanged(int)), this, SLOT(resetNumberFader()));
    form->category->setText(categoryInfo.name);
    // Called directly once, so that the range fits before the user changes the memory type.
    resetNumberFader();
}

PsSelectionDialog::~PsSelectionDialog() = default;

int PsSelectionDialog::areaCount(int memType) const
{
    switch (memType) {
    case skpr::sysex::PS::Preset:
        return categoryInfo.preset.count;
    case skpr::sysex::PS::User:
        return categoryInfo.user.count;
    case skpr::sysex::PS::Preset2:
        return categoryInfo.preset2.count;
    case skpr::sysex::PS::Work:
        return categoryInfo.work.count;
    default:
        return 0;
    }
}

void PsSelectionDialog::resetNumberFader()
{
    // Numbers start at 0, so 128 areas give 0 to 127; an index outside the four types, such as -1,
    // counts as no areas.
    const int count = areaCount(form->memType->currentIndex());
    form->number->setValue(0);
    // A memory type without areas offers no number to choose.
    form->number->setMaximum(quint64(qMax(count - 1, 0)));
    form->number->setEnabled(count > 0);
    form->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(count > 0);
}

void PsSelectionDialog::on_buttonBox_accepted()
{
    // Ends the loop of exec(), which still returns only after this slot has, so its caller finds
    // the fields set.
    accept();
    selectedCategory = categoryInfo.category;
    selectedNumber = int(form->number->value());
    selectedMemType = form->memType->currentIndex();
    close();
}

void PsSelectionDialog::on_buttonBox_rejected()
{
    reject();
    close();
}

} // namespace kub::ted::gui

#include "moc_PsSelectionDialog.cpp"
