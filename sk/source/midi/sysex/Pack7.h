#pragma once

// 8-to-7 packing of bulk data: the data is one bit stream (byte 0 first, bit 0 first in each
// byte) cut into 7-bit groups, each group one data byte of the message; the last group is
// filled up with 0 bits. Seven bytes become eight.

#include <QByteArray>
#include <QByteArrayView>

namespace kub::skpr::sysex {

// Packed bytes for length data bytes: ceil(8 * length / 7).
qsizetype packedLength(qsizetype length);

// Appends the packed form of data to out.
void pack7(QByteArrayView data, QByteArray &out);

// The first length data bytes held by packed; fewer when packed ends before them.
QByteArray unpack7(QByteArrayView packed, qsizetype length);

} // namespace kub::skpr::sysex
