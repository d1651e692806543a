/*
 * Takes sound files dragged from other lists of the program onto the card and deletes selected
 * entries from it. A drop queues one copy command per file; each result comes back to
 * onFinishCommand, which reports it and asks for a reload. Deletion reads the control file afresh,
 * checks it against the rows shown, and only then touches files and saves. The list must have
 * loaded a card first, since both paths work in the folder of the last load.
 */
#include <sk/source/gui/lists/CardAudioPlayOnlyTreeView.h>

#include <sk/source/comm/CommandResults.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/comm/files/PcFileJobs.h>
#include <sk/source/file/FileResult.h>
#include <sk/source/gui/lists/MimeData.h>
#include <sk/source/gui/services/MessageDialog.h>

#include <QFileInfo>

namespace kub::skpr::gui {

CardAudioPlayOnlyTreeView::CardAudioPlayOnlyTreeView(QWidget *parent) : CardAudioTreeView(parent)
{
    dropOnRowsOnly = false;
    comm::PcFileJobs::install();
}

void CardAudioPlayOnlyTreeView::dropItems(const QModelIndex &, const QMimeData *data)
{
    // Data that is not the librarian's own gives null here, so the drop is ignored.
    const auto *dragged = qobject_cast<const data::MimeData *>(data);
    if (!dragged || !communicator || cardFolder().isEmpty())
        return;
    comm::CommandReceiver to;
    // Start and progress pass straight on as this list's signals; the finish goes through a slot,
    // because its error must be reported first.
    to.receiver = this;
    to.startedSlot = SIGNAL(commandStarted(QVariant));
    to.finishedSlot = SLOT(onFinishCommand(QVariant));
    to.progressSlot = SIGNAL(commandProgress(int,int));
    to.cancelSource = cancelSender;
    to.cancelSignal = cancelSignal;
    to.suspendSource = suspendSender;
    to.suspendSignal = suspendSignal;
    const QDir folder = audioFolder(cardFolder());
    for (const QString &path : dragged->filePaths) {
        const QString title = QStringLiteral("Importing \"%1\"").arg(QFileInfo(path).fileName());
        communicator->copyWaveFilesToCard(path, folder, -1, -1, title, to);
        emit newCommandRegistered();
    }
}

void CardAudioPlayOnlyTreeView::onFinishCommand(QVariant result)
{
    // A result of another type ends here, with neither a reload nor commandFinished.
    if (!result.canConvert<comm::FileCopyCommandResult>())
        return;
    const auto record = result.value<comm::FileCopyCommandResult>();
    MessageDialog::requestCommandError(comm::CommandErrorCode::T(record.errorCode),
                                       QFileInfo(record.sourceFileName).fileName());
    emit allReloadRequired();
    emit commandFinished(result);
}

// A row number serves as used-entry number because the list shows used entries in file order: with
// entries used, free, used, row 1 is the third entry and usedEntry(1). On false, numbers may be
// partly filled and must not be used.
bool CardAudioPlayOnlyTreeView::selectedEntriesStillOnCard(const file::CardAudioControlFile &onCard,
                                                           QList<int> &numbers) const
{
    for (const QModelIndex &index : selectedIndexes()) {
        if (index.column() != 0)
            continue;
        const Entry *shown = entryAtRow(index.row());
        const Entry *stored = onCard.usedEntry(index.row());
        if (!shown || !stored || !(*shown == *stored))
            return false;
        numbers.append(index.row());
    }
    return true;
}

void CardAudioPlayOnlyTreeView::sendToTrash()
{
    if (selectedIndexes().isEmpty())
        return;
    // The deletion works on the card's control file as it is now. One that cannot be read is
    // left as it is, and so is every file: saving what little could be read would lose the rest.
    file::CardAudioControlFile onCard;
    const QDir folder = audioFolder(cardFolder());
    const int readResult =
            cardFolder().isEmpty() ? int(file::FileResult::ReadError)
                                   : onCard.load(folder.filePath(file::CardAudioControlFile::FileName));
    QList<int> numbers;
    if (readResult != file::FileResult::Ok) {
        MessageDialog::requestFileError(readResult, QVariant());
    } else if (!selectedEntriesStillOnCard(onCard, numbers)) {
        // The card changed since it was listed; the rows may name other entries now.
        MessageDialog::request(MessageDialog::FileWriteError);
    } else {
        bool removed = true;
        // Stops at the first file that cannot be deleted; the files after it stay.
        for (const int number : std::as_const(numbers)) {
            if (!onCard.deleteUsedEntryFile(folder, number)) {
                removed = false;
                break;
            }
        }
        // Runs after a failed deletion too, so the saved control file matches the files that did
        // go.
        onCard.removeEntriesWithoutFiles(folder);
        const int saveResult = saveControlFile(onCard);
        controlFile = onCard;
        // One message at most: a failed deletion hides a failed save.
        if (!removed)
            MessageDialog::request(MessageDialog::FileWriteError);
        else if (saveResult != file::FileResult::Ok)
            MessageDialog::requestFileError(saveResult, QVariant());
    }
    emit allReloadRequired();
}

} // namespace kub::skpr::gui

#include "moc_CardAudioPlayOnlyTreeView.cpp"
