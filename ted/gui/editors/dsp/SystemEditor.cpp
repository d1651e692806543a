/*
 * Builds the System form and gives it a SystemEditorWidget created with the form as its parent.
 */
#include <ted/gui/editors/dsp/SystemEditor.h>

#include <ted/gui/editors/dsp/SystemEditorWidget.h>

namespace kub::ted::gui {

SystemEditor::SystemEditor(QWidget *parent) : EditorFormBase(skpr::sysex::PS::System, parent)
{
    setEditorWidget(new SystemEditorWidget(this));
}

} // namespace kub::ted::gui

#include "moc_SystemEditor.cpp"
