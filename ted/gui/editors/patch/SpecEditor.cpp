/*
 * Builds the editor form for the Spec category and gives it a new settings page.
 */
#include <ted/gui/editors/patch/SpecEditor.h>

#include <ted/gui/editors/patch/SpecEditorWidget.h>

namespace kub::ted::gui {

SpecEditor::SpecEditor(QWidget *parent) : EditorFormBase(skpr::sysex::PS::Spec, parent)
{
    setEditorWidget(new SpecEditorWidget(this));
}

} // namespace kub::ted::gui

#include "moc_SpecEditor.cpp"
