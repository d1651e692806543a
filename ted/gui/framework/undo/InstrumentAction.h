#pragma once

// One action of the user's as the instrument sees it: the first of its requests that gets no
// answer is the last it waits for, and it shows one Communication Error box at most. A user's
// change holds one (UserAction); so does every data command of a parameter edit tab (a choice,
// a reload, a reset, a store). Scopes nest; the outermost is the action. GUI thread only.

#include <sk/source/comm/KeyboardCommunicatorTed.h>
#include <sk/source/gui/services/MessageDialog.h>

namespace kub::ted::gui {

class InstrumentAction
{
public:
    InstrumentAction() = default;
    InstrumentAction(const InstrumentAction &) = delete;
    InstrumentAction &operator=(const InstrumentAction &) = delete;

private:
    comm::KeyboardCommunicatorTed::WaitOnce wait_;
    skpr::gui::MessageDialog::TellOnce tell_;
};

} // namespace kub::ted::gui
