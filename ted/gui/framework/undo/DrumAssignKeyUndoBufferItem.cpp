/*
 * Repeats an instrument selection by clicking the button with the stored id, and holds the undo
 * buffer's suspension until the click has returned.
 */
#include <ted/gui/framework/undo/DrumAssignKeyUndoBufferItem.h>

#include <ted/gui/framework/undo/UndoBuffer.h>

#include <QAbstractButton>
#include <QButtonGroup>

namespace kub::ted::gui {

DrumAssignKeyUndoBufferItem::DrumAssignKeyUndoBufferItem(QButtonGroup *buttons, int previousInstrument,
                                                         int newInstrument)
    : buttons_(buttons), previousInstrument_(previousInstrument), newInstrument_(newInstrument)
{
}

DrumAssignKeyUndoBufferItem *DrumAssignKeyUndoBufferItem::clone() const
{
    // The copy shares the button group, which the entry does not own, and does not take over
    // owner, which apply() uses.
    return new DrumAssignKeyUndoBufferItem(buttons_, previousInstrument_, newInstrument_);
}

void DrumAssignKeyUndoBufferItem::apply(bool redo)
{
    const UndoBuffer::Suspension quiet(owner);
    if (QAbstractButton *button = buttons_->button(redo ? newInstrument_ : previousInstrument_))
        button->click();
}

} // namespace kub::ted::gui
