#pragma once

#include <platform/winmm/mmsystem.h>

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace platform::winmm {

// A MIDI device inside this process. It appears in the program's input list under inputName and
// in its output list under outputName (an empty name leaves that direction out), like a device
// plugged into the machine. Its owner receives what the program sends to it and can send
// messages to the program. The device leaves the lists when the last reference goes.
class VirtualMidiDevice {
public:
    using Receiver = std::function<void(const QByteArray &)>;
    // Also told when the program handed the message over, on its own thread: timing taken
    // there is undisturbed by the delivery's delays.
    using TimedReceiver = std::function<void(const QByteArray &, std::chrono::steady_clock::time_point handedOver)>;

    // receiver runs on the layer's delivery thread, once per message the program sends; the
    // destructor waits for a call in progress, so it must not run inside the receiver.
    static std::shared_ptr<VirtualMidiDevice> create(const QString &inputName, const QString &outputName,
                                                     Receiver receiver, WORD manufacturerId = MM_UNMAPPED);
    static std::shared_ptr<VirtualMidiDevice> createTimed(const QString &inputName, const QString &outputName,
                                                          TimedReceiver receiver, WORD manufacturerId = MM_UNMAPPED);
    ~VirtualMidiDevice();

    VirtualMidiDevice(const VirtualMidiDevice &) = delete;
    VirtualMidiDevice &operator=(const VirtualMidiDevice &) = delete;

    // Delivers a message to the program's open input port of this device; dropped when the
    // program has not opened it.
    void send(const QByteArray &bytes);

    // Makes the next opens of the program's input or output port of this device fail.
    void setOpenFails(bool input, bool output);
    // Makes the program's sends to this device fail, as to a device that went away.
    void setSendFails(bool fails);

    bool isInputOpen() const;
    bool isOutputOpen() const;
    // How often the program tried to open each direction, successfully or not.
    int inputOpenAttempts() const;
    int outputOpenAttempts() const;

    struct State;

private:
    VirtualMidiDevice() = default;
    std::shared_ptr<State> state_;
};

} // namespace platform::winmm
