/*
 * Carries a file body between memory and a path or device, leaving the format to parse and
 * serialise, whose result codes are passed on. Loading reads everything before parsing. Saving to
 * a path builds the complete image and checks the target before anything is written.
 */
#include <sk/source/file/AbstractFile.h>

#include <platform/win32/FileSystem.h>
#include <platform/win32/WholeFile.h>
#include <sk/source/file/FileResult.h>

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace kub::skpr::file {

AbstractFile::~AbstractFile() = default;

void AbstractFile::setData(const QByteArray &body)
{
    data_.clear();
    data_.append(body);
}

QByteArray AbstractFile::data() const
{
    return data_;
}

int AbstractFile::headerSize() const
{
    return -1;
}

QString AbstractFile::description() const
{
    return QStringLiteral("Data File");
}

int AbstractFile::load(const QString &path)
{
    if (!QFileInfo::exists(path))
        return FileResult::ReadError;
    QFile file(QFileInfo(path).absoluteFilePath());
    return loadFromDevice(&file);
}

// Opens and closes the device itself, so it must arrive closed. The device is closed again whether
// or not parse succeeds.
int AbstractFile::loadFromDevice(QIODevice *device)
{
    if (!device->open(QIODevice::ReadOnly))
        return FileResult::ReadError;
    const QByteArray whole = device->readAll();
    const int result = parse(whole);
    device->close();
    return result;
}

int AbstractFile::save(const QString &path) const
{
    QByteArray image;
    const int result = serialise(image);
    if (result != FileResult::Ok)
        return result;
    const QFileInfo target(path);
    // The new image must fit beside the old file, whose own space is not counted as free.
    if (getDiskFreeSpace(target.absoluteDir()).freeBytesAvailable < quint64(image.size()))
        return FileResult::WriteError;
    // A read-only file is not replaced, as writing into it would fail on Windows.
    if (isReadOnlyFile(target.absoluteFilePath()))
        return FileResult::WriteError;
    // A full volume or a vanished folder leaves the old file whole.
    return writeWholeFile(target.absoluteFilePath(), image) ? result : int(FileResult::WriteError);
}

int AbstractFile::saveToDevice(QIODevice *device) const
{
    if (!device->open(QIODevice::WriteOnly))
        return FileResult::WriteError;
    QByteArray image;
    const int result = serialise(image);
    const bool written = device->write(image) == image.size();
    device->close();
    return written ? result : int(FileResult::WriteError);
}

// Swaps on any host, whatever its byte order: 0x11223344 becomes 0x44332211.
quint32 swapBytes32(quint32 value)
{
    return qbswap(value);
}

} // namespace kub::skpr::file
