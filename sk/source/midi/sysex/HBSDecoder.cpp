/*
 * Decodes a bulk packet in two stages: checkKind() settles the minimum length and the CRC, and
 * only then does parseBody() read the area, the data length and the packed data.
 */
#include <sk/source/midi/sysex/HBSDecoder.h>

#include <sk/source/midi/sysex/Crc32.h>
#include <sk/source/midi/sysex/MsgError.h>
#include <sk/source/midi/sysex/Pack7.h>
#include <sk/source/midi/sysex/SysexBits.h>
#include <sk/source/midi/sysex/SysexFrame.h>

namespace kub::skpr::sysex {

namespace {
constexpr qsizetype kDataLengthOffset = kBodyOffset + 4;
constexpr qsizetype kPackedOffset = kDataLengthOffset + 2;
constexpr qsizetype kCrcLength = 5;
// 12 bytes before the packed data, 5 of CRC (32 bits at 7 per byte) and the F7 make 18, a packet
// without data.
constexpr qsizetype kMinLength = kPackedOffset + kCrcLength + 1;
} // namespace

void HBSDecoder::checkKind(const QByteArray &message)
{
    if (message.size() < kMinLength)
        throw msg_error(msg_error::Malformed);
    // In a 26-byte message the CRC starts at byte 20 and covers bytes 1 to 19; F0 stays out, as in
    // HBSEncoder.
    const qsizetype crcOffset = message.size() - kCrcLength - 1;
    const quint32 crc = Crc32(QByteArrayView(message).sliced(1, crcOffset - 1));
    if (crc != readBits(message, crcOffset, 32))
        throw msg_error(msg_error::CrcMismatch);
}

void HBSDecoder::parseBody(const QByteArray &message)
{
    // Read into a local, so that a length refused below leaves area_ and data_ from the last
    // accepted packet.
    const AreaBody area = AreaBody::read(message);
    const qsizetype length = readBits(message, kDataLengthOffset, 14);
    // A length that needs more packed bytes than stand before the CRC would unpack the CRC and
    // the trailer as data.
    const qsizetype packed = packedLength(length);
    if (kPackedOffset + packed > message.size() - kCrcLength - 1)
        throw msg_error(msg_error::Malformed);
    area_ = area;
    data_ = unpack7(QByteArrayView(message).sliced(kPackedOffset, packed), length);
}

} // namespace kub::skpr::sysex
