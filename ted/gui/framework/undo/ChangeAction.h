#pragma once

// One change of the user's on a page, from the change gate (the read its tab may make before it)
// through its write: one action as the instrument sees it (one wait, one box), and input that
// waited meanwhile (a click on another page, a second turn, a key) is delivered only once the
// change is written, as an action of its own. A change the gate refuses ends with it. Nests within
// another; GUI thread only.

#include <ted/gui/framework/undo/InstrumentAction.h>

#include <sk/source/gui/services/InputInterlude.h>

namespace kub::ted::gui {

class ChangeAction
{
public:
    ChangeAction() = default;
    ChangeAction(const ChangeAction &) = delete;
    ChangeAction &operator=(const ChangeAction &) = delete;

private:
    // Declared first, so it ends last: the input comes after the action is over.
    skpr::gui::InputInterlude::Hold waitedInput_;
    InstrumentAction instrument_;
};

} // namespace kub::ted::gui
