#pragma once

// The undo entry of switched sync buttons: each button's state before and after. Pages do not
// record it (a sync button's change never enters the history), but it applies like the others.

#include <ted/gui/framework/undo/UndoBufferItem.h>

#include <QHash>

class QWidget;

namespace kub::ted::gui {

class SynchronizerUndoBufferItem : public UndoBufferItem
{
public:
    using States = QHash<QWidget *, bool>;

    SynchronizerUndoBufferItem(const States &before, const States &after);

    SynchronizerUndoBufferItem *clone() const override;
    void apply(bool redo) override;

private:
    States before_;
    States after_;
};

} // namespace kub::ted::gui
