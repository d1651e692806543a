/*
 * Replaces the conversion and copy stages of the wave copy command, whose executeStep still runs
 * the checks and calls both in order. The conversion works through temporary files and leaves
 * sourcePath_ naming the finished one, which the copy stage then reads. The base checks that
 * result for playability on the instrument before it is copied.
 */
#include <sk/source/comm/files/RecordedAudioExportCommand.h>

namespace kub::skpr::comm {

namespace {

constexpr int ExportSampleRate = 44100;
// The exported file is copied in small blocks with a report every 4 MiB.
constexpr FileCopyCommand::ChunkPlan ExportCopyPlan{1024, 4096};

} // namespace

// The base gets an empty card folder and no entry to replace; its checks of the target use
// exportDir_ through targetDirectory().
RecordedAudioExportCommand::RecordedAudioExportCommand(const QString &sourcePath, const QString &exportName,
                                                       const QDir &exportDir, quint64 maxBytes, QObject *parent)
    : WaveFileCopyToSdCommand(sourcePath, QDir(), -1, maxBytes, parent), exportName_(exportName),
      exportDir_(exportDir)
{
}

void RecordedAudioExportCommand::convertSource()
{
    phase_ = SourceCheck;
    const audio::WaveFormatInfo format = readWaveFormat(sourcePath_);
    const QString recording = workFilePath(0);

    // Up to the last byte of the data chunk: what the recorder left behind it is dropped.
    phase_ = SourceCopy;
    // dataEnd is the position of the last data byte, hence the + 1: data from 44 to 1043 means
    // 1044 bytes, header included.
    if (const int code = copyChunked(sourcePath_, recording, quint64(format.dataEnd + 1)))
        throw CommandErrorCode::T(code);

    phase_ = SampleRate;
    const QString resampled = convertInto(1, recording, [this](const QString &source, const QString &output) {
        return converter().convertSampleRate(source, output, ExportSampleRate);
    });
    // When the rate already fits, convertInto returns its input, and work file 0 is then still the
    // one in use.
    if (resampled != recording)
        removeWorkFile(0);

    phase_ = Normalisation;
    sourcePath_ = convertInto(2, resampled, [this](const QString &source, const QString &output) {
        return converter().normalize(source, output);
    });
    phase_ = ConversionDone;
}

void RecordedAudioExportCommand::copyToTarget()
{
    if (const int code = copyIntoFolder(exportDir_, exportName_, QStringLiteral(".WAV"), kNoLimit, ExportCopyPlan))
        throw CommandErrorCode::T(code);
}

void RecordedAudioExportCommand::relayConvertProgressInfo(double current)
{
    // Halfway through the resampling gives 5 + 0.5 * 70 = 40 percent. SourceCheck and
    // ConversionDone have no share, so a report in those phases is only traced.
    static constexpr PhaseShare shares[] = {
        {SourceCopy, 0, 5}, {SampleRate, 5, 70}, {Normalisation, 75, 20}, {CopyToTarget, 95, 5},
    };
    relayPhaseProgress(current, shares, "ineffective phase: RecordedAudioExportCommand::relayConvertProgressInfo");
}

} // namespace kub::skpr::comm

#include "moc_RecordedAudioExportCommand.cpp"
