/*
 * Builds a drum page and a hidden companion tone page through one tab, shows their defaults, and
 * can refill both containers from the instrument. Each page gets its container from prepareEditor,
 * so that call comes before anything that uses the container.
 */
#include <tests/support/drum/DrumZone.h>

#include <ped/gui/ParameterEditorWidget.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsWholeSet.h>
#include <ted/gui/framework/controls/DataNameLineEdit.h>
#include <ted/gui/framework/undo/UndoBuffer.h>

#include <QVBoxLayout>

namespace fixture {

namespace PS = kub::skpr::sysex::PS;
using namespace kub::ted::gui;

DrumZone::DrumZone() : tab(std::make_unique<kub::ped::gui::ParameterEditorWidget>()), host(std::make_unique<QWidget>())
{
    UndoBuffer::suspendAll();
    page = new DrumEditorWidgetForPublish;
    auto *layout = new QVBoxLayout(host.get());
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding the page to the layout makes it a child of host, so host deletes it and the raw
    // pointer must not be deleted separately.
    layout->addWidget(page);
    tab->prepareEditor(page, 0);

    companion = std::make_unique<ToneEditorWidgetForPublish>();
    tab->prepareEditor(companion.get(), 0);
    companion->hidePopupWindows();
    companion->nameLineEdit()->hide();
    page->setCompanionToneEditor(companion.get());
    UndoBuffer::resumeAll();

    // The initial data: the sets' defaults, shown as a load would show them.
    page->reloadAllParts();
    companion->reloadAllParts();
}

DrumZone::~DrumZone()
{
    companion.reset();
    host.reset();
}

void DrumZone::readFromInstrument()
{
    // Both containers are filled before either page reloads, because the drum page also shows
    // controls that belong to the companion's tone.
    for (kub::ted::data::PsDataContainer *set : {drum(), tone()}) {
        set->setLoading(true);
        kub::ted::data::PsReceiveAllParameters(set, PS::Work, set->number);
        set->setLoading(false);
    }
    page->reloadAllParts();
    companion->reloadAllParts();
}

} // namespace fixture
