#include <platform/winmm/MidiEndpoint.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace platform::winmm {

namespace {

// One thread for the deliveries of the in-process devices and the completion of sent buffers,
// so that callbacks never run on the thread that sent or opened.
class DeliveryThread {
public:
    DeliveryThread() : thread_([this] { run(); }) {}

    ~DeliveryThread()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    void post(std::function<void()> fn)
    {
        {
            std::lock_guard lock(mutex_);
            tasks_.push_back(std::move(fn));
        }
        wake_.notify_one();
    }

private:
    void run()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            if (tasks_.empty())
                return;
            std::function<void()> task = std::move(tasks_.front());
            tasks_.pop_front();
            lock.unlock();
            task();
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace

void postToDeliveryThread(std::function<void()> fn)
{
    static DeliveryThread thread;
    thread.post(std::move(fn));
}

} // namespace platform::winmm
