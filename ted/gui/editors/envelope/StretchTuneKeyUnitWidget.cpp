/*
 * Builds the key strip and the graph and passes their questions on to the page. A click travels
 * from the strip through selectKey to the page, and the graph reads the selected key, the span and
 * the values back by the same route. The unit holds no selection or tuning of its own, so the page
 * remains the one source of both.
 */
#include <ted/gui/editors/envelope/StretchTuneKeyUnitWidget.h>

#include <ted/gui/editors/envelope/AbstractStretchTuneEditorWidget.h>
#include <ted/gui/editors/envelope/StretchTuneGraphWidget.h>
#include <ted/gui/editors/envelope/StretchTuneKeyWidget.h>
#include "ui_StretchTuneKeyUnitWidget.h"

namespace kub::ted::gui {

namespace PS = skpr::sysex::PS;

namespace {

// The strip and the graph have fixed default sizes of 832 pixels in width, which is 52 of these
// white keys; a change here must be carried over there.
constexpr int whiteKeyWidth = 16;
constexpr int whiteKeyHeight = 60;
constexpr int blackKeyWidth = 10;
constexpr int blackKeyHeight = 40;
constexpr int pianoKeyboard = 1;

} // namespace

StretchTuneKeyUnitWidget::StretchTuneKeyUnitWidget(AbstractStretchTuneEditorWidget *editor)
    : EditorWidgetBase(editor), ui(new Ui::StretchTuneKeyUnitWidget), editor(editor)
{
    ui->setupUi(this);
}

StretchTuneKeyUnitWidget::~StretchTuneKeyUnitWidget()
{
    // Frees the form's structure of pointers; the widgets it names belong to their Qt parents.
    delete ui;
}

int StretchTuneKeyUnitWidget::category() const
{
    return PS::StretchTune;
}

void StretchTuneKeyUnitWidget::setupEditor()
{
    // The strip must exist before the graph, whose constructor reads the key sizes from it.
    keyWidget_ = new StretchTuneKeyWidget(this, whiteKeyWidth, whiteKeyHeight, blackKeyWidth, blackKeyHeight,
                                          pianoKeyboard);
    addChildEditor(keyWidget_);
    AbstractStretchTuneEditorWidget::installUnit(ui->keyWidget, keyWidget_);
    graphWidget_ = new StretchTuneGraphWidget(this, keyWidget_);
    addChildEditor(graphWidget_);
    AbstractStretchTuneEditorWidget::installUnit(ui->graphWidget, graphWidget_);
}

int StretchTuneKeyUnitWidget::currentKey() const
{
    return editor->stretchTuneKeyNum;
}

int StretchTuneKeyUnitWidget::rangeSpan() const
{
    return editor->rangeSpan;
}

void StretchTuneKeyUnitWidget::selectKey(int key)
{
    editor->setStretchTuneKeyNum(key);
}

int StretchTuneKeyUnitWidget::keyTuneValues(int key, int *values)
{
    return editor->keyTuneValues(key, values);
}

} // namespace kub::ted::gui

#include "moc_StretchTuneKeyUnitWidget.cpp"
