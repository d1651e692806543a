#pragma once

// A layer-tone zone (zone index 0 or 1) as the parameter edit mode's tone tab builds it: the
// layer-tone page, the zone's companion tone page whose tone-wide controls, DSP page and
// portamento it shows, and its Init By Wave Spec editor, each prepared by the tab on a
// parameter-set container of its own (LayerTone and Tone of the zone, Spec area 0). The
// containers hold the sets' defaults until read.

#include <ped/gui/publish/LayerToneEditorWidgetForPublish.h>
#include <ped/gui/publish/LayerToneSpecEditorWidget.h>
#include <ped/gui/publish/ToneEditorWidgetForPublish.h>

#include <QWidget>

#include <memory>

namespace kub::ped::gui {
class ParameterEditorWidget;
}

namespace fixture {

class LayerToneZone
{
public:
    explicit LayerToneZone(int zone);
    ~LayerToneZone();
    LayerToneZone(const LayerToneZone &) = delete;
    LayerToneZone &operator=(const LayerToneZone &) = delete;

    // Reads the zone's Work layer tone and tone and the Work Spec set from the instrument,
    // without sending, and shows them.
    void readFromInstrument();

    kub::ted::data::PsDataContainer *layerTone() const { return page->psDataContainer(); }
    kub::ted::data::PsDataContainer *tone() const { return companion->psDataContainer(); }
    kub::ted::data::PsDataContainer *spec() const { return specEditor->psDataContainer(); }

    // Declared first so that it goes last: it prepares the editors.
    std::unique_ptr<kub::ped::gui::ParameterEditorWidget> tab;
    // Hosts the page and the Spec editor.
    std::unique_ptr<QWidget> host;
    kub::ted::gui::LayerToneEditorWidgetForPublish *page;
    // Shown by nobody but through the page; goes before the page.
    std::unique_ptr<kub::ted::gui::ToneEditorWidgetForPublish> companion;
    kub::ted::gui::LayerToneSpecEditorWidget *specEditor;
};

} // namespace fixture
