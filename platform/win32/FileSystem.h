#pragma once

// The volume and file-attribute queries of the file code, answered from Qt's file system view.

#include <QDir>
#include <QFile>
#include <QString>

struct DiskFreeSpace {
    quint64 freeBytesAvailable = 0; // bytes the calling user may still write
    quint64 totalBytes = 0;
};

// The volume that holds directory; both fields 0 when the directory does not exist or the volume
// cannot be asked.
DiskFreeSpace getDiskFreeSpace(const QDir &directory);

// Whether an existing file carries the read-only attribute, which here is a file without any
// write permission bit. Missing files are not read-only.
bool isReadOnlyFile(const QString &path);

// The permission bits the file itself carries, without the flags that describe the calling user.
QFile::Permissions storedPermissions(const QString &path);

// The protection of the memory card's files. Hidden and system attributes do not exist here, so
// only the write permissions are changed. A missing file is left alone; nothing is reported.
// Gives the owner write permission back (lifts the read-only attribute).
void clearFileProtection(const QString &path);
// Takes every write permission away (sets the read-only attribute).
void setFileProtected(const QString &path);
