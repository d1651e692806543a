#include <platform/win32/RuntimeFolder.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace kub::skpr::etc {

QString organisationName()
{
    return QStringLiteral("VORAN/LBQ/TonalisQN4T");
}

QString privateProgramFolder()
{
    // Beside the settings file, which QSettings puts in the same folder of the configuration folder.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/')
           + organisationName() + QLatin1String("/run");
}

bool makePrivateFolder(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    if (!QDir().mkpath(QFileInfo(path).path()) || (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST))
        return false;
    // Checked after the mkdir, whether it made the folder or found it: a folder (or a link)
    // someone else put there first is never used, and nothing is made in it.
    struct stat status {};
    if (::lstat(native.constData(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid())
        return false;
    // The user's own folder with other rights (restored from a copy, or a mask that took the
    // owner's) is made private again rather than stopping every start.
    return (status.st_mode & 07777) == 0700 || ::chmod(native.constData(), 0700) == 0;
}

void useRuntimeFolder()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const QString folder = privateProgramFolder();
    if (makePrivateFolder(folder))
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
}

} // namespace kub::skpr::etc
