#include <platform/win32/MultipleRunDetector.h>

#include <platform/win32/RuntimeFolder.h>

#include <QDir>
#include <QFileInfo>
#include <QtDebug>

namespace kub::skpr::etc {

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
    const QString folder = QFileInfo(lockFilePath).path();
    if (!makePrivateFolder(folder))
        qWarning() << "Cannot take the single-instance lock: no private folder of this user at" << folder;
    else if (!lock.tryLock(0) && lock.error() != QLockFile::LockFailedError)
        qWarning() << "Cannot take the single-instance lock" << lockFilePath << lock.error();
}

QString MultipleRunDetector::defaultLockFilePath()
{
    return QDir(privateProgramFolder()).filePath(QStringLiteral("VORAN Tonalis for QN-4T MultipleRunDetector.lock"));
}

} // namespace kub::skpr::etc

#include "moc_MultipleRunDetector.cpp"
