#include <sk/source/audio/SamplingFormatConverter.h>

#include <platform/win32/WholeFile.h>
#include <sk/source/audio/BiquadLowPass.h>
#include <sk/source/audio/WaveFormatInfo.h>
#include <sk/source/base/CommandErrorCode.h>

#include <QDebug>
#include <QFile>
#include <QtEndian>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace kub::skpr::audio {

namespace {

constexpr qint64 BlockFrames = 0x10000; // read, filtered and written at a time
constexpr qint64 FrameBytes = 4;        // 16-bit stereo
constexpr int FractionSteps = 65535;
constexpr qint64 ProgressEvery = 0x10000;

struct Phase
{
    double base;
    double span;
};
// set-up; the conversion, block by block; the header and the finished output
constexpr std::array<Phase, 3> Phases{{{0, 5}, {5, 90}, {95, 5}}};

qint16 clipTo16Bits(double value)
{
    if (value > 32767)
        return 32767;
    if (value < -32768)
        return -32768;
    return qint16(value);
}

// The interpolation weights of each fraction, computed on first use: a rate pair needs only a
// few of the 65535 fractions, and every output sample one of them.
class WeightTable
{
public:
    explicit WeightTable(int points)
        : m_points(points),
          m_weights(new double[size_t(FractionSteps + 1) * size_t(points)]),
          m_known(FractionSteps + 1)
    {
    }

    const double *at(int fraction)
    {
        double *weights = m_weights.get() + size_t(fraction) * size_t(m_points);
        if (!m_known[size_t(fraction)]) {
            const double *c = SamplingFormatConverter::lagrangeCoefficients(m_points, FractionSteps, fraction);
            std::copy(c, c + m_points, weights);
            m_known[size_t(fraction)] = true;
        }
        return weights;
    }

private:
    const int m_points;
    std::unique_ptr<double[]> m_weights;
    std::vector<bool> m_known;
};

// One conversion. The source frames are read a block at a time, band-limited when the rate is
// lowered and rounded through single precision into the padded input, which holds only the
// samples the interpolation still needs; the interpolated samples gather in an output block that
// is filtered when the rate is raised, clipped and written.
class RateConversion
{
public:
    RateConversion(SamplingFormatConverter &converter, QByteArray &readBuffer, const WaveFormatInfo &info,
                   int points, int targetRate)
        : m_converter(converter),
          m_readBuffer(readBuffer),
          m_info(info),
          m_points(points),
          m_half(points / 2),
          m_sourceRate(info.sampleRate),
          m_targetRate(targetRate),
          m_frames(info.dataSize / info.blockAlign),
          m_ratio(double(info.sampleRate) / targetRate),
          m_weights(points)
    {
        m_bandLimit.design(m_sourceRate, m_targetRate / 2, BiquadLowPass::ButterworthQ);
        m_smoothing.design(m_targetRate, m_sourceRate / 2, BiquadLowPass::ButterworthQ);
        for (int side = 0; side < 2; ++side) {
            m_input[side].assign(size_t(m_half), 0.0); // the zeros before the first sample
            m_output[side].reserve(size_t(BlockFrames));
        }
    }

    int run(const QString &sourcePath, const QString &outputPath);

private:
    bool interpolate();
    void ensureInput(qint64 last);
    void readBlock();
    bool writeBlock();

