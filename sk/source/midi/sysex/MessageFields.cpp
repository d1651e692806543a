/*
 * Converts the shared field groups between structs and message bytes. Writing appends fields in
 * sequence while reading uses fixed offsets, so both sides must change together. The parameter
 * width comes from the catalog.
 */
#include <sk/source/midi/sysex/MessageFields.h>

#include <sk/source/midi/sysex/SysexBits.h>
#include <sk/source/midi/sysex/SysexFrame.h>

namespace kub::skpr::sysex {

namespace {
constexpr quint8 kNumberBits = 14;
constexpr int kBlockCount = 4;
} // namespace

void AreaBody::write(QByteArray &out) const
{
    out.append(char(category));
    out.append(char(memType));
    writeBits(out, kNumberBits, number);
}

AreaBody AreaBody::read(const QByteArray &message)
{
    AreaBody body;
    body.category = readByte(message, kBodyOffset);
    body.memType = readByte(message, kBodyOffset + 1);
    body.number = quint16(readBits(message, kBodyOffset + 2, kNumberBits));
    return body;
}

void ParameterHeader::write(QByteArray &out) const
{
    area.write(out);
    // Entry 3 lands at offset 10 and entry 0 at 16; value(i) yields 0 where the list is too short.
    for (int i = kBlockCount - 1; i >= 0; --i)
        writeBits(out, kNumberBits, blocks.value(i));
    writeBits(out, kNumberBits, parameterId);
    writeBits(out, kNumberBits, index);
    writeBits(out, kNumberBits, length);
}

ParameterHeader ParameterHeader::read(const QByteArray &message)
{
    ParameterHeader header;
    header.area = AreaBody::read(message);
    // The area takes four bytes, so blocks start at 10. The loop leaves offset at 18 for the id,
    // which puts index at 20 and length at 22.
    qsizetype offset = kBodyOffset + 4;
    for (int i = kBlockCount - 1; i >= 0; --i, offset += 2)
        header.blocks[i] = quint16(readBits(message, offset, kNumberBits));
    header.parameterId = quint16(readBits(message, offset, kNumberBits));
    header.index = quint16(readBits(message, offset + 2, kNumberBits));
    header.length = quint16(readBits(message, offset + 4, kNumberBits));
    return header;
}

quint8 valueBits(int category, quint32 parameterId)
{
    return quint8(PsGetParameterAttrib(PS::Category(category), parameterId).bitWidth);
}

BlockNumber fourBlocks(BlockNumber blocks)
{
    // The list is taken by value, so resizing leaves the caller's list alone.
    blocks.resize(kBlockCount);
    return blocks;
}

} // namespace kub::skpr::sysex
