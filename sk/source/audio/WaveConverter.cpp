/*
 * Turns a PCM WAV file into another with a different bit depth, channel count, sample rate or
 * level. Each operation first parses the source into a WaveFormatInfo and returns early where
 * nothing has to change. Three of them then use a SampleRewrite, which opens both files, walks the
 * samples while a lambda writes the output, and commits at the end; the rate change goes to a
 * SamplingFormatConverter instead. The cancelled and suspended flags are shared with the owner and
 * read at intervals during the walk.
 */
#include <sk/source/audio/WaveConverter.h>

#include <platform/win32/WholeFile.h>
#include <sk/source/audio/ByteWindow.h>
#include <sk/source/audio/SamplingFormatConverter.h>
#include <sk/source/audio/WaveFormatInfo.h>
#include <sk/source/base/CheckedConnect.h>
#include <sk/source/base/CommandErrorCode.h>

#include <QFile>
#include <QRandomGenerator>
#include <QTime>

#include <cmath>
#include <memory>

namespace kub::skpr::audio {

namespace {

constexpr int RateConversionPoints = 8;
constexpr qint64 ProgressStepBits = 20; // a progress point every MiB of source
constexpr long double GainLimit = 3.5L;

// Rounds up to whole bytes: 12 bits take (12 + 7) / 8 = 2.
int bytesPerSample(int bits)
{
    return (bits + 7) / 8;
}

bool isSupportedDepth(int bits)
{
    return bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

QRandomGenerator &ditherGenerator()
{
    // One generator per thread, so no lock is needed. The fixed seed makes the noise repeat from
    // run to run until seedDither() is called on the same thread.
    thread_local QRandomGenerator generator(1);
    return generator;
}

// Walks the samples of one source and writes one output behind a fresh header. The output
// replaces the target only when the operation completes.
class SampleRewrite
{
public:
    enum Walk { Done = 0, Stopped = 1, Cancelled = 2 };

    // Keeps a reference to info and takes the sample size from it here, so info must already be
    // read and must outlive this object.
    SampleRewrite(WaveConverter &converter, const WaveFormatInfo &info)
        : m_converter(converter), m_info(info), m_sampleBytes(bytesPerSample(info.bitsPerSample))
    {
    }

    int open(const QString &sourcePath, const QString &outputPath, const QByteArray &header, quint64 dataSize);
    // Calls visit(source window, position) for every sample; visit returns false to stop.
    template<typename Visit> Walk forEachSample(double base, double span, Visit visit);
    int finish();

    // Both windows are null until open() has returned Converted.
    ByteWindow &source() { return *m_sourceWindow; }
    ByteWindow &output() { return *m_outputWindow; }
    int sampleBytes() const { return m_sampleBytes; }

private:
    WaveConverter &m_converter;
    const WaveFormatInfo &m_info;
    const int m_sampleBytes;
    QFile m_source;
    std::unique_ptr<WholeFile> m_output;
    // Declared after the files so that the windows, built on pointers to them, are destroyed
    // first.
    std::unique_ptr<ByteWindow> m_sourceWindow;
    std::unique_ptr<ByteWindow> m_outputWindow;
};

int SampleRewrite::open(const QString &sourcePath, const QString &outputPath, const QByteArray &header,
                        quint64 dataSize)
{
    // Keeps the RIFF size field from wrapping: 4294967259 data bytes plus 36 give exactly
    // 0xFFFFFFFF.
    if (dataSize > quint64(LargestDataSize))
        return ConversionResult::Unsupported;
    m_source.setFileName(sourcePath);
    if (!m_source.open(QIODevice::ReadOnly))
        return ConversionResult::SourceNotOpened;
    m_output = std::make_unique<WholeFile>(outputPath);
    if (!m_output->open(QIODevice::WriteOnly))
        return ConversionResult::OutputNotOpened;
    // The full length is claimed before any sample is written, so a length that cannot be had ends
    // the work here, not halfway through the walk.
    if (!m_output->resize(qint64(HeaderBytes + dataSize)))
        throw comm::CommandErrorCode::FileWrite;
    if (!m_output->seek(0) || m_output->write(header) != header.size())
        return ConversionResult::OutputNotOpened;
    m_sourceWindow = std::make_unique<ByteWindow>(&m_source);
    m_outputWindow = std::make_unique<ByteWindow>(m_output.get());
    return ConversionResult::Converted;
}

template<typename Visit>
SampleRewrite::Walk SampleRewrite::forEachSample(double base, double span, Visit visit)
{
    // dataEnd is the offset of the last byte, so an empty data chunk gives end == dataPosition and
    // no visit.
    const qint64 end = m_info.dataEnd + 1;
    for (qint64 position = m_info.dataPosition; position < end; position += m_sampleBytes) {
        if (!visit(*m_sourceWindow, position))
            return Stopped;
        // A progress point wherever a sample holds a MiB boundary of the source, so that samples
        // that never start on one still let the work be suspended or cancelled.
        if ((position + m_sampleBytes - 1) >> ProgressStepBits != (position - 1) >> ProgressStepBits) {
            // With 3-byte samples, the one at 1048574 gets here (1048576 >> 20 is 1, 1048573 >> 20
            // is 0) and the next, at 1048577, does not: each boundary counts once.
            emit m_converter.progress(base + span * double(position) / double(end));
            waitWhileSuspended(m_converter.suspended);
            // Read after the wait, so that a cancel set during a suspension ends the walk before
            // another sample is visited.
            if (m_converter.cancelled)
                return Cancelled;
        }
    }
    return Done;
}

int SampleRewrite::finish()
{
    emit m_converter.progress(1.0);
    // Must come before failed() and commit(), so that an error in this last write still keeps the
    // target from being replaced.
    m_outputWindow->writeBack();
    const bool written = !m_outputWindow->failed() && m_output->commit();
    return written ? ConversionResult::Converted : ConversionResult::OutputNotOpened;
}

} // namespace

WaveConverter::WaveConverter(QObject *parent) : QObject(parent) {}

int WaveConverter::convertBitDepth(const QString &sourcePath, const QString &outputPath, int targetBits)
{
    WaveFormatInfo info;
    if (const int read = info.read(sourcePath); read != WaveFormatInfo::Read)
        return converterResultOfRead(read);
    const int sourceBits = info.bitsPerSample;
    if (targetBits == sourceBits)
        return ConversionResult::NothingToDo;
    if (!isSupportedDepth(sourceBits) || !isSupportedDepth(targetBits))
        return ConversionResult::Unsupported;
    const int targetBytes = bytesPerSample(targetBits);
    // A frame wider than the header's 16-bit block size field cannot be written truthfully.
    if (quint32(targetBytes) * info.channels > 0xFFFF)
        return ConversionResult::Unsupported;
    const quint64 frames = info.dataSize / info.blockAlign;
    const quint64 dataSize = frames * quint64(targetBytes) * info.channels;
    SampleRewrite rewrite(*this, info);
    // Above 2 GiB the cast turns negative, which buildWaveHeader() undoes. A size too large for
    // the header is turned down by open() before these bytes are written.
    const QByteArray header = buildWaveHeader(int(dataSize), int(info.sampleRate), targetBits, info.channels);
    if (const int opened = rewrite.open(sourcePath, outputPath, header, dataSize); opened != ConversionResult::Converted)
        return opened;
    // Rounded to the nearest value, halves upward, and kept within the target width: dither on
    // a full-scale sample must not wrap it round to the other end.
    const long double highest = std::ldexp(1.0L, targetBits - 1) - 1;
    const long double lowest = -std::ldexp(1.0L, targetBits - 1);
    qint64 outputPosition = HeaderBytes;
    const auto walk = rewrite.forEachSample(0, 1, [&](ByteWindow &source, qint64 position) {
        const qint64 sample = readSample(source, position, rewrite.sampleBytes(), sourceBits);
        const long double x = sourceBits < targetBits ? widenSample(sample, sourceBits, targetBits)
                                                      : narrowSample(sample, sourceBits, targetBits);
        // Narrowing the 24-bit value 8388607 to 16 bits gives 32767.996; with the highest noise,
        // 0.5, it rounds to 32768 and the clamp brings it back to 32767.
        const long double rounded = std::clamp(std::floor(x + 0.5L), lowest, highest);
        writeSample(rewrite.output(), outputPosition, double(rounded), targetBytes, targetBits);
        outputPosition += targetBytes;
        return true;
    });
    return walk == SampleRewrite::Cancelled ? ConversionResult::Cancelled : rewrite.finish();
}

int WaveConverter::convertMonoToStereo(const QString &sourcePath, const QString &outputPath)
{
    WaveFormatInfo info;
    if (const int read = info.read(sourcePath); read != WaveFormatInfo::Read)
        return converterResultOfRead(read);
    if (info.channels == 2)
        return ConversionResult::NothingToDo;
    // No check for a supported depth is needed, since the samples are moved as bytes and never
    // decoded.
    const int sampleBytes = bytesPerSample(info.bitsPerSample);
    const quint64 dataSize = quint64(sampleBytes) * (info.dataSize / info.blockAlign) * 2;
    SampleRewrite rewrite(*this, info);
    const QByteArray header = buildWaveHeader(int(dataSize), int(info.sampleRate), info.bitsPerSample, 2);
    if (const int opened = rewrite.open(sourcePath, outputPath, header, dataSize); opened != ConversionResult::Converted)
        return opened;
    // Samples are copied unchanged: one channel is doubled, of more the first two remain.
    qint64 outputPosition = HeaderBytes;
    int channel = 0;
    const auto copy = [&](ByteWindow &source, qint64 position) {
        for (int i = 0; i < sampleBytes; ++i)
            rewrite.output().at(outputPosition + i) = source.value(position + i);
        outputPosition += sampleBytes;
    };
    const auto walk = rewrite.forEachSample(0, 1, [&](ByteWindow &source, qint64 position) {
        if (info.channels == 1) {
            // copy() advances outputPosition itself, so the second call fills the other channel's
            // slot of the same frame.
            copy(source, position);
            copy(source, position);
        } else if (channel < 2) {
            copy(source, position);
        }
        // The sample's place in its frame: with 3 channels it runs 0, 1, 2, 0, and the sample at 2
        // is dropped. The parser refuses 0 channels, so the remainder is defined.
        channel = (channel + 1) % info.channels;
        return true;
    });
    return walk == SampleRewrite::Cancelled ? ConversionResult::Cancelled : rewrite.finish();
}

int WaveConverter::convertSampleRate(const QString &sourcePath, const QString &outputPath, int targetRate)
{
    WaveFormatInfo info;
    if (const int read = info.read(sourcePath); read != WaveFormatInfo::Read)
        return converterResultOfRead(read);
    if (qint64(info.sampleRate) == targetRate)
        return ConversionResult::NothingToDo;
    auto rateConverter = std::make_unique<SamplingFormatConverter>();
    kub::checkedConnect(rateConverter.get(), SIGNAL(progress(double)), this, SIGNAL(progress(double)),
                        Qt::DirectConnection);
    // Direct, because convert() occupies this thread until it returns: a queued cancel would wait
    // for the thread's event loop. The slots therefore run in the thread that emits the signal.
    if (cancelSource && !cancelSignal.isEmpty())
        kub::checkedConnect(cancelSource, cancelSignal.constData(), rateConverter.get(), SLOT(cancel()),
                            Qt::DirectConnection);
    if (suspendSource && !suspendSignal.isEmpty())
        kub::checkedConnect(suspendSource, suspendSignal.constData(), rateConverter.get(),
                            SLOT(suspendChangeRequired(bool)), Qt::DirectConnection);
    // A cancel or suspension that came before this operation holds for it too.
    if (cancelled)
        rateConverter->cancel();
    // The flags are passed on after connecting; in the other order, a cancel arriving between the
    // two steps would be lost.
    rateConverter->suspendChangeRequired(suspended);
    // A cancel leaves this call as a thrown comm::CommandErrorCode::Cancelled, whereas the other
    // operations return ConversionResult::Cancelled.
    return rateConverter->convert(sourcePath, outputPath, RateConversionPoints, targetRate);
}

int WaveConverter::normalize(const QString &sourcePath, const QString &outputPath)
{
    WaveFormatInfo info;
    if (const int read = info.read(sourcePath); read != WaveFormatInfo::Read)
        return converterResultOfRead(read);
    const int bits = info.bitsPerSample;
    // Sample values of other widths cannot be told apart from their containers.
    if (!isSupportedDepth(bits))
        return ConversionResult::Unsupported;
    if (info.dataPosition >= info.dataEnd + 1)
        return ConversionResult::NothingToDo;
    SampleRewrite rewrite(*this, info);
    if (const int opened = rewrite.open(sourcePath, outputPath, info.header(), info.dataSize);
        opened != ConversionResult::Converted)
        return opened;
    // The largest positive value, 32767 for 16 bits.
    const qint64 fullScale = (qint64(1) << (bits - 1)) - 1;
    const int bytes = rewrite.sampleBytes();
    qint64 peak = 0;
    // The first pass only looks for the peak and fills the first half of the progress. A 16-bit
    // sample of -32768 has a magnitude above fullScale and stops the walk: that source already
    // reaches the end of its range.
    auto walk = rewrite.forEachSample(0, 0.5, [&](ByteWindow &source, qint64 position) {
        const qint64 magnitude = std::abs(readSample(source, position, bytes, bits));
        peak = std::max(peak, magnitude);
        return magnitude <= fullScale;
    });
    // Leaving without finish() means no commit, so the target is not replaced.
    if (walk != SampleRewrite::Done)
        return walk == SampleRewrite::Cancelled ? ConversionResult::Cancelled : ConversionResult::NothingToDo;
    if (peak == 0)
        return ConversionResult::NothingToDo;
    // A 16-bit peak of 16384 gives a gain of about 2. A peak of 5000 would need 6.55, is held to
    // 3.5 and comes out at 17500.
    const long double gain = std::min(GainLimit, (long double)fullScale / peak);
    walk = rewrite.forEachSample(0.5, 0.5, [&](ByteWindow &source, qint64 position) {
        const qint64 sample = readSample(source, position, bytes, bits);
        // Offsets are taken relative to dataPosition because the source's data may start beyond
        // byte 44, after other chunks, while the output's starts right there.
        writeSample(rewrite.output(), HeaderBytes + position - info.dataPosition, double(sample * gain), bytes, bits);
        return true;
    });
    return walk == SampleRewrite::Cancelled ? ConversionResult::Cancelled : rewrite.finish();
}

bool WaveConverter::connectProgress(QObject *receiver, const char *member)
{
    // The receiver's member runs inside the conversion, on its thread, so a slow one holds up the
    // work. It must be given in SIGNAL() or SLOT() form.
    return kub::checkedConnect(this, SIGNAL(progress(double)), receiver, member, Qt::DirectConnection);
}

void WaveConverter::seedDither()
{
    // msec() is only the part below a second, 0 to 999, so this picks one of 1000 noise sequences.
    seedDither(quint32(QTime::currentTime().msec()));
}

void WaveConverter::seedDither(quint32 seed)
{
    ditherGenerator().seed(seed);
}

qint64 WaveConverter::readSample(ByteWindow &window, qint64 position, int byteCount, int bits)
{
    quint64 v = 0;
    for (int i = 0; i < byteCount; ++i)
        v |= quint64(uchar(window.value(position + i))) << (8 * i);
    // 8-bit WAV samples are unsigned with silence at 128; taking that off centres them on 0 like
    // the other widths.
    if (bits == 8)
        return qint64(v) - 128;
    // Sign extension by hand: the 16-bit bytes FF FF read as 65535, the top bit is set, and 65535
    // - 65536 gives -1.
    if ((v >> (bits - 1)) & 1)
        return qint64(v) - (qint64(1) << bits);
    return qint64(v);
}

void WaveConverter::writeSample(ByteWindow &window, qint64 position, double value, int byteCount, int bits)
{
    // The cast drops the fraction towards zero: 1234.9 becomes 1234. convertBitDepth() passes
    // whole numbers, normalize() does not.
    qint64 x = qint64(value);
    if (bits == 8)
        x += 128;
    const auto v = quint64(x); // two's complement: the low bytes of a negative value
    for (int i = 0; i < byteCount; ++i)
        window.at(position + i) = char((v >> (8 * i)) & 0xFF);
}

long double WaveConverter::widenSample(qint64 sample, int sourceBits, int targetBits)
{
    // A pure scaling by a power of two: 127 from 8 to 16 bits becomes 127 * 256 = 32512, not
    // 32767.
    return std::ldexp((long double)sample, targetBits - sourceBits);
}

long double WaveConverter::narrowSample(qint64 sample, int sourceBits, int targetBits)
{
    // Gives noise from -0.5 to 0.5 of a target step. The 16-bit sample 1000 is 3.906 in 8 bits,
    // lands between 3.406 and 4.406, and so becomes 3 or 4 once the caller rounds it.
    const int r = int(ditherGenerator().generate() >> 17); // 0 to 32767
    // The noise goes onto the exact scaled value, before anything is rounded away: only then
    // does it turn the rounding error into noise instead of harmonics of the signal.
    return std::ldexp((long double)sample, targetBits - sourceBits) + ((long double)r / 32767 - 0.5L);
}

void WaveConverter::suspendChangeRequired(bool b)
{
    // Takes effect at the walk's next progress point. A running rate conversion does not see this
    // flag; it follows suspendSignal.
    suspended = b;
}

} // namespace kub::skpr::audio

#include "moc_WaveConverter.cpp"
