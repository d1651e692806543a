#pragma once

// The undo entry of the drum page's instrument selection: undo clicks the button of the
// instrument selected before, redo the one selected after.

#include <ted/gui/framework/undo/UndoBufferItem.h>

class QButtonGroup;

namespace kub::ted::gui {

class DrumAssignKeyUndoBufferItem : public UndoBufferItem
{
public:
    DrumAssignKeyUndoBufferItem(QButtonGroup *buttons, int previousInstrument, int newInstrument);

    DrumAssignKeyUndoBufferItem *clone() const override;
    // A group without a button of the instrument's id clicks nothing.
    void apply(bool redo) override;

private:
    QButtonGroup *buttons_;
    int previousInstrument_;
    int newInstrument_;
};

} // namespace kub::ted::gui
