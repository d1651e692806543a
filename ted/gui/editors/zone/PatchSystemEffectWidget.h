#pragma once

#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace Ui {
class PatchSystemEffectWidget;
}

namespace kub::ted::gui {

// The stage setting's system chorus, delay and reverb and its piano resonance sends. Choosing a
// chorus or reverb type loads that type's preset into the type's dials: stored and shown, not
// sent (the instrument loads the same preset itself), and undone with the type in one step.
class PatchSystemEffectWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit PatchSystemEffectWidget(QWidget *parent = nullptr);
    ~PatchSystemEffectWidget() override;

    Ui::PatchSystemEffectWidget *form() const { return ui; }

    void setupEditor() override;
    void setPsDataValue(QWidget *partWidget, const QString &value) override;
    void reloadLists() override;
    // The item lists reloadLists registers, for a host that builds this unit later.
    static void registerItemLists();
    QList<EditorPartsMixin *> relatedParts(EditorPartsMixin *part) override;
    int category() const override;

private:
    QList<EditorPartsMixin *> chorusPresetParts() const;
    QList<EditorPartsMixin *> reverbPresetParts() const;
    // Sets the dials to the preset row of the type the container holds for the type control.
    void loadPreset(QWidget *typeWidget, const QList<EditorPartsMixin *> &dials);

    Ui::PatchSystemEffectWidget *ui;
};

} // namespace kub::ted::gui
