#pragma once

// Reading entries of zip archives, and adding entries to a new one, over minizip. Archive paths
// and entry names reach the library in the local 8-bit encoding; entries are located without
// regard to letter case. Results: 0 success, 2 the archive or entry cannot be read, 3 the output
// file cannot be written.

#include <QByteArray>
#include <QString>

#include <minizip/unzip.h>
#include <minizip/zip.h>

namespace kub::skpr::etc::ZipHandler {

namespace Error {
enum T : int {
    Archive = 2,    // cannot open, locate, read whole, pass the CRC check or close
    OutputFile = 3, // cannot open the output file, or it took fewer bytes than the entry holds
};
} // namespace Error

// The largest entry read into memory. Package entries are whole data files, the largest of
// which (a song file, 32,162 bytes) stays well below it; an entry that claims more is refused
// before anything is inflated, so a crafted archive cannot exhaust memory.
inline constexpr qint64 MaxEntrySize = 64 * 1024;

int extractEntry(const QString &archivePath, const QString &entryName, QByteArray &out,
                 qint64 maxSize = MaxEntrySize);
int extractEntryToFile(const QString &archivePath, const QString &entryName, const QString &filePath);
// Every entry, from the first, under its stored name into directory; stops at the first failure.
// A name that would land outside directory ("../x", "/x") is an archive failure.
int extractAll(const QString &archivePath, const QString &directory);

// On an open archive, the current entry; false for an entry larger than maxSize.
bool readCurrentEntry(unzFile archive, QByteArray &out, qint64 maxSize = MaxEntrySize);
int writeCurrentEntryToFile(unzFile archive, const QString &filePath);
bool currentEntryName(unzFile archive, QString &out);
int extractCurrentEntryToDir(unzFile archive, const QString &directory);
// The archive's own entry names are outside input: no absolute path and no ".." step, with
// either separator, as the archive may come from Windows.
bool isEntryNameInsideFolder(const QString &entryName);

unzFile openArchive(const QString &archivePath);
// Makes the entry current; false when the archive has none of that name.
bool locateEntry(unzFile archive, const QString &entryName);
zipFile createArchive(const QString &archivePath);
// Adds one deflated entry with no date, attributes or comment; false when any step fails.
bool addEntry(zipFile archive, const QString &entryName, const QByteArray &bytes);

} // namespace kub::skpr::etc::ZipHandler
