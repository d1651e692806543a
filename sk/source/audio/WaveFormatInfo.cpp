/*
 * Reads the chunks of a PCM WAV file into a WaveFormatInfo and builds the canonical header that
 * goes in front of rewritten data. read() opens the file and lets a WaveParser walk the chunks
 * through a ChunkReader; both work on the same device, so its position is the state they share.
 * Each chunk handler must consume exactly its chunk's body, because the next id is read from
 * wherever it stops. A file passes only with both a format and a data chunk; loops are optional.
 */
#include <sk/source/audio/WaveFormatInfo.h>

#include <QDataStream>
#include <QFile>
#include <QIODevice>
#include <QtEndian>

namespace kub::skpr::audio {

namespace {

constexpr quint32 LongestPlayableSeconds = 5999;
constexpr quint32 InstrumentRate1 = 42819;
constexpr quint32 InstrumentRate2 = 44100;

// Little-endian reads that fail on a short file.
class ChunkReader
{
public:
    explicit ChunkReader(QIODevice &device) : m_device(device) {}

    bool id(QByteArray &value)
    {
        value = m_device.read(4);
        return value.size() == 4;
    }
    template<typename T> bool number(T &value)
    {
        uchar bytes[sizeof(T)];
        if (m_device.read(reinterpret_cast<char *>(bytes), sizeof(T)) != qint64(sizeof(T)))
            return false;
        value = qFromLittleEndian<T>(bytes);
        return true;
    }
    bool skip(quint64 count)
    {
        // The bound is checked here because a seek beyond the end of a file can succeed, which
        // would let a chunk longer than the file pass.
        const quint64 position = quint64(m_device.pos());
        if (position + count > quint64(m_device.size()))
            return false;
        return m_device.seek(qint64(position + count));
    }

private:
    QIODevice &m_device;
};

class WaveParser
{
public:
    WaveParser(QIODevice &device, WaveFormatInfo &info) : m_device(device), m_in(device), m_info(info) {}

    bool parse();

private:
    bool readFormat(quint32 size);
    bool readData(quint32 size);
    bool readLoops(quint32 size);

    QIODevice &m_device;
    ChunkReader m_in;
    WaveFormatInfo &m_info;
};

bool WaveParser::parse()
{
    // The file must hold at least riffSize + 8 bytes: with 1044 bytes, 1036 is accepted and 1037
    // refused. Bytes after the RIFF body are tolerated. The subtraction cannot wrap, as 8 bytes
    // have been read by then.
    QByteArray id;
    quint32 riffSize;
    if (!m_in.id(id) || id != "RIFF" || !m_in.number(riffSize)
        || quint64(riffSize) >= quint64(m_device.size()) - 7 || !m_in.id(id) || id != "WAVE")
        return false;
    bool format = false, data = false, loops = false;
    do {
        quint32 size;
        if (!m_in.id(id) || !m_in.number(size))
            return false;
        if (id == "fmt ") {
            if (!readFormat(size))
                return false;
            format = true;
        } else if (id == "data") {
            if (!readData(size))
                return false;
            data = true;
        } else if (id == "smpl") {
            if (!readLoops(size))
                return false;
            loops = true;
        } else if (!m_in.skip(size)) {
            return false;
        }
        // Once all three are found, the chunks behind them are not looked at.
        if (format && data && loops)
            return true;
        // The RIFF size counts from byte 8: a chunk header that starts at or before the size
        // still ends inside the RIFF body, so a last chunk with an empty body is read too.
    } while (quint64(m_device.pos()) <= quint64(riffSize) && !m_device.atEnd());
    return format && data;
}

bool WaveParser::readFormat(quint32 size)
{
    quint16 tag, channels, blockAlign, bits;
    quint32 rate, byteRate;
    // The body is 16 bytes, or at least 18 with a length field for extra bytes; 17 cannot hold
    // that field. The byte rate must agree too: blocks of 4 bytes at 44100 a second need 176400.
    if (size < 16 || size == 17 || !m_in.number(tag) || tag != 1 || !m_in.number(channels) || channels == 0
        || !m_in.number(rate) || !m_in.number(byteRate) || !m_in.number(blockAlign)
        || quint32(blockAlign) * rate != byteRate || !m_in.number(bits))
        return false;
    // Frames of no bytes, or no frames a second, would stall or divide every converter.
    if (bits == 0 || blockAlign == 0 || rate == 0 || byteRate == 0)
        return false;
    // A frame is one sample of every channel: the converters rebuild the block size from the
    // channels and the bits, so a file whose block says otherwise, or whose block cannot be
    // held in 16 bits, would come out as a file no reader accepts.
    if (quint32(blockAlign) != quint32(channels) * ((quint32(bits) + 7) / 8))
        return false;
    if (size != 16) {
        quint16 extra;
        if (!m_in.number(extra) || extra != size - 18 || !m_in.skip(extra))
            return false;
    }
    // Stored only after every check, so a refused format chunk leaves these fields untouched.
    m_info.channels = channels;
    m_info.sampleRate = rate;
    m_info.blockAlign = blockAlign;
    m_info.bitsPerSample = bits;
    return true;
}

bool WaveParser::readData(quint32 size)
{
    m_info.dataSize = size;
    m_info.dataPosition = m_device.pos();
    // For 1000 bytes at offset 44 this is 1043. An empty body gives dataPosition - 1, which makes
    // loops up to dataEnd + 1 run zero times.
    m_info.dataEnd = m_info.dataPosition + qint64(size) - 1;
    return m_in.skip(size);
}

bool WaveParser::readLoops(quint32 size)
{
    constexpr int LoopRecordSize = 24;
    quint32 count, samplerDataSize;
    // The fixed part is 28 + 4 + 4 = 36 bytes, so two loops without sampler data need a size of
    // 84. The sum is 64-bit, since a large count would wrap in 32 bits and could match by chance.
    if (!m_in.skip(28) || !m_in.number(count) || !m_in.number(samplerDataSize)
        || 36 + quint64(LoopRecordSize) * count + samplerDataSize != size)
        return false;
    m_info.loops.clear();
    for (quint32 i = 0; i < count; ++i) {
        qint32 start, end;
        // 8 skipped, 4 + 4 read and 8 skipped make up the 24 bytes of a record.
        if (!m_in.skip(8) || !m_in.number(start) || !m_in.number(end) || !m_in.skip(8))
            return false;
        m_info.loops.append({start, end});
    }
    return m_in.skip(samplerDataSize);
}

} // namespace

// Expects a fresh object: nothing is reset first, and a refused file can leave some fields filled.
int WaveFormatInfo::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return NotOpened;
    return WaveParser(file, *this).parse() ? Read : NotAccepted;
}

