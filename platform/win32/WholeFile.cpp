#include <platform/win32/WholeFile.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A temporary file is named after its target, a dot and six random letters or digits, drawn
// again while the name is taken.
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
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        const quint32 suffix = QRandomGenerator::global()->bounded(kSixBase36Digits);
        temporary_ = target + '.' + QByteArray::number(suffix, 36).rightJustified(6, '0');
        // Until it has the old file's permissions, a replacement is the owner's alone.
        fd_ = ::open(temporary_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replacing ? 0600 : 0666);
        if (fd_ >= 0) {
            // A volume without permission bits (a FAT memory card) refuses this; the file is
            // written all the same, as QSaveFile does.
            if (replacing)
                (void)::fchmod(fd_, old.st_mode & 0777);
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    const int error = errno;
    temporary_.clear();
    return fail(error);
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
    return fd_ < 0 || (synced() && closed());
}

bool WholeFile::commit()
{
    if (!isOpen())
        return false;
    const bool written = finishWriting() && renamed();
    if (written)
        syncFolder();
    discard();
    QIODevice::close();
    return written;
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
    if (!temporary_.isEmpty())
        (void)::unlink(temporary_.constData());
    temporary_.clear();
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
