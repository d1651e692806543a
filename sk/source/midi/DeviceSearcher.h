#pragma once

#include <sk/source/midi/DeviceInfo.h>

#include <stop_token>

namespace kub::skpr::midi {

// Finds the instrument among the unmapped ports: sends each output a request for a character of
// the model name and listens on the inputs for the reply. Of the pairs that answer, the first in
// the order outputs outside, inputs inside wins. Pairs are not tried one by one: a round sends
// through several outputs at once and listens on every input, each probe getting the whole
// probe time, and halving the outputs of the rounds finds the first output that gets an answer.
// Each round asks for another character, so that a reply still on its way from one round does
// not count in the next.
class DeviceSearcher {
public:
    static constexpr int kProbeTimeoutMs = 500;
    static constexpr int kModelNameLength = 8;

    // When true, in and out name the first pair that answered. Returns false early once stop is
    // requested.
    bool search(const InDeviceInfoList &inputs, const OutDeviceInfoList &outputs, InDeviceInfo *in, OutDeviceInfo *out,
                std::stop_token stop = {}) const;

    // Tests shorten the wait; the instrument itself gets kProbeTimeoutMs.
    void setProbeTimeout(int ms) { probeTimeoutMs_ = ms; }

private:
    // Sends the request for character `element` through outputs and listens on inputs; the
    // indexes of the inputs that answered, in order. With firstOnly it ends once the first input
    // to answer is known, else at the first answer.
    QList<int> probeRound(const QList<OutDeviceInfo> &outputs, const QList<InDeviceInfo> &inputs, int element,
                          bool firstOnly, const std::stop_token &stop) const;

    int probeTimeoutMs_ = kProbeTimeoutMs;
};

} // namespace kub::skpr::midi
