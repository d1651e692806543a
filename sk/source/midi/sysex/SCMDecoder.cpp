/*
 * Accepts the five messages whose body is a single area and keeps the command and area of the last
 * one accepted.
 */
#include <sk/source/midi/sysex/SCMDecoder.h>

#include <sk/source/midi/sysex/MsgError.h>
#include <sk/source/midi/sysex/SysexFrame.h>

namespace kub::skpr::sysex {

namespace {
// Six bytes through the command, four of area and the F7 make 11.
constexpr qsizetype kAreaMessageLength = kBodyOffset + 4 + 1;
}

void SCMDecoder::checkKind(const QByteArray &message)
{
    switch (commandOf(message)) {
    case Command::HBR:
    case Command::ACK:
    case Command::RJC:
    case Command::ESS:
    case Command::EBS:
        break;
    default:
        throw msg_error(msg_error::Malformed);
    }
    if (message.size() != kAreaMessageLength)
        throw msg_error(msg_error::Malformed);
}

void SCMDecoder::parseBody(const QByteArray &message)
{
    const AreaBody area = AreaBody::read(message);
    command_ = commandOf(message);
    area_ = area;
}

} // namespace kub::skpr::sysex
