#pragma once

// Zone 1's drum page as the parameter edit mode's tone tab builds it: the page with its twelve
// units and the zone's companion tone page whose tone-wide controls and DSP page it shows, each
// prepared by the tab on a parameter-set container of its own (Drum and Tone of zone 1), with
// undo recording suspended as while the edit mode builds its pages. The containers hold the
// sets' defaults until read.

#include <ped/gui/publish/DrumEditorUnitWidgetForPublish.h>
#include <ped/gui/publish/DrumEditorWidgetForPublish.h>
#include <ped/gui/publish/ToneEditorWidgetForPublish.h>

#include <QWidget>

#include <memory>

namespace kub::ped::gui {
class ParameterEditorWidget;
}

namespace fixture {

class DrumZone
{
public:
    DrumZone();
    ~DrumZone();
    DrumZone(const DrumZone &) = delete;
    DrumZone &operator=(const DrumZone &) = delete;

    // Reads the zone's Work drum and tone from the instrument, without sending, and shows them.
    void readFromInstrument();

    kub::ted::data::PsDataContainer *drum() const { return page->psDataContainer(); }
    kub::ted::data::PsDataContainer *tone() const { return companion->psDataContainer(); }
    kub::ted::gui::DrumEditorUnitWidgetForPublish *unit(int u) const { return page->units().at(u); }

    // Declared first so that it goes last: it prepares the editors.
    std::unique_ptr<kub::ped::gui::ParameterEditorWidget> tab;
    // Hosts the page.
    std::unique_ptr<QWidget> host;
    kub::ted::gui::DrumEditorWidgetForPublish *page;
    // Shown by nobody but through the page; goes before the page.
    std::unique_ptr<kub::ted::gui::ToneEditorWidgetForPublish> companion;
};

} // namespace fixture
