#pragma once

#include <sk/source/midi/AbstractInDevice.h>

#include <platform/winmm/mmsystem.h>

#include <QRecursiveMutex>

#include <atomic>

namespace kub::skpr::midi {

// An input port of the system. One 256-byte receive buffer, handed back to the system inside the
// callback after each message.
class InDevice : public AbstractInDevice {
    Q_OBJECT

public:
    static constexpr DWORD kBufferSize = 256;

    explicit InDevice(const InDeviceInfo &info, QObject *parent = nullptr);
    // Closes an open port, so that the system never calls back into a destroyed object.
    ~InDevice() override;

    bool open() override;
    void close() override;
    bool isUnmapped() override;

private:
    static void midiInCallback(HMIDIIN handle, UINT message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR param2);

    HMIDIIN handle_ = nullptr;
    MIDIHDR header_{};
    char buffer_[kBufferSize] = {};
    QRecursiveMutex portMutex_;
    // Read by the callback without the port mutex: close() holds that mutex while the system
    // finishes the callbacks in progress.
    std::atomic_bool closing_{false};
};

} // namespace kub::skpr::midi
