#include "ToneEditorForms.h"

#include "DrumEditorWidget.h"
#include "MelodyEditorWidget.h"
#include "ToneEditorWidget.h"

namespace kub::ted::gui {

namespace PS = skpr::sysex::PS;

ToneEditor::ToneEditor(QWidget *parent) : EditorFormBase(PS::Tone, parent)
{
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

} // namespace kub::ted::gui