bool WaveFormatInfo::isDurationPlayable() const
{
    if (blockAlign == 0 || sampleRate == 0)
        return false;
    // Whole seconds, fractions dropped: at 176400 bytes a second, 1058400000 bytes are the first
    // to be refused.
    return dataSize / blockAlign / sampleRate <= LongestPlayableSeconds;
}

bool WaveFormatInfo::isPlayableOnInstrument() const
{
    return bitsPerSample == 16 && channels == 2 && blockAlign == 4
            && (sampleRate == InstrumentRate1 || sampleRate == InstrumentRate2) && isDurationPlayable();
}

int WaveFormatInfo::instrumentRateCode() const
{
    // Covers the same two rates as isPlayableOnInstrument(); a change to one must be made in the
    // other.
    switch (sampleRate) {
    case InstrumentRate1: return 1;
    case InstrumentRate2: return 2;
    default: return -1;
    }
}

QByteArray WaveFormatInfo::header() const
{
    // Describes the samples only: loops and other chunks of the source are not carried over.
    return buildWaveHeader(int(dataSize), int(sampleRate), bitsPerSample, channels);
}

QByteArray buildRiffHeader(int totalLength)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // QDataStream writes big-endian by default, while WAV fields are little-endian.
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(quint32(totalLength) - 8);
    out.writeRawData("WAVE", 4);
    return bytes;
}

QByteArray buildWaveHeader(int dataSize, int sampleRate, int bitsPerSample, int channels)
{
    // Unsigned arithmetic: data sizes beyond 2 GiB arrive here as negative ints.
    const quint32 bytesPerSample = (quint32(bitsPerSample) + 7) / 8;
    // 3000000000 bytes arrive as -1294967296; the cast restores them, and the RIFF size becomes
    // 3000000036.
    QByteArray bytes = buildRiffHeader(int(quint32(dataSize) + 44));
    // Append keeps the 12 bytes already there; plain WriteOnly would start at the front again.
    QDataStream out(&bytes, QIODevice::Append);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("fmt ", 4);
    out << quint32(16) << quint16(1) << quint16(channels) << quint32(sampleRate)
        << quint32(quint32(channels) * quint32(sampleRate) * bytesPerSample)
        << quint16(quint32(channels) * bytesPerSample) << quint16(bitsPerSample);
    out.writeRawData("data", 4);
    out << quint32(dataSize);
    return bytes;
}

} // namespace kub::skpr::audio
