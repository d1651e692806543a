#pragma once

// One action of the user's as the instrument sees it: the first of its requests that gets no
// answer is the last it waits for, and it shows one Communication Error box at most. A change
// (a UserAction) asks nothing while the instrument does not answer, and shows no box for it:
// the user was told when it stopped answering. A data command of a parameter edit tab (a
// choice, a reload, a reset, a store) asks all the same, since the user asked for the
// instrument. Scopes nest; the outermost is the action. GUI thread only.

#include <sk/source/comm/KeyboardCommunicatorTed.h>
#include <sk/source/gui/services/MessageDialog.h>

namespace kub::ted::gui {

class InstrumentAction
{
public:
    using Asks = comm::KeyboardCommunicatorTed::WaitOnce::Asks;
    explicit InstrumentAction(Asks asks)
        : wait_(asks), tell_(asks == Asks::WhileAnswering && !comm::KeyboardCommunicatorTed::isAnswering())
    {
    }
    InstrumentAction(const InstrumentAction &) = delete;
    InstrumentAction &operator=(const InstrumentAction &) = delete;

private:
    comm::KeyboardCommunicatorTed::WaitOnce wait_;
    skpr::gui::MessageDialog::TellOnce tell_;
};

} // namespace kub::ted::gui
