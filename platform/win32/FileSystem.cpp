#include <platform/win32/FileSystem.h>

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

DiskFreeSpace getDiskFreeSpace(const QDir &directory)
{
    const QFileInfo info(directory.absolutePath());
    if (!info.isDir())
        return {};
    const QStorageInfo volume(info.absoluteFilePath());
    if (!volume.isValid() || !volume.isReady())
        return {};
    return {quint64(qMax<qint64>(0, volume.bytesAvailable())), quint64(qMax<qint64>(0, volume.bytesTotal()))};
}

bool isReadOnlyFile(const QString &path)
{
    const QFileInfo info(path);
    // WriteUser says what the calling user may do, which for root is everything.
    constexpr QFile::Permissions anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return info.exists() && !(info.permissions() & anyWrite);
}

QFile::Permissions storedPermissions(const QString &path)
{
    // The *User flags describe the calling user; passing them back to setPermissions would grant
    // the owner what only root may do.
    constexpr QFile::Permissions storedPermissionBits = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
            | QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
            | QFile::ExeOther;
    return QFileInfo(path).permissions() & storedPermissionBits;
}

namespace {

// Windows sets the attributes of a link itself; here a mode change would reach the file the
// link points to, wherever that is, so links are left alone.
bool isProtectableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isSymLink();
}

} // namespace

void clearFileProtection(const QString &path)
{
    if (isProtectableFile(path))
        QFile::setPermissions(path, storedPermissions(path) | QFile::WriteOwner);
}

void setFileProtected(const QString &path)
{
    if (isProtectableFile(path))
        QFile::setPermissions(path,
                              storedPermissions(path) & ~(QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
}
