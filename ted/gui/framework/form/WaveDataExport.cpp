#include <ted/gui/framework/form/WaveDataExport.h>

#include <ted/gui/framework/form/PsSourceData.h>

#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/EditorSettings.h>
#include <ted/data/HeavyProcessMessenger.h>
#include <ted/data/PsDataContainer.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <memory>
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

// Unbuffered, so that a short write shows at once.
constexpr QIODevice::OpenMode kSaveMode = QIODevice::WriteOnly | QIODevice::Unbuffered;

void writeOrThrow(QIODevice *device, const QByteArray &bytes, int error)
{
    if (device->write(bytes) != bytes.size())
        throw error;
}

qint64 writeFill(QIODevice *device, quint64 count)
{
    if (count > 0)
        writeOrThrow(device, QByteArray(qsizetype(count), char(0xFF)), 1);
    return qint64(count);
}

QByteArray readSamples(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug().noquote() << "wave data export: no sample file" << path;
        return {};
    }
    return file.readAll();
}

// EDPCM exchanges bit 0 within each pair, PCM swaps each pair; both drop an odd last byte.
QByteArray reordered(QByteArray bytes, const QString &format)
{
    const bool edpcm = format.contains(QLatin1String("EDPCM"));
    if (!edpcm && !format.contains(QLatin1String("PCM")))
        return bytes;
    bytes.truncate(bytes.size() & ~qsizetype(1));
    for (qsizetype i = 0; i < bytes.size(); i += 2) {
        const char b0 = bytes[i];
        const char b1 = bytes[i + 1];
        if (edpcm) {
            bytes[i] = char((b0 & ~1) | (b1 & 1));
            bytes[i + 1] = char((b1 & ~1) | (b0 & 1));
        } else {
            bytes[i] = b1;
            bytes[i + 1] = b0;
        }
    }
    return bytes;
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
std::unique_ptr<QSaveFile> openSave(const QString &path, int error)
{
    auto file = std::make_unique<QSaveFile>(path);
    if (!file->open(kSaveMode))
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
    std::vector<std::unique_ptr<QSaveFile>> images;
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
        QByteArray bytes =
            readSamples(samples.absoluteFilePath(PsDataContainer::fileName(PS::WaveData, base + info->fileSuffix())));

        // A wave that would pass the file's limit goes to the next file, the rest of this one filled.
        const quint64 n = quint64(bytes.size());
        qint64 byBinDiv = 0;
        if (current + 1 < table.size() && quint64(images[current]->pos()) + n > table[current].limit()) {
            byBinDiv = writeFill(images[current].get(), table[current].limit() - quint64(images[current]->pos()));
            ++current;
        }
        QSaveFile *image = images[current].get();
        const quint64 p = quint64(image->pos());
        qint64 byBank = 0;
        if (!isInOneWaveDataBank(p, p + n)) {
            const quint64 extra = format.contains(QLatin1String("Lossless")) ? kBankFillLossless : kBankFillPcm;
            byBank = writeFill(image, nextWaveDataBankStart(p) - p + extra);
        }
        const qint64 byLossless = base == QLatin1String("NA") ? 0 : info->writeAlignment(image);
        bytes = reordered(std::move(bytes), format);

        const std::pair<const char *, qint64> fills[] = {
            {"byBinDiv", byBinDiv}, {"byBank", byBank}, {"byLossless", byLossless}};
        for (const auto &[tag, count] : fills)
            if (count > 0)
                log << QStringLiteral("%1\t%2\t%3").arg(base, QLatin1String(tag)).arg(count);

        PsDataContainer waveData(PS::WaveData);
        waveData.endBusy();
        waveData.setValue(uint(image->pos()), WAVEDATA_INFO_ADDRESS, {}, 0, false);
        waveData.setValue(uint(bytes.size()), WAVEDATA_INFO_SIZE, {}, 0, false);
        const QString path = QDir(work.path()).absoluteFilePath(QString::number(i));
        waveData.save(path);
        waveDataPaths << path;

        writeOrThrow(image, bytes, 1);
        if (messenger)
            emit messenger->progressSignal(double(i) / double(waveParamPaths.size()));
    }

    std::unique_ptr<QSaveFile> logFile = openSave(fillLogPath, 3);
    QByteArray logText;
    for (const QString &line : log)
        logText += line.toLocal8Bit() + '\n';
    writeOrThrow(logFile.get(), logText, 3);

    QBuffer source;
    gui::PsWriteSourceData(PS::WaveData, PS::Preset, waveDataPaths, &source, gui::PsSourceConstUnlessWin32);
    QSaveFile sourceFile(cSourcePath);
    if (!sourceFile.open(kSaveMode) || sourceFile.write(source.data()) != source.data().size())
        throw sourceFile.errorString();

    // Only now do the earlier outputs give way.
    for (const std::unique_ptr<QSaveFile> &image : images)
        if (!image->commit())
            throw 1;
    if (!logFile->commit())
        throw 3;
    if (!sourceFile.commit())
        throw sourceFile.errorString();
    if (messenger)
        emit messenger->progressSignal(1.0);
}

} // namespace kub::ted::data
