#pragma once

#include <QMutex>
#include <QMutexLocker>

#include <atomic>

namespace kub::skpr::sysex {

// A process-wide table filled on first use. The first callers may race: the mutex and the second
// test of the flag fill it exactly once, and the flag is published only after the last entry, so
// a reader that sees it set sees the whole table. Once built, the table is read without a lock
// and never changes.
template <typename Table>
class PsLazyTable {
public:
    template <typename Fill>
    const Table &get(Fill &&fill)
    {
        if (!built_.load(std::memory_order_acquire)) {
            QMutexLocker lock(&mutex_);
            if (!built_.load(std::memory_order_relaxed)) {
                fill(table_);
                built_.store(true, std::memory_order_release);
            }
        }
        return table_;
    }

private:
    QMutex mutex_;
    std::atomic_bool built_{false};
    Table table_{};
};

} // namespace kub::skpr::sysex
