#pragma once

// Work held back while a run of changes is under way (an undo step being applied, a changed value
// announced to every tab): work that has to see all of them waits until the outermost run is
// through, and runs once however often it was asked for, per receiver. Outside a run it runs at
// once. GUI thread only.

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

namespace kub::ted::gui {

class HeldWork
{
public:
    // One run; runs nest, and the outermost one runs the held work when it closes.
    class Scope
    {
    public:
        explicit Scope(HeldWork &work);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        HeldWork &work_;
    };

    bool isHolding() const { return depth_ > 0; }
    // The receiver's work, now or at the end of the run. Within a run a receiver has one piece of
    // work: a second request is dropped. Work whose receiver is gone by then is dropped too; what
    // a piece of work throws stays here, and the rest still runs.
    void run(QObject *receiver, const std::function<void()> &work);

private:
    struct Held {
        QPointer<QObject> receiver;
        std::function<void()> work;
    };
    void runHeld();

    int depth_ = 0;
    QList<Held> held_;
};

} // namespace kub::ted::gui
