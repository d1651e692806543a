/*
 * Builds whole data file images in memory and reads single words back out of them. Both image
 * builders begin with header(), whose checksum covers only the payload, and then append the owner
 * id, their own length words and the payload itself.
 */
#include <sk/source/file/format/KtFormat.h>

#include <QtEndian>

#include <zlib.h>

namespace kub::skpr::file::kt {

QByteArray typeMagic(QByteArrayView typeName)
{
    QByteArray magic(1, '\0');
    // The clamp keeps first() inside a short name; three letters are needed for the full 8 bytes
    // of magic.
    magic.append(typeName.first(qMin<qsizetype>(3, typeName.size())));
    magic.append('F');
    magic.append(3, '\0');
    return magic;
}

quint32 crc32(QByteArrayView payload)
{
    return quint32(::crc32(0, reinterpret_cast<const Bytef *>(payload.data()), uInt(payload.size())));
}

QByteArray header(QByteArrayView typeName, quint32 formatValue, QByteArrayView payload)
{
    QByteArray out = typeMagic(typeName);
    appendWord(out, formatValue);
    appendWord(out, crc32(payload));
    return out;
}

void appendWord(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

bool readWord(QByteArrayView image, qsizetype offset, quint32 &value)
{
    // Subtracting from the size avoids an overflow with a huge offset. A 16-byte image allows
    // offset 12 but not 13.
    if (offset < 0 || image.size() - offset < 4)
        return false;
    value = qFromLittleEndian<quint32>(image.data() + offset);
    return true;
}

QByteArray singleBodyImage(QByteArrayView typeName, quint32 ownerId, quint32 typeCode, QByteArrayView body)
{
    QByteArray out = header(typeName, 0, body);
    appendWord(out, ownerId);
    appendWord(out, typeCode);
    appendWord(out, quint32(body.size()));
    out.append(body);
    return out;
}

QByteArray entryTableImage(QByteArrayView typeName, quint32 ownerId, const QList<TableRow> &entries)
{
    // Bodies of 5 and 3 bytes give rows at 24 and 32 and a payload from byte 40.
    QByteArray payload;
    for (const TableRow &entry : entries)
        payload.append(entry.body);
    QByteArray out = header(typeName, 1, payload);
    appendWord(out, ownerId);
    appendWord(out, quint32(entries.size()));
    for (const TableRow &entry : entries) {
        appendWord(out, entry.id);
        appendWord(out, quint32(entry.body.size()));
    }
    out.append(payload);
    return out;
}

} // namespace kub::skpr::file::kt
