// The tab's edited mark ("!" on the data label, and the instrument's own mark of the zone's tone
// or the stage setting) and the one undo history of all editors of the shown page.

#include <ped/gui/ParameterEditorWidget.h>

#include <ped/gui/ParameterEditorPage.h>
#include <ped/gui/ParameterEditorRootWidget.h>

#include <sk/source/comm/KeyboardCommunicatorTed.h>
#include <sk/source/data/DataCategory.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>
#include <ted/gui/framework/undo/UndoBuffer.h>
#include <ted/gui/framework/undo/InstrumentAction.h>
#include "ui_ParameterEditorWidget.h"

#include <QDateTime>
#include <QScopeGuard>

namespace kub::ped::gui {

namespace PS = skpr::sysex::PS;
using ted::gui::EditorWidgetBase;

int ParameterEditorWidget::editFlagNotifySuspendCount = 0;

bool ParameterEditorWidget::editFlagParameter(int zone, int *psId, int *index) const
{
    using namespace skpr::sysex::PsParam::System;
    if (skpr::data::DataCategory::isToneCategoryId(pcCategory)) {
        if (zone < 0 || zone > 3)
            return false;
        *psId = SYSTEM_UIM_TONE_EDIT_FLAG;
        *index = zone;
        return true;
    }
    if (pcCategory == PS::Patch) {
        *psId = SYSTEM_UIM_PATCH_EDIT_FLAG;
        *index = 0;
        return true;
    }
    return false;
}

void ParameterEditorWidget::notifyKeyboardEditFlag(int zone, bool edited)
{
    const skpr::data::KeyboardInfo *info = skpr::data::currentKeyboardInfo;
    if (editFlagNotifySuspendCount > 0 || !info || !info->sendsEditFlags() || !rootWidget
        || !rootWidget->isInitialized())
        return;
    int psId = 0;
    int index = 0;
    if (!editFlagParameter(zone, &psId, &index))
        return;
    ted::comm::KeyboardCommunicatorTed::instance()->sendParameterValue(PS::System, psId, edited ? 1 : 0, index, 0,
                                                                         {}, PS::Work);
    keyboardMarkTold = edited;
}

std::optional<bool> ParameterEditorWidget::readKeyboardMark()
{
    bool edited = false;
    if (const int code = readKeyboardEditFlag(zoneIndex, &edited); code != 0) {
        reportCommandError(skpr::comm::CommandErrorCode::T(code));
        return std::nullopt;
    }
    keyboardMarkTold = edited;
    return edited;
}

void ParameterEditorWidget::markParameterEdited(bool notifyKeyboard)
{
    if (notifyKeyboard)
        notifyKeyboardEditFlag(zoneIndex, true);
    if (pcArea < 0 || pcMemType == -1)
        return;
    form->dataSelect->setText(QStringLiteral("!") + currentDataLabel());
    parameterEdited = true;
}

void ParameterEditorWidget::clearParameterEdited(bool notifyKeyboard)
{
    if (notifyKeyboard)
        notifyKeyboardEditFlag(zoneIndex, false);
    form->dataSelect->setText(currentDataLabel());
    parameterEdited = false;
    // Sends a tone's reset left as edits of the stage setting go with its mark.
    zoneSendEdits.clear();
}

void ParameterEditorWidget::setParameterEditedFlag()
{
    markParameterEdited(true);
}

void ParameterEditorWidget::unsetParameterEditedFlag()
{
    clearParameterEdited(true);
}

void ParameterEditorWidget::onUndoBufferItemAppended()
{
    // A new edit anywhere on the page ends every redo path of the page.
    if (ParameterEditorPage *page = currentPage()) {
        for (EditorWidgetBase *editor : page->editors)
            editor->removeUndoBufferItemsAfterCurrent();
    }
}

void ParameterEditorWidget::setUndoRedoButtonEnabled()
{
    ParameterEditorPage *page = currentPage();
    if (!page || page->editors.isEmpty())
        return;
    bool undo = false;
    bool redo = false;
    for (EditorWidgetBase *editor : page->editors) {
        undo = undo || editor->canUndo();
        redo = redo || editor->canRedo();
    }
    form->undo->setEnabled(undo);
    form->redo->setEnabled(redo);
}

void ParameterEditorWidget::clearPageUndoBuffers()
{
    if (ParameterEditorPage *page = currentPage()) {
        for (EditorWidgetBase *editor : page->editors)
            editor->clearUndoBuffer();
    }
    setUndoRedoButtonEnabled();
}

void ParameterEditorWidget::on_undo_clicked()
{
    stepPageHistory(false);
}

void ParameterEditorWidget::on_redo_clicked()
{
    stepPageHistory(true);
}

void ParameterEditorWidget::stepPageHistory(bool redo)
{
    if (undoRedoBusy)
        return;
    undoRedoBusy = true;
    const auto done = qScopeGuard([this] { undoRedoBusy = false; });
    // What the step sets off on other tabs (a zone's tone read again) is the same change.
    const ted::gui::InstrumentAction action;
    ParameterEditorPage *page = currentPage();
    if (!page || page->editors.isEmpty())
        return;
    // Undo takes back the newest change of the page, redo re-applies the oldest undone one; on
    // equal stamps the earlier editor wins.
    EditorWidgetBase *chosen = nullptr;
    QDateTime chosenTime;
    for (EditorWidgetBase *editor : page->editors) {
        const QDateTime time = redo ? editor->redoItemTime() : editor->undoItemTime();
        if (!time.isValid())
            continue;
        if (!chosen || (redo ? time < chosenTime : time > chosenTime)) {
            chosen = editor;
            chosenTime = time;
        }
    }
    if (chosen) {
        if (redo)
            chosen->redoCurrentData();
        else
            chosen->undoCurrentData();
    }
    setUndoRedoButtonEnabled();
}

} // namespace kub::ped::gui
