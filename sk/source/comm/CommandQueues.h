#pragma once

#include <sk/source/comm/AbstractCommand.h>

#include <QList>
#include <QRecursiveMutex>

#include <array>
#include <functional>

namespace kub::skpr::comm {

// Five FIFO queues; the lowest-numbered non-empty one goes first.
// 0: reject and end-of-series commands of the bulk protocol; 1: the model-name query; 2: unused;
// 3: MIDI output, single-parameter reads and writes, waits, synchronous transfers, area queries;
// 4: long jobs (bulk transfers of data files, file copies, card transfers, phrase conversion).
class CommandQueues {
public:
    static constexpr int kQueueCount = 5;

    // A queue number outside 0 to 4 is a programming error: the command is dropped.
    void enqueue(int queue, const CommandPtr &command);
    int firstNonEmpty() const;
    CommandPtr takeNext();
    // Empty one queue, or all five, and hand back what they held, in queue order.
    QList<CommandPtr> clear(int queue);
    QList<CommandPtr> clearAll();
    // Takes the commands of one queue that only ask the instrument, keeping the others in order.
    QList<CommandPtr> takeQueries(int queue);
    bool isEmpty(int queue) const;

    // Called after every enqueue, on the enqueuing thread and outside the lock: the
    // communication thread's wake-up.
    void setWakeHandler(std::function<void()> handler);

private:
    std::array<QList<CommandPtr>, kQueueCount> queues_;
    mutable QRecursiveMutex mutex_;
    std::function<void()> wake_;
};

} // namespace kub::skpr::comm
