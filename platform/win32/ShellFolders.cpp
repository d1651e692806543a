/*
 * Finds the user's documents folder and lists the mounted volumes with their labels. driveList()
 * and volumeLabel() both go through mountedVolumes(), which asks the replaceable source first and
 * Qt's storage list otherwise. Nothing is cached, so each call sees the volumes as they are at
 * that moment.
 */
#include <platform/win32/ShellFolders.h>

#include <QDir>
#include <QStandardPaths>
#include <QStorageInfo>

namespace {

MountedVolumeList systemVolumes()
{
    MountedVolumeList volumes;
    for (const QStorageInfo &storage : QStorageInfo::mountedVolumes()) {
        if (storage.isValid() && storage.isReady())
            volumes.append({storage.rootPath(), storage.name()});
    }
    return volumes;
}

std::function<MountedVolumeList()> &volumeSource()
{
    static std::function<MountedVolumeList()> source;
    return source;
}

QString comparablePath(const QString &path)
{
    // Both sides of a comparison pass through here, so "/media/card/" and "/media/card" count as
    // one root. Only the text is tidied; symbolic links are not resolved.
    return QDir::cleanPath(QDir::fromNativeSeparators(path));
}

} // namespace

QString documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty())
        return documents;
    return QDir(QDir::homePath()).filePath(QStringLiteral("My Documents"));
}

MountedVolumeList mountedVolumes()
{
    const auto &source = volumeSource();
    // An empty std::function tests false, which selects the system's list.
    return source ? source() : systemVolumes();
}

void setMountedVolumeSource(std::function<MountedVolumeList()> source)
{
    volumeSource() = std::move(source);
}

QFileInfoList driveList()
{
    QFileInfoList roots;
    for (const MountedVolume &volume : mountedVolumes())
        roots.append(QFileInfo(volume.rootPath));
    return roots;
}

QString volumeLabel(const QString &rootPath)
{
    const QString root = comparablePath(rootPath);
    for (const MountedVolume &volume : mountedVolumes()) {
        if (comparablePath(volume.rootPath) == root)
            return volume.label;
    }
    return QString();
}
