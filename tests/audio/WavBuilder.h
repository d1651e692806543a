/*
 * Builds WAV files in memory from the inside out: numbers become little-endian bytes, these become
 * chunk bodies, and the chunks are wrapped into one RIFF file. A test can step in at any level, to
 * add chunks or to write header fields that contradict each other. Only the last two functions
 * touch the disk.
 */
#pragma once

// Small WAV files built byte by byte for the tests.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <initializer_list>

namespace wav {

// Lowest byte first: le(0x1234, 2) gives 34 12. Higher bytes that do not fit are dropped.
inline QByteArray le(quint32 value, int bytes)
{
    QByteArray out;
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
    return out;
}

// No pad byte follows an odd body, so the next chunk then starts at an odd offset.
inline QByteArray chunk(const char *id, const QByteArray &body)
{
    return QByteArray(id, 4) + le(quint32(body.size()), 4) + body;
}

struct Format
{
    int tag = 1;
    int channels = 2;
    int rate = 44100;
    int bits = 16;
    int blockAlign = -1; // computed when negative
    int byteRate = -1;

    QByteArray body() const
    {
        // Bits round up to whole bytes: 12-bit mono gives 2.
        const int align = blockAlign >= 0 ? blockAlign : channels * ((bits + 7) / 8);
        const int bytesPerSecond = byteRate >= 0 ? byteRate : align * rate;
        return le(tag, 2) + le(channels, 2) + le(rate, 4) + le(bytesPerSecond, 4) + le(align, 2) + le(bits, 2);
    }
};

inline QByteArray riff(const QByteArray &chunks)
{
    // The 4 counts "WAVE".
    return "RIFF" + le(quint32(4 + chunks.size()), 4) + "WAVE" + chunks;
}

inline QByteArray file(const Format &format, const QByteArray &data)
{
    return riff(chunk("fmt ", format.body()) + chunk("data", data));
}

inline QByteArray samples16(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out += le(quint32(qint16(v)) & 0xFFFF, 2);
    return out;
}

// A "smpl" chunk with the loops given and sampler-data bytes.
inline QByteArray sampler(std::initializer_list<std::pair<int, int>> loops, int samplerBytes)
{
    // The loop count stands at offset 28 of the body.
    QByteArray body(28, '\0');
    body += le(quint32(loops.size()), 4) + le(quint32(samplerBytes), 4);
    for (const auto &[start, end] : loops)
        body += QByteArray(8, '\0') + le(quint32(start), 4) + le(quint32(end), 4) + QByteArray(8, '\0');
    return chunk("smpl", body + QByteArray(samplerBytes, 'x'));
}

inline void write(const QString &path, const QByteArray &data)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        qFatal("cannot write the test file");
}

inline QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace wav
