/*
 * Pairs each tone category with its page: a constructor passes the category to EditorFormBase and
 * then installs a new page with the form as parent. The category given to the base has to agree
 * with the page's own category(), as PS::Split does for SplitEditorWidget.
 */
#include <ted/gui/editors/tone/ToneEditorForms.h>

#include <ted/gui/editors/tone/DrumEditorWidget.h>
#include <ted/gui/editors/tone/InstEditorWidget.h>
#include <ted/gui/editors/tone/MelodyEditorWidget.h>
#include <ted/gui/editors/tone/PianoEditorWidget.h>
#include <ted/gui/editors/tone/SplitEditorWidget.h>
#include <ted/gui/editors/tone/ToneEditorWidget.h>

namespace kub::ted::gui {

namespace PS = skpr::sysex::PS;

ToneEditor::ToneEditor(QWidget *parent) : EditorFormBase(PS::Tone, parent)
{
    // Done in the body, when the base is complete, since the page takes the form as its parent.
    setEditorWidget(new ToneEditorWidget(this));
}

MelodyEditor::MelodyEditor(QWidget *parent) : EditorFormBase(PS::Melody, parent)
{
    setEditorWidget(new MelodyEditorWidget(this));
}

DrumEditor::DrumEditor(QWidget *parent) : EditorFormBase(PS::Drum, parent)
{
    setEditorWidget(new DrumEditorWidget(this));
}

PianoEditor::PianoEditor(QWidget *parent) : EditorFormBase(PS::Piano, parent)
{
    setEditorWidget(new PianoEditorWidget(this));
}

SplitEditor::SplitEditor(QWidget *parent) : EditorFormBase(PS::Split, parent)
{
    setEditorWidget(new SplitEditorWidget(this));
}

InstEditor::InstEditor(QWidget *parent) : EditorFormBase(PS::Inst, parent)
{
    setEditorWidget(new InstEditorWidget(this));
}

} // namespace kub::ted::gui

#include "moc_ToneEditorForms.cpp"
