#include <sk/source/midi/sysex/Pack7.h>

namespace kub::skpr::sysex {

qsizetype packedLength(qsizetype length)
{
    return (8 * length + 6) / 7;
}

void pack7(QByteArrayView data, QByteArray &out)
{
    const qsizetype start = out.size();
    out.resize(start + packedLength(data.size()));
    char *o = out.data() + start;
    // Each output byte takes the carry left from the previous data byte and as many low bits
    // of the next as fit; every seventh data byte leaves a whole group behind.
    quint8 carry = 0;
    quint8 mask = 0x7F;
    int k = 7;
    for (const char ch : data) {
        const quint8 c = quint8(ch);
        *o++ = char(carry | ((c & mask) << (7 - k)));
        carry = quint8(c >> k);
        if (k == 1) {
            *o++ = char(carry);
            carry = 0;
            mask = 0x7F;
            k = 7;
        } else {
            mask >>= 1;
            --k;
        }
    }
    if (k != 7)
        *o++ = char(carry);
}

QByteArray unpack7(QByteArrayView packed, qsizetype length)
{
    QByteArray data(qMin(length, packed.size() * 7 / 8), Qt::Uninitialized);
    char *o = data.data();
    char *const end = o + data.size();
    // The low 7 bits of each packed byte join the stream; whole bytes leave it.
    quint32 bits = 0;
    int count = 0;
    for (qsizetype i = 0; o != end; ++i) {
        bits |= quint32(quint8(packed[i]) & 0x7F) << count;
        count += 7;
        if (count >= 8) {
            *o++ = char(bits);
            bits >>= 8;
            count -= 8;
        }
    }
    return data;
}

} // namespace kub::skpr::sysex
