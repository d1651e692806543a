#pragma once

#include <ted/gui/framework/controls/EditorPartsDial2.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <QPointer>

namespace kub::ted::gui {

class SpecEditorWidget;

// The stage setting's master volume and pan, shown on the Spec page: a hidden page of the Patch
// set holding two dials, which embedSpecPatchControls moves into the Spec page's rows. The dials
// stay this page's parts and write into its container. Applying a whole stage setting to that
// container takes its master volume and pan and nothing else: every other key of the set is one
// the container passes over. The dials show what the Mixer's master dials write, and what a
// stage-setting switch leaves on the instrument (read again by the parameter edit page).
class SpecPatchEditorWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit SpecPatchEditorWidget(QWidget *parent = nullptr);
    // The dials it still holds go with it, wherever they were embedded.
    ~SpecPatchEditorWidget() override;

    void setupEditor() override;
    // Every key of the stage setting but the two the dials show, one set shared by every holder,
    // built on the first call (which needs the container).
    QSet<QString> psDataKeys() const override;
    int category() const override;
    void applyPsDataChanged(data::PsDataContainer *changed, const QString &key) override;

    // Null once the dial was destroyed with the page it was embedded in.
    EditorPartsDial2 *masterVolumeDial() const { return masterVolumeDial_; }
    EditorPartsDial2 *masterPanDial() const { return masterPanDial_; }

private:
    void holdDial(EditorPartsDial2 *dial);

    QPointer<EditorPartsDial2> masterVolumeDial_;
    QPointer<EditorPartsDial2> masterPanDial_;
};

// Moves the holder's dials into the Spec page's Master Volume and Master Pan rows, sized as the
// page's External Volume dial, and hides the holder. The last step of building the page.
void embedSpecPatchControls(SpecEditorWidget *specPage, SpecPatchEditorWidget *holder);

} // namespace kub::ted::gui