    SamplingFormatConverter &m_converter;
    QByteArray &m_readBuffer;
    const WaveFormatInfo &m_info;
    const int m_points;
    const int m_half;
    const double m_sourceRate;
    const double m_targetRate;
    const qint64 m_frames;
    const double m_ratio;
    WeightTable m_weights;
    BiquadLowPass m_bandLimit, m_smoothing;
    std::array<BiquadLowPass::State, 2> m_bandLimitState, m_smoothingState;
    QFile m_source;
    WholeFile *m_target = nullptr;
    // Padded input from index m_inputStart: N/2 zeros, the source's samples, N/2 zeros.
    std::array<std::vector<double>, 2> m_input;
    qint64 m_inputStart = 0;
    qint64 m_framesRead = 0;
    bool m_inputEnded = false;
    std::array<std::vector<double>, 2> m_output; // interpolated, not yet written
    std::vector<qint16> m_frameBuffer;
    qint64 m_outputCount = 0;
};

int RateConversion::run(const QString &sourcePath, const QString &outputPath)
{
    m_source.setFileName(sourcePath);
    if (!m_source.open(QIODevice::ReadOnly) || !m_source.seek(m_info.dataPosition))
        return ConversionResult::SourceNotOpened;
    WholeFile output(outputPath);
    m_target = &output;
    // The header is known at the end; its place is kept until then.
    if (!output.open(QIODevice::WriteOnly) || output.write(QByteArray(HeaderBytes, '\0')) != HeaderBytes)
        return ConversionResult::OutputNotOpened;
    m_converter.emitProgress(0, 1, 0);
    if (!interpolate())
        return ConversionResult::OutputNotOpened;
    m_converter.emitProgress(1, 1, 0);
    const qint64 dataBytes = m_outputCount * FrameBytes;
    if (dataBytes > LargestDataSize)
        return ConversionResult::Unsupported;
    const QByteArray header = buildWaveHeader(int(dataBytes), int(m_targetRate), 16, 2);
    if (!output.seek(0) || output.write(header) != header.size() || !output.commit())
        return ConversionResult::OutputNotOpened;
    m_converter.emitProgress(2, 1, 0);
    return ConversionResult::Converted;
}

// Output sample n lies at p = N/2 + n × ratio (accumulated) in the padded input; its taps are the
// N samples from floor(p) + 1 - N/2 on. A position on a sample copies it.
bool RateConversion::interpolate()
{
    double p = m_half;
    qint64 n = 0;
    while (qint64(std::floor(p)) - m_half < m_frames) {
        const qint64 lo = qint64(std::floor(p));
        const qint64 first = lo + 1 - m_half;
        ensureInput(lo + m_half);
        const double *left = m_input[0].data() + (first - m_inputStart);
        const double *right = m_input[1].data() + (first - m_inputStart);
        const int k = int(std::floor((p - double(lo)) * FractionSteps));
        if (k == 0) {
            m_output[0].push_back(left[m_half - 1]);
            m_output[1].push_back(right[m_half - 1]);
        } else {
            const double *c = m_weights.at(k);
            double l = 0, r = 0;
            for (int j = 0; j < m_points; ++j) {
                l += c[j] * left[j];
                r += c[j] * right[j];
            }
            m_output[0].push_back(l);
            m_output[1].push_back(r);
        }
        if (qint64(m_output[0].size()) == BlockFrames && !writeBlock())
            return false;
        p += m_ratio;
        ++n;
        m_converter.emitProgress(1, std::min(1.0, (p - m_half) / double(m_frames)), n);
    }
    return writeBlock();
}

// Makes the padded input reach index last, dropping what lies before the taps of the position
// that asks (later positions never reach further back).
void RateConversion::ensureInput(qint64 last)
{
    const qint64 keepFrom = last + 1 - m_points;
    while (last >= m_inputStart + qint64(m_input[0].size())) {
        const qint64 drop = std::min(keepFrom - m_inputStart, qint64(m_input[0].size()));
        for (auto &samples : m_input)
            samples.erase(samples.begin(), samples.begin() + drop);
        m_inputStart += drop;
        readBlock();
    }
}

void RateConversion::readBlock()
{
    if (m_framesRead == m_frames) {
        // The zeros after the last sample; the interpolation stops before asking for more.
        Q_ASSERT(!m_inputEnded);
        m_inputEnded = true;
        for (auto &samples : m_input)
            samples.insert(samples.end(), size_t(m_half), 0.0);
        return;
    }
    const qint64 count = std::min(BlockFrames, m_frames - m_framesRead);
    // Frames missing from a source cut short read as silence.
    const qint64 got = std::max<qint64>(0, m_source.read(m_readBuffer.data(), count * FrameBytes));
    std::fill(m_readBuffer.data() + got, m_readBuffer.data() + count * FrameBytes, '\0');
    for (int side = 0; side < 2; ++side) {
        std::vector<double> &samples = m_input[side];
        const size_t start = samples.size();
        samples.resize(start + size_t(count));
        double *block = samples.data() + start;
        for (qint64 i = 0; i < count; ++i)
            block[i] = qFromLittleEndian<qint16>(m_readBuffer.constData() + FrameBytes * i + 2 * side);
        // Lowering the rate: the samples go through the low-pass first.
        if (m_ratio > 1)
            m_bandLimit.filter(block, count, m_bandLimitState[side]);
        for (qint64 i = 0; i < count; ++i)
            block[i] = float(block[i]);
    }
    m_framesRead += count;
}

bool RateConversion::writeBlock()
{
    const qint64 count = qint64(m_output[0].size());
    m_frameBuffer.resize(size_t(2 * count));
    for (int side = 0; side < 2; ++side) {
        // Raising the rate: the interpolated samples go through the low-pass.
        if (m_targetRate > m_sourceRate)
            m_smoothing.filter(m_output[side].data(), count, m_smoothingState[side]);
        for (qint64 i = 0; i < count; ++i)
            qToLittleEndian(clipTo16Bits(m_output[side][size_t(i)]), &m_frameBuffer[size_t(2 * i + side)]);
        m_output[side].clear();
    }
    m_outputCount += count;
    const qint64 bytes = count * FrameBytes;
    return m_target->write(reinterpret_cast<const char *>(m_frameBuffer.data()), bytes) == bytes;
}

} // namespace

SamplingFormatConverter::SamplingFormatConverter(QObject *parent)
    : QObject(parent), m_readBuffer(BlockFrames * FrameBytes, Qt::Uninitialized)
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
    return RateConversion(*this, m_readBuffer, info, points, targetRate).run(sourcePath, outputPath);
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

#include "moc_SamplingFormatConverter.cpp"
