#pragma once

// Numbers in 7-bit data bytes: an n-bit field takes ceil(n / 7) bytes, least significant group
// first, bit 7 of every byte clear.

#include <QByteArray>

namespace kub::skpr::sysex {

// Bytes of an n-bit field: 0 for 0 bits, 1 for 1-7, 2 for 8-14, 5 for 32.
int bit2byteLength(quint8 bits);

// Appends value as an n-bit field. Below 32 bits the value is first cut to its n low bits, so a
// negative value goes out as its n-bit two's complement.
void writeBits(QByteArray &out, quint8 bits, quint32 value);

// The n-bit field at offset of a received message, neither cut to n bits nor sign-extended
// (groups above bit 31 fall away). Throws msg_error Malformed when the field runs past the end.
quint32 readBits(const QByteArray &message, qsizetype offset, quint8 bits);

// The raw byte at offset; throws msg_error Malformed past the end.
quint8 readByte(const QByteArray &message, qsizetype offset);

} // namespace kub::skpr::sysex
