#pragma once

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>

namespace kub::skpr::data {

// The single object of T, created on first call as a child of the application object. The first
// callers may come from several threads: the mutex and the second test create it exactly once,
// and later calls only read the published pointer. T makes this function its friend.
template <typename T>
T *processWideObject()
{
    static QMutex mutex;
    static std::atomic<T *> object{nullptr};
    if (T *existing = object.load(std::memory_order_acquire))
        return existing;
    QMutexLocker lock(&mutex);
    if (!object.load(std::memory_order_relaxed))
        object.store(new T(QCoreApplication::instance()), std::memory_order_release);
    return object.load(std::memory_order_relaxed);
}

} // namespace kub::skpr::data
