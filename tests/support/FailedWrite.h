#pragma once

// Checks that a writer keeps the old file when the system fails its write. write(path) writes the
// file at path and answers whether the writer reported a failure; fileName is the name it writes
// under. Over an old file in a folder of its own, after prepare(path), when given, has made ready
// what must not run under the fault, failing(folder, run) runs the write under a fault of the
// system and answers what run() did: the failure is reported, the old file is byte for byte as it
// was and nothing else is left beside it.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using FailingRun = std::function<bool(const QString &folder, const std::function<bool()> &run)>;

inline void checkFailedWrite(const std::function<bool(const QString &path)> &write, const QString &fileName,
                             const FailingRun &failing, const std::function<void(const QString &path)> &prepare = {})
{
    QTemporaryDir folder;
    const QString path = folder.filePath(fileName);
    const QByteArray old = "the old file\n";
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
    }
    if (prepare)
        prepare(path);
    QVERIFY2(failing(folder.path(), [&] { return write(path); }), "the failure was not reported");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), old);
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{fileName});
}
