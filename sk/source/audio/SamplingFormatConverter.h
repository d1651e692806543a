#pragma once

#include <sk/source/audio/AudioConversion.h>

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>

namespace kub::skpr::audio {

// Converts a 16-bit stereo WAV file to another sample rate: a low-pass before lowering the rate,
// N-point Lagrange interpolation, a low-pass after raising it, clipping to 16 bits. The samples
// stream through in blocks, so files of any length take the same little memory.
class SamplingFormatConverter : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaxPoints = 16;

    explicit SamplingFormatConverter(QObject *parent = nullptr);

    // Returns a ConversionResult code; a cancel throws comm::CommandErrorCode::Cancelled.
    int convert(const QString &sourcePath, const QString &outputPath, int points, int targetRate);

    // Reports progress within one of the work phases (set-up, conversion, output) every 65536
    // counts, waits while suspended and throws comm::CommandErrorCode::Cancelled once cancelled.
    void emitProgress(int phase, double fraction, qint64 counter);

    // The interpolation weights of the N points around a position numerator / denominator past
    // a sample; the table is the calling thread's and is refilled by every call.
    static const double *lagrangeCoefficients(int points, int denominator, int numerator);

public slots:
    void cancel();
    void suspendChangeRequired(bool b);

signals:
    void progress(double current);

private:
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_suspended{false};
    QByteArray m_readBuffer; // the source is read through it, a block at a time
};

} // namespace kub::skpr::audio
