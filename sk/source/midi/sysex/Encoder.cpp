/*
 * Builds the frame around a message body: prefix, command number, whatever the derived writeBody()
 * appends, then the end byte.
 */
#include <sk/source/midi/sysex/Encoder.h>

#include <sk/source/midi/sysex/SysexFrame.h>

namespace kub::skpr::sysex {

Encoder::~Encoder() = default;

void Encoder::encode(QByteArray &out) const
{
    Q_ASSERT_X(fits(), "Encoder::encode", "the message breaks its size limit");
    // Tested before the first append, so a refused message leaves out as it was, and the overload
    // without arguments returns an empty array.
    if (!fits())
        return;
    out.append(kFramePrefix, sizeof kFramePrefix);
    out.append(char(command_));
    writeBody(out);
    out.append(kSysexEnd);
}

QByteArray Encoder::encode() const
{
    QByteArray out;
    encode(out);
    return out;
}

bool Encoder::fits() const
{
    return true;
}

void Encoder::writeBody(QByteArray &) const {}

} // namespace kub::skpr::sysex
