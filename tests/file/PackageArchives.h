#pragma once

// Zip archives and files made up by the package tests.

#include "ZipHandler.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QTest>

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
