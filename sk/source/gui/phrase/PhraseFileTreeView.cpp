/*
 * Lists the phrase files and turns drops into work. Dropped paths are split by suffix: MIDI files
 * become one convertPhrase command each, and the others are imported directly. The commands report
 * to the three private slots, which turn start, progress and finish into the list's own signals.
 * Each finish, failed or not, also reloads the list.
 */
#include <sk/source/gui/phrase/PhraseFileTreeView.h>

#include <sk/source/comm/CommandResults.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/comm/files/PcFileJobs.h>
#include <sk/source/data/DataCategories.h>
#include <sk/source/etc/settings/Settings.h>
#include <sk/source/file/FileUtil.h>
#include <sk/source/gui/lists/MimeData.h>

#include <QFileInfo>

namespace kub::skpr::gui {

PhraseFileTreeView::PhraseFileTreeView(QWidget *parent) : PcTreeView(parent)
{
    comm::PcFileJobs::install();
}

QString PhraseFileTreeView::phrasePathFor(const QDir &folder, const QString &midiPath)
{
    // Only the file's own name counts; made safe, it names a file directly in the folder.
    const QString baseName = file::ToSafeFileName(QFileInfo(midiPath).baseName());
    // The extension is added after the name is made safe, so that step works on the bare name
    // alone.
    return folder.absoluteFilePath(baseName + data::PhraseDataCategory::instance()->fileExtension());
}

void PhraseFileTreeView::reload()
{
    if (reloading)
        return;
    reloading = true;
    LocalTreeView::reload(data::PhraseDataCategory::instance());
    // Sent while the flag is still set, so a reload that comes back from a connected slot returns
    // at once.
    emit reloaded();
    reloading = false;
}

void PhraseFileTreeView::dropItems(const QModelIndex &, const QMimeData *mime)
{
    // The cast gives null for mime data of another type, and the paths then come from
    // acceptableLocalFiles(). The drop position plays no part.
    const auto *dragged = qobject_cast<const data::MimeData *>(mime);
    const QStringList paths = dragged ? dragged->filePaths : acceptableLocalFiles(mime, {});
    QStringList midiFiles, others;
    // The suffix is what follows the last dot, in upper case: "my.song.Mid" counts as MIDI, but
    // "song.midi" goes to the others.
    for (const QString &path : paths)
        (QFileInfo(path).suffix().toUpper() == QLatin1String("MID") ? midiFiles : others).append(path);
    if (!others.isEmpty()) {
        importFiles(others);
        // Only imported files need this; converted ones appear through the reload in
        // onFinishPhraseConvert().
        reload();
    }
    if (!midiFiles.isEmpty())
        convertMidiFiles(midiFiles);
}

void PhraseFileTreeView::convertMidiFiles(const QStringList &paths)
{
    const comm::CommandReceiver to = commandReceiver(SLOT(onStartPhraseConvert(QVariant)),
                                                     SLOT(onFinishPhraseConvert(QVariant)),
                                                     SLOT(onProgressPhraseConvert(int,int)));
    // Every command converts with the setting of the moment of the drop.
    const etc::PhraseConverterSetting setting = etc::Settings::instance()->phraseConverterSetting;
    comm::KeyboardCommunicator *communicator = comm::KeyboardCommunicator::instance();
    for (const QString &path : paths) {
        communicator->convertPhrase(path, phrasePathFor(directory(), path), setting, to);
        // Sent once per path, so three dropped MIDI files announce three commands.
        emit newCommandRegistered();
    }
}

void PhraseFileTreeView::onStartPhraseConvert(QVariant info)
{
    emit commandStarted(QVariant(tr("Converting ") + QFileInfo(info.toString()).fileName()));
}

void PhraseFileTreeView::onProgressPhraseConvert(int value, int total)
{
    emit commandProgress(value, total);
}

void PhraseFileTreeView::onFinishPhraseConvert(QVariant result)
{
    // The type must match exactly, with no conversion tried; another variant is replaced by a
    // result built from 0 and an empty name.
    const auto converted = result.metaType() == QMetaType::fromType<comm::PhraseConvertCommandResult>()
                                   ? result.value<comm::PhraseConvertCommandResult>()
                                   : comm::PhraseConvertCommandResult{0, QString()};
    if (converted.errorCode != comm::CommandErrorCode::None)
        emit notifyError(comm::CommandErrorCode::T(converted.errorCode), converted.fileName);
    // The list is reloaded before commandFinished, so a listener to that signal finds the folder's
    // new state already shown.
    reload();
    emit commandFinished(result);
}

} // namespace kub::skpr::gui

#include "moc_PhraseFileTreeView.cpp"
