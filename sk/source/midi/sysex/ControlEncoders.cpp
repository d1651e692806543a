/*
 * Adds the one-byte bodies of the session control messages to the frame that Encoder::encode()
 * builds; EXIEncoder keeps the empty default body.
 */
#include <sk/source/midi/sysex/ControlEncoders.h>

#include <sk/source/midi/sysex/SysexFrame.h>

namespace kub::skpr::sysex {

SBSEncoder::SBSEncoder(int mode) : Encoder(Command::SBS), mode_(mode) {}

void SBSEncoder::writeBody(QByteArray &out) const
{
    // SBSEncoder(3) gives eight bytes: F0 7D 17 02 7F, the command number, 03 and F7.
    out.append(char(mode_));
}

ERREncoder::ERREncoder(int errorNumber) : Encoder(Command::ERR), errorNumber_(errorNumber) {}

void ERREncoder::writeBody(QByteArray &out) const
{
    out.append(char(errorNumber_));
}

EXIEncoder::EXIEncoder() : Encoder(Command::EXI) {}

} // namespace kub::skpr::sysex
