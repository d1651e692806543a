#pragma once

#include "DeviceInfo.h"
#include "IMidiInHandler.h"

#include <QRecursiveMutex>

#include <atomic>

namespace kub::skpr::midi {

class AbstractInDevice;
class AbstractOutDevice;

// Finds the instrument: tries pairs of unmapped ports, outputs outside and inputs inside, sending
// each a parameter request and waiting for a parameter reply.
class DeviceSearcher : public IMidiInHandler {
public:
    static constexpr int kProbeTimeoutMs = 500;

    // When true, in and out name the first pair that answered.
    bool search(const InDeviceInfoList &inputs, const OutDeviceInfoList &outputs, InDeviceInfo *in, OutDeviceInfo *out);
    bool probe(AbstractInDevice &in, AbstractOutDevice &out);

    void handleMidiIn() override;
    virtual void examineReply();

    // Tests shorten the wait; the instrument itself gets kProbeTimeoutMs.
    void setProbeTimeout(int ms) { probeTimeoutMs_ = ms; }

private:
    AbstractInDevice *underProbe_ = nullptr;
    std::atomic_bool found_{false};
    QRecursiveMutex mutex_;
    int probeTimeoutMs_ = kProbeTimeoutMs;
};

} // namespace kub::skpr::midi
