#include <sk/source/comm/SessionKeepAlive.h>

namespace kub::skpr::comm {

SessionKeepAlive::SessionKeepAlive(std::chrono::milliseconds interval, std::function<void()> send)
    : interval_(interval), send_(std::move(send))
{
}

SessionKeepAlive::~SessionKeepAlive()
{
    setOn(false);
}

void SessionKeepAlive::setOn(bool on)
{
    std::lock_guard switchLock(switchMutex_);
    {
        std::lock_guard lock(mutex_);
        if (on == on_)
            return;
        on_ = on;
    }
    if (on) {
        thread_ = std::thread([this] { run(); });
    } else {
        wake_.notify_all();
        thread_.join();
    }
}

void SessionKeepAlive::run()
{
    std::unique_lock lock(mutex_);
    while (on_) {
        lock.unlock();
        send_();
        // Counted from the call, not from the schedule: a late call is never followed by a
        // hurried one.
        const auto next = std::chrono::steady_clock::now() + interval_;
        lock.lock();
        wake_.wait_until(lock, next, [this] { return !on_; });
    }
}

} // namespace kub::skpr::comm
