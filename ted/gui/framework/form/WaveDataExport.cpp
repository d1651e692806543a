#include <ted/gui/framework/form/WaveDataExport.h>

#include <ted/gui/framework/form/PsSourceData.h>

#include <platform/win32/WholeFile.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/EditorSettings.h>
#include <ted/data/HeavyProcessMessenger.h>
#include <ted/data/PsDataContainer.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>
#include <utility>
#include <vector>

namespace kub::ted::data {

namespace PS = skpr::sysex::PS;
using skpr::sysex::PsParam::WaveData::WAVEDATA_INFO_ADDRESS;
using skpr::sysex::PsParam::WaveData::WAVEDATA_INFO_SIZE;
using skpr::sysex::PsParam::WaveParam::WAVEPARAM_WAVE_FORMAT;

namespace {

constexpr qint64 kLosslessAlignment = 512;
constexpr quint64 kBankFillPcm = 8;
constexpr quint64 kBankFillLossless = 512;

// Waves run to tens of MiB, so fill and samples go through in blocks of this size.
constexpr qint64 kBlock = 1024 * 1024;

void writeOrThrow(QIODevice *device, const char *data, qint64 size, int error)
{
    if (device->write(data, size) != size)
        throw error;
}

qint64 writeFill(QIODevice *device, quint64 count)
{
    static const QByteArray block(kBlock, char(0xFF));
    for (quint64 left = count; left > 0;) {
        const qint64 part = qint64(qMin(left, quint64(kBlock)));
        writeOrThrow(device, block.constData(), part, 1);
        left -= quint64(part);
    }
    return qint64(count);
}

// How a format's bytes are laid into the image.
enum class ByteOrder { AsRead, SwapPairs, ExchangeBit0 };

ByteOrder byteOrderOf(const QString &format)
{
    if (format.contains(QLatin1String("EDPCM")))
        return ByteOrder::ExchangeBit0;
    return format.contains(QLatin1String("PCM")) ? ByteOrder::SwapPairs : ByteOrder::AsRead;
}

// Through the raw bytes, so that the loops vectorise.
void reorder(char *data, qint64 size, ByteOrder order)
{
    auto *d = reinterpret_cast<quint8 *>(data);
    if (order == ByteOrder::ExchangeBit0) {
        for (qint64 i = 0; i + 1 < size; i += 2) {
            const quint8 differing = (d[i] ^ d[i + 1]) & 1;
            d[i] ^= differing;
            d[i + 1] ^= differing;
        }
    } else if (order == ByteOrder::SwapPairs) {
        for (qint64 i = 0; i + 1 < size; i += 2)
            std::swap(d[i], d[i + 1]);
    }
}

// The bytes that go into the image: all of the file, for the paired orders without an odd last
// byte. A file that cannot be opened gives none.
qint64 sampleSize(const QFile &sample, ByteOrder order)
{
    if (!sample.isOpen())
        return 0;
    return order == ByteOrder::AsRead ? sample.size() : sample.size() & ~qint64(1);
}

// Copies size bytes of the sample into the image in the format's order; returns the count copied,
// less than size only when the file gave out early.
qint64 writeSamples(QFile &sample, qint64 size, ByteOrder order, QIODevice *image)
{
    QByteArray block(qMin(size, kBlock), Qt::Uninitialized);
    qint64 done = 0;
    while (done < size) {
        const qint64 wanted = qMin(size - done, kBlock);
        qint64 part = sample.read(block.data(), wanted);
        if (part <= 0)
            break;
        if (order != ByteOrder::AsRead)
            part &= ~qint64(1); // wanted is even, so only a short read leaves half a pair
        reorder(block.data(), part, order);
        writeOrThrow(image, block.constData(), part, 1);
        done += part;
        if (part < wanted)
            break;
    }
    return done;
}

std::unique_ptr<WaveDataInfo> infoOf(const QString &format)
{
    if (format.contains(QLatin1String("EDPCM")))
        return std::make_unique<EdpcmWaveDataInfo>();
    if (format.contains(QLatin1String("Lossless")))
        return std::make_unique<LosslessWaveDataInfo>();
    return std::make_unique<EtcWaveDataInfo>();
}

// The file name without folder and without everything from the first dot.
QString baseNameOf(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    return name.left(name.indexOf(u'.'));
}

// Opens a file that replaces its target only on commit; failure throws error.
std::unique_ptr<WholeFile> openSave(const QString &path, int error)
{
    auto file = std::make_unique<WholeFile>(path);
    if (!file->open(QIODevice::WriteOnly))
        throw error;
    return file;
}

} // namespace

qint64 LosslessWaveDataInfo::writeAlignment(QIODevice *device) const
{
    const qint64 rest = device->pos() % kLosslessAlignment;
    return rest == 0 ? 0 : writeFill(device, quint64(kLosslessAlignment - rest));
}

const QList<WaveDataOutputFile> &waveDataOutputFiles()
{
    static const QList<WaveDataOutputFile> files{{QStringLiteral("wavedata.bin"), 0xFFFFFFFFu, 0xFFFFFFFFu}};
    return files;
}

quint32 waveDataOffsetAddress()
{
    bool ok = false;
    const quint32 address =
        EditorSettings::instance()->values[QStringLiteral("WaveDataOffsetAdr")].toString().toUInt(&ok, 16);
    return ok ? address : 0;
}

quint64 waveDataBankOf(quint64 position)
{
    return position >> kWaveDataBankShift;
}

quint64 waveDataOffsetBank()
{
    return waveDataOffsetAddress() >> kWaveDataBankShift;
}

quint64 nextWaveDataBankStart(quint64 position)
{
    const quint64 base = waveDataOffsetAddress();
    return ((position + base) & ~(kWaveDataBankSize - 1)) - base + kWaveDataBankSize;
}

bool isInOneWaveDataBank(quint64 first, quint64 end)
{
    const quint64 base = waveDataOffsetAddress();
    return waveDataBankOf(first + base) == waveDataBankOf(end + base);
}

void exportWaveData(const QStringList &waveParamPaths, const QString &sampleFolder, const QString &outputFolder,
                    const QString &cSourcePath, const QString &fillLogPath, HeavyProcessMessenger *messenger)
{
    const QDir output(outputFolder);
    const QList<WaveDataOutputFile> &table = waveDataOutputFiles();
    std::vector<std::unique_ptr<WholeFile>> images;
    for (const WaveDataOutputFile &entry : table)
        images.push_back(openSave(output.absoluteFilePath(entry.name), 1));
    qsizetype current = 0;

    PsDataContainer waveParam(PS::WaveParam);
    // Private and unique, and removed on every way out.
    const QTemporaryDir work(QDir::temp().absoluteFilePath(QStringLiteral("tonalis_WaveOut_XXXXXX")));
    if (!work.isValid())
        throw 2;
    QStringList waveDataPaths;
    QStringList log;
    const QDir samples(sampleFolder);
    for (qsizetype i = 0; i < waveParamPaths.size(); ++i) {
        const QString base = baseNameOf(waveParamPaths[i]);
        try {
            waveParam.load(waveParamPaths[i], base, PS::Preset, int(i));
        } catch (int) {
            waveParam.resetToInitialData(false);
        }
        const QString format = waveParam.valueString(WAVEPARAM_WAVE_FORMAT, {}, 0);
        const std::unique_ptr<WaveDataInfo> info = infoOf(format);
        const ByteOrder order = byteOrderOf(format);
        QFile sample(samples.absoluteFilePath(PsDataContainer::fileName(PS::WaveData, base + info->fileSuffix())));
        if (!sample.open(QIODevice::ReadOnly))
            qDebug().noquote() << "wave data export: no sample file" << sample.fileName();

        // A wave that would pass the file's limit goes to the next file, the rest of this one filled.
        const quint64 n = quint64(sample.isOpen() ? sample.size() : 0);
        qint64 byBinDiv = 0;
        if (current + 1 < table.size() && quint64(images[current]->pos()) + n > table[current].limit()) {
            byBinDiv = writeFill(images[current].get(), table[current].limit() - quint64(images[current]->pos()));
            ++current;
        }
        WholeFile *image = images[current].get();
        const quint64 p = quint64(image->pos());
        qint64 byBank = 0;
        if (!isInOneWaveDataBank(p, p + n)) {
            const quint64 extra = format.contains(QLatin1String("Lossless")) ? kBankFillLossless : kBankFillPcm;
            byBank = writeFill(image, nextWaveDataBankStart(p) - p + extra);
        }
        const qint64 byLossless = base == QLatin1String("NA") ? 0 : info->writeAlignment(image);
        const qint64 address = image->pos();
        const qint64 size = writeSamples(sample, sampleSize(sample, order), order, image);

        const std::pair<const char *, qint64> fills[] = {
            {"byBinDiv", byBinDiv}, {"byBank", byBank}, {"byLossless", byLossless}};
        for (const auto &[tag, count] : fills)
            if (count > 0)
                log << QStringLiteral("%1\t%2\t%3").arg(base, QLatin1String(tag)).arg(count);

        PsDataContainer waveData(PS::WaveData);
        waveData.endBusy();
        waveData.setValue(uint(address), WAVEDATA_INFO_ADDRESS, {}, 0, false);
        waveData.setValue(uint(size), WAVEDATA_INFO_SIZE, {}, 0, false);
        const QString path = QDir(work.path()).absoluteFilePath(QString::number(i));
        waveData.save(path);
        waveDataPaths << path;

        if (messenger)
            emit messenger->progressSignal(double(i) / double(waveParamPaths.size()));
    }

    std::unique_ptr<WholeFile> logFile = openSave(fillLogPath, 3);
    QByteArray logText;
    for (const QString &line : log)
        logText += line.toLocal8Bit() + '\n';
    writeOrThrow(logFile.get(), logText.constData(), logText.size(), 3);

    QBuffer source;
    gui::PsWriteSourceData(PS::WaveData, PS::Preset, waveDataPaths, &source, gui::PsSourceConstUnlessWin32);
    WholeFile sourceFile(cSourcePath);
    if (!sourceFile.open(QIODevice::WriteOnly) || sourceFile.write(source.data()) != source.data().size())
        throw sourceFile.failure();

    // The earlier outputs give way only once all of the new ones are on disk, and all of them or
    // none: the C source's addresses hold for the image beside it.
    QList<WholeFile *> outputs;
    for (const std::unique_ptr<WholeFile> &image : images)
        outputs << image.get();
    outputs << logFile.get() << &sourceFile;
    if (const WholeFile *failed = WholeFile::commitAll(outputs)) {
        if (failed == &sourceFile)
            throw sourceFile.failure();
        throw failed == logFile.get() ? 3 : 1;
    }
    if (messenger)
        emit messenger->progressSignal(1.0);
}

} // namespace kub::ted::data
