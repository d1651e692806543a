#pragma once

#include <sk/source/midi/sysex/Decoder.h>
#include <sk/source/midi/sysex/MessageFields.h>

namespace kub::skpr::sysex {

// A request of parameter values, as the simulated instrument receives it: exactly 25 bytes.
class IPRDecoder final : public Decoder {
public:
    // Its length is the count of values asked for - 1.
    const ParameterHeader &header() const { return header_; }

protected:
    void checkKind(const QByteArray &message) override;
    void parseBody(const QByteArray &message) override;

private:
    ParameterHeader header_;
};

} // namespace kub::skpr::sysex
