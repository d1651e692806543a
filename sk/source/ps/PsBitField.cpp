/*
 * Stores and fetches bit fields that may start and end anywhere in a byte image. Writing clears
 * the field first and then ORs the shifted value in; reading joins the touched bytes into one
 * number, then shifts and masks it.
 */
#include <sk/source/ps/PsBitField.h>

namespace kub::skpr::sysex {

bool writeBitField(QByteArray &image, quint32 value, quint32 first, quint32 last)
{
    if (last < first)
        return false;
    const qsizetype firstByte = first / 8;
    const qsizetype lastByte = last / 8;
    if (image.size() < lastByte + 1)
        image.append(lastByte + 1 - image.size(), '\0');

    // Clear the field, keeping the bits below it in its first byte and above it in its last.
    const quint8 below = quint8((1u << (first % 8)) - 1);
    // When last is bit 7 of its byte, 2u << 7 is 256 and the mask becomes 0: nothing above to
    // keep.
    const quint8 above = quint8(~((2u << (last % 8)) - 1));
    if (firstByte == lastByte) {
        // For bits 2 to 4, below is 0x03 and above is 0xE0, so 0xE3 is kept.
        image[firstByte] = char(quint8(image[firstByte]) & (below | above));
    } else {
        image[firstByte] = char(quint8(image[firstByte]) & below);
        for (qsizetype i = firstByte + 1; i < lastByte; ++i)
            image[i] = '\0';
        image[lastByte] = char(quint8(image[lastByte]) & above);
    }

    const quint32 width = last - first + 1;
    const quint64 kept = width >= 32 ? value : value & ((1u << width) - 1);
    // 64 bits are needed: a 32-bit value moved up by as much as 7 reaches bit 38.
    quint64 shifted = kept << (first % 8);
    // Stopping once shifted is 0 is enough, since the remaining bytes of the field are already
    // cleared.
    for (qsizetype i = firstByte; i <= lastByte && shifted; ++i, shifted >>= 8)
        image[i] = char(quint8(image[i]) | quint8(shifted & 0xFF));
    return true;
}

quint64 readBitField(const QByteArray &image, quint32 first, quint32 last)
{
    if (last < first)
        return ~quint64(0);
    quint64 joined = 0;
    const qsizetype firstByte = first / 8;
    const qsizetype lastByte = qMin<qsizetype>(last / 8, firstByte + 4); // a field spans at most five bytes here
    // Going from the last byte down leaves the first byte in the lowest bits.
    for (qsizetype i = lastByte; i >= firstByte; --i)
        joined = (joined << 8) | (i < image.size() ? quint8(image[i]) : 0u);
    const quint32 width = last - first + 1;
    const quint64 mask = width >= 64 ? ~quint64(0) : (quint64(1) << width) - 1;
    return (joined >> (first % 8)) & mask;
}

} // namespace kub::skpr::sysex
