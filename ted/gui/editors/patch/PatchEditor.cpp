/*
 * Ties the form to the Patch category and gives it a page created as its child.
 */
#include <ted/gui/editors/patch/PatchEditor.h>

#include <ted/gui/editors/patch/PatchEditorWidget.h>

namespace kub::ted::gui {

PatchEditor::PatchEditor(QWidget *parent) : EditorFormBase(skpr::sysex::PS::Patch, parent)
{
    setEditorWidget(new PatchEditorWidget(this));
}

} // namespace kub::ted::gui

#include "moc_PatchEditor.cpp"
