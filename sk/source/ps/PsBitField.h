#pragma once

// Fields of a parameter set's byte image: bit n is bit n mod 8 of byte n div 8, and a value is
// stored least significant bit first from its field's first bit on.

#include <QByteArray>

namespace kub::skpr::sysex {

// Stores value in bits first..last, keeping the bits around them; the image grows with zero
// bytes when it is too short. A value wider than its field loses its high bits. False (and the
// image unchanged) when last < first.
bool writeBitField(QByteArray &image, quint32 value, quint32 first, quint32 last);

// The value of bits first..last; bytes past the image's end read as zero. All bits set when
// last < first.
quint64 readBitField(const QByteArray &image, quint32 first, quint32 last);

} // namespace kub::skpr::sysex
