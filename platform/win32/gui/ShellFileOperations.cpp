/*
 * Moves files to the trash, copies them into a folder and renames them. A copy runs file by file:
 * shellCopyFiles() settles name clashes through the shared prompts, then copyFileContents()
 * streams the bytes into a WholeFile, whose commit puts the new file in place. The first failure
 * or a cancel ends the run, and files copied before it stay.
 */
#include <platform/win32/gui/ShellFileOperations.h>

#include <platform/win32/FileNames.h>
#include <platform/win32/FileSystem.h>
#include <platform/win32/WholeFile.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtDebug>

namespace {

ShellCopyPrompts &copyPrompts()
{
    static ShellCopyPrompts prompts;
    return prompts;
}

QMessageBox::StandardButton askOverwrite(const QString &targetPath)
{
    const auto &ask = copyPrompts().askOverwrite;
    return ask ? ask(targetPath) : QMessageBox::No;
}

void showCopyError(const QString &sourcePath, const QString &targetPath)
{
    const auto &show = copyPrompts().showCopyError;
    if (show)
        show(sourcePath, targetPath);
    else
        qWarning() << "Cannot copy" << sourcePath << "to" << targetPath;
}

// A failed copy leaves an existing target whole.
bool copyFileContents(const QString &sourcePath, const QString &targetPath)
{
    QFile source(sourcePath);
    WholeFile target(targetPath);
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly))
        return false;
    constexpr qint64 chunkSize = 1 << 20;
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(chunkSize);
        // An empty chunk before the end means the read failed. Returning here destroys target
        // uncommitted, which drops the partial copy.
        if (chunk.isEmpty() || target.write(chunk) != chunk.size())
            return false;
    }
    if (!target.commit())
        return false;
    // Set after the commit, because until then targetPath still names the old file or nothing. The
    // result is ignored, so a refusal here does not fail the copy.
    QFile::setPermissions(targetPath, storedPermissions(sourcePath));
    return true;
}

} // namespace

bool moveToRecycleBin(const QString &path)
{
    // Qt moves the file into the working folder when it cannot make the user's trash, which a new
    // account does not have yet, so the trash is made here first, private as Qt makes it.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // An empty location would turn the path below into "/Trash" at the file system's root.
    if (data.isEmpty())
        return false;
    const QString trash = data + QStringLiteral("/Trash");
    if (!QFileInfo(trash).isDir()) {
        if (!QDir().mkpath(trash))
            return false;
        QFile::setPermissions(trash, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return QFile::moveToTrash(path);
}

void setShellCopyPrompts(ShellCopyPrompts prompts)
{
    copyPrompts() = std::move(prompts);
}

bool shellCopyFiles(const QStringList &files, const QString &targetFolder)
{
    if (files.isEmpty())
        return false;
    const QDir target(targetFolder);
    // Holds a YesToAll or NoToAll once given; NoButton means the next clash still has to be asked
    // about.
    QMessageBox::StandardButton toAll = QMessageBox::NoButton;
    for (const QString &file : files) {
        const QFileInfo source(file);
        // Only the file name is kept, so "/a/x.txt" and "/b/x.txt" in one list share a
        // destination, and the second clashes with the copy of the first.
        const QFileInfo destination(target.absoluteFilePath(source.fileName()));
        if (destination.exists()) {
            // Copying a file onto itself would first empty it.
            if (source.exists() && source.canonicalFilePath() == destination.canonicalFilePath())
                continue;
            const QMessageBox::StandardButton answer =
                    toAll != QMessageBox::NoButton ? toAll : askOverwrite(destination.absoluteFilePath());
            if (answer == QMessageBox::YesToAll || answer == QMessageBox::NoToAll)
                toAll = answer;
            if (answer == QMessageBox::No || answer == QMessageBox::NoToAll)
                continue;
            // What is left after both kinds of No and Yes is a cancel, such as a closed box.
            if (answer != QMessageBox::Yes && answer != QMessageBox::YesToAll)
                return false;
        }
        // The folder is tested for every file, since WholeFile makes no missing folders and the
        // target may vanish during the run.
        if (!source.isFile() || !target.exists()
            || !copyFileContents(source.absoluteFilePath(), destination.absoluteFilePath())) {
            showCopyError(source.absoluteFilePath(), destination.absoluteFilePath());
            return false;
        }
    }
    return true;
}

bool renameFileChecked(const QString &oldPath, const QString &newPath)
{
    const QString name = QFileInfo(newPath).fileName();
    // One character, or a run of dots followed by one character.
    static const QRegularExpression tooShort(QRegularExpression::anchoredPattern(QStringLiteral("(^[\\.\\/]+)*.")),
                                             QRegularExpression::CaseInsensitiveOption);
    // The pattern must cover the whole name: "a", "..a" and "..." match and are refused, while
    // "ab" and ".ab" go on to the second test. Only the last part of newPath is judged, not its
    // folders.
    if (tooShort.match(name).hasMatch() || name != ToSafeFileName(name))
        return false;
    return QFile::rename(oldPath, newPath);
}
