#pragma once

// The wave data export: lays the sample files of a list of wave parameter sets one after another
// into the memory image "wavedata.bin", with the 0xFF fill the instrument's wave memory needs
// (64 MiB banks seen at the "WaveDataOffsetAdr" base, 512-byte alignment of lossless waves),
// and writes each wave's address and size as WaveData C source, plus a log of every fill.
//
// It lives beside the C-source writer it calls; the wave data records keep the data namespace.

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class QIODevice;

namespace kub::ted::data {

class HeavyProcessMessenger;

// What differs between the wave formats: the suffix of the sample file's stem and the fill
// before the wave.
class WaveDataInfo {
public:
    virtual ~WaveDataInfo() = default;
    virtual QString fileSuffix() const = 0;
    // Writes the fill that aligns the device's position and returns its byte count.
    virtual qint64 writeAlignment(QIODevice *device) const = 0;
};

class EtcWaveDataInfo final : public WaveDataInfo {
public:
    QString fileSuffix() const override { return {}; }
    qint64 writeAlignment(QIODevice *) const override { return 0; }
};

class EdpcmWaveDataInfo final : public WaveDataInfo {
public:
    QString fileSuffix() const override { return QStringLiteral("_e"); }
    qint64 writeAlignment(QIODevice *) const override { return 0; }
};

// Lossless waves start on a multiple of 512 bytes.
class LosslessWaveDataInfo final : public WaveDataInfo {
public:
    QString fileSuffix() const override { return QStringLiteral("_l"); }
    qint64 writeAlignment(QIODevice *device) const override;
};

// An output file of the image and the largest end position data may reach in it; all bits set
// means no limit.
struct WaveDataOutputFile {
    QString name;
    quint32 limitLow = 0;
    quint32 limitHigh = 0;
    quint64 limit() const { return (quint64(limitHigh) << 32) | limitLow; }
};

inline constexpr quint64 kWaveDataBankSize = 0x4000000; // 64 MiB
inline constexpr int kWaveDataBankShift = 26;

// One entry: "wavedata.bin" without a limit.
const QList<WaveDataOutputFile> &waveDataOutputFiles();

// The "WaveDataOffsetAdr" editor setting read as a hexadecimal number; 0 when it is not one.
quint32 waveDataOffsetAddress();
quint64 waveDataBankOf(quint64 position);
quint64 waveDataOffsetBank();
// Where the next bank begins, in image positions; a position on a bank start gives the following
// one. In 64 bits, so that positions past 4 GiB do not wrap.
quint64 nextWaveDataBankStart(quint64 position);
// Whether first and end (exclusive) seen at the base lie in one bank.
bool isInOneWaveDataBank(quint64 first, quint64 end);

// Throws the int 1 when an output file cannot be written, the int 3 when the fill log cannot,
// the int 2 when a wave's WaveData set cannot be saved to the work folder, the error text as a
// QString when the C source cannot. The image, the log and the C source replace earlier files
// only once all three are written and on disk, and together: after a failure the folders hold
// the earlier files, none replaced; the work folder goes on every exit.
void exportWaveData(const QStringList &waveParamPaths, const QString &sampleFolder, const QString &outputFolder,
                    const QString &cSourcePath, const QString &fillLogPath, HeavyProcessMessenger *messenger);

} // namespace kub::ted::data
