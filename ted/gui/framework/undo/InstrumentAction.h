#pragma once

// One action of the user's as the instrument sees it: the first of its requests that gets no
// answer is the last it waits for, and it shows one Communication Error box at most. Every read
// it needs is asked, the instrument answering or not; only what a change reads for its Undo alone
// is left unasked while the instrument does not answer (see EditorWidgetBase::takeHeldKey). Input
// that waited and is delivered while any such action runs (a waiting window closing) is an action
// of its own (UndoWatch). Scopes nest; the outermost is the action. GUI thread only.

#include <sk/source/comm/KeyboardCommunicatorTed.h>
#include <sk/source/gui/services/MessageDialog.h>

namespace kub::ted::gui {

class InstrumentAction
{
public:
    InstrumentAction() = default;
    InstrumentAction(const InstrumentAction &) = delete;
    InstrumentAction &operator=(const InstrumentAction &) = delete;

    // The running action, taken out while input that waited is delivered within it: an action
    // begun then waits, and tells, on its own. Given back when the delivery is over.
    struct State {
        comm::KeyboardCommunicatorTed::WaitOnce::State wait;
        skpr::gui::MessageDialog::TellOnce::State tell;
    };
    static State takeRunning()
    {
        return {comm::KeyboardCommunicatorTed::WaitOnce::takeRunning(), skpr::gui::MessageDialog::TellOnce::takeRunning()};
    }
    static void giveBackRunning(const State &state)
    {
        comm::KeyboardCommunicatorTed::WaitOnce::giveBackRunning(state.wait);
        skpr::gui::MessageDialog::TellOnce::giveBackRunning(state.tell);
    }

private:
    comm::KeyboardCommunicatorTed::WaitOnce wait_;
    skpr::gui::MessageDialog::TellOnce tell_{false};
};

} // namespace kub::ted::gui
