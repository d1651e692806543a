#pragma once

#include <sk/source/midi/sysex/ParameterEncoder.h>

namespace kub::skpr::sysex {

// Request of parameter values. A new encoder asks for one value (count 1).
class IPREncoder final : public ParameterEncoder {
public:
    IPREncoder(int category, int memType);

    void setLength(quint16 length) { length_ = length; } // count of values - 1
    // b0 is the outermost block; callers pass 0 for blocks the parameter does not have.
    void setBlocks(quint16 b0, quint16 b1, quint16 b2, quint16 b3);

    ParameterHeader header() const { return headerWithLength(length_); }

    // The reply must stay within IP_MESSAGE_MAX_LENGTH - 1 bytes: count x value bytes <= 22.
    bool fits() const override;

protected:
    void writeBody(QByteArray &out) const override;

private:
    quint16 length_ = 0;
};

} // namespace kub::skpr::sysex
