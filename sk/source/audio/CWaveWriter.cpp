/*
 * Puts a PCM WAV file on disk from front to back through one C stream. The header carries the
 * sizes, so the number of frames must be known before the samples are written; nothing goes back
 * to correct it. Header and data need a stream that open has made, while close may be called at
 * any time.
 */
#include <sk/source/audio/CWaveWriter.h>

#include <cstdint>

namespace {

// Little-endian whatever the machine's order.
bool writeLittleEndian(std::FILE *file, uint32_t value, int bytes)
{
    unsigned char buffer[4];
    // Lowest byte first: 4036 is 0x0FC4 and goes out in four bytes as C4 0F 00 00.
    for (int i = 0; i < bytes; ++i)
        buffer[i] = static_cast<unsigned char>(value >> (8 * i));
    return std::fwrite(buffer, 1, size_t(bytes), file) == size_t(bytes);
}

bool writeTag(std::FILE *file, const char *tag)
{
    return std::fwrite(tag, 1, 4, file) == 4;
}

} // namespace

CWaveWriter::~CWaveWriter()
{
    close();
}

bool CWaveWriter::open(const char *path)
{
    m_file = std::fopen(path, "wb");
    return m_file != nullptr;
}

bool CWaveWriter::writeHeader(int sampleRate, int channels, int bitsPerSample, int frames)
{
    // Bytes per sample with the remainder dropped: 12-bit samples count as one byte here.
    const int32_t dataSize = (bitsPerSample / 8) * frames * channels;
    const int32_t byteRate = channels * sampleRate * bitsPerSample / 8;
    const int32_t blockAlign = channels * bitsPerSample / 8;
    // The size after RIFF leaves out the first 8 of the 44 header bytes: 1000 frames of 16-bit
    // stereo make 4000 data bytes and 4036 here.
    return writeTag(m_file, "RIFF") && writeLittleEndian(m_file, uint32_t(dataSize + 36), 4)
            && writeTag(m_file, "WAVE") && writeTag(m_file, "fmt ") && writeLittleEndian(m_file, 16, 4)
            && writeLittleEndian(m_file, 1, 2) && writeLittleEndian(m_file, uint32_t(channels), 2)
            && writeLittleEndian(m_file, uint32_t(sampleRate), 4) && writeLittleEndian(m_file, uint32_t(byteRate), 4)
            && writeLittleEndian(m_file, uint32_t(blockAlign), 2)
            && writeLittleEndian(m_file, uint32_t(bitsPerSample), 2) && writeTag(m_file, "data")
            && writeLittleEndian(m_file, uint32_t(dataSize), 4);
}

int CWaveWriter::write(const char *data, int length)
{
    return int(std::fwrite(data, 1, size_t(length), m_file));
}

void CWaveWriter::close()
{
    if (m_file) {
        std::fclose(m_file);
        // Cleared so that the destructor does not close the stream a second time.
        m_file = nullptr;
    }
}
