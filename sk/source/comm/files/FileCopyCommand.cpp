/*
 * Copies a file in chunks on the thread that runs the command. The step picks a free name in the
 * target folder, and the chunk loop then reads, writes, reports progress and asks isCancelled
 * after each chunk, which is also where a suspended copy waits. Errors travel as return codes up
 * to the step, which stores the code and finishes. Derived commands reuse the copying with
 * sources, targets and chunk plans of their own.
 */
#include <sk/source/comm/files/FileCopyCommand.h>

#include <platform/win32/WholeFile.h>
#include <sk/source/comm/CommandResults.h>

#include <sk/source/file/FileUtil.h>

#include <QFile>
#include <QThread>

#include <algorithm>
#include <atomic>

namespace kub::skpr::comm {

namespace {

// One value for all copies, atomic because a copy may read it on its own thread while another
// thread sets it.
std::atomic_int suspendPollMs{FileCopyCommand::kDefaultSuspendPollMs};

} // namespace

FileCopyCommand::FileCopyCommand(const QString &sourcePath, const QDir &destinationDir, const QString &baseName,
                                 const QString &suffix, quint64 maxBytes, QObject *parent)
    : AbstractCommand(nullptr, parent), sourcePath_(sourcePath), maxBytes_(maxBytes), destinationDir_(destinationDir),
      baseName_(baseName), suffix_(suffix)
{
}

// For derived classes that choose their target later: folder, base name and suffix keep their
// defaults, so such a class needs an executeStep of its own.
FileCopyCommand::FileCopyCommand(const QString &sourcePath, quint64 maxBytes, QObject *parent)
    : AbstractCommand(nullptr, parent), sourcePath_(sourcePath), maxBytes_(maxBytes)
{
}

void FileCopyCommand::setSuspendPollInterval(int ms)
{
    suspendPollMs = ms;
}

int FileCopyCommand::suspendPollInterval()
{
    return suspendPollMs;
}

// Blocks the calling thread while suspended, so a pause takes effect at the next chunk boundary
// and not in the middle of a write.
bool FileCopyCommand::isCancelled()
{
    // A cancel ends the wait, so that a suspended copy can be given up without resuming it.
    while (isSuspended() && !AbstractCommand::isCancelled())
        QThread::msleep(suspendPollMs);
    return AbstractCommand::isCancelled();
}

void FileCopyCommand::executeStep()
{
    setErrorCode(copyIntoFolder(destinationDir_, baseName_, suffix_, maxBytes_));
    finish();
}

QVariant FileCopyCommand::result() const
{
    return QVariant::fromValue(FileCopyCommandResult{errorCode(), sourcePath_, destinationPath_});
}

int FileCopyCommand::copyIntoFolder(const QDir &directory, const QString &name, const QString &suffix,
                                    quint64 maxBytes, ChunkPlan plan)
{
    // Trimmed before it is made safe: a name of blanks, or one whose dot follows blanks, would
    // otherwise come out empty or hidden.
    destinationPath_ = file::UniqueFilePath(QDir(directory.absolutePath()), file::ToSafeFileName(name.trimmed()),
                                            suffix, true);
    return copyChunked(sourcePath_, destinationPath_, maxBytes, plan);
}

int FileCopyCommand::copyChunked(const QString &source, const QString &destination, quint64 maxBytes,
                                 ChunkPlan plan)
{
    // The inner block destroys both file objects before the removal below, since Windows normally
    // refuses to delete a file that is still open.
    int code = CommandErrorCode::None;
    {
        QFile in(source);
        // The copy replaces the destination only once complete.
        WholeFile out(destination);
        try {
            if (!in.open(QIODevice::ReadOnly))
                code = CommandErrorCode::FileRead;
            else if (!out.open(QIODevice::WriteOnly))
                code = CommandErrorCode::FileWrite;
            else if (code = copyChunks(in, out, maxBytes, plan); code == CommandErrorCode::None && !out.commit())
                code = CommandErrorCode::FileWrite;
        } catch (CommandErrorCode::T thrown) {
            code = thrown;
        } catch (...) {
            code = CommandErrorCode::Other;
        }
    }
    // Also clears away the empty file that reserved the name, which would otherwise stay behind
    // after a failed or cancelled copy.
    if (code != CommandErrorCode::None)
        QFile::remove(destination);
    return code;
}

int FileCopyCommand::copyChunks(QIODevice &source, QIODevice &destination, quint64 maxBytes, ChunkPlan plan)
{
    // With the default plan, 250000 bytes go as chunks of 102400, 102400 and 45200. An empty
    // source, or a limit of 0, skips the loop and succeeds with an empty file; the division for
    // the fraction is inside the loop, so total is never 0 there.
    const quint64 total = std::min(quint64(source.size()), maxBytes);
    quint64 remaining = total;
    for (int chunkCount = 0; remaining > 0; ++chunkCount) {
        const QByteArray chunk = source.read(qint64(std::min(remaining, quint64(plan.chunkBytes))));
        // Bytes are still due here, so an empty read is an error or a source that has shrunk, not
        // a normal end. A merely short read is fine, because remaining falls by what was really
        // read.
        if (chunk.isEmpty())
            return CommandErrorCode::FileRead;
        if (destination.write(chunk) != chunk.size())
            return CommandErrorCode::FileWrite;
        remaining -= quint64(chunk.size());
        // Counting from 0 makes the first chunk report at once, then the 17th, the 33rd and so on
        // with the default plan.
        if (chunkCount % plan.progressEvery == 0) {
            const quint64 done = total - remaining;
            emit progress(int(quint32(done)), int(quint32(total)));
            emit progressByDouble(double(done) / double(total));
        }
        if (isCancelled())
            return CommandErrorCode::Cancelled;
    }
    // The last chunk seldom falls on a reporting turn, so the end is reported separately.
    emit progress(int(quint32(total)), int(quint32(total)));
    emit progressByDouble(1.0);
    return CommandErrorCode::None;
}

} // namespace kub::skpr::comm

#include "moc_FileCopyCommand.cpp"
