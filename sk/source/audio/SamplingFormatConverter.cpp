#include "SamplingFormatConverter.h"

#include "BiquadLowPass.h"
#include "CommandErrorCode.h"
#include "DoubleWindow.h"
#include "ShortWindow.h"
#include "WaveFormatInfo.h"

#include <QDebug>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryFile>

#include <array>
#include <cmath>

namespace kub::skpr::audio {

namespace {

constexpr qint64 CopyPieceBytes = 0x100000;
constexpr qint64 FrameBytes = 4; // 16-bit stereo
constexpr int FractionSteps = 65535;
constexpr qint64 ProgressEvery = 0x10000;

struct Phase
{
    double base;
    double span;
};
// header and buffers, copy, band limit, padding, interpolation, second low-pass, output
constexpr std::array<Phase, 7> Phases{{{0, 5}, {5, 5}, {10, 10}, {20, 25}, {45, 40}, {85, 10}, {95, 5}}};

qint16 clipTo16Bits(double value)
{
    if (value > 32767)
        return 32767;
    if (value < -32768)
        return -32768;
    return qint16(value);
}

// The working arrays of one conversion, each in its own temporary file.
struct WorkingFiles
{
    QTemporaryFile *framesFile = new QTemporaryFile; // owned by the frames window
    ShortWindow frames{framesFile};
    DoubleWindow work, leftOut, rightOut, leftIn, rightIn;

    bool create(qint64 length, int points)
    {
        return framesFile->open() && framesFile->resize(length * FrameBytes) && work.setLength(length)
                && leftOut.setLength(length) && rightOut.setLength(length) && leftIn.setLength(points + length)
                && rightIn.setLength(points + length);
    }
    bool failed() const
    {
        return frames.failed() || work.failed() || leftOut.failed() || rightOut.failed() || leftIn.failed()
                || rightIn.failed();
    }
};

// One conversion, step by step.
class RateConversion
{
public:
    RateConversion(SamplingFormatConverter &converter, QByteArray &copyBuffer, const WaveFormatInfo &info,
                   int points, int targetRate)
        : m_converter(converter),
          m_copyBuffer(copyBuffer),
          m_info(info),
          m_points(points),
          m_half(points / 2),
          m_sourceRate(info.sampleRate),
          m_targetRate(targetRate),
          m_frames(info.dataSize / info.blockAlign),
          m_ratio(double(info.sampleRate) / targetRate)
    {
    }

    int run(const QString &sourcePath, const QString &outputPath);

private:
    int copySource(const QString &sourcePath);
    void limitBand();
    void fillPadded();
    void interpolate();
    void filterAfterRaising();
    void storeFrames();
    int writeOutput(const QString &outputPath);
    void lowPass(DoubleWindow &samples, qint64 count, int phase, double start);

    SamplingFormatConverter &m_converter;
    QByteArray &m_copyBuffer;
    const WaveFormatInfo &m_info;
    const int m_points;
    const int m_half;
    const double m_sourceRate;
    const double m_targetRate;
    const qint64 m_frames;
    const double m_ratio;
    WorkingFiles m_files;
    qint64 m_outputCount = 0;
};

int RateConversion::run(const QString &sourcePath, const QString &outputPath)
{
    const qint64 expected = qint64(std::floor(double(m_frames) / m_ratio + 0.5)) + 1;
    // Working files that cannot be made would give a meaningless output.
    if (!m_files.create(std::max(expected, m_frames), m_points))
        return ConversionResult::OutputNotOpened;
    m_converter.emitProgress(0, 1, 0);
    if (const int result = copySource(sourcePath); result != ConversionResult::Converted)
        return result;
    limitBand();
    fillPadded();
    interpolate();
    filterAfterRaising();
    storeFrames();
    return writeOutput(outputPath);
}

int RateConversion::copySource(const QString &sourcePath)
{
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly) || !source.seek(m_info.dataPosition))
        return ConversionResult::SourceNotOpened;
    QIODevice *frames = m_files.framesFile;
    const double total = double(source.size() - m_info.dataPosition);
    qint64 copied = 0;
    frames->seek(0);
    for (;;) {
        const qint64 got = source.read(m_copyBuffer.data(), CopyPieceBytes);
        if (got > 0 && frames->write(m_copyBuffer.constData(), got) != got)
            return ConversionResult::OutputNotOpened;
        if (got < CopyPieceBytes)
            break;
        copied += got;
        m_converter.emitProgress(1, std::min(1.0, double(copied) / total), 0);
    }
    m_converter.emitProgress(1, 1, 0);
    return ConversionResult::Converted;
}

