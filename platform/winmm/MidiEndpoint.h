#pragma once

// The devices behind the MIDI calls: one endpoint per device and direction. Internal to the
// layer.

#include <platform/winmm/mmsystem.h>

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace platform::winmm {

using MessageSink = std::function<void(const QByteArray &)>;

// A device the program receives from.
class InputEndpoint {
public:
    virtual ~InputEndpoint() = default;
    virtual QString name() const = 0;
    virtual WORD manufacturerId() const = 0;
    // Starts handing every message of the device to sink, on a thread of the layer;
    // false when the device cannot be opened.
    virtual bool open(MessageSink sink) = 0;
    // After return the sink is released and never called again.
    virtual void close() = 0;
};

// A device the program sends to.
class OutputEndpoint {
public:
    virtual ~OutputEndpoint() = default;
    virtual QString name() const = 0;
    virtual WORD manufacturerId() const = 0;
    virtual bool open() = 0;
    virtual void close() = 0;
    // False when the device refused the message.
    virtual bool send(const QByteArray &bytes) = 0;
};

using InputList = std::vector<std::shared_ptr<InputEndpoint>>;
using OutputList = std::vector<std::shared_ptr<OutputEndpoint>>;

// The system's ALSA sequencer ports; empty where there is no sequencer.
InputList alsaInputs();
OutputList alsaOutputs();

// The in-process devices, in the order of their creation.
InputList virtualInputs();
OutputList virtualOutputs();

// Runs fn later on the layer's delivery thread; tasks run one at a time in the order posted.
void postToDeliveryThread(std::function<void()> fn);

} // namespace platform::winmm
