/*
 * Holds the parameter address and turns it into a complete header once the derived encoder
 * supplies the count.
 */
#include <sk/source/midi/sysex/ParameterEncoder.h>

namespace kub::skpr::sysex {

ParameterEncoder::ParameterEncoder(int command, int category, int memType)
    : Encoder(command), cat_(category), memType_(memType)
{
}

void ParameterEncoder::setBlockList(const BlockNumber &blocks)
{
    blocks_ = fourBlocks(blocks);
}

ParameterHeader ParameterEncoder::headerWithLength(quint16 length) const
{
    return {{cat_, memType_, number_}, blocks_, id_, index_, length};
}

quint8 ParameterEncoder::valueBits() const
{
    // The qualifier selects the free function; the bare name would find this member.
    return sysex::valueBits(cat_, id_);
}

} // namespace kub::skpr::sysex
