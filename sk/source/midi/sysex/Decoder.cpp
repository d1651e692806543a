/*
 * Runs the fixed sequence of checks on a received message: decode() calls the shared header check,
 * the derived class's kind check, the shared trailer check and last parseBody(), so a failed check
 * throws before any field is taken out.
 */
#include <sk/source/midi/sysex/Decoder.h>

#include <sk/source/midi/sysex/MsgError.h>
#include <sk/source/midi/sysex/SysexBits.h>
#include <sk/source/midi/sysex/SysexFrame.h>

namespace kub::skpr::sysex {

Decoder::~Decoder() = default;

void Decoder::decode(const QByteArray &message)
{
    checkHeader(message);
    // The kind check comes before the trailer check, so a bulk packet with a bad CRC reports
    // CrcMismatch even if its F7 is wrong too.
    checkKind(message);
    checkTrailer(message);
    parseBody(message);
}

int Decoder::commandOf(const QByteArray &message)
{
    return readByte(message, kCommandOffset);
}

void Decoder::checkHeader(const QByteArray &message)
{
    // Byte 4 is not checked: replies need not repeat it.
    if (message.size() < 5
        || !message.startsWith(QByteArrayView(kFramePrefix, kCheckedPrefixLength)))
        throw msg_error(msg_error::Malformed);
}

void Decoder::checkTrailer(const QByteArray &message)
{
    if (message.isEmpty() || message.back() != kSysexEnd)
        throw msg_error(msg_error::Malformed);
}

} // namespace kub::skpr::sysex
