/*
 * Edits one tuning value per key with a single Tuning control, which is pointed at another key by
 * changing its index property. Changing the key reloads the control, and storing a value repaints
 * the key unit.
 */
#include <ted/gui/editors/envelope/ToneStretchTuneEditorWidget.h>

#include "ui_AbstractStretchTuneEditorWidget.h"

#include <ted/data/PsDataContainer.h>

namespace kub::ted::gui {

namespace PS = skpr::sysex::PS;

ToneStretchTuneEditorWidget::ToneStretchTuneEditorWidget(QWidget *parent) : AbstractStretchTuneEditorWidget(parent) {}

int ToneStretchTuneEditorWidget::category() const
{
    return PS::ToneStretchTune;
}

void ToneStretchTuneEditorWidget::setupEditor()
{
    // The control starts at index 0; changeTuningKey moves it later.
    registerParts(form()->Tuning, KeyTunePsId, {}, 0);
    addKeyUnit();
    AbstractStretchTuneEditorWidget::setupEditor();
}

void ToneStretchTuneEditorWidget::changeTuningKey()
{
    // The index has to be set before the reload, which would otherwise still be for the previous
    // key.
    form()->Tuning->setProperty(kPsIndexProperty, stretchTuneKeyNum);
    reloadTuning();
}

int ToneStretchTuneEditorWidget::keyTuneValues(int key, int *values)
{
    // Fills only the first entry of the caller's array.
    values[0] = keyTune({}, key);
    return -1;
}

QStringList ToneStretchTuneEditorWidget::tuningWriteKeys()
{
    return {psDataKey(form()->Tuning)};
}

void ToneStretchTuneEditorWidget::setPsDataValue(QWidget *partWidget, const QString &value)
{
    EditorWidgetBase::setPsDataValue(partWidget, value);
    repaintKeyUnit();
}

} // namespace kub::ted::gui

#include "moc_ToneStretchTuneEditorWidget.cpp"
