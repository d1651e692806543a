/*
 * Decodes parameter values and, while a request is kept, accepts only the reply that repeats it.
 * checkKind compares the command and the header bytes; parseBody takes the value width from the
 * catalog and demands the exact message size. The kept request survives a decode, so it applies
 * until it is cleared or replaced.
 */
#include <sk/source/midi/sysex/IPSDecoder.h>

#include <sk/source/midi/sysex/MsgError.h>
#include <sk/source/midi/sysex/SysexBits.h>
#include <sk/source/midi/sysex/SysexFrame.h>

namespace kub::skpr::sysex {

void IPSDecoder::setRequest(const QByteArray &ipr)
{
    Q_ASSERT(ipr.size() >= kParameterValuesOffset);
    request_ = ipr.left(kParameterValuesOffset);
}

void IPSDecoder::checkKind(const QByteArray &message)
{
    if (commandOf(message) != Command::IPS)
        throw msg_error(msg_error::Malformed);
    if (request_.isEmpty())
        return;
    if (message.size() < kParameterValuesOffset)
        throw msg_error(msg_error::Malformed);
    QByteArray head = message.left(kParameterValuesOffset);
    // Putting the IPR number into the copy lets one comparison cover the frame prefix and the
    // whole parameter header.
    head[kCommandOffset] = char(Command::IPR);
    if (head != request_)
        throw msg_error(msg_error::Malformed);
}

void IPSDecoder::parseBody(const QByteArray &message)
{
    const ParameterHeader header = ParameterHeader::read(message);
    const auto category = PS::Category(header.area.category);
    // A category without attribute table gives width 0; an id past a real table is no parameter.
    const quint32 attribCount = PsGetCategoryInfo(category).attribCount;
    if (attribCount > 0 && header.parameterId >= attribCount)
        throw msg_error(msg_error::Malformed);
    const quint8 bits = valueBits(category, header.parameterId);
    const qsizetype width = bit2byteLength(bits);
    const qsizetype count = qsizetype(header.length) + 1;
    // The last 1 is the F7: three 14-bit values need 24 + 3 * 2 + 1 = 31 bytes.
    if (message.size() != kParameterValuesOffset + count * width + 1)
        throw msg_error(msg_error::Malformed);

    QVector<int> values;
    values.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        values.append(int(readBits(message, kParameterValuesOffset + i * width, bits)));
    // Members are set after the last read that can throw, so a rejected body leaves the earlier
    // result whole.
    header_ = header;
    values_ = values;
}

} // namespace kub::skpr::sysex
