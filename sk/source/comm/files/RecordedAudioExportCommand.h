#pragma once

#include <sk/source/comm/files/WaveFileCopyToSdCommand.h>

namespace kub::skpr::comm {

// Takes a recording from the memory card, resamples it to 44100 Hz, normalises its level and
// copies it as "<exportName>.WAV" (numbered when taken) into a PC folder.
class RecordedAudioExportCommand : public WaveFileCopyToSdCommand {
    Q_OBJECT

public:
    RecordedAudioExportCommand(const QString &sourcePath, const QString &exportName, const QDir &exportDir,
                               quint64 maxBytes = kNoLimit, QObject *parent = nullptr);

protected slots:
    void relayConvertProgressInfo(double current) override;

protected:
    void convertSource() override;
    void copyToTarget() override;
    void registerInControlFile(const audio::WaveFormatInfo &) override {}
    QDir targetDirectory() const override { return exportDir_; }
    bool usesControlFile() const override { return false; }

private:
    QString exportName_;
    QDir exportDir_;
};

} // namespace kub::skpr::comm
