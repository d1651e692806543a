#include <platform/win32/MultipleRunDetector.h>

#include <QDir>
#include <QStandardPaths>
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
    if (!lock.tryLock(0) && lock.error() != QLockFile::LockFailedError)
        qWarning() << "Cannot take the single-instance lock" << lockFilePath << lock.error();
}

QString MultipleRunDetector::defaultLockFilePath()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return QString();
    return QDir(runtime).filePath(QStringLiteral("VORAN Tonalis for QN-4T MultipleRunDetector.lock"));
}

} // namespace kub::skpr::etc

#include "moc_MultipleRunDetector.cpp"
