#pragma once

// The one Spec setting a layer-tone page of the parameter edit mode shows: Init By Wave, whether
// the instrument fills an oscillator from its wave when the oscillator's split changes. The
// editor shows nothing itself; the layer-tone page lays its switch out in its own form. The
// switch follows the setting in any Spec container, the System Setting tab's among them.

#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace kub::ted::gui {

class EditorPartsIlluminatedSwitchButton;

class LayerToneSpecEditorWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit LayerToneSpecEditorWidget(QWidget *parent = nullptr);

    void setupEditor() override;
    // Every Spec key but Init By Wave's: a whole Spec image applied to this editor's container
    // changes Init By Wave alone.
    QSet<QString> psDataKeys() const override;
    void applyPsDataChanged(data::PsDataContainer *changed, const QString &key) override;
    int category() const override;
    // Init By Wave as the instrument reported it: stored and announced, not sent, not recorded.
    void showInstrumentState(bool on);

    EditorPartsIlluminatedSwitchButton *initByWaveSwitch() const { return initByWaveSwitch_; }

private:
    EditorPartsIlluminatedSwitchButton *initByWaveSwitch_;
};

} // namespace kub::ted::gui
