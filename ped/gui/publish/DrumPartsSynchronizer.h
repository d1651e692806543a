#pragma once

// Links the drum page's instrument units. Coarse and fine tune edit the same key-and-cent
// parameter and so share a sync key: a coarse change reaches only the other units' coarse dials,
// a fine change only their fine dials.

#include <ted/gui/framework/page/PartsSynchronizer.h>

namespace kub::ted::gui {

class DrumPartsSynchronizer : public PartsSynchronizer
{
    Q_OBJECT

public:
    using PartsSynchronizer::PartsSynchronizer;

    bool isSyncExcluded(EditorPartsMixin *source, EditorPartsMixin *target) override;
};

} // namespace kub::ted::gui
