/*
 * Turns a wave file into the form the instrument plays, copies it to the card and lists it in the
 * card's control file. The step first makes the cheap checks (source, target folder, control file,
 * format, free space), then converts, verifies, copies and registers. Each conversion stage reads
 * the file the previous one left and writes a work file, and sourcePath_ moves on to the final
 * one, while givenSourcePath_ keeps the user's file for titles and messages. Helpers report
 * failure by throwing a CommandErrorCode, which executeStep alone catches. phase_ tells the
 * progress relay which stage a reported fraction belongs to.
 */
#include <sk/source/comm/files/WaveFileCopyToSdCommand.h>

#include <sk/source/base/CheckedConnect.h>
#include <sk/source/comm/CommandResults.h>

#include <platform/win32/FileSystem.h>
#include <platform/win32/WholeFile.h>
#include <sk/source/audio/AudioConversion.h>
#include <sk/source/file/FileResult.h>
#include <sk/source/file/FileUtil.h>

#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace kub::skpr::comm {

namespace {

using file::CardAudioControlFile;

constexpr int CardSampleRate = 44100;
constexpr int CardBitsPerSample = 16;
// One converted frame: two channels of 16 bits, so 2 * 2 bytes whatever the source had.
constexpr quint64 CardFrameBytes = 4;
constexpr quint64 CardHeaderBytes = 44;
constexpr qint64 RewriteBlockBytes = 1024;

// Takes failures only: convertInto deals with Converted and NothingToDo itself, and here they
// would come out as a format error.
CommandErrorCode::T commandErrorOfConversion(int result)
{
    switch (result) {
    case audio::ConversionResult::Cancelled: return CommandErrorCode::Cancelled;
    case audio::ConversionResult::SourceNotOpened: return CommandErrorCode::FileRead;
    case audio::ConversionResult::OutputNotOpened: return CommandErrorCode::FileWrite;
    default: return CommandErrorCode::FileFormat; // not accepted, or a format it cannot handle
    }
}

} // namespace

audio::WaveFormatInfo readWaveFormat(const QString &path)
{
    audio::WaveFormatInfo format;
    switch (format.read(path)) {
    case audio::WaveFormatInfo::Read: return format;
    case audio::WaveFormatInfo::NotOpened: throw CommandErrorCode::FileRead;
    default: throw CommandErrorCode::FileFormat;
    }
}

WaveFileCopyToSdCommand::WaveFileCopyToSdCommand(const QString &sourcePath, const QDir &cardDir, int replaceIndex,
                                                 quint64 maxBytes, QObject *parent)
    : FileCopyCommand(sourcePath, maxBytes, parent), cardDir_(cardDir), replaceIndex_(replaceIndex),
      givenSourcePath_(sourcePath)
{
    // Converter and block copies both report a fraction from 0 to 1 to the same slot, which places
    // it by phase_. The direct connection below keeps the two in step: a queued report could
    // arrive after phase_ has moved on and be counted in the wrong stage. The slot is virtual, so
    // a derived class applies its own shares.
    converter_.connectProgress(this, SLOT(relayConvertProgressInfo(double)));
    kub::checkedConnect(this, SIGNAL(progressByDouble(double)), this, SLOT(relayConvertProgressInfo(double)),
                        Qt::DirectConnection);
}

void WaveFileCopyToSdCommand::cancel()
{
    AbstractCommand::cancel();
    // The base's flag stops the block copies, which ask isCancelled; the converter has a flag of
    // its own that stops it inside a file.
    converter_.cancelled = true;
}

void WaveFileCopyToSdCommand::executeStep()
{
    try {
        if (QFile source(sourcePath_); !source.open(QIODevice::ReadOnly))
            throw CommandErrorCode::FileRead;
        // The target folder must take new files.
        if (QTemporaryFile probe(targetDirectory().absoluteFilePath(QStringLiteral("qt_temp.XXXXXX"))); !probe.open())
            throw CommandErrorCode::FileWrite;
        if (usesControlFile()) {
            CardAudioControlFile controlFile;
            loadControlFile(controlFile);
            // A full control file is refused before the long conversion and not after it.
            if (controlFile.entries().size() >= kMaxControlFileEntries)
                throw CommandErrorCode::FileWrite;
        }
        const audio::WaveFormatInfo format = readWaveFormat(sourcePath_);
        if (!format.isDurationPlayable())
            throw CommandErrorCode::FileFormat;
        // Frames of the source times the size of a converted frame, plus the header. One second of
        // 8-bit mono at 44100 Hz has 44100 / 1 frames and needs 44100 * 4 + 44 = 176444 bytes,
        // four times its own data.
        const quint64 needed = quint64(format.dataSize / format.blockAlign) * CardFrameBytes + CardHeaderBytes;
        if (getDiskFreeSpace(targetDirectory()).freeBytesAvailable < needed)
            throw CommandErrorCode::FileWrite;
        // Dither noise of this conversion, on the thread that converts.
        audio::WaveConverter::seedDither();
        convertSource();
        // sourcePath_ names the converted file by now. Its own header is read again, both to check
        // the outcome and to give the control file the converted size and rate.
        const audio::WaveFormatInfo converted = readWaveFormat(sourcePath_);
        if (!converted.isPlayableOnInstrument())
            throw CommandErrorCode::FileFormat;
        phase_ = CopyToTarget;
        copyToTarget();
        registerInControlFile(converted);
        setErrorCode(CommandErrorCode::None);
    } catch (CommandErrorCode::T code) {
        setErrorCode(code);
        removeDestination();
    } catch (...) {
        setErrorCode(CommandErrorCode::Other);
        removeDestination();
    }
    finish();
}

