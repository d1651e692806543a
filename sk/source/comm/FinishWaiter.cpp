/*
 * The waiting thread sleeps on a condition that the command's signals wake, and judges the command
 * afresh after each wake-up. Before the start a fixed deadline counts; afterwards only the time
 * since the last sign of life does, so a long job may run on as long as it stays active.
 */
#include <sk/source/comm/FinishWaiter.h>

#include <sk/source/comm/AbstractCommand.h>

#include <QDeadlineTimer>
#include <QMutexLocker>

namespace kub::ted::comm {

FinishWaiter::Outcome FinishWaiter::wait(skpr::comm::AbstractCommand *command, int turnLimitMs)
{
    QDeadlineTimer turn(turnLimitMs);
    QMutexLocker lock(&mutex_);
    while (!done_) {
        if (!command->hasStarted()) {
            if (turn.hasExpired()) {
                if (command->abandon())
                    return NotStarted;
                continue; // it started just now: it is waited for like any running command
            }
            changed_.wait(&mutex_, turn);
            continue;
        }
        const qint64 quietLimit = qint64(command->quietLimitMs()) + kQuietAllowanceMs;
        const qint64 quiet = command->quietMs();
        if (quiet > quietLimit) {
            command->cancel();
            return Stalled;
        }
        // Sleeps just for what is left of the quiet time: with a limit of 1500 ms and 400 ms of
        // silence, 1100 ms. Activity in the meantime makes the next round compute a new remainder.
        changed_.wait(&mutex_, QDeadlineTimer(quietLimit - quiet));
    }
    return Finished;
}

QVariant FinishWaiter::result() const
{
    QMutexLocker lock(&mutex_);
    return result_;
}

void FinishWaiter::startSlot(QVariant)
{
    QMutexLocker lock(&mutex_);
    // Ends the wait for the turn early, so that the loop changes over to the quiet limit.
    changed_.wakeAll();
}

void FinishWaiter::finishSlot(QVariant result)
{
    QMutexLocker lock(&mutex_);
    result_ = result;
    done_ = true;
    changed_.wakeAll();
}

} // namespace kub::ted::comm

#include "moc_FinishWaiter.cpp"
