#pragma once

// Input that waited while the GUI thread was busy with a long operation of its own, delivered
// before the operation is over (the last waiting window going processes every pending event): a
// click or key handled there is the user's next action, not part of the operation still running.
// A scope around such delivery tells its one observer when it begins and ends. Where a stretch of
// work must run whole (a change from the read before it to its write), a hold puts the delivery
// off until the stretch is over. Nests; GUI thread only.

namespace kub::skpr::gui {

class InputInterlude
{
public:
    class Observer
    {
    public:
        virtual ~Observer();
        virtual void interludeBegins() = 0;
        virtual void interludeEnds() = 0;
    };
    static void setObserver(Observer *observer);

    // Delivers every pending event inside an interlude: now, or while a hold runs, as the
    // outermost hold ends.
    static void deliverWaitingInput();

    // Input that waits while the hold runs is delivered after it, once, whatever waits ended
    // meanwhile. Nests: the outermost hold delivers.
    class Hold
    {
    public:
        Hold();
        ~Hold();
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;
    };

    InputInterlude(const InputInterlude &) = delete;
    InputInterlude &operator=(const InputInterlude &) = delete;

private:
    InputInterlude();
    ~InputInterlude();
};

} // namespace kub::skpr::gui
