#pragma once

#include "AbstractCommand.h"

#include <QList>
#include <QRecursiveMutex>
#include <QSharedPointer>

#include <array>

namespace kub::skpr::comm {

using CommandPtr = QSharedPointer<AbstractCommand>;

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
    void clearAll();
    bool isEmpty(int queue) const;

private:
    std::array<QList<CommandPtr>, kQueueCount> queues_;
    mutable QRecursiveMutex mutex_;
};

} // namespace kub::skpr::comm
