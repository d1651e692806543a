/*
 * Counts nested steps in one static HeldWork, so work held during any step waits for the
 * outermost.
 */
#include <ted/gui/framework/undo/UndoStep.h>

namespace kub::ted::gui {

HeldWork UndoStep::held_;

UndoStep::UndoStep()
    : step_(held_)
{
}

bool UndoStep::isApplying()
{
    return held_.isHolding();
}

void UndoStep::runWhenApplied(QObject *receiver, const std::function<void()> &work)
{
    held_.run(receiver, work);
}

} // namespace kub::ted::gui
