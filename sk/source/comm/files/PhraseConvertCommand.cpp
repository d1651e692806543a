#include <sk/source/comm/files/PhraseConvertCommand.h>

#include <sk/source/base/CheckedConnect.h>
#include <sk/source/comm/CommandResults.h>

#include <sk/source/data/DataCategories.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/etc/PhraseConverter.h>
#include <sk/source/etc/PhraseEngineState.h>
#include <sk/source/etc/PhraseRecordBuffer.h>
#include <sk/source/file/AbstractFile.h>
#include <sk/source/file/FileResult.h>
#include <sk/source/file/FileUtil.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace kub::skpr::comm {

namespace {

CommandErrorCode::T commandErrorOfPhraseResult(int result)
{
    switch (result) {
    case etc::PhraseResult::InputNotOpened: return CommandErrorCode::FileRead;
    case etc::PhraseResult::TooLarge: return CommandErrorCode::FileTooLarge;
    case etc::PhraseResult::NotStandardMidiFile: return CommandErrorCode::FileFormat;
    case etc::PhraseResult::WriteError: return CommandErrorCode::FileWrite;
    default: return CommandErrorCode::PhraseConvert; // a bad track, nothing to convert, or unknown
    }
}

// A song without a name of its own leaves the converter's placeholder in the phrase, and a phrase
// file the user knows as "my.ZPH" would reach the instrument as "Untitled". Such a phrase takes the
// base name of the file it is saved as instead, in the instrument's characters; a phrase named by
// its song keeps that name.
QByteArray namedAfterFile(QByteArray phrase, const QString &baseName)
{
    const etc::PhraseHeader unnamed;
    const QByteArray placeholder(unnamed.songName.data(), etc::SongNameLength);
    if (phrase.size() < etc::PhraseHeaderSize
        || phrase.mid(etc::PhraseSongNameOffset, etc::SongNameLength) != placeholder)
        return phrase;
    const QByteArray name =
        file::ToDeviceCharacters(baseName).toLatin1().left(etc::SongNameLength).leftJustified(etc::SongNameLength, ' ');
    return phrase.replace(etc::PhraseSongNameOffset, etc::SongNameLength, name);
}

} // namespace

PhraseConvertCommand::PhraseConvertCommand(const QString &sourcePath, const QString &destinationPath,
                                           const etc::PhraseConverterSetting &settings, QObject *parent)
    : AbstractCommand(nullptr, parent), sourcePath_(sourcePath), destinationPath_(destinationPath), settings_(settings)
{
    setInfo(sourcePath);
}

void PhraseConvertCommand::executeStep()
{
    resultErrorCode_ = CommandErrorCode::None;
    resultFileName_.clear();
    try {
        convert();
    } catch (const Failure &failure) {
        setErrorCode(failure.first);
        resultErrorCode_ = failure.first;
        resultFileName_ = failure.second;
    }
    finish();
}

QVariant PhraseConvertCommand::result() const
{
    // A conversion that never ran (cancelled in the queue) reports why, not success.
    const int code = resultErrorCode_ == CommandErrorCode::Unset ? errorCode() : resultErrorCode_;
    return QVariant::fromValue(PhraseConvertCommandResult{code, resultFileName_});
}

int PhraseConvertCommand::convertMidiFile(const QString &outputPath)
{
    etc::PhraseConverter converter;
    // Emitted on this thread like every other signal of the command; queued to the command's own
    // thread, the last reports would be lost when the command is released right after its run.
    kub::checkedConnect(&converter, SIGNAL(progress(int,int)), this, SIGNAL(progress(int,int)), Qt::DirectConnection);
    return converter.convert(settings_, sourcePath_, outputPath);
}

void PhraseConvertCommand::convert()
{
    const QString sourceName = QFileInfo(sourcePath_).fileName();
    const QString destinationName = QFileInfo(destinationPath_).fileName();
    // A phrase file is written for the current model; without one there is nothing to write for.
    if (!data::currentKeyboardInfo)
        throw Failure(CommandErrorCode::FileWrite, destinationName);

    QTemporaryFile output;
    if (!output.open())
        throw Failure(CommandErrorCode::FileWrite, sourceName);
    output.close();
    if (const int result = convertMidiFile(output.fileName()); result != etc::PhraseResult::Converted)
        throw Failure(commandErrorOfPhraseResult(result), sourceName);
    // Cancelled while the engine ran, which does not look at the flag: nothing is saved.
    if (isCancelled())
        throw Failure(CommandErrorCode::Cancelled, sourceName);

    QFile written(output.fileName());
    const QByteArray phrase = written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
    if (phrase.isEmpty())
        throw Failure(CommandErrorCode::FileRead, sourceName);
    savePhraseFile(phrase, destinationName);
}

void PhraseConvertCommand::savePhraseFile(const QByteArray &phrase, const QString &destinationName) const
{
    const QFileInfo destination(destinationPath_);
    const QString path = file::UniqueFilePath(destination.absoluteDir(), destination.baseName(),
                                              QLatin1Char('.') + destination.completeSuffix(), true);
    const QSharedPointer<file::AbstractFile> phraseFile = data::PhraseDataCategory::instance()->createFile();
    phraseFile->setData(namedAfterFile(phrase, QFileInfo(path).baseName()));
    if (const int result = phraseFile->save(path)) {
        // The name was reserved by an empty file, which must not stay behind.
        QFile::remove(path);
        throw Failure(file::fileResultToCommandError(result), destinationName);
    }
}

} // namespace kub::skpr::comm

#include "moc_PhraseConvertCommand.cpp"