void RateConversion::limitBand()
{
    ShortWindow &frames = m_files.frames;
    const qint64 n = m_frames;
    for (int side = 0; side < 2; ++side) {
        DoubleWindow &out = side == 0 ? m_files.leftOut : m_files.rightOut;
        // Lowering the rate: the samples go through the low-pass; otherwise straight across.
        DoubleWindow &target = m_ratio > 1 ? m_files.work : out;
        for (qint64 i = 0; i < n; ++i) {
            target.at(i) = frames.at(2 * i + side);
            m_converter.emitProgress(2, 0.5 * side + 0.5 * double(i) / double(n), i);
        }
        if (m_ratio > 1) {
            BiquadLowPass filter;
            filter.design(m_sourceRate, m_targetRate / 2, BiquadLowPass::ButterworthQ);
            filter.filter(m_files.work, out, n);
        }
    }
    m_converter.emitProgress(2, 1, 0);
}

void RateConversion::fillPadded()
{
    for (int side = 0; side < 2; ++side) {
        DoubleWindow &in = side == 0 ? m_files.leftIn : m_files.rightIn;
        for (qint64 j = 0; j < m_half; ++j) {
            in.at(j) = 0;
            in.at(m_half + m_frames + j) = 0;
        }
    }
    for (qint64 j = 0; j < m_frames; ++j) {
        m_files.leftIn.at(m_half + j) = float(m_files.leftOut.at(j));
        m_files.rightIn.at(m_half + j) = float(m_files.rightOut.at(j));
        m_converter.emitProgress(3, double(j) / double(m_frames), j);
    }
    m_converter.emitProgress(3, 1, 0);
}

void RateConversion::interpolate()
{
    DoubleWindow &leftIn = m_files.leftIn, &rightIn = m_files.rightIn;
    DoubleWindow &leftOut = m_files.leftOut, &rightOut = m_files.rightOut;
    double p = m_half;
    qint64 n = 0;
    while (qint64(std::floor(p)) - m_half < m_frames) {
        const qint64 lo = qint64(std::floor(p));
        const int k = int(std::floor((p - double(lo)) * FractionSteps));
        if (k == 0) {
            leftOut.at(n) = leftIn.at(lo);
            rightOut.at(n) = rightIn.at(lo);
        } else {
            const double *c = SamplingFormatConverter::lagrangeCoefficients(m_points, FractionSteps, k);
            const qint64 first = lo + 1 - m_half;
            double left = 0, right = 0;
            for (int j = 0; j < m_points; ++j) {
                left += c[j] * leftIn.at(first + j);
                right += c[j] * rightIn.at(first + j);
            }
            leftOut.at(n) = left;
            rightOut.at(n) = right;
        }
        p += m_ratio;
        ++n;
        m_converter.emitProgress(4, (p - m_half) / double(m_frames), n);
    }
    m_outputCount = n;
    m_converter.emitProgress(4, 1, 0);
}

void RateConversion::filterAfterRaising()
{
    if (m_targetRate > m_sourceRate) {
        BiquadLowPass filter;
        filter.design(m_targetRate, m_sourceRate / 2, BiquadLowPass::ButterworthQ);
        for (int side = 0; side < 2; ++side) {
            DoubleWindow &samples = side == 0 ? m_files.leftOut : m_files.rightOut;
            for (qint64 i = 0; i < m_outputCount; ++i) {
                m_files.work.at(i) = samples.at(i);
                m_converter.emitProgress(5, 0.5 * side + 0.5 * double(i) / double(m_outputCount), i);
            }
            filter.filter(m_files.work, samples, m_outputCount);
        }
    }
    m_converter.emitProgress(5, 1, 0);
}

