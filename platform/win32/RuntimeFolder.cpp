#include <platform/win32/RuntimeFolder.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstdlib>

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

namespace {

// Makes folder and every missing folder above it, as QDir::mkpath does: 0, or the system's error
// number of the step that failed, so that the reason can be told.
int makeFolderPath(const QByteArray &folder)
{
    struct stat status {};
    if (::stat(folder.constData(), &status) == 0)
        return S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
    const qsizetype slash = folder.lastIndexOf('/');
    if (slash > 0) {
        if (const int error = makeFolderPath(folder.left(slash)))
            return error;
    }
    return ::mkdir(folder.constData(), 0777) == 0 || errno == EEXIST ? 0 : errno;
}

} // namespace

bool makePrivateFolder(const QString &path, QString *failure)
{
    const auto fail = [&](const QString &what) {
        if (failure)
            *failure = path + QStringLiteral(": ") + what;
        return false;
    };
    const auto failed = [&](const char *what, int error) {
        return fail(QLatin1String(what) + QStringLiteral(": ") + qt_error_string(error));
    };
    const QByteArray native = QFile::encodeName(path);
    if (const int error = makeFolderPath(QFile::encodeName(QFileInfo(path).path())))
        return failed("cannot be made", error);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return failed("cannot be made", errno);
    // Checked after the mkdir, whether it made the folder or found it: a folder (or a link)
    // someone else put there first is never used, and nothing is made in it.
    struct stat status {};
    if (::lstat(native.constData(), &status) != 0)
        return failed("cannot be read", errno);
    if (S_ISLNK(status.st_mode))
        return fail(QStringLiteral("a symbolic link, not a folder"));
    if (!S_ISDIR(status.st_mode))
        return fail(QStringLiteral("not a folder"));
    if (status.st_uid != ::geteuid())
        return fail(QStringLiteral("a folder of another account"));
    // The user's own folder with other rights (restored from a copy, or a mask that took the
    // owner's) is made private again rather than stopping every start.
    if ((status.st_mode & 07777) != 0700 && ::chmod(native.constData(), 0700) != 0)
        return failed("cannot be made private", errno);
    return true;
}

PrivateRunFolder::PrivateRunFolder()
{
    QByteArray name = QFile::encodeName(QDir::tempPath() + QStringLiteral("/tonalis-runtime-XXXXXX"));
    // Made 0700 at once: a folder made with fewer rights draws the toolkit's notice, and its
    // rights are never changed through a path another account may have replaced by then.
    const mode_t before = ::umask(077);
    const char *made = ::mkdtemp(name.data());
    ::umask(before);
    if (made)
        path_ = QFile::decodeName(name);
}

PrivateRunFolder::~PrivateRunFolder()
{
    // Nothing is put in it, and nothing else is ever removed: on a link, or on a folder holding
    // anything, this fails, and what stands there stays.
    if (!path_.isEmpty())
        ::rmdir(QFile::encodeName(path_).constData());
}

std::unique_ptr<PrivateRunFolder> useRuntimeFolder()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return nullptr;
    const QString folder = privateProgramFolder();
    if (makePrivateFolder(folder)) {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
        return nullptr;
    }
    // Left unset, the toolkit would warn and make its own fallback folder, for good.
    auto own = std::make_unique<PrivateRunFolder>();
    if (own->path().isEmpty())
        return nullptr;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(own->path()));
    return own;
}

} // namespace kub::skpr::etc
