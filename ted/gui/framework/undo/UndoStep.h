#pragma once

// An undo or redo step being applied, taken as one: work that has to see every value the step
// writes (a tab reading back what the instrument made of them) waits until the step is through,
// and runs once however often the step asks for it. Outside a step the work runs at once.
// Steps nest; the outermost one runs the held-back work when it closes. GUI thread only.

#include <ted/gui/framework/undo/HeldWork.h>

#include <QObject>

#include <functional>

namespace kub::ted::gui {

class UndoStep
{
public:
    UndoStep();
    UndoStep(const UndoStep &) = delete;
    UndoStep &operator=(const UndoStep &) = delete;

    static bool isApplying();
    // The receiver's work, now or at the end of the outermost step (see HeldWork::run).
    static void runWhenApplied(QObject *receiver, const std::function<void()> &work);

private:
    static HeldWork held_;
    HeldWork::Scope step_;
};

} // namespace kub::ted::gui
