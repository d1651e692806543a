#pragma once

#include <sk/source/comm/files/FileCopyCommand.h>

#include <sk/source/audio/WaveConverter.h>
#include <sk/source/audio/WaveFormatInfo.h>
#include <sk/source/file/CardAudioControlFile.h>

#include <QDir>
#include <QTemporaryFile>

#include <array>
#include <functional>
#include <span>

namespace kub::skpr::comm {

// Turns a WAV file into the card's audio format (16-bit stereo PCM at 44100 Hz behind a plain
// 44-byte header), copies it into the card's audio folder under a random "_XXXXXXX.SX4" name,
// protects it and registers it in the folder's control file. Progress is reported by progress2
// as a percentage over the stages.
class WaveFileCopyToSdCommand : public FileCopyCommand {
    Q_OBJECT

public:
    // A control file that lists this many entries takes no more.
    static constexpr int kMaxControlFileEntries = 999;

    // replaceIndex -1 adds an entry; n >= 0 replaces the n-th used entry and its file.
    WaveFileCopyToSdCommand(const QString &sourcePath, const QDir &cardDir, int replaceIndex,
                            quint64 maxBytes = kNoLimit, QObject *parent = nullptr);

    // The creator hands it the cancel and suspend sources, so that a running rate conversion
    // hears them too.
    audio::WaveConverter &converter() { return converter_; }

signals:
    void progress2(int value, int total);

public slots:
    // Also stops a running conversion.
    void cancel() override;

protected slots:
    // Maps the fraction of the current stage onto the command's percentage.
    virtual void relayConvertProgressInfo(double current);

protected:
    // The stages, each with its share of the percentage.
    enum Phase {
        SourceCopy = 0,   // the header rewrite, or the copy of a recording
        SourceCheck = 1,  // reading a recording's format
        BitDepth = 2,
        MonoToStereo = 3,
        SampleRate = 4,
        Normalisation = 5,
        ConversionDone = 6,
        CopyToTarget = 7,
    };
    struct PhaseShare {
        int phase;
        int base;
        int span;
    };
    using Conversion = std::function<int(const QString &source, const QString &output)>;

    void executeStep() override;
    // Names the file the command was given, whatever the conversion did.
    QVariant result() const override;
    // Leaves sourcePath_ naming the converted file.
    virtual void convertSource();
    virtual void copyToTarget();
    virtual void registerInControlFile(const audio::WaveFormatInfo &format);
    virtual QDir targetDirectory() const;
    virtual bool usesControlFile() const;

    // The path of work file index (from 0), which now exists.
    QString workFilePath(int index);
    void removeWorkFile(int index);
    // One conversion into work file index: its path, or input when there was nothing to do.
    QString convertInto(int index, const QString &input, const Conversion &conversion);
    void relayPhaseProgress(double current, std::span<const PhaseShare> shares, const char *trace);

    int phase_ = -1;

private:
    void rewriteWave(const QString &source, const QString &target);
    void loadControlFile(file::CardAudioControlFile &file) const;
    void removeDestination();

    static constexpr int kWorkFileCount = 4;
    std::array<QTemporaryFile, kWorkFileCount> workFiles_;
    QDir cardDir_;
    int replaceIndex_;
    QString cardFileName_;
    QString givenSourcePath_; // the file the user chose
    audio::WaveConverter converter_;
    int lastProgress_ = -1;
};

// Reads an audio format; a file that is no readable PCM WAV throws 3, one that cannot be opened 6.
audio::WaveFormatInfo readWaveFormat(const QString &path);

} // namespace kub::skpr::comm
