/*
 * Passes each switch to the synchronizer first and only then updates the indicators, so these
 * already find the new state or mode. Mode and all-groups changes go through the synchronizer's
 * list of controllers, so a controller that was not added there is left out, even when it is the
 * caller.
 */
#include <ted/gui/framework/page/PartsSyncController.h>

#include <ted/gui/framework/page/PartsSynchronizer.h>

#include <QList>

namespace kub::ted::gui {

namespace {

// Runs f unless the guard is set, with the guard set meanwhile.
template <typename F>
void guarded(bool &guard, F f)
{
    if (guard)
        return;
    guard = true;
    f();
    guard = false;
}

} // namespace

PartsSyncController::PartsSyncController(PartsSynchronizer *synchronizer, const QString &groupName)
    : synchronizer_(synchronizer), groupName_(groupName)
{
}

void PartsSyncController::setSyncIndicator(bool)
{
}

void PartsSyncController::updateModeIndicator()
{
}

void PartsSyncController::setSyncState(bool on)
{
    synchronizer_->setGroupSyncState(groupName_, on);
    // If setting the indicator reports a state change that calls back here, the nested call stores
    // the state but leaves the indicator alone.
    guarded(indicatorGuard_, [&] { setSyncIndicator(on); });
}

void PartsSyncController::setMode(int mode)
{
    synchronizer_->setMode(mode);
    const QList<PartsSyncController *> controllers = synchronizer_->controllers();
    for (PartsSyncController *c : controllers)
        guarded(c->modeGuard_, [c] { c->updateModeIndicator(); });
}

void PartsSyncController::setAllSyncState(bool on)
{
    const QList<PartsSyncController *> controllers = synchronizer_->controllers();
    for (PartsSyncController *c : controllers)
        c->setSyncState(on);
}

} // namespace kub::ted::gui
