#pragma once

// Input that waited while the GUI thread was busy with a long operation of its own, delivered
// before the operation is over (the last waiting window going processes every pending event): a
// click or key handled there is the user's next action, not part of the operation still running.
// A scope around such delivery tells its one observer when it begins and ends. Nests; GUI thread
// only.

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

    InputInterlude();
    ~InputInterlude();
    InputInterlude(const InputInterlude &) = delete;
    InputInterlude &operator=(const InputInterlude &) = delete;
};

} // namespace kub::skpr::gui
