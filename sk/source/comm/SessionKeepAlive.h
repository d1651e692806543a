#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace kub::skpr::comm {

// Keeps a paused bulk session open: while on, calls send at once and then every interval after
// the previous call, from a thread of its own, so that the pace holds whatever the command's
// step is doing and however late a busy machine lets that step run.
class SessionKeepAlive {
public:
    SessionKeepAlive(std::chrono::milliseconds interval, std::function<void()> send);
    ~SessionKeepAlive();
    SessionKeepAlive(const SessionKeepAlive &) = delete;
    SessionKeepAlive &operator=(const SessionKeepAlive &) = delete;

    // Off waits until a call under way has returned; nothing is sent after it.
    void setOn(bool on);

private:
    void run();

    const std::chrono::milliseconds interval_;
    const std::function<void()> send_;
    std::mutex switchMutex_; // one switch at a time
    std::mutex mutex_;
    std::condition_variable wake_;
    bool on_ = false;
    std::thread thread_;
};

} // namespace kub::skpr::comm
