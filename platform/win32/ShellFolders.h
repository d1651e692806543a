#pragma once

// The user's Documents folder and the mounted volumes, where Windows has its shell folders and
// drive letters.

#include <QFileInfoList>
#include <QList>
#include <QString>

#include <functional>

// The user's Documents folder; "My Documents" below the home folder when the system names none.
QString documentsFolder();

struct MountedVolume {
    QString rootPath; // where the volume is mounted, "/" separators
    QString label;    // the file system's label, "" when it has none
};
using MountedVolumeList = QList<MountedVolume>;

// The mounted, ready volumes the program offers, the drives of Windows.
MountedVolumeList mountedVolumes();
// Replaces the system's list, for tests; an empty function brings the system's list back.
void setMountedVolumeSource(std::function<MountedVolumeList()> source);

// The roots of the mounted volumes, in the order of mountedVolumes().
QFileInfoList driveList();
// The label of the volume mounted at rootPath; "" when it has none or no volume is mounted there.
QString volumeLabel(const QString &rootPath);
