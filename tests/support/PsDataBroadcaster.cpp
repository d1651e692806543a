/*
 * Relays each change signal of a registered container to the registered pages through one slot.
 * The containers come from the constructor, one per zone, from addPage and from direct
 * addContainer calls, while handling_ keeps a page from being entered again during its own update.
 */
#include <tests/support/PsDataBroadcaster.h>

#include <sk/source/base/CheckedConnect.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace fixture {

namespace PS = kub::skpr::sysex::PS;
using kub::ted::data::PsDataContainer;
using kub::ted::gui::EditorWidgetBase;

PsDataBroadcaster::PsDataBroadcaster()
{
    for (int zone = 0; zone < kZones; ++zone) {
        tones_[zone] = std::make_unique<PsDataContainer>(PS::Tone);
        tones_[zone]->setLocation(PS::Work, zone);
        tones_[zone]->endBusy();
        addContainer(tones_[zone].get());
    }
}

PsDataBroadcaster::~PsDataBroadcaster() = default;

void PsDataBroadcaster::addPage(EditorWidgetBase *page)
{
    pages_ << page;
    addContainer(page->psDataContainer());
}

void PsDataBroadcaster::addContainer(PsDataContainer *container)
{
    // String-based connections match signatures as text, so the types are spelled with their full
    // namespaces here and must stay in step with the declarations.
    kub::checkedConnect(container, SIGNAL(changed(kub::ted::data::PsDataContainer*,QString)), this,
                        SLOT(broadcastPsDataChanged(kub::ted::data::PsDataContainer*,QString)));
}

void PsDataBroadcaster::broadcastPsDataChanged(PsDataContainer *container, QString key)
{
    // A destroyed page leaves a null QPointer in the list, which is passed over.
    for (const QPointer<EditorWidgetBase> &page : std::as_const(pages_)) {
        if (!page || handling_.contains(page.data()))
            continue;
        handling_.insert(page.data());
        page->propagatePsDataChanged(container, key);
        handling_.remove(page.data());
    }
}

} // namespace fixture
