#pragma once

// The user's own action on a page, open for as long as it writes: a control's change, a part's
// "Default", a paste, an undo or a redo, with all they spread to linked parts. A value announced
// meanwhile is the user's; one announced outside came by another road (a read, an applied image,
// a relay), however it is written. Whoever must tell the two apart asks here, not a counter kept
// for another purpose. Actions nest; GUI thread only.

namespace kub::ted::gui {

class UserAction
{
public:
    UserAction();
    ~UserAction();
    UserAction(const UserAction &) = delete;
    UserAction &operator=(const UserAction &) = delete;

    static bool isRunning();

private:
    static int depth_;
};

} // namespace kub::ted::gui
