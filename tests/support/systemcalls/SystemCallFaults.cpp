#include <tests/support/systemcalls/SystemCallFaults.h>

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The call that fails (-1: none) and the folder, with a closing slash, whose files it fails for.
// The folder is set before the call is, so other threads never read it half written.
std::atomic<int> failingCall{-1};
char failingFolder[PATH_MAX];
std::atomic<int> failures{0};

bool failsHere(int fd, SystemCallFault::Call call)
{
    if (failingCall.load() != call)
        return false;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY)
        return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[PATH_MAX];
    const ssize_t length = ::readlink(link, path, sizeof path - 1);
    if (length <= 0)
        return false;
    path[length] = '\0';
    return std::strncmp(path, failingFolder, std::strlen(failingFolder)) == 0;
}

template<typename Function>
Function systemCall(const char *name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

int failed()
{
    ++failures;
    errno = EIO;
    return -1;
}

int syncOrFail(int fd, SystemCallFault::Call call, int (*real)(int))
{
    return failsHere(fd, call) ? failed() : real(fd);
}

} // namespace

extern "C" int fsync(int fd)
{
    static const auto real = systemCall<int (*)(int)>("fsync");
    return syncOrFail(fd, SystemCallFault::Sync, real);
}

extern "C" int fdatasync(int fd)
{
    static const auto real = systemCall<int (*)(int)>("fdatasync");
    return syncOrFail(fd, SystemCallFault::Sync, real);
}

extern "C" int close(int fd)
{
    static const auto real = systemCall<int (*)(int)>("close");
    const bool fails = failsHere(fd, SystemCallFault::Close);
    const int result = real(fd);
    return fails && result == 0 ? failed() : result;
}

SystemCallFault::SystemCallFault(Call call, const QString &folder)
{
    const QByteArray canonical = QFile::encodeName(QFileInfo(folder).canonicalFilePath()) + '/';
    Q_ASSERT(canonical.size() > 1 && canonical.size() < qsizetype(sizeof failingFolder));
    std::strncpy(failingFolder, canonical.constData(), sizeof failingFolder - 1);
    failures = 0;
    failingCall = call;
}

SystemCallFault::~SystemCallFault()
{
    failingCall = -1;
}

int SystemCallFault::failed() const
{
    return failures.load();
}
