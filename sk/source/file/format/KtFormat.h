#pragma once

// The byte layout shared by every data file: the 16-byte header (type magic, format value,
// CRC-32 of the payload) and the little-endian words around it. Depends on nothing but Qt Core
// and zlib, so that build tools can write data files too.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace kub::skpr::file::kt {

inline constexpr qsizetype HeaderSize = 16;
inline constexpr qsizetype SingleBodyHeaderSize = 28; // header, owner id, type code, body length
inline constexpr qsizetype TableStart = 24;           // header, owner id, entry count
inline constexpr qsizetype TableRowSize = 8;          // entry id, body size

// 0x00, the three letters of the type name, 'F', three zero bytes.
QByteArray typeMagic(QByteArrayView typeName);
// zlib's CRC-32 started from 0; 0 for no bytes.
quint32 crc32(QByteArrayView payload);
// Type magic, format value and the CRC-32 of payload.
QByteArray header(QByteArrayView typeName, quint32 formatValue, QByteArrayView payload);

void appendWord(QByteArray &out, quint32 value);
// The little-endian word at offset; false, value untouched, when the image ends before it.
bool readWord(QByteArrayView image, qsizetype offset, quint32 &value);

// A whole single-body (format 0) file image.
QByteArray singleBodyImage(QByteArrayView typeName, quint32 ownerId, quint32 typeCode, QByteArrayView body);

struct TableRow {
    quint32 id = 0;
    QByteArray body;
};
// A whole entry-table (format 1) file image with one row per entry, in the given order.
QByteArray entryTableImage(QByteArrayView typeName, quint32 ownerId, const QList<TableRow> &entries);

} // namespace kub::skpr::file::kt
