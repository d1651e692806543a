#pragma once

// Small standard MIDI files and phrase data built byte by byte for the tests.

#include <QByteArray>
#include <QList>
#include <QtEndian>

#include <initializer_list>

namespace smf {

inline QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

inline QByteArray vlq(quint32 value)
{
    QByteArray out(1, char(value & 0x7F));
    while (value >>= 7)
        out.prepend(char(0x80 | (value & 0x7F)));
    return out;
}

// One event: its delta time and its bytes.
inline QByteArray msg(quint32 delta, std::initializer_list<int> values)
{
    return vlq(delta) + bytes(values);
}

inline QByteArray bigEndian(quint32 value, int count)
{
    QByteArray out;
    for (int i = count - 1; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xFF));
    return out;
}

inline QByteArray header(int format, int tracks, int division)
{
    return "MThd" + bigEndian(6, 4) + bigEndian(format, 2) + bigEndian(tracks, 2) + bigEndian(division, 2);
}

// A track chunk of the events given, closed by an end-of-track event.
inline QByteArray track(const QByteArray &events)
{
    const QByteArray body = events + bytes({0x00, 0xFF, 0x2F, 0x00});
    return "MTrk" + bigEndian(quint32(body.size()), 4) + body;
}

inline QByteArray file(int division, const QList<QByteArray> &tracks)
{
    QByteArray out = header(tracks.size() > 1 ? 1 : 0, int(tracks.size()), division);
    for (const QByteArray &t : tracks)
        out += track(t);
    return out;
}

inline QByteArray timeSignature(quint32 delta, int numerator, int exponent)
{
    return msg(delta, {0xFF, 0x58, 0x04, numerator, exponent, 0x18, 0x08});
}

// Phrase data: the 34-byte header and the records given in hex.
inline QByteArray phrase(quint32 length, int ticksPerBeat, int beatsPerMeasure, const QByteArray &hexRecords,
                         const QByteArray &name = "Untitled    ")
{
    const QByteArray records = QByteArray::fromHex(hexRecords);
    QByteArray out("PVOR");
    uchar word[4];
    qToLittleEndian<quint32>(quint32(34 + records.size()), word);
    out.append(reinterpret_cast<char *>(word), 4);
    qToLittleEndian<quint32>(1, word);
    out.append(reinterpret_cast<char *>(word), 4);
    qToLittleEndian<quint32>(length, word);
    out.append(reinterpret_cast<char *>(word), 4);
    out += bytes({0, ticksPerBeat, beatsPerMeasure, 0, 0, 0});
    return out + name + records;
}

} // namespace smf
