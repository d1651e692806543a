#include "FileSystem.h"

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
