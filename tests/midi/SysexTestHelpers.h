#pragma once

// Message surgery shared by the codec tests.

#include <sk/source/midi/sysex/Crc32.h>
#include <sk/source/midi/sysex/SysexBits.h>

#include <QByteArray>
#include <QRandomGenerator>

namespace sysextest {

inline QByteArray randomBytes(QRandomGenerator &random, qsizetype size)
{
    QByteArray data(size, Qt::Uninitialized);
    for (char &c : data)
        c = char(random.bounded(256));
    return data;
}

// An HBS with its CRC field recomputed, so that only its other checks judge it. Shorter
// messages come back unchanged.
inline QByteArray withCrc(QByteArray message)
{
    using namespace kub::skpr::sysex;
    const qsizetype crcOffset = message.size() - 6;
    if (crcOffset < 12)
        return message;
    QByteArray crc;
    writeBits(crc, 32, Crc32(QByteArrayView(message).sliced(1, crcOffset - 1)));
    message.replace(crcOffset, 5, crc);
    return message;
}

} // namespace sysextest
