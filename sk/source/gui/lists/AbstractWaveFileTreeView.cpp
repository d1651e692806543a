/*
 * Lists audio files of the data folder and runs the export of card entries into it. A drop from
 * another list is split by kind of entry and handed to the subclass, which can call one of the two
 * start methods. Those check the source file, pass the job to the communicator and announce it.
 * When the job ends, its result comes back through a finish slot to finishExport, which tidies up,
 * reports and asks for a reload. Drops of other data go to LocalTreeView.
 */
#include <sk/source/gui/lists/AbstractWaveFileTreeView.h>

#include <sk/source/gui/lists/AudioSizeText.h>

#include <sk/source/audio/WaveFormatInfo.h>
#include <sk/source/comm/CommandResults.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/comm/files/PcFileJobs.h>
#include <sk/source/etc/settings/Settings.h>
#include <sk/source/gui/lists/MimeData.h>

#include <QFile>
#include <QSet>

namespace kub::skpr::gui {

namespace {

// The names of the audio files a card's control file lists, used and free; empty unless folder
// is a card's audio folder whose control file reads.
QSet<QString> cardAudioFileNames(const QDir &folder)
{
    QSet<QString> names;
    const QString controlPath = folder.filePath(file::CardAudioControlFile::FileName);
    if (folder.dirName() != file::CardAudioControlFile::FolderName || !QFileInfo::exists(controlPath))
        return names;
    file::CardAudioControlFile control;
    if (control.load(controlPath) != 0)
        return names;
    for (const file::CardAudioControlFile::Entry &entry : control.entries())
        names.insert(entry.baseName + QLatin1Char('.') + entry.suffix);
    return names;
}

// Started and progress reports are wired straight to the list's own signals, so only the end of a
// command needs a slot. The cancel and suspend signals are passed only along with a sender, since
// a signal without its source cannot be connected.
comm::KeyboardCommunicator::ReceiverSlots receiverSlots(BaseTreeView *list, const char *finishedSlot)
{
    comm::KeyboardCommunicator::ReceiverSlots to;
    to.receiver = list;
    to.startedSlot = SIGNAL(commandStarted(QVariant));
    to.finishedSlot = finishedSlot;
    to.progressSlot = SIGNAL(commandProgress(int,int));
    to.cancelSource = list->cancelSender;
    to.cancelSignal = list->cancelSender ? list->cancelSignal : nullptr;
    to.suspendSource = list->suspendSender;
    to.suspendSignal = list->suspendSender ? list->suspendSignal : nullptr;
    return to;
}

} // namespace

AbstractWaveFileTreeView::AbstractWaveFileTreeView(QWidget *parent) : LocalTreeView(parent)
{
    comm::PcFileJobs::install();
}

QString AbstractWaveFileTreeView::exportTitle(const Entry &entry)
{
    return tr("Exporting ") + QLatin1Char('"') + entry.title.trimmed() + QLatin1Char('"');
}

QDir AbstractWaveFileTreeView::directory() const
{
    // Read from the settings at each call, so a changed data folder takes effect with the next
    // reload or export.
    const QString folder = etc::Settings::instance()->mainDataDirectory;
    etc::Settings::createDirectoryIfMissing(folder);
    return QDir(folder);
}

bool AbstractWaveFileTreeView::isImportableSuffix(const QString &suffix) const
{
    // The suffix is expected with its dot, in either case: ".wav" passes, "wav" does not.
    return suffix.toUpper() == QLatin1String(".WAV");
}

QString AbstractWaveFileTreeView::sizeText(quint64 bytes) const
{
    return audioSizeText(bytes);
}

void AbstractWaveFileTreeView::reload()
{
    const QDir folder = directory();
    QFileInfoList files = folder.entryInfoList(nameFilters(), QDir::Files, QDir::Unsorted);
    const QSet<QString> cardFiles = cardAudioFileNames(folder);
    // Names are compared whole, as base name, dot and suffix, which is the form cardAudioFileNames
    // builds.
    files.removeIf([&cardFiles](const QFileInfo &file) { return cardFiles.contains(file.fileName()); });
    LocalTreeView::reload(files, fileIcon());
}

void AbstractWaveFileTreeView::sendToTrash()
{
    LocalTreeView::sendToTrash();
    emit allReloadRequired();
}

void AbstractWaveFileTreeView::dropItems(const QModelIndex &target, const QMimeData *data)
{
    const auto *dragged = qobject_cast<const data::MimeData *>(data);
    if (!dragged) {
        LocalTreeView::dropItems(target, data);
        return;
    }
    // The two lists run in parallel: entry i belongs to path i. If their lengths differ, the whole
    // drop is ignored rather than pairing an entry with the wrong file. The communicator is
    // checked here because the start methods use it without a check of their own.
    const QList<Entry> &entries = dragged->cardAudioEntries;
    if (entries.isEmpty() || entries.size() != dragged->filePaths.size() || !communicator)
        return;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString &path = dragged->filePaths.at(i);
        switch (entries.at(i).kind) {
        case Entry::Free: exportRecordedEntry(path, entries.at(i)); break;
        case Entry::Rate42819: exportEntry42819(path, entries.at(i)); break;
        case Entry::Rate44100: exportEntry44100(path, entries.at(i)); break;
        default: break;
        }
    }
}

