/*
 * Each constructor passes its category to the form base and installs a newly made page as the
 * content. The page gets the form as its constructor argument, so a form and its page are created
 * together and stay paired by category.
 */
#include <ted/gui/editors/envelope/LayerToneEditorForms.h>

#include <ted/gui/editors/envelope/LayerToneEditorWidget.h>
#include <ted/gui/editors/envelope/StretchTuneEditorWidget.h>
#include <ted/gui/editors/envelope/ToneStretchTuneEditorWidget.h>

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

#include "moc_LayerToneEditorForms.cpp"