void RateConversion::storeFrames()
{
    for (qint64 i = 0; i < m_outputCount; ++i) {
        m_files.frames.at(2 * i) = clipTo16Bits(m_files.leftOut.at(i));
        m_files.frames.at(2 * i + 1) = clipTo16Bits(m_files.rightOut.at(i));
        m_converter.emitProgress(6, 0.5 * double(i) / double(m_outputCount), i);
    }
}

int RateConversion::writeOutput(const QString &outputPath)
{
    const qint64 dataBytes = m_outputCount * FrameBytes;
    if (dataBytes > qint64(0xFFFFFFFFu - 36))
        return ConversionResult::Unsupported;
    QSaveFile output(outputPath);
    if (!output.open(QIODevice::WriteOnly))
        return ConversionResult::OutputNotOpened;
    const QByteArray header = buildWaveHeader(int(dataBytes), int(m_targetRate), 16, 2);
    m_files.frames.writeBack();
    if (m_files.failed() || output.write(header) != header.size() || !m_files.framesFile->seek(0))
        return ConversionResult::OutputNotOpened;
    for (qint64 copied = 0; copied < dataBytes;) {
        const qint64 piece = std::min(CopyPieceBytes, dataBytes - copied);
        if (m_files.framesFile->read(m_copyBuffer.data(), piece) != piece
            || output.write(m_copyBuffer.constData(), piece) != piece)
            return ConversionResult::OutputNotOpened;
        copied += piece;
        if (piece == CopyPieceBytes)
            m_converter.emitProgress(6, 0.5 + 0.5 * double(copied) / double(dataBytes), 0);
    }
    m_converter.emitProgress(6, 1, 0);
    return output.commit() ? ConversionResult::Converted : ConversionResult::OutputNotOpened;
}

} // namespace

SamplingFormatConverter::SamplingFormatConverter(QObject *parent)
    : QObject(parent), m_copyBuffer(CopyPieceBytes, Qt::Uninitialized)
{
}

int SamplingFormatConverter::convert(const QString &sourcePath, const QString &outputPath, int points, int targetRate)
{
    WaveFormatInfo info;
    if (const int read = info.read(sourcePath); read != WaveFormatInfo::Read)
        return converterResultOfRead(read);
    // Every source is taken as 16-bit stereo frames; anything else would give noise.
    if (info.bitsPerSample != 16 || info.channels != 2 || info.blockAlign != FrameBytes || targetRate <= 0
        || points < 2 || points > MaxPoints || points % 2 != 0)
        return ConversionResult::Unsupported;
    return RateConversion(*this, m_copyBuffer, info, points, targetRate).run(sourcePath, outputPath);
}

void SamplingFormatConverter::emitProgress(int phase, double fraction, qint64 counter)
{
    if (counter % ProgressEvery != 0)
        return;
    if (phase < 0 || phase >= int(Phases.size())) {
        qDebug("ineffective phase: SamplingFormatConverter::emitProgress");
        return;
    }
    emit progress((Phases[phase].base + fraction * Phases[phase].span) / 100);
    waitWhileSuspended(m_suspended);
    if (m_cancelled)
        throw comm::CommandErrorCode::Cancelled;
}

const double *SamplingFormatConverter::lagrangeCoefficients(int points, int denominator, int numerator)
{
    thread_local std::array<double, MaxPoints> coefficients{};
    static const std::array<long double, MaxPoints> factorial = [] {
        std::array<long double, MaxPoints> f{};
        f[0] = 1;
        for (int i = 1; i < MaxPoints; ++i)
            f[i] = f[i - 1] * i;
        return f;
    }();
    const long double g = (long double)numerator / denominator;
    const int half = points / 2;
    long double product = 1;
    for (int m = 0; m < points; ++m)
        product *= g - (m + 1 - half);
    for (int j = 0; j < points; ++j) {
        const long double sign = (points - 1 - j) % 2 == 0 ? 1 : -1;
        coefficients[j] = double(sign * product / (factorial[j] * factorial[points - 1 - j] * (g - (j + 1 - half))));
    }
    return coefficients.data();
}

void SamplingFormatConverter::cancel()
{
    m_cancelled = true;
}

void SamplingFormatConverter::suspendChangeRequired(bool b)
{
    m_suspended = b;
}

} // namespace kub::skpr::audio
