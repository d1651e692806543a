/*
 * Lays out the bytes of the phrase data: the 5-byte records and the fixed header, with multi-byte
 * numbers stored low byte first whatever the host's byte order.
 */
#include <sk/source/etc/PhraseRecordBuffer.h>

#include <QtEndian>

namespace kub::skpr::etc {

void PhraseRecordBuffer::append(quint32 delta, quint8 kind, quint8 data2, quint8 data3, quint8 data4)
{
    // A delta of 300 becomes a long delta record with the bytes 44, 0xFF, 1, 0, 0, and the record
    // itself follows with delta 0.
    if (delta > 0xFF) {
        const char longDelta[PhraseRecordSize] = {char(delta & 0xFF), char(PhraseRecordKind::LongDelta),
                                                  char((delta >> 8) & 0xFF), char((delta >> 16) & 0xFF),
                                                  char((delta >> 24) & 0xFF)};
        m_bytes.append(longDelta, PhraseRecordSize);
        delta = 0;
    }
    const char record[PhraseRecordSize] = {char(delta), char(kind), char(data2), char(data3), char(data4)};
    m_bytes.append(record, PhraseRecordSize);
}

QByteArray PhraseHeader::bytes() const
{
    // Filled with zeros first, because the lines below do not set each byte.
    QByteArray header(PhraseHeaderSize, '\0');
    char *p = header.data();
    std::copy_n("PVOR", 4, p);
    qToLittleEndian<quint32>(totalSize, p + 4);
    qToLittleEndian<quint32>(1, p + 8);
    qToLittleEndian<quint32>(phraseLength, p + 12);
    p[17] = char(ticksPerBeat);
    p[18] = char(beatsPerMeasure);
    // The 12 characters from offset 22 end exactly at the header size of 34.
    std::copy(songName.begin(), songName.end(), p + PhraseSongNameOffset);
    return header;
}

} // namespace kub::skpr::etc
