#pragma once

// What stands at a folder's place before the program asks for it: what the user, or another local
// account where the place is shared (the temporary folder), may have left there.

#include <QDir>
#include <QFile>
#include <QString>

#include <array>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

enum class FolderPlace { Missing, Folder, AnotherAccountsFolder, File, LinkToPrivateFolder };

// Another local account; only root can give it a folder.
constexpr uid_t kAnotherAccount = 12345;

// Puts place at path, a folder with mode where it is one (a link names a private folder beside
// it, "<path>.real"); false when that cannot be done here.
inline bool prepareFolderPlace(const QString &path, FolderPlace place, int mode = 0700)
{
    const QByteArray native = QFile::encodeName(path);
    switch (place) {
    case FolderPlace::Missing: return true;
    case FolderPlace::Folder:
    case FolderPlace::AnotherAccountsFolder:
        if (::mkdir(native.constData(), 0700) != 0 || ::chmod(native.constData(), mode_t(mode)) != 0)
            return false;
        return place == FolderPlace::Folder || ::chown(native.constData(), kAnotherAccount, kAnotherAccount) == 0;
    case FolderPlace::File: {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
    }
    case FolderPlace::LinkToPrivateFolder:
        return ::mkdir(QFile::encodeName(path + ".real").constData(), 0700) == 0
               && QFile::link(path + ".real", path);
    }
    return false;
}

// What the place at path is, to see that nothing changed it: kind, mode, owner and what a folder
// holds.
inline QString folderPlaceState(const QString &path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return QStringLiteral("missing");
    const QStringList held = S_ISDIR(status.st_mode)
                                     ? QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                            | QDir::NoDotAndDotDot)
                                     : QStringList();
    return QStringLiteral("type %1 mode %2 owner %3 holding [%4]")
            .arg(status.st_mode & S_IFMT, 0, 8)
            .arg(status.st_mode & 07777, 0, 8)
            .arg(status.st_uid)
            .arg(held.join(u','));
}

// Where Qt looks for a runtime folder when XDG_RUNTIME_DIR is not set: "<temporary
// folder>/runtime-<user name>" (the user id where the system knows no name).
inline QString qtFallbackRuntimeFolder(const QString &temporaryFolder)
{
    const uid_t user = ::geteuid();
    passwd entry{};
    passwd *found = nullptr;
    std::array<char, 4096> buffer{};
    QString name = QString::number(user);
    if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        name = QFile::decodeName(found->pw_name);
    return temporaryFolder + QLatin1String("/runtime-") + name;
}
