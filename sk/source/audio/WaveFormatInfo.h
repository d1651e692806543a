#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QtGlobal>

namespace kub::skpr::audio {

// The parsed header of a PCM WAV file.
struct WaveFormatInfo
{
    // Results of read().
    enum ReadResult : int { Read = 0, NotAccepted = 1, NotOpened = 2 };

    quint32 dataSize = 0;     // bytes of the "data" chunk body
    quint32 sampleRate = 0;   // frames per second
    qint64 dataPosition = 0;  // file offset of the first data byte
    qint64 dataEnd = -1;      // file offset of the last data byte
    quint16 bitsPerSample = 0;
    quint16 blockAlign = 0;   // bytes of one frame
    quint16 channels = 0;
    QList<QPair<qint32, qint32>> loops; // (start, end) of each loop of the "smpl" chunk

    int read(const QString &path);
    bool isDurationPlayable() const;
    bool isPlayableOnInstrument() const;
    int instrumentRateCode() const;
    QByteArray header() const;
};

// The length of a canonical PCM WAV file's header, and the most sample data its RIFF size field
// can still count.
inline constexpr int HeaderBytes = 44;
inline constexpr qint64 LargestDataSize = qint64(0xFFFFFFFFu) - 36;

// The 44-byte header of a canonical PCM WAV file.
QByteArray buildWaveHeader(int dataSize, int sampleRate, int bitsPerSample, int channels);
// "RIFF", the total file length - 8, "WAVE".
QByteArray buildRiffHeader(int totalLength);

} // namespace kub::skpr::audio
