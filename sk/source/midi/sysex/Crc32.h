#pragma once

#include <QByteArrayView>

namespace kub::skpr::sysex {

// CRC-32 of IEEE 802.3 and zlib: 0 for no bytes, 0xCBF43926 for "123456789".
quint32 Crc32(QByteArrayView data);

} // namespace kub::skpr::sysex
