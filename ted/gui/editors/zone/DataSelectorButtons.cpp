#include <ted/gui/editors/zone/DataSelectorButtons.h>

#include <ped/gui/selector/EditDataSelector.h>
#include <sk/source/data/DataCategory.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/ps/PsCatalog.h>
#include <ted/gui/framework/form/EditorFormDialogs.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>

#include <memory>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using ped::gui::EditDataSelector;

int presetAreaCount(int category)
{
    return skpr::sysex::PsGetCategoryInfo(PS::Category(category)).preset.count;
}

// The rows the selector lists under Preset: the model's preset names of the category.
int presetNameCount(int category)
{
    const skpr::data::DataCategory *dataCategory = skpr::data::DataCategory::fromCategoryId(category, 0);
    skpr::data::KeyboardInfo *model = skpr::data::currentKeyboardInfo;
    return dataCategory && model ? int(model->presetNameList(dataCategory).size()) : 0;
}

// Where a box's user items start after its presets: a stage setting numbers its user arpeggios
// after the model's preset arpeggios, which the catalog's arpeggio areas do not count.
int userIndexBase(int category)
{
    return presetAreaCount(category) + (category == PS::ArpeggioDir ? kPresetArpeggios : 0);
}

} // namespace

void splitDataIndex(int category, int index, int *number, int *memType)
{
    const int presets = presetNameCount(category);
    if (index < presets) {
        *number = index;
        *memType = PS::Preset;
    } else {
        *number = index - presets;
        *memType = PS::User;
    }
}

void selectDataForComboBox(int category, QComboBox *comboBox)
{
    // A parentless owner, so the dialog is a window of its own and goes with it.
    auto owner = std::make_unique<QWidget>();
    auto *selector = new EditDataSelector(owner.get());
    EditDataSelector::Selection selection;
    selection.category = unsigned(category);
    splitDataIndex(category, comboBox->currentIndex(), &selection.number, &selection.memType);
    if (category == PS::PhraseDir)
        selector->restrictToUserMemory();
    selector->setCurrentData(&selection);
    if (EditorFormDialogs::instance().exec(selector) != QDialog::Accepted)
        return;
    const EditDataSelector::Selection chosen = selector->selection();
    comboBox->setCurrentIndex(chosen.memType == PS::Preset ? chosen.number : chosen.number + userIndexBase(category));
}

void updateSelectorButtonText(int index, int category, QAbstractButton *button)
{
    // No index, or no model yet to label numbers by: there is nothing to name.
    if (index < 0 || !skpr::data::currentKeyboardInfo)
        return;
    int number = 0;
    int memType = 0;
    splitDataIndex(category, index, &number, &memType);
    const QPair<QString, QString> numberAndName = EditDataSelector::dataNumberAndName(category, memType, number);
    button->setText(numberAndName.first + QLatin1Char('\n') + numberAndName.second);
}

} // namespace kub::ted::gui
