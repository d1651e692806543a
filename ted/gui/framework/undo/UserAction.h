#pragma once

// The user's own action on a page, open for as long as it writes: a control's change, a part's
// "Default", a paste, an undo or a redo, with all they spread to linked parts and every page the
// root hands the values to, in whatever order. A value announced meanwhile is the user's; one
// announced outside came by another road (a read, an applied image, a relay), however it is
// written. Whoever must tell the two apart asks here, not a counter kept for another purpose.
// What an action takes in that is not the user's (an image it applies: a zone's tone it chose,
// read and shown) is held Aside. Actions nest; GUI thread only.
//
// The undo histories ask too: what an action writes, aside or not, is the own work of the
// history of the page it starts on and of the steps it records or applies, and nobody else's.
// When the outermost action is over they are told. Input that waited while an action ran and is
// delivered within it (a waiting window closing) starts actions of their own.

#include <ted/gui/framework/undo/InstrumentAction.h>

#include <cstddef>

namespace kub::ted::gui {

class UndoBuffer;

class UserAction
{
public:
    // Said of an action that starts on no page's history (a tone choice the root announces, a
    // test's own writes).
    struct OnNoPage {
        explicit OnNoPage() = default;
    };
    static constexpr OnNoPage onNoPage{};

    // startsOn: the history of the page the action starts on, which acts in it from its first
    // write. Only the outermost action names it: one opened within is part of the running one.
    // Every action names where it starts: a page's history, or onNoPage; never a bare null.
    explicit UserAction(UndoBuffer *startsOn);
    explicit UserAction(OnNoPage);
    UserAction(std::nullptr_t) = delete;
    ~UserAction();
    UserAction(const UserAction &) = delete;
    UserAction &operator=(const UserAction &) = delete;

    static bool isRunning();
    // The number of the outermost action running, new for every one; 0 while none runs.
    static int current();
    // The number of the outermost action whose work goes on, within a scope held aside too; 0
    // while none does.
    static int underway();

    // For a scope within an action: no action runs, until the scope ends and the action goes on.
    // An action opened within is one of its own.
    class Aside
    {
    public:
        Aside();
        ~Aside();
        Aside(const Aside &) = delete;
        Aside &operator=(const Aside &) = delete;

    private:
        int savedDepth_;
        int savedCurrent_;
    };

    // The running action, taken out while input that waited is delivered within it: meanwhile no
    // action runs, and one begun then is one of its own. Given back when the delivery is over.
    struct State {
        int depth = 0;
        int current = 0;
        int underwayDepth = 0;
        int underway = 0;
    };
    static State takeRunning();
    static void giveBackRunning(const State &state);

private:
    static void begin(UndoBuffer *startsOn);

    // What the action asks the instrument waits for one unanswered request at most.
    InstrumentAction instrument_;

    static int depth_;
    static int current_;
    static int last_;
    // Aside scopes leave these: the work held aside is still the action's.
    static int underwayDepth_;
    static int underway_;
};

} // namespace kub::ted::gui
