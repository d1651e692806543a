/*
 * Codes samples as differences from the value a decoder would have reached, so that rounding
 * errors do not pile up. A block whose scale proves too small is coded again from the same
 * starting state; a reconstruction that leaves its range discards the whole pass, and the next one
 * runs with a lower gain. The reconstruction of the pass that succeeds supplies the loop point
 * values, and the offsets are then moved to the coded layout.
 */
#include <sk/source/audio/NdpcmConverter.h>

#include <QtEndian>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace kub::skpr::audio {

namespace {

constexpr int InitialGain = 32639; // 0x7F7F
constexpr int GainStep = 100;
constexpr qint64 LowestReconstruction = -0x800000;
constexpr qint64 HighestReconstruction = 0x7FFFFF;
constexpr qint64 LargestScale = 0xFFFF;

qint32 reportedValue(qint64 reconstruction)
{
    // Adding half of 256 rounds to the nearest: 383 gives 1, 384 gives 2.
    return qint32((reconstruction + 128) >> 8);
}

// One pass over the whole input with one code gain; fails when the reconstruction overflows.
class NdpcmPass
{
public:
    NdpcmPass(const std::vector<qint16> &input, std::vector<qint64> &decoded, int gain)
        : m_input(input), m_decoded(decoded), m_gain(gain)
    {
    }

    bool run(QByteArray &output);

private:
    enum class Block { Coded, Rescale, Overflow };
    Block codeBlock(size_t first, size_t count, qint64 &scale, QByteArray &codes);

    const std::vector<qint16> &m_input;
    std::vector<qint64> &m_decoded;
    const int m_gain;
    qint64 m_reconstruction = 0; // sample x 256, carried from block to block
};

bool NdpcmPass::run(QByteArray &output)
{
    output.clear();
    output.reserve(qsizetype(m_input.size() + 2 * (m_input.size() / NdpcmConverter::BlockSamples + 1)));
    qint64 previous = 0;
    QByteArray codes;
    for (size_t first = 0; first < m_input.size(); first += NdpcmConverter::BlockSamples) {
        const size_t count = std::min<size_t>(NdpcmConverter::BlockSamples, m_input.size() - first);
        qint64 scale = 0;
        for (size_t i = first; i < first + count; ++i) {
            // A first guess from the steps between neighbouring input samples; codeBlock raises it
            // where the reconstruction lies further off.
            scale = std::max<qint64>(scale, std::abs(m_input[i] - previous));
            previous = m_input[i];
        }
        // codeBlock divides by the scale, so a block without any step must not keep zero.
        if (scale == 0)
            scale = LargestScale;
        const qint64 carried = m_reconstruction;
        Block result;
        while ((result = codeBlock(first, count, scale, codes)) == Block::Rescale)
            m_reconstruction = carried;
        if (result == Block::Overflow)
            return false;
        uchar scaleBytes[2];
        qToLittleEndian<quint16>(quint16(scale), scaleBytes);
        output.append(reinterpret_cast<const char *>(scaleBytes), 2);
        output.append(codes);
    }
    return true;
}

// Codes one block from the carried reconstruction. A residual beyond the scale raises the scale,
// and the block is to be coded again.
NdpcmPass::Block NdpcmPass::codeBlock(size_t first, size_t count, qint64 &scale, QByteArray &codes)
{
    codes.clear();
    for (size_t i = first; i < first + count; ++i) {
        const qint64 residual = m_input[i] - (m_reconstruction >> 8);
        if (std::abs(residual) > scale) {
            // A reconstruction within its range keeps residuals at 65535 or less, so the raised
            // scale covers this one and the retries come to an end.
            scale = std::min(LargestScale, std::abs(residual));
            return Block::Rescale;
        }
        // The quotient is never larger in size than the gain, so the code fits a signed byte.
        // Residual 100 at scale 100 and gain 32639 gives (32639 + 128) >> 8 = 127, which moves the
        // reconstruction by 25400, about 99.2 in sample units.
        const qint64 code = ((m_gain * residual) / scale + 128) >> 8;
        m_reconstruction += 2 * code * scale;
        m_decoded[i] = m_reconstruction;
        if (m_reconstruction < LowestReconstruction || m_reconstruction > HighestReconstruction)
            return Block::Overflow;
        codes.append(char(code));
    }
    return Block::Coded;
}

} // namespace

NdpcmConverter::NdpcmConverter(QObject *parent) : QObject(parent) {}

NdpcmWave NdpcmConverter::encode(NdpcmWave wave)
{
    // An odd last byte is dropped.
    const qsizetype n = wave.samples.size() / 2;
    std::vector<qint16> input(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i)
        input[size_t(i)] = qFromLittleEndian<qint16>(wave.samples.constData() + 2 * i);
    std::vector<qint64> decoded(static_cast<size_t>(n));
    QByteArray output;
    // This ends at gain 39 at the latest: every code is then 0 and the reconstruction stays at 0.
    for (int gain = InitialGain; !NdpcmPass(input, decoded, gain).run(output); gain -= GainStep) {
    }
    wave.samples = output;
    // The decoded values just after the start and loop samples; none past the last sample.
    const auto valueAfter = [&](quint32 offset) {
        const size_t index = offset / 2 + 1;
        return index < decoded.size() ? reportedValue(decoded[index]) : 0;
    };
    for (NdpcmLoopPoints &p : wave.loopPoints) {
        // The values come first: they are looked up by offsets into the 16-bit data, which the
        // lines below replace.
        p.startValue = valueAfter(p.startOffset);
        p.loopValue = valueAfter(p.loopOffset);
        p.startOffset = encodedOffset(p.startOffset);
        p.loopOffset = encodedOffset(p.loopOffset) * 256;
        p.endOffset = encodedOffset(p.endOffset);
    }
    return wave;
}

quint32 NdpcmConverter::encodedOffset(quint32 a)
{
    if (a <= 1)
        return 3;
    // Each full block of 1020 input bytes before a adds the 2 bytes of its scale, and the sample's
    // own block adds 2 more: 1018 gives 511, the last code of the first block, and 1020 gives 514.
    return a / 2 + 2 * (a / 1020) + 2;
}

} // namespace kub::skpr::audio

#include "moc_NdpcmConverter.cpp"
