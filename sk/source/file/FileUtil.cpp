/*
 * Finds names that are free in a folder, copies files under such names, and fills and empties a
 * work folder below the system's temporary folder. The functions build on each other:
 * UniqueFilePath supplies the target for CopyFileIntoDir, and UniqueRandomFilePath the one for
 * NewWorkFilePath. Two values outlive a call, both function-local statics: the work folder's name
 * and the date that SetToday stores for Today.
 */
#include <sk/source/file/FileUtil.h>

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace kub::skpr::file {

namespace {

QString workFolderName()
{
    // Translated on the first call and then kept, so the work folder stays the same even if a
    // translator is installed later.
    static const QString name = QCoreApplication::translate("FileUtil", "vorankub_78df195e012149ea8e9913a091ea4cf4");
    return name;
}

void createEmptyFile(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
}

QDate &fixedToday()
{
    // Starts as a null QDate, which is invalid, so Today follows the clock until SetToday stores a
    // valid date.
    static QDate date;
    return date;
}

} // namespace

QDate Today()
{
    return fixedToday().isValid() ? fixedToday() : QDate::currentDate();
}

void SetToday(const QDate &date)
{
    fixedToday() = date;
}

QString DatedFileBaseName(const QString &modelName)
{
    return modelName.trimmed() + QLatin1Char('_') + Today().toString(QStringLiteral("yyMMdd"));
}

QDir DirFromPath(const QString &path)
{
    return QDir(path);
}

QDir DirCopy(const QDir &directory)
{
    return QDir(directory);
}

QDir WorkDir()
{
    return QDir(QDir(QDir::tempPath()).filePath(workFolderName()));
}

QString NewWorkFilePath()
{
    return QFileInfo(UniqueRandomFilePath(WorkDir(), QStringLiteral("tmp"), true)).absoluteFilePath();
}

QString CopyToWorkDir(const QDir &source, QString &name)
{
    // "sub/a.bin" becomes "a.bin", and that bare name serves both the lookup in source and the
    // target.
    name = QFileInfo(name).fileName();
    const QDir work = WorkDir();
    if (!work.exists())
        work.mkpath(QStringLiteral("."));
    const QString target = work.absoluteFilePath(name);
    // QFile::copy doesn't overwrite, so a name already present in the work folder also gives the
    // empty result.
    return QFile::copy(source.absoluteFilePath(name), target) ? target : QString();
}

void RemoveWorkDir()
{
    QDir work = WorkDir();
    // The contents go first because rmdir removes only an empty folder.
    RemoveDirContents(work);
    work.rmdir(work.absolutePath());
}

void RemoveDirContents(const QDir &directory)
{
    // The list is complete before anything is deleted, and NoSymLinks keeps symbolic links out of
    // it, so the recursion doesn't follow one into another folder.
    const QFileInfoList entries = directory.entryInfoList(
        QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::AllDirs | QDir::Files | QDir::Drives, QDir::DirsFirst);
    QDir folder(directory);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir()) {
            RemoveDirContents(QDir(entry.absoluteFilePath()));
            folder.rmdir(entry.fileName());
        } else {
            folder.remove(entry.fileName());
        }
    }
}

QString UniqueFilePath(const QDir &directory, const QString &baseName, const QString &suffix, bool create)
{
    for (int n = 1;; ++n) {
        // A long base name gives way so that the name, its number and its suffix can be saved.
        const QString tail = n == 1 ? suffix : QStringLiteral("(%1)%2").arg(n).arg(suffix);
        // The base is fitted again for each number because the tail grows: "(10)" is one character
        // longer than "(9)".
        const QString path = directory.absoluteFilePath(FitFileBaseName(baseName, tail) + tail);
        if (QFileInfo::exists(path))
            continue;
        if (!create)
            return path;
        // Created only when still free, so a file that appeared meanwhile is never emptied; a
        // folder that takes no file gives the path all the same and its writer fails.
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || !QFileInfo::exists(path))
            return path;
    }
}

QString UniqueFileName(const QDir &directory, const QString &baseName, const QString &suffix, bool create)
{
    return QFileInfo(UniqueFilePath(directory, baseName, suffix, create)).fileName();
}

QString UniqueRandomFilePath(const QDir &directory, const QString &suffix, bool create, const QString &prefix)
{
    QString path;
    do {
        // Id128 gives 32 hexadecimal digits without braces or dashes; a prefix "AB" leaves room
        // for the first 6 of them.
        const QString digits = QUuid::createUuid().toString(QUuid::Id128).left(8 - prefix.size());
        path = directory.absoluteFilePath((prefix + digits).toUpper() + QLatin1Char('.') + suffix);
    } while (QFileInfo::exists(path));
    if (create)
        createEmptyFile(path);
    return path;
}

QString UniqueRandomFileName(const QDir &directory, const QString &suffix, bool create, const QString &prefix)
{
    return QFileInfo(UniqueRandomFilePath(directory, suffix, create, prefix)).fileName();
}

bool CopyFileIntoDir(const QString &sourcePath, const QDir &target)
{
    const QFileInfo source(sourcePath);
    if (source.isDir() || !source.exists() || !target.exists())
        return false;
    // baseName ends at the first dot and completeSuffix holds the rest, so a second copy of
    // "a.tar.gz" becomes "a(2).tar.gz".
    const QString path = UniqueFilePath(target, source.baseName(), QLatin1Char('.') + source.completeSuffix(), false);
    return QFile::copy(source.absoluteFilePath(), path);
}

bool CopyFileIntoDir(const QDir &source, const QString &fileName, const QDir &target)
{
    return CopyFileIntoDir(source.absoluteFilePath(fileName), target);
}

bool CopyFileIntoDir(const QDir &target, const QStringList &sourcePaths)
{
    bool all = true;
    // The copy stands left of the && so that one failure doesn't stop the remaining paths from
    // being tried; an empty list gives true.
    for (const QString &path : sourcePaths)
        all = CopyFileIntoDir(path, target) && all;
    return all;
}

QString ToDeviceCharacters(const QString &text)
{
    QString device = text;
    // Works on UTF-16 units, so a character stored as a surrogate pair becomes two underscores.
    for (QChar &c : device) {
        if (c == QChar(u'\0'))
            c = QLatin1Char(' ');
        else if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            c = QLatin1Char('_');
    }
    return device;
}

} // namespace kub::skpr::file
