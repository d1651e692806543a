#pragma once

// An undo or redo step being applied, taken as one: work that has to see every value the step
// writes (a tab reading back what the instrument made of them) waits until the step is through,
// and runs once however often the step asks for it. Outside a step the work runs at once.
// Steps nest; the outermost one runs the held-back work when it closes. GUI thread only.

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

namespace kub::ted::gui {

class UndoStep
{
public:
    UndoStep();
    // Runs the held-back work when this is the outermost step; what the work throws stays here.
    ~UndoStep();
    UndoStep(const UndoStep &) = delete;
    UndoStep &operator=(const UndoStep &) = delete;

    static bool isApplying();
    // The receiver's work, now or at the end of the step. Within a step a receiver has one piece
    // of work: a second request is dropped. Work whose receiver is gone by then is dropped too.
    static void runWhenApplied(QObject *receiver, const std::function<void()> &work);

private:
    struct Held {
        QPointer<QObject> receiver;
        std::function<void()> work;
    };
    static void runHeld();

    static int depth_;
    static QList<Held> held_;
};

} // namespace kub::ted::gui
