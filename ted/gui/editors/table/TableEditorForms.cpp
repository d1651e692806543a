#include <ted/gui/editors/table/TableEditorForms.h>

#include <ted/gui/editors/table/ExtTblEditorWidget.h>
#include <ted/gui/editors/table/TableEditorWidget.h>
#include <ted/gui/editors/table/WaveParamEditorWidget.h>

namespace kub::ted::gui {

namespace PS = skpr::sysex::PS;

ExtTblEditor::ExtTblEditor(QWidget *parent) : EditorFormBase(PS::ExtTbl, parent)
{
    setEditorWidget(new ExtTblEditorWidget(this));
}

TableEditor::TableEditor(QWidget *parent) : EditorFormBase(PS::Table, parent)
{
    setEditorWidget(new TableEditorWidget(this));
}

WaveParamEditor::WaveParamEditor(QWidget *parent) : EditorFormBase(PS::WaveParam, parent)
{
    setEditorWidget(new WaveParamEditorWidget(this));
}

} // namespace kub::ted::gui

#include "moc_TableEditorForms.cpp"
