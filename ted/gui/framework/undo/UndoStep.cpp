#include <ted/gui/framework/undo/UndoStep.h>

#include <algorithm>
#include <utility>

namespace kub::ted::gui {

int UndoStep::depth_ = 0;
QList<UndoStep::Held> UndoStep::held_;

UndoStep::UndoStep()
{
    ++depth_;
}

UndoStep::~UndoStep()
{
    if (--depth_ == 0)
        runHeld();
}

bool UndoStep::isApplying()
{
    return depth_ > 0;
}

void UndoStep::runWhenApplied(QObject *receiver, const std::function<void()> &work)
{
    if (depth_ == 0) {
        work();
        return;
    }
    const auto same = [receiver](const Held &h) { return h.receiver == receiver; };
    if (std::none_of(held_.cbegin(), held_.cend(), same))
        held_.append({receiver, work});
}

void UndoStep::runHeld()
{
    // Taken first, so that the list is free again while the work runs.
    const QList<Held> held = std::exchange(held_, {});
    for (const Held &h : held) {
        if (!h.receiver)
            continue;
        try {
            h.work();
        } catch (...) {
            // A step is over whatever its follow-up did; the rest still runs.
        }
    }
}

} // namespace kub::ted::gui
