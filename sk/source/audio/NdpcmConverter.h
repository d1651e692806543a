#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>

namespace kub::skpr::audio {

struct NdpcmLoopPoints
{
    quint32 startOffset = 0;
    quint32 loopOffset = 0;
    quint32 endOffset = 0;
    qint32 startValue = 0;
    qint32 loopValue = 0;
};

// 16-bit little-endian samples before encoding, coded bytes after; loop offsets likewise.
struct NdpcmWave
{
    QByteArray samples;
    QList<NdpcmLoopPoints> loopPoints;
};

// Compresses 16-bit samples into NDPCM blocks: a 16-bit scale and one signed 8-bit code per sample,
// coded against the running reconstruction a decoder keeps.
class NdpcmConverter : public QObject
{
    Q_OBJECT

public:
    static constexpr int BlockSamples = 510;

    explicit NdpcmConverter(QObject *parent = nullptr);

    NdpcmWave encode(NdpcmWave wave);
    // The offset into the coded data of the sample at byte offset a of the 16-bit data.
    static quint32 encodedOffset(quint32 a);
};

} // namespace kub::skpr::audio
