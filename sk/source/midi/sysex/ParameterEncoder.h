#pragma once

#include <sk/source/midi/sysex/Encoder.h>
#include <sk/source/midi/sysex/MessageFields.h>

namespace kub::skpr::sysex {

// What IPR and IPS share: the parameter header but its count. A new encoder addresses element
// 0 of parameter 0 of area 0 with all block numbers 0.
class ParameterEncoder : public Encoder {
public:
    void setNumber(quint16 number) { number_ = number; }
    void setParameterId(quint16 id) { id_ = id; }
    void setIndex(quint16 index) { index_ = index; }

protected:
    ParameterEncoder(int command, int category, int memType);

    // Brought to four entries: 0 appended, entries past the fourth dropped.
    void setBlockList(const BlockNumber &blocks);
    ParameterHeader headerWithLength(quint16 length) const;
    // Bits of one value: the parameter's bitWidth.
    quint8 valueBits() const;

private:
    int cat_;
    int memType_;
    quint16 number_ = 0;
    BlockNumber blocks_{0, 0, 0, 0};
    quint16 id_ = 0;
    quint16 index_ = 0;
};

} // namespace kub::skpr::sysex
