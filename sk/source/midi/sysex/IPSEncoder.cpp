/*
 * Builds a message of parameter values: the header, its count taken from the stored list, then
 * each value at the parameter's bit width.
 */
#include <sk/source/midi/sysex/IPSEncoder.h>

#include <sk/source/midi/sysex/SysexBits.h>
#include <sk/source/midi/sysex/SysexFrame.h>

namespace kub::skpr::sysex {

IPSEncoder::IPSEncoder(int category, int memType)
    : ParameterEncoder(Command::IPS, category, memType)
{
}

bool IPSEncoder::fits() const
{
    const qsizetype length = kParameterValuesOffset + values_.size() * bit2byteLength(valueBits()) + 1;
    // An empty list is refused because header() would turn its size - 1 into 65535.
    return !values_.isEmpty() && length <= IP_MESSAGE_MAX_LENGTH;
}

void IPSEncoder::writeBody(QByteArray &out) const
{
    header().write(out);
    const quint8 bits = valueBits();
    for (const int value : values_)
        writeBits(out, bits, quint32(value));
}

} // namespace kub::skpr::sysex
