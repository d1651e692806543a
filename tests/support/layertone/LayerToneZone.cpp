/*
 * Builds a layer-tone page, a hidden companion tone page and a Spec editor through one tab, links
 * the last two to the page, and shows their defaults. A later read fills all three containers
 * first and reloads the editors afterwards, since the page shows parts of the companion too.
 */
#include <tests/support/layertone/LayerToneZone.h>

#include <ped/gui/ParameterEditorWidget.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsWholeSet.h>
#include <ted/gui/framework/controls/DataNameLineEdit.h>

#include <QVBoxLayout>

namespace fixture {

namespace PS = kub::skpr::sysex::PS;
using namespace kub::ted::gui;

LayerToneZone::LayerToneZone(int zone)
    : tab(std::make_unique<kub::ped::gui::ParameterEditorWidget>()), host(std::make_unique<QWidget>())
{
    page = new LayerToneEditorWidgetForPublish;
    auto *layout = new QVBoxLayout(host.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    tab->prepareEditor(page, zone);

    companion = std::make_unique<ToneEditorWidgetForPublish>();
    tab->prepareEditor(companion.get(), zone);
    companion->hidePopupWindows();
    companion->nameLineEdit()->hide();
    page->setCompanionToneEditor(companion.get());

    // A child of host but not in its layout, so host deletes it along with the page. It is
    // prepared with 0 whatever the zone: for zone 1 the other two editors get 1 and this one still
    // gets 0.
    specEditor = new LayerToneSpecEditorWidget(host.get());
    tab->prepareEditor(specEditor, 0);
    page->setLayerToneSpecEditor(specEditor);

    // The initial data: the sets' defaults, shown as a load would show them.
    page->reloadAllParts();
    companion->reloadAllParts();
    specEditor->reloadAllParts();
}

LayerToneZone::~LayerToneZone()
{
    companion.reset();
    host.reset();
}

void LayerToneZone::readFromInstrument()
{
    for (kub::ted::data::PsDataContainer *set : {layerTone(), tone(), spec()}) {
        set->setLoading(true);
        kub::ted::data::PsReceiveAllParameters(set, PS::Work, set->number);
        set->setLoading(false);
    }
    page->reloadAllParts();
    companion->reloadAllParts();
    specEditor->reloadAllParts();
}

} // namespace fixture
