#pragma once

#include <sk/source/audio/AudioConversion.h>

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>

namespace kub::skpr::audio {

class ByteWindow;

// Rewrites a WAV file with one property changed: bit depth, two channels, sample rate or level.
// Every operation returns a ConversionResult code; an output that cannot be given its length
// throws comm::CommandErrorCode::FileWrite.
class WaveConverter : public QObject
{
    Q_OBJECT

public:
    explicit WaveConverter(QObject *parent = nullptr);

    // Set by the owner: stops the running operation and every later one at a progress point.
    std::atomic<bool> cancelled{false};
    // The signal (string-connection form) that cancels a rate conversion, and its sender.
    QObject *cancelSource = nullptr;
    QByteArray cancelSignal;
    std::atomic<bool> suspended{false};
    // The signal, with a bool, that suspends or resumes a rate conversion, and its sender.
    QObject *suspendSource = nullptr;
    QByteArray suspendSignal;

    int convertBitDepth(const QString &sourcePath, const QString &outputPath, int targetBits);
    int convertMonoToStereo(const QString &sourcePath, const QString &outputPath);
    int convertSampleRate(const QString &sourcePath, const QString &outputPath, int targetRate);
    int normalize(const QString &sourcePath, const QString &outputPath);

    bool connectProgress(QObject *receiver, const char *member);

    // Seeds the calling thread's dither noise, from the milliseconds of the clock unless given.
    static void seedDither();
    static void seedDither(quint32 seed);

    static qint64 readSample(ByteWindow &window, qint64 position, int byteCount, int bits);
    static void writeSample(ByteWindow &window, qint64 position, double value, int byteCount, int bits);
    static long double widenSample(qint64 sample, int sourceBits, int targetBits);
    static long double narrowSample(qint64 sample, int sourceBits, int targetBits);

public slots:
    void suspendChangeRequired(bool b);

signals:
    void progress(double current);
};

} // namespace kub::skpr::audio
