// The members of EditorWidgetBase that undo and redo: entries are applied with every synchronizer
// suspended, so no linked part follows a value put back, and what an entry throws stays here. An
// entry is applied as one step: what waits for all its values runs when it is through. Undo and
// redo are the user's actions, as the changes they put back were. The history applies an entry
// only where its values still hold what the entry expects.

#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <ted/gui/framework/page/PartsSynchronizer.h>
#include <ted/gui/framework/undo/UserAction.h>
#include <ted/gui/framework/undo/UndoBuffer.h>
#include <ted/gui/framework/undo/UndoStep.h>

namespace kub::ted::gui {

void EditorWidgetBase::undoCurrentData()
{
    applyUndoItem(false);
}

void EditorWidgetBase::redoCurrentData()
{
    applyUndoItem(true);
}

void EditorWidgetBase::applyUndoItem(bool redo)
{
    const UserAction user(undoBuffer());
    const UndoStep step;
    PartsSynchronizer::suspendAll();
    try {
        undoBuffer()->applyStep(redo);
    } catch (...) {
        // An entry that cannot be applied is passed over; the history has moved on all the same.
    }
    PartsSynchronizer::resumeAll();
}

void EditorWidgetBase::removeUndoBufferItemsAfterCurrent()
{
    undoBuffer()->removeItemsAfterCurrentAndNotify();
}

bool EditorWidgetBase::canUndo()
{
    return !undoBuffer()->isAtFirst();
}

bool EditorWidgetBase::canRedo()
{
    return !undoBuffer()->isAtLast();
}

QDateTime EditorWidgetBase::undoItemTime()
{
    return undoBuffer()->currentItem()->time;
}

QDateTime EditorWidgetBase::redoItemTime()
{
    return undoBuffer()->nextItem()->time;
}

} // namespace kub::ted::gui
