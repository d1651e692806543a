/*
 * Builds a System Setting page out of two editors and fills it from the instrument on request. The
 * constructor has the tab prepare both editors, loads their defaults and then embeds the holder's
 * controls. readFromInstrument() later writes into the two containers and reloads both editors, as
 * the values are put in first and shown afterwards.
 */
#include <tests/support/systemsetting/SystemSettingPage.h>

#include <sk/source/comm/AreaSwitchInfo.h>
#include <sk/source/comm/KeyboardCommunicatorTed.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsWholeSet.h>

#include <QVBoxLayout>

namespace fixture {

namespace PS = kub::skpr::sysex::PS;
using namespace kub::ted::gui;

SystemSettingPage::SystemSettingPage(QWidget *parent)
{
    tab = new kub::ped::gui::ParameterEditorWidget(parent);
    page = new kub::ped::gui::ParameterEditorPage(tab);
    spec = new SpecEditorWidget(page);
    holder = new SpecPatchEditorWidget(page);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(spec);
    page->setCategory(PS::Spec, new kub::skpr::data::SettingAreaSwitchInfo(page));
    // Lists the holder too, although the layout takes just the Spec editor.
    page->editors = {spec, holder};
    tab->prepareEditor(spec);
    tab->prepareEditor(holder);
    tab->setupPages({page}, {PS::Spec});
    tab->hideDataButtons();
    // The initial data: the sets' defaults, shown as a load would show them.
    spec->reloadAllParts();
    holder->reloadAllParts();
    embedSpecPatchControls(spec, holder);
}

kub::ted::data::PsDataContainer *SystemSettingPage::specContainer() const
{
    // The editor must still exist: the pointer is followed without a check.
    return spec->psDataContainer();
}

kub::ted::data::PsDataContainer *SystemSettingPage::holderContainer() const
{
    return holder->psDataContainer();
}

void SystemSettingPage::readFromInstrument()
{
    kub::ted::data::PsDataContainer *specSet = specContainer();
    // Loading mode spans the whole read and is left before the editors reload.
    specSet->setLoading(true);
    kub::ted::data::PsReceiveAllParameters(specSet, PS::Work, specSet->number);
    specSet->setLoading(false);

    // The holder's container takes no whole set: only what its dials show is read.
    kub::ted::data::PsDataContainer *stage = holderContainer();
    auto *communicator = kub::ted::data::keyboardCommunicatorTed();
    for (const uint psId : {uint(kub::skpr::sysex::PsParam::Patch::PATCH_MASTER_VOLUME),
                            uint(kub::skpr::sysex::PsParam::Patch::PATCH_MASTER_PAN)}) {
        bool ok = false;
        const int value = communicator->requestParameterValue(PS::Patch, psId, 0, stage->number, {}, PS::Work, &ok);
        // A request that fails leaves the container's value as it was; the other dial is still
        // read.
        if (ok)
            stage->setValue(uint(value), psId, {}, 0, false);
    }
    spec->reloadAllParts();
    holder->reloadAllParts();
}

} // namespace fixture
