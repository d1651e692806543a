/*
 * Commands wait here until the communication thread takes them, one at a time, from the first
 * queue that holds something. One recursive mutex guards the five lists, so the public methods can
 * call each other while holding it. The wake handler runs after the lock is released, when the new
 * command can already be taken.
 */
#include <sk/source/comm/CommandQueues.h>

#include <QMutexLocker>

namespace kub::skpr::comm {

void CommandQueues::enqueue(int queue, const CommandPtr &command)
{
    if (queue < 0 || queue >= kQueueCount || !command) {
        qWarning("CommandQueues::enqueue: no queue %d", queue);
        return;
    }
    {
        QMutexLocker lock(&mutex_);
        queues_[size_t(queue)].append(command);
    }
    if (wake_)
        wake_();
}

int CommandQueues::firstNonEmpty() const
{
    QMutexLocker lock(&mutex_);
    for (int q = 0; q < kQueueCount; ++q) {
        if (!isEmpty(q))
            return q;
    }
    return -1;
}

CommandPtr CommandQueues::takeNext()
{
    QMutexLocker lock(&mutex_);
    // The lock spans both the look and the removal, so no other thread can empty queue q in
    // between. With commands in queues 1 and 4, the oldest of queue 1 is taken.
    const int q = firstNonEmpty();
    return q < 0 ? CommandPtr() : queues_[size_t(q)].takeFirst();
}

QList<CommandPtr> CommandQueues::clear(int queue)
{
    QMutexLocker lock(&mutex_);
    if (queue < 0 || queue >= kQueueCount)
        return {};
    return std::exchange(queues_[size_t(queue)], {});
}

QList<CommandPtr> CommandQueues::clearAll()
{
    QMutexLocker lock(&mutex_);
    QList<CommandPtr> dropped;
    for (int q = 0; q < kQueueCount; ++q)
        dropped += clear(q);
    return dropped;
}

QList<CommandPtr> CommandQueues::takeQueries(int queue)
{
    QMutexLocker lock(&mutex_);
    if (queue < 0 || queue >= kQueueCount)
        return {};
    QList<CommandPtr> taken;
    QList<CommandPtr> &list = queues_[size_t(queue)];
    // Removal and collection happen in one pass under the lock, so both the taken and the
    // remaining commands keep their order.
    list.removeIf([&](const CommandPtr &command) {
        if (!command->onlyAsks())
            return false;
        taken << command;
        return true;
    });
    return taken;
}

bool CommandQueues::isEmpty(int queue) const
{
    QMutexLocker lock(&mutex_);
    return queue < 0 || queue >= kQueueCount || queues_[size_t(queue)].isEmpty();
}

void CommandQueues::setWakeHandler(std::function<void()> handler)
{
    // The handler is stored without the lock and enqueue() reads it without one, so set it before
    // other threads enqueue.
    wake_ = std::move(handler);
}

} // namespace kub::skpr::comm
