#pragma once

// Links the same control of the zone units whose sync buttons are on. A synced resonance return
// level reaches only zones whose tone has resonance, and a tone only the zones that can play it.

#include <ted/gui/framework/page/PartsSynchronizer.h>

namespace kub::ted::gui {

class PatchZoneWidget;

class PatchZoneSynchronizer : public PartsSynchronizer
{
    Q_OBJECT

public:
    // The page is the synchronizer's Qt parent.
    PatchZoneSynchronizer(data::PsDataContainer *container, PatchZoneWidget *page);

    bool isSyncExcluded(EditorPartsMixin *source, EditorPartsMixin *target) override;

private:
    data::PsDataContainer *container_;
    PatchZoneWidget *page_;
};

} // namespace kub::ted::gui
