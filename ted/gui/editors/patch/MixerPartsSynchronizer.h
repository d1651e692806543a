#pragma once

// Links the same control of the mixer's parts whose sync buttons are on. Resonance reaches only
// parts 1-4 (the return level only where the tone has resonance), a tone only the parts that
// can play it.

#include <ted/gui/framework/page/PartsSynchronizer.h>

namespace kub::ted::gui {

class MixerEditorWidget;

class MixerPartsSynchronizer : public PartsSynchronizer
{
    Q_OBJECT

public:
    // The page is the synchronizer's Qt parent.
    MixerPartsSynchronizer(data::PsDataContainer *container, MixerEditorWidget *page);

    bool isSyncExcluded(EditorPartsMixin *source, EditorPartsMixin *target) override;

private:
    data::PsDataContainer *container_;
    MixerEditorWidget *page_;
};

} // namespace kub::ted::gui
