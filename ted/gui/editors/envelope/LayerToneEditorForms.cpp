#include "LayerToneEditorForms.h"

#include "LayerToneEditorWidget.h"
#include "StretchTuneEditorWidget.h"
#include "ToneStretchTuneEditorWidget.h"

namespace kub::ted::gui {

namespace PS = skpr::sysex::PS;

LayerToneEditor::LayerToneEditor(QWidget *parent) : EditorFormBase(PS::LayerTone, parent)
{
    setEditorWidget(new LayerToneEditorWidget(this));
}

StretchTuneEditor::StretchTuneEditor(QWidget *parent) : EditorFormBase(PS::StretchTune, parent)
{
    setEditorWidget(new StretchTuneEditorWidget(this));
}

ToneStretchTuneEditor::ToneStretchTuneEditor(QWidget *parent) : EditorFormBase(PS::ToneStretchTune, parent)
{
    setEditorWidget(new ToneStretchTuneEditorWidget(this));
}

} // namespace kub::ted::gui
