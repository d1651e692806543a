/*
 * Builds zip archives and plain files on disk for tests and reads them back. writeArchive and
 * readArchive both use Entries, a list of name and bytes pairs in archive order, so what was
 * written can be compared with what is read. addInflatingEntry works on an archive the caller has
 * already opened and still has to close. A failed QVERIFY or QCOMPARE in the void helpers returns
 * from the helper only, so the calling test goes on.
 */
#pragma once

// Zip archives and files made up by the package tests.

#include <sk/source/etc/ZipHandler.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QTest>

#include <zlib.h>

#include <algorithm>

namespace Zip = kub::skpr::etc::ZipHandler;

using Entries = QList<QPair<QString, QByteArray>>;

inline const QByteArray Header = "VORAN KUB SOUNDKEEPER PACKAGE FILE\nVERSION:1\nMODELNAME:QN-4T\n";

inline void writeArchive(const QString &path, const Entries &entries)
{
    zipFile archive = Zip::createArchive(path);
    QVERIFY(archive);
    for (const auto &[name, bytes] : entries)
        QVERIFY(Zip::addEntry(archive, name, bytes));
    QCOMPARE(zipClose(archive, nullptr), ZIP_OK);
}

// Adds an entry of `inflated` zero bytes whose headers declare `declared` bytes and the CRC of
// all of them: a zip bomb when declared is small. The deflate stream is made in steps, so
// building it takes little memory whatever it inflates to.
inline void addInflatingEntry(zipFile archive, const QString &name, qint64 declared, qint64 inflated)
{
    const zip_fileinfo info{};
    // In raw mode minizip stores the bytes as given and takes size and CRC from the closing call,
    // which lets the two sizes differ.
    QCOMPARE(zipOpenNewFileInZip2(archive, name.toLatin1().constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                  Z_DEFLATED, Z_DEFAULT_COMPRESSION, 1 /* raw */),
             ZIP_OK);
    z_stream stream{};
    // Negative window bits give a bare deflate stream without zlib header and trailer, the form a
    // zip entry holds.
    QCOMPARE(deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    static const QByteArray zeros(1 << 20, '\0');
    QByteArray out(1 << 16, '\0');
    uLong crc = crc32(0, nullptr, 0);
    qint64 left = inflated;
    int status = Z_OK;
    // For 2.5 MiB the steps are 1, 1 and 0.5 MiB, the last with Z_FINISH; for 0 bytes the first
    // step already finishes.
    while (status != Z_STREAM_END) {
        const uInt step = uInt(std::min<qint64>(left, zeros.size()));
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.constData()));
        stream.avail_in = step;
        crc = crc32(crc, stream.next_in, step);
        left -= step;
        // A full output buffer means deflate may hold more, so it is drained before next_in moves
        // on.
        do {
            stream.next_out = reinterpret_cast<Bytef *>(out.data());
            stream.avail_out = uInt(out.size());
            status = deflate(&stream, left > 0 ? Z_NO_FLUSH : Z_FINISH);
            const uInt produced = uInt(out.size()) - stream.avail_out;
            QCOMPARE(zipWriteInFileInZip(archive, out.constData(), produced), ZIP_OK);
        } while (stream.avail_out == 0 && status != Z_STREAM_END);
    }
    deflateEnd(&stream);
    QCOMPARE(zipCloseFileInZipRaw(archive, uLong(declared), crc), ZIP_OK);
}

// An archive that cannot be opened gives an empty list, just as one without entries does.
inline Entries readArchive(const QString &path)
{
    Entries entries;
    unzFile archive = Zip::openArchive(path);
    if (!archive)
        return entries;
    for (int step = unzGoToFirstFile(archive); step == UNZ_OK; step = unzGoToNextFile(archive)) {
        QString name;
        QByteArray bytes;
        Zip::currentEntryName(archive, name);
        Zip::readCurrentEntry(archive, bytes);
        entries.append({name, bytes});
    }
    unzClose(archive);
    return entries;
}

// Returns the full path, or an empty string if the file cannot be opened.
inline QString writeFile(const QDir &folder, const QString &name, const QByteArray &bytes)
{
    QFile file(folder.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(bytes);
    return file.fileName();
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
