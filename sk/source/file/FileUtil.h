#pragma once

// Small stateless helpers around files and names: unique names in a folder, copying into a folder,
// emptying a folder, a private work folder, names made safe for Windows and for the instrument.

#include <platform/win32/FileNames.h>

#include <QDate>
#include <QDir>
#include <QString>
#include <QStringList>

namespace kub::skpr::file {

QDir DirFromPath(const QString &path);
QDir DirCopy(const QDir &directory);

// The program's own folder under the system's temporary folder; not created here.
QDir WorkDir();
// A new empty file with a random name in the work folder.
QString NewWorkFilePath();
// Copies the file named name (reduced to its file-name part in place) from source into the work
// folder; the new absolute path, or empty when the copy fails.
QString CopyToWorkDir(const QDir &source, QString &name);
void RemoveWorkDir();
// Deletes the folder's files and sub-folders; the folder itself stays.
void RemoveDirContents(const QDir &directory);

// The first of "base" + suffix, "base(2)" + suffix, ... not present in directory (suffix with
// its dot), base shortened where needed so that every such name can be saved
// (FitFileBaseName); creates it as an empty file when create is true, passing over a name that
// another writer takes meanwhile.
QString UniqueFilePath(const QDir &directory, const QString &baseName, const QString &suffix, bool create);
QString UniqueFileName(const QDir &directory, const QString &baseName, const QString &suffix, bool create);
// An 8.3-style name not present in directory: prefix (at most 8 characters) and upper-case
// hexadecimal digits up to 8 characters, "." and suffix.
QString UniqueRandomFilePath(const QDir &directory, const QString &suffix, bool create, const QString &prefix = {});
QString UniqueRandomFileName(const QDir &directory, const QString &suffix, bool create, const QString &prefix = {});

// Today's date for dated file names; tests fix it (an invalid date follows the clock again).
// GUI thread.
QDate Today();
void SetToday(const QDate &date);
// The trimmed model name, "_" and today's date as "yyMMdd" ("QN-4T_210107").
QString DatedFileBaseName(const QString &modelName);

// Copies under a unique name; false for a missing source, a folder, a missing target folder or a
// failed copy.
bool CopyFileIntoDir(const QString &sourcePath, const QDir &target);
bool CopyFileIntoDir(const QDir &source, const QString &fileName, const QDir &target);
bool CopyFileIntoDir(const QDir &target, const QStringList &sourcePaths);

// The Windows file-name rule lives with the other Windows stand-ins.
using ::ToSafeFileName;
// The text restricted to the instrument's printable ASCII: NUL becomes a space, any other
// character outside it "_"; the length stays.
QString ToDeviceCharacters(const QString &text);

} // namespace kub::skpr::file
