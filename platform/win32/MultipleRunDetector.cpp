#include <platform/win32/MultipleRunDetector.h>

#include <platform/win32/RuntimeFolder.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kub::skpr::etc {

namespace {

// About the size of a lock file's contents (process id, program, host, machine and boot ids).
constexpr qsizetype kLockFileSize = 128;
// A lock file nobody holds that is younger than this may be one a starting copy is writing.
constexpr qint64 kStartingLockMs = 2000;

QString withReason(const QString &path, const char *what, int error)
{
    return path + QStringLiteral(": ") + QLatin1String(what) + QStringLiteral(": ") + qt_error_string(error);
}

// Whether the file was written so lately that a copy may be writing it still (or the clock was
// set back meanwhile).
bool isStarting(const struct stat &status)
{
    const qint64 modified = qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000;
    return std::llabs(QDateTime::currentMSecsSinceEpoch() - modified) < kStartingLockMs;
}

} // namespace

MultipleRunDetector::MultipleRunDetector(QObject *parent)
    : MultipleRunDetector(defaultLockFilePath(), parent)
{
}

MultipleRunDetector::MultipleRunDetector(const QString &lockFilePath, QObject *parent)
    : QObject(parent)
    , lock(lockFilePath)
{
    // A running copy keeps its lock however long it runs; only a lock whose process is gone is stale.
    lock.setStaleLockTime(0);
    if (makePrivateFolder(QFileInfo(lockFilePath).path(), &failure_))
        takeLock(lockFilePath);
}

void MultipleRunDetector::takeLock(const QString &path)
{
    if (lock.tryLock(0))
        return;
    if (lock.error() != QLockFile::LockFailedError)
        noteLockFileFailure(path);
    else if (removeUnheldLock(path) && !lock.tryLock(0) && lock.error() != QLockFile::LockFailedError)
        noteLockFileFailure(path);
}

bool MultipleRunDetector::removeUnheldLock(const QString &path)
{
    // QLockFile takes over a lock of this machine whose process is gone, but neither one it cannot
    // read (cut short by a crash before its contents reached the disk) nor one it cannot remove (a
    // read-only home). A running copy holds its lock file locked for as long as it runs, so a file
    // nobody holds is no running copy's.
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT; // its copy has ended meanwhile
    bool removed = false;
    struct stat status {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &status) == 0 && !isStarting(status)) {
        removed = ::unlink(native.constData()) == 0;
        if (!removed)
            failure_ = withReason(path, "left by a copy that ended, cannot be removed", errno);
    }
    ::close(fd);
    return removed;
}

void MultipleRunDetector::noteLockFileFailure(const QString &path)
{
    // QLockFile tells no more than "permission" or "unknown": a file made and written beside it
    // the same way gets the system's own reason.
    QByteArray probe = QFile::encodeName(path) + ".XXXXXX";
    const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
    if (fd < 0) {
        failure_ = withReason(path, "cannot be made", errno);
        return;
    }
    const QByteArray contents(kLockFileSize, '\n');
    const bool written = ::write(fd, contents.constData(), size_t(contents.size())) == contents.size();
    const int error = errno;
    ::close(fd);
    ::unlink(probe.constData());
    failure_ = written ? path + QStringLiteral(": cannot be made") : withReason(path, "cannot be written", error);
}

QString MultipleRunDetector::defaultLockFilePath()
{
    return QDir(privateProgramFolder())
            .filePath(QStringLiteral("VORAN Tonalis for QN-4T MultipleRunDetector ") + machineKey()
                      + QStringLiteral(".lock"));
}

QString MultipleRunDetector::machineKey()
{
    return machineKey(QSysInfo::machineUniqueId(), QSysInfo::machineHostName());
}

QString MultipleRunDetector::machineKey(const QByteArray &machineId, const QString &hostName)
{
    QString key = QString::fromLatin1(machineId.trimmed());
    if (key.isEmpty())
        key = hostName.trimmed();
    key.truncate(64);
    for (QChar &c : key) {
        const bool kept = (c.unicode() < 128 && c.isLetterOrNumber()) || c == u'-' || c == u'_' || c == u'.';
        if (!kept)
            c = u'_';
    }
    return key.isEmpty() ? QStringLiteral("local") : key;
}

} // namespace kub::skpr::etc

#include "moc_MultipleRunDetector.cpp"
