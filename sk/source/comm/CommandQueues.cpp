#include "CommandQueues.h"

#include <QMutexLocker>

namespace kub::skpr::comm {

void CommandQueues::enqueue(int queue, const CommandPtr &command)
{
    if (queue < 0 || queue >= kQueueCount || !command) {
        qWarning("CommandQueues::enqueue: no queue %d", queue);
        return;
    }
    QMutexLocker lock(&mutex_);
    queues_[size_t(queue)].append(command);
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
    const int q = firstNonEmpty();
    return q < 0 ? CommandPtr() : queues_[size_t(q)].takeFirst();
}

void CommandQueues::clearAll()
{
    QMutexLocker lock(&mutex_);
    for (auto &q : queues_)
        q.clear();
}

bool CommandQueues::isEmpty(int queue) const
{
    QMutexLocker lock(&mutex_);
    return queue < 0 || queue >= kQueueCount || queues_[size_t(queue)].isEmpty();
}

} // namespace kub::skpr::comm
