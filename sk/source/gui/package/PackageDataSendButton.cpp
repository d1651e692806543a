/*
 * A click resolves the stored path and ends in the same path-taking beginSend that callers can use
 * directly. That method passes its gates in a fixed order: session check, question to the user,
 * package check, then queueing, and a gate that refuses ends the send before an item is queued.
 * Item results come back later through onCommandStart and onCommandFinish. The stopped flag ties
 * the two halves together: beginSend clears it and the first failed item sets it.
 */
#include <sk/source/gui/package/PackageDataSendButton.h>

#include <sk/source/base/CheckedConnect.h>

#include <sk/source/comm/CommandResults.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/comm/PackageSender.h>
#include <sk/source/gui/services/MessageDialog.h>
#include <sk/source/gui/services/WaitingNotifierWindow.h>

#include <QApplication>
#include <QFileInfo>
#include <QScopeGuard>

namespace kub::skpr::gui {

PackageDataSendButton::PackageDataSendButton(QWidget *parent) : AbstractCommandButton(parent)
{
    kub::checkedConnect(this, SIGNAL(clicked()), this, SLOT(beginSend()));
}

void PackageDataSendButton::fileSelected(QStringList paths)
{
    // Exactly one selected path enables the button; an empty selection or two paths leave filePath
    // empty and disable it.
    filePath = paths.size() == 1 ? QFileInfo(paths.first()).absoluteFilePath() : QString();
    setEnabled(!filePath.isEmpty());
}

void PackageDataSendButton::beginSend()
{
    // The file can disappear between selection and click, so it is looked up again here; isFile()
    // also turns away a folder.
    const QFileInfo file(filePath);
    if (filePath.isEmpty() || !file.isFile()) {
        MessageDialog::request(MessageDialog::FileReadError);
        return;
    }
    beginSend(file.absoluteFilePath());
}

void PackageDataSendButton::beginSend(QString path)
{
    // Without this reset, a failure in an earlier send would make onCommandFinish pass over the
    // results of this one.
    stopped = false;
    if (!communicator)
        return;
    // A refusal is shown before the user is asked to confirm anything.
    if (const auto enabled = communicator->checkBulkSessionEnabled(); enabled != comm::CommandErrorCode::None) {
        MessageDialog::requestCommandError(enabled, QVariant());
        return;
    }
    const QString fileName = QFileInfo(path).fileName();
    if (!MessageDialog::askSendPackage(fileName))
        return;

    // The receiver is the button and not the sender, which is a local object and gone once this
    // method returns.
    comm::PackageSender sender(communicator, this);
    sender.setReceiver(this, SLOT(onCommandStart(QVariant)), SLOT(onCommandFinish(QVariant)),
                       SIGNAL(commandProgress(int,int)), SIGNAL(newCommandRegistered()));
    sender.cancelSource = cancelSender;
    sender.cancelSignal = cancelSignal;
    sender.suspendSource = suspendSender;
    sender.suspendSignal = suspendSignal;
    // The check below is the one the send would repeat.
    sender.skipCheck = true;

    int result = 0;
    {
        // The inner block ends before send() and before the result messages, so by then the
        // waiting window is destroyed and the cursor restored, on every way out of the block.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        WaitingNotifierWindow waiting;
        waiting.showIfPermitted();
        result = sender.check(path);
    }
    // A check that does not give Done keeps its own result; otherwise the result of send()
    // replaces it, so one report serves both steps.
    if (result == comm::PackageSender::Done)
        result = sender.send(path);
    reportSendResult(result, fileName);

    // These lists are read whatever the result was, one message per file, so they can follow a
    // send that reported nothing itself.
    for (const QString &name : sender.readFailures())
        MessageDialog::request(MessageDialog::FileReadError, QFileInfo(name).fileName());
    for (const QString &name : sender.formatFailures())
        MessageDialog::request(MessageDialog::FileFormatError, QFileInfo(name).fileName());
}

void PackageDataSendButton::reportSendResult(int result, const QString &fileName)
{
    // Only the read and format errors name the file.
    switch (result) {
    case comm::PackageSender::SizesNotRead:
        MessageDialog::request(MessageDialog::CommunicationError);
        break;
    case comm::PackageSender::DoesNotFit:
        MessageDialog::request(MessageDialog::MemoryFull);
        break;
    case comm::PackageSender::CannotOpen:
        MessageDialog::request(MessageDialog::FileReadError, fileName);
        break;
    case comm::PackageSender::CannotParse:
        MessageDialog::request(MessageDialog::FileFormatError, fileName);
        break;
    case comm::PackageSender::OtherModel:
        MessageDialog::request(MessageDialog::ModelNameMismatch);
        break;
    default: // done, or nobody to send to
        break;
    }
}

void PackageDataSendButton::onCommandStart(QVariant info)
{
    emit commandStarted(QVariant(info.value<comm::BulkSendCommandInfo>().name));
}

void PackageDataSendButton::onCommandFinish(QVariant result)
{
    if (!stopped) {
        const comm::BulkSendCommandResult sent = result.canConvert<comm::BulkSendCommandResult>()
                ? result.value<comm::BulkSendCommandResult>()
                : comm::BulkSendCommandResult{};
        // Success completes the item. A cancelled item is rejected without a message and leaves
        // the flag alone; another error rejects it, shows the message and asks for the rest to be
        // cancelled.
        if (sent.errorCode == comm::CommandErrorCode::None) {
            communicator->endMultipleBulkSend(sent.category, sent.number);
        } else if (sent.errorCode == comm::CommandErrorCode::Cancelled) {
            communicator->rejectBulkDump(sent.category, sent.number);
        } else {
            // The flag goes up before the message and the cancel request, so a result arriving
            // while either is handled finds it set and brings no second message.
            stopped = true;
            communicator->rejectBulkDump(sent.category, sent.number);
            MessageDialog::requestCommandError(comm::CommandErrorCode::T(sent.errorCode), QVariant());
            emit cancelRequested();
        }
    }
    // Sent on for results after a failure as well, so listeners can count every finished command.
    emit commandFinished(result);
}

} // namespace kub::skpr::gui

#include "moc_PackageDataSendButton.cpp"
