/*
 * Simulates MIDI devices in memory by joining an owner's object and the program's endpoints
 * through one shared state. Creation fills the state and registers it with up to two endpoints,
 * which the list functions hand out. Messages in both directions travel as tasks on the delivery
 * thread, so neither sender waits for the other side. The state's mutex is released before a
 * receiver or sink is called. Destruction marks the state gone, waits for a running receiver and
 * only then removes the registry entry.
 */
#include <platform/winmm/VirtualMidiDevice.h>

#include <platform/winmm/MidiEndpoint.h>

#include <condition_variable>
#include <mutex>

namespace platform::winmm {

// Shared by the device and its endpoints, so that an endpoint the program still holds outlives
// the device safely.
struct VirtualMidiDevice::State {
    // The names and manufacturer id are set before the device is registered and not changed
    // afterwards, so the endpoints read them without the mutex. The receiver is cleared on
    // destruction and needs it.
    QString inputName;
    QString outputName;
    WORD manufacturerId = MM_UNMAPPED;
    TimedReceiver receiver;

    mutable std::mutex mutex;
    std::condition_variable idle;
    int receiving = 0; // receiver calls in progress
    MessageSink sink;  // set while the program's input port is open
    bool outputOpen = false;
    int inputOpenAttempts = 0;
    int outputOpenAttempts = 0;
    bool inputOpenFails = false;
    bool outputOpenFails = false;
    bool sendFails = false;
    bool gone = false;
};

namespace {

using StatePtr = std::shared_ptr<VirtualMidiDevice::State>;

class VirtualInput final : public InputEndpoint {
public:
    explicit VirtualInput(StatePtr s) : s_(std::move(s)) {}
    QString name() const override { return s_->inputName; }
    WORD manufacturerId() const override { return s_->manufacturerId; }

    bool open(MessageSink sink) override
    {
        std::lock_guard lock(s_->mutex);
        ++s_->inputOpenAttempts;
        // The stored sink doubles as the open flag. Two opens in a row count 2 attempts, and the
        // second returns false and leaves the first sink in place.
        if (s_->gone || s_->sink || s_->inputOpenFails)
            return false;
        s_->sink = std::move(sink);
        return true;
    }

    void close() override
    {
        std::lock_guard lock(s_->mutex);
        s_->sink = nullptr;
    }

private:
    StatePtr s_;
};

class VirtualOutput final : public OutputEndpoint {
public:
    explicit VirtualOutput(StatePtr s) : s_(std::move(s)) {}
    QString name() const override { return s_->outputName; }
    WORD manufacturerId() const override { return s_->manufacturerId; }

    bool open() override
    {
        std::lock_guard lock(s_->mutex);
        ++s_->outputOpenAttempts;
        if (s_->gone || s_->outputOpen || s_->outputOpenFails)
            return false;
        s_->outputOpen = true;
        return true;
    }

    void close() override
    {
        std::lock_guard lock(s_->mutex);
        s_->outputOpen = false;
    }

