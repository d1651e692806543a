/*
 * Shifts a signed 16-bit cent to a display centre and back.
 */
#include <ted/gui/framework/converters/CentConverter.h>

namespace kub::ted::gui {

qint64 CentConverter::toFaderValue(int value) const
{
    return quint32(qint16(value) + offset_);
}

qint64 CentConverter::toPsValue(qint64 fader) const
{
    // Fader 255 gives -1, which the mask stores as 0xFFFF.
    return (fader - offset_) & 0xFFFF;
}

qint64 CentToDialValue(int value)
{
    return CentConverter().toFaderValue(value);
}

qint64 DialValueToCent(qint64 dial)
{
    return CentConverter().toPsValue(dial);
}

} // namespace kub::ted::gui