qint64 AbstractWaveFileTreeView::audioDataEnd(const QString &path)
{
    audio::WaveFormatInfo format;
    // A file that cannot be opened counts as a read error; each other failure, and a readable
    // format the instrument does not play, counts as a format error.
    switch (format.read(path)) {
    case audio::WaveFormatInfo::Read: break;
    case audio::WaveFormatInfo::NotOpened: throw comm::CommandErrorCode::FileRead;
    default: throw comm::CommandErrorCode::FileFormat;
    }
    if (!format.isPlayableOnInstrument())
        throw comm::CommandErrorCode::FileFormat;
    // The position just behind the last audio byte: data starting at 44 with 1000 bytes ends at
    // 1044. Anything after it in the file lies outside the audio.
    return format.dataPosition + qint64(format.dataSize);
}

std::optional<qint64> AbstractWaveFileTreeView::checkedDataEnd(const QString &path)
{
    // The error code must not leave this method as an exception, because the callers run inside
    // Qt's event handling, which exceptions may not cross.
    try {
        return audioDataEnd(path);
    } catch (comm::CommandErrorCode::T code) {
        emit notifyError(code, QString());
        emit allReloadRequired();
        return std::nullopt;
    }
}

void AbstractWaveFileTreeView::startRecordedAudioExport(const QString &path, const Entry &entry, const QString &title)
{
    // Checked before anything is queued: a bad file leaves no command behind, and
    // newCommandRegistered is not emitted for it.
    const std::optional<qint64> end = checkedDataEnd(path);
    if (!end)
        return;
    communicator->exportRecordedAudio(path, entry.title, directory(), *end, title,
                                      receiverSlots(this, SLOT(onFinishFileAudioExportCommand(QVariant))));
    emit newCommandRegistered();
}

void AbstractWaveFileTreeView::startFileCopy(const QString &path, const Entry &entry, const QString &suffix,
                                             const QString &title)
{
    // The same order as for a recording. The copy differs in taking the suffix of the new file
    // from the caller and in ending in its own finish slot.
    const std::optional<qint64> end = checkedDataEnd(path);
    if (!end)
        return;
    communicator->copyFile(path, entry.title, suffix, directory(), *end, title,
                           receiverSlots(this, SLOT(onFinishFileCopyCommand(QVariant))));
    emit newCommandRegistered();
}

void AbstractWaveFileTreeView::onFinishFileAudioExportCommand(QVariant result)
{
    finishExport(result);
}

void AbstractWaveFileTreeView::onFinishFileCopyCommand(QVariant result)
{
    finishExport(result);
}

// Shared end of both kinds of export. The partial file is removed before the reload is requested,
// as the reload would otherwise list it. A result of another type is handled as a
// default-constructed record.
void AbstractWaveFileTreeView::finishExport(const QVariant &result)
{
    const auto record = result.canConvert<comm::FileCopyCommandResult>()
                                ? result.value<comm::FileCopyCommandResult>()
                                : comm::FileCopyCommandResult();
    // What a failed export wrote is no usable file.
    if (record.errorCode != comm::CommandErrorCode::None && !record.destinationFileName.isEmpty()
        && QFileInfo::exists(record.destinationFileName))
        QFile::remove(record.destinationFileName);
    // Emitted after a success too, then with the code None, so receivers have to tell the two
    // apart.
    emit notifyError(comm::CommandErrorCode::T(record.errorCode), QString());
    emit commandFinished(result);
    emit allReloadRequired();
}

} // namespace kub::skpr::gui

#include "moc_AbstractWaveFileTreeView.cpp"
