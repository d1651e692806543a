#include <platform/win32/WholeFile.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <functional>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A temporary file (and an old file set aside) is named after its target, a dot and six random
// letters or digits, drawn again while the name is taken.
constexpr int kTemporaryAttempts = 100;
constexpr quint32 kSixBase36Digits = 2176782336u; // 36^6

// As deep as QSaveFile follows a chain of symbolic links.
constexpr int kLinkDepth = 128;

QString followedLinks(const QString &path)
{
    QFileInfo file(path);
    for (int depth = 0; depth < kLinkDepth && file.isSymLink(); ++depth)
        file.setFile(file.symLinkTarget());
    return file.isSymLink() ? path : file.filePath();
}

// The fresh name beside target that make (an exclusive create or link) took; empty, with errno
// saying why, when make failed otherwise.
QByteArray takeFreshName(const QByteArray &target, const std::function<int(const char *)> &make)
{
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        const quint32 suffix = QRandomGenerator::global()->bounded(kSixBase36Digits);
        const QByteArray name = target + '.' + QByteArray::number(suffix, 36).rightJustified(6, '0');
        if (make(name.constData()) >= 0)
            return name;
        if (errno != EEXIST)
            break;
    }
    return {};
}

// A file without a name in folder. It is named at the commit through /proc, so it is made only
// where /proc is there.
int openUnnamed(const QByteArray &folder, mode_t mode)
{
    if (::access("/proc/self/fd", X_OK) != 0) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
}

// What an open of an unnamed file answers on a volume (or a system) that has none, rather than a
// folder that takes no file at all.
bool noUnnamedFiles(int error)
{
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

} // namespace

WholeFile::WholeFile(const QString &path) : path_(path) {}

WholeFile::~WholeFile()
{
    discard();
}

bool WholeFile::open(OpenMode mode)
{
    if (isOpen())
        return false;
    failure_.clear();
    if (!(mode & WriteOnly) || (mode & (ReadOnly | Append | NewOnly | ExistingOnly)))
        return fail(EINVAL);
    const QFileInfo existing(path_);
    if (existing.isDir())
        return fail(EISDIR);
    if (existing.exists() && !existing.isWritable())
        return fail(EACCES);
    target_ = followedLinks(path_);
    if (!createTemporary())
        return false;
    return QIODevice::open(mode | Unbuffered);
}

bool WholeFile::createTemporary()
{
    const QByteArray target = QFile::encodeName(target_);
    struct stat old {};
    const bool replacing = ::stat(target.constData(), &old) == 0;
    // Until it has the old file's permissions, a replacement is the owner's alone.
    const mode_t mode = replacing ? 0600 : 0666;
    fd_ = openUnnamed(QFile::encodeName(QFileInfo(target_).absolutePath()), mode);
    unnamed_ = fd_ >= 0;
    if (fd_ < 0 && !noUnnamedFiles(errno))
        return fail(errno);
    if (fd_ < 0) {
        temporary_ = takeFreshName(target, [&](const char *name) {
            return fd_ = ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        });
        if (temporary_.isEmpty())
            return fail(errno);
    }
    // A volume without permission bits (a FAT memory card) refuses this; the file is written all
    // the same, as QSaveFile does.
    if (replacing)
        (void)::fchmod(fd_, old.st_mode & 0777);
    return true;
}

void WholeFile::close()
{
    discard();
    QIODevice::close();
}

bool WholeFile::isSequential() const
{
    return false;
}

qint64 WholeFile::size() const
{
    struct stat status {};
    return fd_ >= 0 && ::fstat(fd_, &status) == 0 ? qint64(status.st_size) : 0;
}

bool WholeFile::resize(qint64 length)
{
    if (fd_ < 0 || !failure_.isEmpty())
        return false;
    if (::ftruncate(fd_, off_t(length)) != 0)
        return fail(errno);
    return pos() <= length || seek(length);
}

qint64 WholeFile::readData(char *, qint64)
{
    return -1;
}

qint64 WholeFile::writeData(const char *data, qint64 length)
{
    if (fd_ < 0 || !failure_.isEmpty())
        return -1;
    for (qint64 done = 0; done < length;) {
        const ssize_t written = ::pwrite(fd_, data + done, size_t(length - done), off_t(pos() + done));
        if (written > 0)
            done += written;
        else if (written < 0 && errno == EINTR)
            continue;
        else {
            // Nothing taken and no reason given: the volume has no room left.
            fail(written < 0 ? errno : ENOSPC);
            return -1;
        }
    }
    return length;
}

