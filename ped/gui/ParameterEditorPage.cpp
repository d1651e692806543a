#include <ped/gui/ParameterEditorPage.h>

#include <sk/source/data/DataCategory.h>
#include <sk/source/data/KeyboardInfo.h>

namespace kub::ped::gui {

ParameterEditorPage::ParameterEditorPage(QWidget *parent) : QWidget(parent) {}

void ParameterEditorPage::setCategory(skpr::sysex::PS::Category newCategory, skpr::data::AreaSwitchInfo *newSwitch)
{
    // A category without a preset list (Patch, Spec, Dsp) has no preset names.
    const skpr::data::DataCategory *dataCategory = skpr::data::DataCategory::fromCategoryId(newCategory, 0);
    presetNames = dataCategory ? skpr::data::currentKeyboardInfo->presetNameList(dataCategory) : QStringList();
    category = newCategory;
    areaSwitch = newSwitch;
}

} // namespace kub::ped::gui

#include "moc_ParameterEditorPage.cpp"
