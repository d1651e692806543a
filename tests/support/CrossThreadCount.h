#pragma once

// Counts a signal that another thread emits. A QSignalSpy appends on the emitting thread while
// the test reads it on its own; this count is atomic, so a test that sees it reach n also sees
// everything the emitting thread wrote before its n-th emission (a command's result fields).

#include <QObject>

#include <atomic>

class CrossThreadCount
{
public:
    template <typename Sender, typename Signal>
    CrossThreadCount(const Sender *sender, Signal signal)
        : connection_(QObject::connect(sender, signal, sender, [this] { count_.fetch_add(1); }, Qt::DirectConnection))
    {
    }
    ~CrossThreadCount() { QObject::disconnect(connection_); }
    CrossThreadCount(const CrossThreadCount &) = delete;
    CrossThreadCount &operator=(const CrossThreadCount &) = delete;

    int count() const { return count_.load(); }

private:
    std::atomic_int count_{0};
    QMetaObject::Connection connection_;
};
