/*
 * Builds the messages whose body is one area. The base class stores the area and writes it as the
 * body, while the five derived classes differ just in the command number they pass to it.
 */
#include <sk/source/midi/sysex/SCMEncoder.h>

#include <sk/source/midi/sysex/SysexFrame.h>

namespace kub::skpr::sysex {

SCMEncoder::SCMEncoder(int command, int category, int memType, quint16 number)
    : Encoder(command), area_{category, memType, number}
{
}

void SCMEncoder::writeBody(QByteArray &out) const
{
    // The number is cut to 14 bits here, so 16384 would go out as 0.
    area_.write(out);
}

HBREncoder::HBREncoder(int category, int memType, quint16 number)
    : SCMEncoder(Command::HBR, category, memType, number) {}

ACKEncoder::ACKEncoder(int category, int memType, quint16 number)
    : SCMEncoder(Command::ACK, category, memType, number) {}

RJCEncoder::RJCEncoder(int category, int memType, quint16 number)
    : SCMEncoder(Command::RJC, category, memType, number) {}

ESSEncoder::ESSEncoder(int category, int memType, quint16 number)
    : SCMEncoder(Command::ESS, category, memType, number) {}

EBSEncoder::EBSEncoder(int category, int memType, quint16 number)
    : SCMEncoder(Command::EBS, category, memType, number) {}

} // namespace kub::skpr::sysex
