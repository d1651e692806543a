#pragma once

// The undo entry of a DSP page's own actions ("Enable" on or off, the algorithm's Default): the
// page's state before and after, which undo and redo put back whole.

#include <ted/gui/editors/dsp/DspEditorWidget.h>
#include <ted/gui/framework/undo/UndoBufferItem.h>

namespace kub::ted::gui {

class DspStateUndoBufferItem : public UndoBufferItem
{
public:
    DspStateUndoBufferItem(DspEditorWidget *page, DspEditorWidget::State before, DspEditorWidget::State after);

    DspStateUndoBufferItem *clone() const override;
    void apply(bool redo) override;
    // Only an action that changed something is recorded.
    bool isValid() const override;
    // The values of both states.
    QList<StepValue> writtenValues() const override;

private:
    DspEditorWidget *page_;
    DspEditorWidget::State before_;
    DspEditorWidget::State after_;
};

} // namespace kub::ted::gui
