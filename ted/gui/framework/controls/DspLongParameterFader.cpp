/*
 * Sends display, number input and change reports through toWord, so that all three agree on one
 * word.
 */
#include <ted/gui/framework/controls/DspLongParameterFader.h>

namespace kub::ted::gui {

namespace {
constexpr quint32 kWordMask = (1u << 20) - 1;
}

void DspLongParameterFader::setOffset(qint64 n)
{
    offset = n;
    setDisplayOffset(n);
}

qint64 DspLongParameterFader::toWord(quint64 value) const
{
    // With offset 524288, value 600000 sums to 1124288 and is masked to 75712; applying the same
    // step to 75712 gives 600000 again. A negative offset also works, because unsigned wrapping at
    // 2^32 keeps the low 20 bits right.
    return (quint32(value) + quint32(offset)) & kWordMask;
}

qint64 DspLongParameterFader::toDisplayValue(quint64 value)
{
    return toWord(value);
}

qint64 DspLongParameterFader::fromDisplayValue(qint64 number)
{
    return toWord(quint64(number));
}

void DspLongParameterFader::emitValue(quint64 value)
{
    SimpleFader::emitValue(quint64(toWord(value)));
}

} // namespace kub::ted::gui

#include "moc_DspLongParameterFader.cpp"
