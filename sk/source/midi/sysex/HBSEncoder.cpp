#include <sk/source/midi/sysex/HBSEncoder.h>

#include <sk/source/midi/sysex/Crc32.h>
#include <sk/source/midi/sysex/Pack7.h>
#include <sk/source/midi/sysex/SysexBits.h>
#include <sk/source/midi/sysex/SysexFrame.h>

namespace kub::skpr::sysex {

HBSEncoder::HBSEncoder(int category, int memType, quint16 number)
    : Encoder(Command::HBS), area_{category, memType, number}
{
}

void HBSEncoder::writeBody(QByteArray &out) const
{
    // The CRC covers the message from the manufacturer id to the last packed byte.
    const qsizetype start = out.size() - kBodyOffset;
    area_.write(out);
    writeBits(out, 14, quint32(data_.size()));
    pack7(data_, out);
    writeBits(out, 32, Crc32(QByteArrayView(out).sliced(start + 1)));
}

} // namespace kub::skpr::sysex
