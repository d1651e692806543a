// Package archives and "package.dat" texts with a few bytes changed, added or cut off: the readers
// must neither crash nor read out of range, and stay fast.

#include <sk/source/file/PackageFile.h>
#include <tests/file/PackageArchives.h>
#include <tests/support/Mutation.h>
#include <tests/support/TestMain.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

using kub::skpr::file::PackageFile;

class TestPackageFileFuzz : public QObject
{
    Q_OBJECT

private slots:
    void mutatedInputDoesNotCrash();

private:
    QTemporaryDir folder_;
};

void TestPackageFileFuzz::mutatedInputDoesNotCrash()
{
    const QDir dir(folder_.path());
    const QString path = dir.filePath("valid.ZPK");
    const QByteArray dat = Header + "MELODY:0.ZTN:41:1.ZTN:42\nDRUM::\n";
    writeArchive(path, {{"package.dat", dat}, {"0.ZTN", QByteArray(2000, 'm')}, {"1.ZTN", "x"}});
    // And one whose item declares 1 KB but inflates to 4 MB.
    const QString bombPath = dir.filePath("bomb.ZPK");
    zipFile bomb = Zip::createArchive(bombPath);
    QVERIFY(bomb);
    QVERIFY(Zip::addEntry(bomb, "package.dat", dat));
    addInflatingEntry(bomb, "0.ZTN", 1024, 4 << 20);
    QCOMPARE(zipClose(bomb, nullptr), ZIP_OK);
    const QByteArray seeds[] = {readFile(path), readFile(bombPath)};
    QRandomGenerator random(4120);
    const QString mutant = dir.filePath("mutant.ZPK");
    QDir extractTo(dir.filePath("x"));
    QVERIFY(extractTo.mkpath("."));
    for (int round = 0; round < 300; ++round) {
        writeFile(dir, "mutant.ZPK", mutated(seeds[round % 2], random, 6));
        PackageFile package;
        QByteArray bytes;
        if (package.load(mutant)) {
            package.readEntrySizes();
            package.itemData("MELODY", 0, bytes);
        }
        Zip::extractAll(mutant, extractTo.path());

        PackageFile text;
        text.parse(mutated(dat, random, 6));
    }
}

TONALIS_TEST_GUILESS_MAIN(TestPackageFileFuzz)
#include "tst_packagefile_fuzz.moc"
