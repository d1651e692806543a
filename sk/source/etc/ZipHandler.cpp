#include <sk/source/etc/ZipHandler.h>

#include <platform/win32/WholeFile.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace kub::skpr::etc::ZipHandler {

namespace {

// The library's comparison that ignores letter case on every platform.
constexpr int kIgnoreCase = 2;
// Entries are read in steps, so that a size the archive merely claims allocates nothing.
constexpr qint64 kReadStep = 64 * 1024;
constexpr int kNameBufferSize = 600;

QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(QFileInfo(path).absoluteFilePath());
}

// Opens the archive and makes the entry current; throws Error::Archive, leaving the archive open
// for the caller to close.
unzFile openAtEntry(const QString &archivePath, const QString &entryName)
{
    unzFile archive = openArchive(archivePath);
    if (!archive)
        throw Error::Archive;
    if (!locateEntry(archive, entryName)) {
        unzClose(archive);
        throw Error::Archive;
    }
    return archive;
}

// Runs job on the archive and closes it; a thrown Error::T becomes the result, anything else
// and a failed close become Error::Archive.
template <typename Job>
int withEntry(const QString &archivePath, const QString &entryName, Job job)
{
    unzFile archive = nullptr;
    int result = 0;
    try {
        archive = openAtEntry(archivePath, entryName);
        job(archive);
    } catch (Error::T error) {
        result = error;
    } catch (...) {
        result = Error::Archive;
    }
    if (archive && unzClose(archive) != UNZ_OK)
        result = Error::Archive;
    return result;
}

} // namespace

unzFile openArchive(const QString &archivePath)
{
    return unzOpen64(nativePath(archivePath).constData());
}

bool locateEntry(unzFile archive, const QString &entryName)
{
    return unzLocateFile(archive, entryName.toLocal8Bit().constData(), kIgnoreCase) == UNZ_OK;
}

zipFile createArchive(const QString &archivePath)
{
    return zipOpen64(nativePath(archivePath).constData(), APPEND_STATUS_CREATE);
}

bool addEntry(zipFile archive, const QString &entryName, const QByteArray &bytes)
{
    // Stamped with the local time of the save: an all-zero date reads as day 0 of 1980, which
    // archive tools show as an invalid date.
    const QDateTime now = QDateTime::currentDateTime();
    zip_fileinfo info{};
    info.tmz_date.tm_sec = uInt(now.time().second());
    info.tmz_date.tm_min = uInt(now.time().minute());
    info.tmz_date.tm_hour = uInt(now.time().hour());
    info.tmz_date.tm_mday = uInt(now.date().day());
    info.tmz_date.tm_mon = uInt(now.date().month() - 1);
    info.tmz_date.tm_year = uInt(now.date().year());
    if (zipOpenNewFileInZip(archive, entryName.toLocal8Bit().constData(), &info, nullptr, 0, nullptr, 0,
                            nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION)
        != ZIP_OK)
        return false;
    const bool written = zipWriteInFileInZip(archive, bytes.constData(), unsigned(bytes.size())) == ZIP_OK;
    return zipCloseFileInZip(archive) == ZIP_OK && written;
}

int extractEntry(const QString &archivePath, const QString &entryName, QByteArray &out, qint64 maxSize)
{
    out.clear();
    return withEntry(archivePath, entryName, [&out, maxSize](unzFile archive) {
        if (!readCurrentEntry(archive, out, maxSize)) {
            out.clear();
            throw Error::Archive;
        }
    });
}

int extractEntryToFile(const QString &archivePath, const QString &entryName, const QString &filePath)
{
    return withEntry(archivePath, entryName, [&filePath](unzFile archive) {
        if (const int result = writeCurrentEntryToFile(archive, filePath))
            throw Error::T(result);
    });
}

int extractAll(const QString &archivePath, const QString &directory)
{
    unzFile archive = openArchive(archivePath);
    if (!archive)
        return Error::Archive;
    int result = 0;
    for (int step = unzGoToFirstFile(archive); step == UNZ_OK && result == 0; step = unzGoToNextFile(archive))
        result = extractCurrentEntryToDir(archive, directory);
    if (unzClose(archive) != UNZ_OK)
        result = Error::Archive;
    return result;
}

bool readCurrentEntry(unzFile archive, QByteArray &out, qint64 maxSize)
{
    out.clear();
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    // Nothing beyond the declared size is ever asked for, so refusing a larger declaration bounds
    // what a read can inflate, whatever the compressed stream holds; an entry that inflates
    // beyond its declaration fails the CRC check of its declared bytes.
    if (info.uncompressed_size > quint64(maxSize))
        return false;
    if (unzOpenCurrentFile(archive) != UNZ_OK)
        return false;
    const qint64 size = qint64(info.uncompressed_size);
    QByteArray buffer;
    while (buffer.size() < size) {
        const qint64 step = std::min(kReadStep, size - buffer.size());
        const qsizetype at = buffer.size();
        buffer.resize(at + step);
        const int read = unzReadCurrentFile(archive, buffer.data() + at, unsigned(step));
        if (read <= 0) {
            buffer.truncate(at);
            break;
        }
        buffer.truncate(at + read);
    }
    // Closing checks the CRC, which the library computes only over a whole entry.
    const bool closed = unzCloseCurrentFile(archive) == UNZ_OK;
    if (!closed || buffer.size() != size)
        return false;
    out = buffer;
    return true;
}

int writeCurrentEntryToFile(unzFile archive, const QString &filePath)
{
    QByteArray bytes;
    if (!readCurrentEntry(archive, bytes))
        return Error::Archive;
    return writeWholeFile(filePath, bytes) ? 0 : int(Error::OutputFile);
}

bool currentEntryName(unzFile archive, QString &out)
{
    char name[kNameBufferSize] = {};
    // One byte stays zero, as the library does not end a name that fills the buffer.
    if (unzGetCurrentFileInfo64(archive, nullptr, name, sizeof name - 1, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    out = QString::fromLocal8Bit(name);
    return true;
}

bool isEntryNameInsideFolder(const QString &entryName)
{
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    if (entryName.isEmpty() || QDir::isAbsolutePath(entryName) || entryName.front() == u'\\')
        return false;
    return !entryName.split(separators).contains(QStringLiteral(".."));
}

int extractCurrentEntryToDir(unzFile archive, const QString &directory)
{
    QString name;
    if (!currentEntryName(archive, name) || !isEntryNameInsideFolder(name))
        return Error::Archive;
    return writeCurrentEntryToFile(archive, QDir(directory).filePath(name));
}

} // namespace kub::skpr::etc::ZipHandler
