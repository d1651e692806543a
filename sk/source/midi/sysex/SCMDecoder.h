#pragma once

#include <sk/source/midi/sysex/Decoder.h>
#include <sk/source/midi/sysex/MessageFields.h>

namespace kub::skpr::sysex {

// A message whose body is one area (HBR, ACK, RJC, ESS, EBS), as the simulated instrument
// receives it: exactly 11 bytes.
class SCMDecoder final : public Decoder {
public:
    int command() const { return command_; }
    const AreaBody &area() const { return area_; }

protected:
    void checkKind(const QByteArray &message) override;
    void parseBody(const QByteArray &message) override;

private:
    int command_ = -1;
    AreaBody area_;
};

} // namespace kub::skpr::sysex
