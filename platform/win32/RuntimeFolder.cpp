#include <platform/win32/RuntimeFolder.h>

#include <QDir>
#include <QFile>

#include <array>
#include <cerrno>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kub::skpr::etc {

QString fallbackRuntimeFolder()
{
    const uid_t user = geteuid();
    passwd entry{};
    passwd *found = nullptr;
    std::array<char, 4096> buffer{};
    QString name = QString::number(user);
    if (getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        name = QFile::decodeName(found->pw_name);
    return QDir::tempPath() + QLatin1String("/runtime-") + name;
}

bool makePrivateRuntimeFolder(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    if (mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    // Checked after the mkdir, whether it made the folder or found it: a mask that took the
    // owner's rights, or a folder (or link) someone else put there first, fails the same way.
    struct stat status {};
    return lstat(native.constData(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == geteuid()
           && (status.st_mode & 0777) == 0700;
}

void useFallbackRuntimeFolder()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const QString folder = fallbackRuntimeFolder();
    if (makePrivateRuntimeFolder(folder))
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
}

} // namespace kub::skpr::etc