    bool send(const QByteArray &bytes) override
    {
        {
            std::lock_guard lock(s_->mutex);
            if (s_->sendFails)
                return false;
        }
        // The lambda holds the state itself, so the task can still run after the endpoint or
        // device is gone. The time is taken here, not in the task: a message handed over at 10 ms
        // and delivered at 14 ms reports 10. A true result means queued, not received.
        postToDeliveryThread([s = s_, bytes, handedOver = std::chrono::steady_clock::now()] {
            std::unique_lock lock(s->mutex);
            if (s->gone || !s->receiver)
                return;
            // Counted before the mutex is released; otherwise the destructor could see 0 and
            // return while the receiver is about to run.
            ++s->receiving;
            // The call uses a copy without the lock, because the mutex is not recursive and a
            // receiver that asks its device for isInputOpen would block itself.
            const VirtualMidiDevice::TimedReceiver receiver = s->receiver;
            lock.unlock();
            receiver(bytes, handedOver);
            lock.lock();
            --s->receiving;
            s->idle.notify_all();
        });
        return true;
    }

private:
    StatePtr s_;
};

struct RegistryEntry {
    StatePtr state;
    std::shared_ptr<InputEndpoint> input;   // null when the device has no input
    std::shared_ptr<OutputEndpoint> output; // null when the device has no output
};

struct Registry {
    std::mutex mutex;
    std::vector<RegistryEntry> entries;
};

Registry &registry()
{
    static Registry r;
    return r;
}

} // namespace

std::shared_ptr<VirtualMidiDevice> VirtualMidiDevice::create(const QString &inputName, const QString &outputName,
                                                             Receiver receiver, WORD manufacturerId)
{
    // Stays empty for an empty receiver. Wrapping that would give a callable that passes the check
    // before delivery and then throws.
    TimedReceiver timed;
    if (receiver)
        timed = [receiver = std::move(receiver)](const QByteArray &m, std::chrono::steady_clock::time_point) { receiver(m); };
    return createTimed(inputName, outputName, std::move(timed), manufacturerId);
}

std::shared_ptr<VirtualMidiDevice> VirtualMidiDevice::createTimed(const QString &inputName, const QString &outputName,
                                                                  TimedReceiver receiver, WORD manufacturerId)
{
    std::shared_ptr<VirtualMidiDevice> device(new VirtualMidiDevice);
    device->state_ = std::make_shared<State>();
    device->state_->inputName = inputName;
    device->state_->outputName = outputName;
    device->state_->manufacturerId = manufacturerId;
    device->state_->receiver = std::move(receiver);

    RegistryEntry entry{device->state_, nullptr, nullptr};
    if (!inputName.isEmpty())
        entry.input = std::make_shared<VirtualInput>(device->state_);
    if (!outputName.isEmpty())
        entry.output = std::make_shared<VirtualOutput>(device->state_);
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    // Registered last, so a listing never sees a half-filled device.
    r.entries.push_back(std::move(entry));
    return device;
}

VirtualMidiDevice::~VirtualMidiDevice()
{
    {
        // The owner may go once its receiver has returned for the last time.
        std::unique_lock lock(state_->mutex);
        // Set before the wait, which releases the mutex: tasks that get in meanwhile see it and
        // drop their message, so the count cannot rise again.
        state_->gone = true;
        state_->sink = nullptr;
        state_->idle.wait(lock, [this] { return state_->receiving == 0; });
        state_->receiver = nullptr;
    }
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    std::erase_if(r.entries, [this](const RegistryEntry &e) { return e.state == state_; });
}

void VirtualMidiDevice::send(const QByteArray &bytes)
{
    // The sink is looked up at delivery, so a port opened after this call but before the task runs
    // still gets the message.
    postToDeliveryThread([s = state_, bytes] {
        MessageSink sink;
        {
            std::lock_guard lock(s->mutex);
            sink = s->sink;
        }
        if (sink)
            sink(bytes);
    });
}

void VirtualMidiDevice::setOpenFails(bool input, bool output)
{
    std::lock_guard lock(state_->mutex);
    state_->inputOpenFails = input;
    state_->outputOpenFails = output;
}

void VirtualMidiDevice::setSendFails(bool fails)
{
    std::lock_guard lock(state_->mutex);
    state_->sendFails = fails;
}

bool VirtualMidiDevice::isInputOpen() const
{
    std::lock_guard lock(state_->mutex);
    return bool(state_->sink);
}

int VirtualMidiDevice::inputOpenAttempts() const
{
    std::lock_guard lock(state_->mutex);
    return state_->inputOpenAttempts;
}

int VirtualMidiDevice::outputOpenAttempts() const
{
    std::lock_guard lock(state_->mutex);
    return state_->outputOpenAttempts;
}

bool VirtualMidiDevice::isOutputOpen() const
{
    std::lock_guard lock(state_->mutex);
    return state_->outputOpen;
}

InputList virtualInputs()
{
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    InputList list;
    // Positions count only devices with this direction. With an output-only device created first
    // and a two-way one second, the latter is input 0 but output 1.
    for (const RegistryEntry &e : r.entries) {
        if (e.input)
            list.push_back(e.input);
    }
    return list;
}

OutputList virtualOutputs()
{
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    OutputList list;
    for (const RegistryEntry &e : r.entries) {
        if (e.output)
            list.push_back(e.output);
    }
    return list;
}

} // namespace platform::winmm
