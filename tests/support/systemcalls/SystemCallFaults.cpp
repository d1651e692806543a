/*
 * Stands in for five C library calls and makes chosen ones fail. A living SystemCallFault sets its
 * bit in failingCalls and its folder in failingFolder; the replaced functions test these two, then
 * end in failed(), which counts the call and sets errno, or go on to the real function that
 * dlsym() finds. The folder is shared, so faults that live together must name the same one.
 */
#include <tests/support/systemcalls/SystemCallFaults.h>

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Sizes the counters by the last enumerator, 3 + 1 = 4: a kind added after UnnamedFile must take
// its place here.
constexpr int kCalls = SystemCallFault::UnnamedFile + 1;

// The calls that fail (a bit for each) and the folder, with a closing slash, whose files they fail
// for. The folder is set before a call is, so other threads never read it half written.
std::atomic<int> failingCalls{0};
char failingFolder[PATH_MAX];
std::atomic<int> failures[kCalls];

bool fails(SystemCallFault::Call call)
{
    return failingCalls.load() & (1 << call);
}

// The bit is tested first, so without a fault no further system call is made. A closed descriptor
// yields false, and the real call then reports it.
bool failsHere(int fd, SystemCallFault::Call call)
{
    if (!fails(call))
        return false;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY)
        return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[PATH_MAX];
    // readlink() writes no closing null, so one byte is kept back for it.
    const ssize_t length = ::readlink(link, path, sizeof path - 1);
    if (length <= 0)
        return false;
    path[length] = '\0';
    return std::strncmp(path, failingFolder, std::strlen(failingFolder)) == 0;
}

// Whether folder, a path, lies in the failing folder.
bool inFailingFolder(const char *folder)
{
    char resolved[PATH_MAX];
    if (!::realpath(folder, resolved))
        return false;
    const size_t length = std::strlen(resolved);
    // Room for the slash and the null. With the slash, "/tmp/a" matches the folder "/tmp/a/" while
    // "/tmp/ab" does not.
    if (length + 2 > sizeof resolved)
        return false;
    resolved[length] = '/';
    resolved[length + 1] = '\0';
    return std::strncmp(resolved, failingFolder, std::strlen(failingFolder)) == 0;
}

// Whether the folder that path names a file in lies in the failing folder.
bool nameInFailingFolder(const char *path)
{
    const char *slash = std::strrchr(path, '/');
    if (!slash)
        return inFailingFolder(".");
    char folder[PATH_MAX];
    // "/tmp/a/f" gives length 6, "/tmp/a"; for "/f" the length is 1, which keeps the root's slash.
    const size_t length = slash == path ? 1 : size_t(slash - path);
    if (length >= sizeof folder)
        return false;
    std::memcpy(folder, path, length);
    folder[length] = '\0';
    return inFailingFolder(folder);
}

template<typename Function>
Function systemCall(const char *name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

int failed(SystemCallFault::Call call, int error = EIO)
{
    ++failures[call];
    errno = error;
    return -1;
}

int syncOrFail(int fd, SystemCallFault::Call call, int (*real)(int))
{
    return failsHere(fd, call) ? failed(call) : real(fd);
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
    // Asked before the real close, since afterwards /proc/self/fd has no entry for the descriptor.
    const bool fails = failsHere(fd, SystemCallFault::Close);
    const int result = real(fd);
    return fails && result == 0 ? failed(SystemCallFault::Close) : result;
}

extern "C" int rename(const char *from, const char *to)
{
    static const auto real = systemCall<int (*)(const char *, const char *)>("rename");
    return fails(SystemCallFault::Rename) && nameInFailingFolder(to) ? failed(SystemCallFault::Rename) : real(from, to);
}

extern "C" int open(const char *path, int flags, ...)
{
    static const auto real = systemCall<int (*)(const char *, int, ...)>("open");
    // O_TMPFILE includes the O_DIRECTORY bit, so all its bits must match: a plain folder open is
    // not one.
    const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
    mode_t mode = 0;
    // Reading a mode that the caller did not pass would be undefined behaviour.
    if ((flags & O_CREAT) || unnamed) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    if (unnamed && fails(SystemCallFault::UnnamedFile) && inFailingFolder(path))
        return failed(SystemCallFault::UnnamedFile, EOPNOTSUPP);
    return real(path, flags, mode);
}

SystemCallFault::SystemCallFault(Call call, const QString &folder) : call_(call)
{
    const QByteArray canonical = QFile::encodeName(QFileInfo(folder).canonicalFilePath()) + '/';
    Q_ASSERT(canonical.size() > 1 && canonical.size() < qsizetype(sizeof failingFolder));
    Q_ASSERT(!fails(call));
    Q_ASSERT(failingCalls.load() == 0 || canonical == failingFolder);
    std::strncpy(failingFolder, canonical.constData(), sizeof failingFolder - 1);
    // Zeroed before the bit is set, so that a failure on another thread is not wiped out.
    failures[call] = 0;
    failingCalls |= 1 << call;
}

SystemCallFault::~SystemCallFault()
{
    failingCalls &= ~(1 << call_);
}

int SystemCallFault::failed() const
{
    return failures[call_].load();
}
