#include <ted/gui/framework/undo/HeldWork.h>

#include <algorithm>
#include <utility>

namespace kub::ted::gui {

HeldWork::Scope::Scope(HeldWork &work)
    : work_(work)
{
    ++work_.depth_;
}

HeldWork::Scope::~Scope()
{
    if (--work_.depth_ == 0)
        work_.runHeld();
}

void HeldWork::run(QObject *receiver, const std::function<void()> &work)
{
    if (depth_ == 0) {
        work();
        return;
    }
    const auto same = [receiver](const Held &h) { return h.receiver == receiver; };
    if (std::none_of(held_.cbegin(), held_.cend(), same))
        held_.append({receiver, work});
}

void HeldWork::runHeld()
{
    // Taken first, so that the list is free again while the work runs (and may hold more).
    const QList<Held> held = std::exchange(held_, {});
    for (const Held &h : held) {
        if (!h.receiver)
            continue;
        try {
            h.work();
        } catch (...) {
            // The run is over whatever its follow-up did; the rest still runs.
        }
    }
}

} // namespace kub::ted::gui
