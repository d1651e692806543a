/*
 * Pairs six set categories with the pages that edit them. Each constructor takes the same two
 * steps: it hands the category to EditorFormBase, then creates the page with the form as parent
 * and installs it through setEditorWidget.
 */
#include <ted/gui/editors/table/TableEditorForms.h>

#include <ted/gui/editors/table/ExtTblEditorWidget.h>
#include <ted/gui/editors/table/LMMelodyEditorWidget.h>
#include <ted/gui/editors/table/LMPianoEditorWidget.h>
#include <ted/gui/editors/table/ResonatorEditorWidget.h>
#include <ted/gui/editors/table/TableEditorWidget.h>
#include <ted/gui/editors/table/WaveParamEditorWidget.h>

namespace kub::ted::gui {

namespace PS = skpr::sysex::PS;

ExtTblEditor::ExtTblEditor(QWidget *parent) : EditorFormBase(PS::ExtTbl, parent)
{
    setEditorWidget(new ExtTblEditorWidget(this));
}

// The category is named twice, here and in the page's category(); keep the two equal when changing
// either. The resonator form and its page repeat theirs the same way.
TableEditor::TableEditor(QWidget *parent) : EditorFormBase(PS::Table, parent)
{
    setEditorWidget(new TableEditorWidget(this));
}

WaveParamEditor::WaveParamEditor(QWidget *parent) : EditorFormBase(PS::WaveParam, parent)
{
    setEditorWidget(new WaveParamEditorWidget(this));
}

ResonatorEditor::ResonatorEditor(QWidget *parent) : EditorFormBase(PS::Resonator, parent)
{
    setEditorWidget(new ResonatorEditorWidget(this));
}

LMMelodyEditor::LMMelodyEditor(QWidget *parent) : EditorFormBase(PS::LMMelody, parent)
{
    setEditorWidget(new LMMelodyEditorWidget(this));
}

LMPianoEditor::LMPianoEditor(QWidget *parent) : EditorFormBase(PS::LMPiano, parent)
{
    setEditorWidget(new LMPianoEditorWidget(this));
}

} // namespace kub::ted::gui

#include "moc_TableEditorForms.cpp"
