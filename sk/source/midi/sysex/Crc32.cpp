/*
 * Computes the checksum with zlib's crc32_z, whose size_t length needs no narrowing.
 */
#include <sk/source/midi/sysex/Crc32.h>

#include <zlib.h>

namespace kub::skpr::sysex {

quint32 Crc32(QByteArrayView data)
{
    return quint32(crc32_z(0, reinterpret_cast<const Bytef *>(data.data()), size_t(data.size())));
}

} // namespace kub::skpr::sysex
