#pragma once

#include <cstdio>

// Writes a PCM WAV file through the C runtime: open, header, raw sample bytes, close.
class CWaveWriter
{
public:
    CWaveWriter() = default;
    CWaveWriter(const CWaveWriter &) = delete;
    CWaveWriter &operator=(const CWaveWriter &) = delete;
    // Closes a stream left open, so that its buffered bytes reach the file.
    virtual ~CWaveWriter();

    bool open(const char *path);
    // The 44-byte header at the current position; false when it was not written whole.
    bool writeHeader(int sampleRate, int channels, int bitsPerSample, int frames);
    int write(const char *data, int length);
    void close();

private:
    std::FILE *m_file = nullptr;
};