bool WholeFile::finishWriting()
{
    if (!isOpen() || !failure_.isEmpty())
        return false;
    if (fd_ < 0)
        return true;
    if (!synced())
        return false;
    // An unnamed file would go with its last descriptor; a second one keeps it for the naming.
    if (unnamed_ && (held_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0)) < 0)
        return fail(errno);
    return closed();
}

bool WholeFile::commit()
{
    return isOpen() && !commitAll({this});
}

WholeFile *WholeFile::commitAll(const QList<WholeFile *> &files)
{
    WholeFile *failed = nullptr;
    for (WholeFile *file : files) {
        if (!file->finishWriting()) {
            failed = file;
            break;
        }
    }
    // Each new file is named just before it replaces its target, so that a process ended in
    // between leaves as little as it can.
    struct Step {
        QByteArray aside; // where the old file waits; empty when there was none
        bool replaced = false;
    };
    std::vector<Step> steps(files.size());
    for (qsizetype i = 0; !failed && i < files.size(); ++i) {
        WholeFile *file = files[i];
        const bool last = i + 1 == files.size();
        if (!file->named() || (!last && !file->movedAside(&steps[i].aside)) || !file->renamed())
            failed = file;
        else
            steps[i].replaced = true;
    }
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QByteArray target = QFile::encodeName(files[i]->target_);
        const Step &step = steps[i];
        if (failed && !step.aside.isEmpty())
            (void)::rename(step.aside.constData(), target.constData());
        else if (failed && step.replaced)
            (void)::unlink(target.constData());
        else if (!step.aside.isEmpty())
            (void)::unlink(step.aside.constData());
        if (!failed)
            files[i]->syncFolder();
        files[i]->discard();
        files[i]->QIODevice::close();
    }
    return failed;
}

bool WholeFile::synced()
{
    // EINVAL: the volume offers no sync; what it took is all it will hold.
    return ::fdatasync(fd_) == 0 || errno == EINVAL || fail(errno);
}

bool WholeFile::closed()
{
    // A network volume may report a failed write-back only here. The descriptor is gone either way.
    return ::close(std::exchange(fd_, -1)) == 0 || fail(errno);
}

bool WholeFile::named()
{
    if (!unnamed_)
        return true;
    const QByteArray held = "/proc/self/fd/" + QByteArray::number(held_);
    temporary_ = takeFreshName(QFile::encodeName(target_), [&](const char *name) {
        return ::linkat(AT_FDCWD, held.constData(), AT_FDCWD, name, AT_SYMLINK_FOLLOW);
    });
    if (temporary_.isEmpty())
        return fail(errno);
    unnamed_ = false;
    (void)::close(std::exchange(held_, -1));
    return true;
}

// The old file, where there is one, is renamed onto a fresh name made for it, so that nothing
// already there is replaced.
bool WholeFile::movedAside(QByteArray *aside)
{
    const QByteArray target = QFile::encodeName(target_);
    struct stat old {};
    if (::lstat(target.constData(), &old) != 0)
        return errno == ENOENT || fail(errno);
    const QByteArray name = takeFreshName(target, [](const char *name) {
        const int made = ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        return made < 0 ? made : ::close(made);
    });
    if (name.isEmpty())
        return fail(errno);
    if (::rename(target.constData(), name.constData()) != 0) {
        const int error = errno;
        (void)::unlink(name.constData());
        return fail(error);
    }
    *aside = name;
    return true;
}

bool WholeFile::renamed()
{
    if (::rename(temporary_.constData(), QFile::encodeName(target_).constData()) != 0)
        return fail(errno);
    temporary_.clear();
    return true;
}

// So that the new name, not only the new bytes, outlasts a crash. Its result is not reported: the
// target is already replaced, so a failure here cannot keep the old file, and after a crash the
// folder holds the old or the new file whole.
void WholeFile::syncFolder() const
{
    const int folder = ::open(QFile::encodeName(QFileInfo(target_).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    (void)::fsync(folder);
    (void)::close(folder);
}

void WholeFile::discard()
{
    if (fd_ >= 0)
        (void)::close(std::exchange(fd_, -1));
    if (held_ >= 0)
        (void)::close(std::exchange(held_, -1));
    if (!temporary_.isEmpty())
        (void)::unlink(temporary_.constData());
    temporary_.clear();
    unnamed_ = false;
}

void WholeFile::cancelWriting()
{
    if (isOpen())
        fail(ECANCELED);
}

QString WholeFile::failure() const
{
    return failure_;
}

bool WholeFile::fail(int error)
{
    if (failure_.isEmpty()) {
        failure_ = qt_error_string(error);
        setErrorString(failure_);
    }
    return false;
}

bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *failure)
{
    WholeFile file(path);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    if (!written && failure)
        *failure = file.failure();
    return written;
}
