#include <platform/win32/WholeFile.h>

#include <cerrno>

WholeFile::WholeFile(const QString &path) : QSaveFile(path) {}

bool WholeFile::open(OpenMode mode)
{
    const bool opened = QSaveFile::open(mode | Unbuffered);
    if (!opened)
        failure_ = errorString();
    return opened;
}

QString WholeFile::failure() const
{
    return failure_.isEmpty() ? errorString() : failure_;
}

qint64 WholeFile::writeData(const char *data, qint64 length)
{
    errno = 0;
    const qint64 written = QSaveFile::writeData(data, length);
    if (written != length && failure_.isEmpty()) {
        // A write cut short by a full volume or a size limit reports no error of its own; the
        // system's reason is the one its last call left.
        failure_ = error() != NoError ? errorString() : qt_error_string(errno ? errno : EIO);
        cancelWriting();
    }
    return written;
}

bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *failure)
{
    WholeFile file(path);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    if (!written && failure)
        *failure = file.failure();
    return written;
}
