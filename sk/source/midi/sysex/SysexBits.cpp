/*
 * Splits numbers into 7-bit groups and joins them again; the reading side checks bounds before it
 * touches the message.
 */
#include <sk/source/midi/sysex/SysexBits.h>

#include <sk/source/midi/sysex/MsgError.h>

namespace kub::skpr::sysex {

int bit2byteLength(quint8 bits)
{
    return (int(bits) + 6) / 7;
}

void writeBits(QByteArray &out, quint8 bits, quint32 value)
{
    // Shifting a 32-bit value by 32 is undefined, so full-width values skip the mask. In a 7-bit
    // field, -1 becomes 0x7F.
    if (bits < 32)
        value &= (quint32(1) << bits) - 1;
    const int length = bit2byteLength(bits);
    for (int i = 0; i < length; ++i) {
        const int shift = 7 * i;
        out.append(char(shift < 32 ? (value >> shift) & 0x7F : 0));
    }
}

quint32 readBits(const QByteArray &message, qsizetype offset, quint8 bits)
{
    const int length = bit2byteLength(bits);
    if (offset < 0 || offset + length > message.size())
        throw msg_error(msg_error::Malformed);
    quint32 value = 0;
    // The bytes 0x48 0x01 give 72 + (1 << 7) = 200.
    for (int i = 0; i < length; ++i) {
        const int shift = 7 * i;
        if (shift < 32)
            value |= quint32(quint8(message[offset + i]) & 0x7F) << shift;
    }
    return value;
}

quint8 readByte(const QByteArray &message, qsizetype offset)
{
    if (offset < 0 || offset >= message.size())
        throw msg_error(msg_error::Malformed);
    return quint8(message[offset]);
}

} // namespace kub::skpr::sysex