QVariant WaveFileCopyToSdCommand::result() const
{
    // The conversion leaves sourcePath_ naming a work file; a message names the user's file.
    return QVariant::fromValue(FileCopyCommandResult{errorCode(), givenSourcePath_, destinationPath_});
}

void WaveFileCopyToSdCommand::removeDestination()
{
    // Empty until copyToTarget has chosen a name, so a failure in the checks or the conversion
    // leaves nothing to remove.
    if (!destinationPath_.isEmpty())
        QFile::remove(destinationPath_);
}

QString WaveFileCopyToSdCommand::workFilePath(int index)
{
    QTemporaryFile &work = workFiles_.at(index);
    // Opening is what creates the file and settles its name; it is closed again so that the
    // converters can open it by that name.
    if (!work.open())
        throw CommandErrorCode::FileWrite;
    work.close();
    return work.fileName();
}

void WaveFileCopyToSdCommand::removeWorkFile(int index)
{
    QFile::remove(workFiles_.at(index).fileName());
}

// Returns the path the next stage has to read: the work file after a conversion, the unchanged
// input when there was nothing to do. Callers compare the result with their input to learn whether
// the earlier work file can go.
QString WaveFileCopyToSdCommand::convertInto(int index, const QString &input, const Conversion &conversion)
{
    const QString output = workFilePath(index);
    switch (const int result = conversion(input, output)) {
    case audio::ConversionResult::Converted: return output;
    case audio::ConversionResult::NothingToDo: return input;
    default: throw commandErrorOfConversion(result);
    }
}

// A 16-bit mono source at 48000 Hz is rewritten to work file 0, becomes stereo in 1, passes the
// bit depth stage unchanged and is resampled into 3. At 44100 Hz the last stage has nothing to do
// either, and sourcePath_ ends at work file 1.
void WaveFileCopyToSdCommand::convertSource()
{
    phase_ = SourceCopy;
    const QString rewritten = workFilePath(0);
    rewriteWave(sourcePath_, rewritten);

    phase_ = MonoToStereo;
    const QString stereo = convertInto(1, rewritten, [this](const QString &source, const QString &output) {
        return converter_.convertMonoToStereo(source, output);
    });
    if (stereo != rewritten)
        removeWorkFile(0);

    phase_ = BitDepth;
    const QString sixteenBit = convertInto(2, stereo, [this](const QString &source, const QString &output) {
        return converter_.convertBitDepth(source, output, CardBitsPerSample);
    });
    // The input of this stage was work file 0 or 1, depending on whether the source was mono.
    // Removing both covers either case, and removing a file that is already gone does no harm.
    if (sixteenBit != stereo) {
        removeWorkFile(0);
        removeWorkFile(1);
    }

    phase_ = SampleRate;
    sourcePath_ = convertInto(3, sixteenBit, [this](const QString &source, const QString &output) {
        return converter_.convertSampleRate(source, output, CardSampleRate);
    });
    phase_ = ConversionDone;
}

// Gives the converters a plain file to start from: a newly built header followed by the audio data
// alone.
void WaveFileCopyToSdCommand::rewriteWave(const QString &source, const QString &target)
{
    const audio::WaveFormatInfo format = readWaveFormat(source);
    // Written whole or not at all: a temporary folder that fills up fails the copy as a write,
    // where a short work file would pass on as a broken WAV.
    WholeFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        throw CommandErrorCode::FileWrite;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw CommandErrorCode::FileRead;
    const QByteArray header = audio::buildWaveHeader(int(format.dataSize), int(format.sampleRate),
                                                     format.bitsPerSample, format.channels);
    if (out.write(header) != header.size() || !in.seek(format.dataPosition))
        throw CommandErrorCode::FileWrite;
    // Exactly the data chunk: whatever the source carries besides is dropped.
    const qint64 length = format.dataEnd - format.dataPosition + 1;
    for (qint64 copied = 0; copied < length;) {
        // With 2500 bytes the blocks are 1024, 1024 and 452. The short one leaves the loop before
        // the report, and the end is reported as 1.0 after the commit.
        const QByteArray block = in.read(std::min(RewriteBlockBytes, length - copied));
        if (block.isEmpty())
            break;
        if (out.write(block) != block.size())
            throw CommandErrorCode::FileWrite;
        copied += block.size();
        if (block.size() < RewriteBlockBytes)
            break;
        emit progressByDouble(double(copied) / double(length));
        // Also the point where a suspended command waits. Leaving by the exception skips the
        // commit, so no partial work file passes for a finished one.
        if (isCancelled())
            throw CommandErrorCode::Cancelled;
    }
    if (!out.commit())
        throw CommandErrorCode::FileWrite;
    emit progressByDouble(1.0);
}

