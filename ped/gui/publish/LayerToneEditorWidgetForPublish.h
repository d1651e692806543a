#pragma once

// The layer-tone page of zones 1 and 2 in the parameter edit mode: the layer-tone page with the
// after-depth dials hidden (still bound), split numbers held as plain numbers, the zone's
// companion tone page's tone-wide controls, DSP page and portamento laid out inside it, and the
// Init By Wave switch of its own Spec editor in place of the page's unbound one.

#include <ted/gui/editors/envelope/LayerToneEditorWidget.h>

#include <ped/gui/publish/TimbreEditorWidgetForPublishMixin.h>

namespace kub::ted::gui {

class LayerToneSpecEditorWidget;

class LayerToneEditorWidgetForPublish : public LayerToneEditorWidget, public TimbreEditorWidgetForPublishMixin
{
    Q_OBJECT

public:
    explicit LayerToneEditorWidgetForPublish(QWidget *parent = nullptr);

    void setupEditor() override;
    // The split numbers' items are the numbers 0..1599 themselves.
    void reloadLists() override;
    // The Spec editor's switch: setting it writes and sends Init By Wave, whatever it showed.
    // Without a Spec editor yet, the page's own switch.
    bool initByWaveState() const override;
    void setInitByWaveState(bool on) override;
    // The Spec editor's switch follows the instrument: stored and announced, so that every page
    // showing Init By Wave follows, but neither sent back nor recorded for undo.
    void showInitByWaveRead(bool on) override;

    void setLayerToneSpecEditor(LayerToneSpecEditorWidget *spec);
    void setCompanionToneEditor(ToneEditorWidgetForPublish *companion) override;

public slots:
    void setDetachedWindowVisibles(bool visible) override;

private:
    LayerToneSpecEditorWidget *layerToneSpecEditor = nullptr;
};

} // namespace kub::ted::gui
