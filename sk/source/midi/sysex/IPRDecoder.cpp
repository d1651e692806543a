/*
 * Accepts a parameter request only with the IPR command and its one exact length, so parseBody()
 * can read the header without a length check of its own.
 */
#include <sk/source/midi/sysex/IPRDecoder.h>

#include <sk/source/midi/sysex/MsgError.h>
#include <sk/source/midi/sysex/SysexFrame.h>

namespace kub::skpr::sysex {

namespace {
constexpr qsizetype kIprLength = kParameterValuesOffset + 1;
}

void IPRDecoder::checkKind(const QByteArray &message)
{
    // commandOf() throws Malformed itself when the message has no command byte.
    if (commandOf(message) != Command::IPR || message.size() != kIprLength)
        throw msg_error(msg_error::Malformed);
}

void IPRDecoder::parseBody(const QByteArray &message)
{
    header_ = ParameterHeader::read(message);
}

} // namespace kub::skpr::sysex