void WaveFileCopyToSdCommand::copyToTarget()
{
    // The name on the card is generated; the user's own file name survives only as the title in
    // the control file.
    cardFileName_ = file::UniqueRandomFileName(QDir(cardDir_.absolutePath()), QStringLiteral("SX4"), false,
                                               QStringLiteral("_"));
    // Set before the copy starts, so that executeStep can remove the file if this or a later step
    // fails.
    destinationPath_ = cardDir_.absoluteFilePath(cardFileName_);
    if (const int code = copyChunked(sourcePath_, destinationPath_, maxBytes_))
        throw CommandErrorCode::T(code);
    setFileProtected(destinationPath_);
}

void WaveFileCopyToSdCommand::loadControlFile(CardAudioControlFile &file) const
{
    if (const int result = file.load(cardDir_.absoluteFilePath(CardAudioControlFile::FileName)))
        throw file::fileResultToCommandError(result);
}

void WaveFileCopyToSdCommand::registerInControlFile(const audio::WaveFormatInfo &format)
{
    CardAudioControlFile controlFile;
    // Loaded afresh and not kept from the check at the start, since the conversion in between can
    // take long and saving an old state would undo changes made meanwhile.
    loadControlFile(controlFile);

    CardAudioControlFile::Entry entry;
    const QFileInfo cardFile(cardFileName_);
    entry.baseName = cardFile.baseName();
    entry.suffix = cardFile.suffix();
    entry.kind = format.instrumentRateCode();
    entry.dataSize = qint32(format.dataSize);
    // Bytes to frames to whole seconds: 1764000 bytes of 16-bit stereo at 44100 Hz are 441000
    // frames, so 10 seconds. A part of a second is dropped.
    entry.seconds = qint32(format.dataSize / format.blockAlign / format.sampleRate);
    // Padded with blanks or cut to exactly TitleLength characters before it is made unique among
    // the titles on the card.
    const QString title = file::ToDeviceCharacters(QFileInfo(givenSourcePath_).baseName())
                                  .leftJustified(CardAudioControlFile::Entry::TitleLength, QLatin1Char(' '), true);
    entry.title = controlFile.uniqueTitle(title);

    std::optional<CardAudioControlFile::Entry> replaced;
    if (const CardAudioControlFile::Entry *old = controlFile.usedEntry(replaceIndex_)) {
        // Copied before the slot is overwritten, because old points at the entry held by the
        // control file and the old recording's name is needed for the deletion below.
        replaced = *old;
        controlFile.setUsedEntry(replaceIndex_, entry);
    } else {
        controlFile.appendEntry(entry);
    }
    if (const int result = controlFile.saveProtected(cardDir_.absoluteFilePath(CardAudioControlFile::FileName)))
        throw file::fileResultToCommandError(result);
    // Only once the control file no longer lists it: a failed save keeps the old recording.
    if (replaced)
        CardAudioControlFile::deleteEntryFile(cardDir_, *replaced);
}

QDir WaveFileCopyToSdCommand::targetDirectory() const
{
    return cardDir_;
}

// Governs only the check for room at the start of the step. registerInControlFile is called either
// way, so a derived class that returns false here must also override that method.
bool WaveFileCopyToSdCommand::usesControlFile() const
{
    return true;
}

void WaveFileCopyToSdCommand::relayConvertProgressInfo(double current)
{
    // Base and span in percent, each stage starting where the one before ends: 10 + 10 = 20, 20 +
    // 15 = 35, 35 + 50 = 85, 85 + 15 = 100. Halfway through the bit depth stage gives 20 + 0.5 *
    // 15 = 27.5, shown as 27. A skipped stage makes the display jump over its share.
    static constexpr PhaseShare shares[] = {
        {SourceCopy, 0, 10}, {MonoToStereo, 10, 10}, {BitDepth, 20, 15}, {SampleRate, 35, 50}, {CopyToTarget, 85, 15},
    };
    relayPhaseProgress(current, shares, "ineffective phase: WaveFileCopyToSdCommand::relayConvertProgressInfo");
}

void WaveFileCopyToSdCommand::relayPhaseProgress(double current, std::span<const PhaseShare> shares,
                                                 const char *trace)
{
    const auto share = std::find_if(shares.begin(), shares.end(),
                                    [this](const PhaseShare &s) { return s.phase == phase_; });
    // Phases without a share, such as ConversionDone, have no place on the scale, so the report is
    // traced and dropped.
    if (share == shares.end()) {
        qDebug("%s", trace);
        return;
    }
    // The same percentage again tells the progress display nothing; the block copies report
    // far more often than the percentage moves.
    const int value = int(share->base + current * share->span);
    if (value == lastProgress_)
        return;
    lastProgress_ = value;
    emit progress2(value, 100);
}

} // namespace kub::skpr::comm

#include "moc_WaveFileCopyToSdCommand.cpp"
