/*
 * Builds the request for parameter values: its body is the parameter header alone, and the size
 * check concerns the reply it asks for.
 */
#include <sk/source/midi/sysex/IPREncoder.h>

#include <sk/source/midi/sysex/SysexBits.h>
#include <sk/source/midi/sysex/SysexFrame.h>

namespace kub::skpr::sysex {

IPREncoder::IPREncoder(int category, int memType)
    : ParameterEncoder(Command::IPR, category, memType)
{
}

void IPREncoder::setBlocks(quint16 b0, quint16 b1, quint16 b2, quint16 b3)
{
    setBlockList({b0, b1, b2, b3});
}

bool IPREncoder::fits() const
{
    const quint32 width = bit2byteLength(valueBits());
    const quint32 room = IP_MESSAGE_MAX_LENGTH - (kParameterValuesOffset + 1);
    // With 2-byte values a length_ of 10 asks for 22 bytes and passes; 11 asks for 24 and fails.
    return room > width * (quint32(length_) + 1);
}

void IPREncoder::writeBody(QByteArray &out) const
{
    header().write(out);
}

} // namespace kub::skpr::sysex
