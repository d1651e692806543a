// File and name utilities, the free-space query and the replace checkers.

#include <platform/win32/FileSystem.h>
#include <platform/win32/WholeFile.h>
#include <sk/source/etc/GenericChecker.h>
#include <sk/source/file/FileUtil.h>
#include <tests/support/TestMain.h>

#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kub::skpr::file;

namespace {

// A failed QVERIFY returns from this helper alone, so the calling test is marked as failed but
// runs on without the file. The QFile closes when the helper returns, which puts the content on
// disk before the caller looks.
void touch(const QString &path, const QByteArray &content = {})
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

class TestFileUtil : public QObject
{
    Q_OBJECT

private slots:
    void uniqueFilePath();
    // Qt Test does not run a slot ending in _data as a test: it calls it to fill the table for the
    // slot of the same name without the ending, which then runs once per row.
    void longNamesFitASave_data();
    void longNamesFitASave();
    void uniqueRandomFilePath_data();
    void uniqueRandomFilePath();
    void copyFileIntoDir();
    void removeDirContents();
    void workFolder();
    void safeFileName_data();
    void safeFileName();
    void deviceCharacters_data();
    void deviceCharacters();
    void diskFreeSpace();
    void alwaysYes();
};

void TestFileUtil::uniqueFilePath()
{
    QTemporaryDir folder;
    const QDir dir(folder.path());
    touch(dir.filePath("Song.ZSQ"));
    touch(dir.filePath("Song(2).ZSQ"));
    // Song.ZSQ and Song(2).ZSQ are taken, so the first free number is 3. Numbering starts at 2
    // because the bare name counts as the first.
    QCOMPARE(UniqueFilePath(dir, "Song", ".ZSQ", false), dir.absoluteFilePath("Song(3).ZSQ"));
    QCOMPARE(UniqueFilePath(dir, "Tone", ".ZTN", false), dir.absoluteFilePath("Tone.ZTN"));
    // With false as the last argument the name is only worked out and no file is made, so a second
    // call could get the same name.
    QVERIFY(!QFile::exists(dir.filePath("Tone.ZTN")));
    QCOMPARE(UniqueFileName(dir, "Song", ".ZSQ", true), "Song(3).ZSQ");
    QVERIFY(QFile::exists(dir.filePath("Song(3).ZSQ")));
    // The call with true has created Song(3).ZSQ and so reserved the name; that moves the next
    // free number on to 4.
    QCOMPARE(UniqueFileName(dir, "Song", ".ZSQ", false), "Song(4).ZSQ");
}

void TestFileUtil::longNamesFitASave_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("expected");
    // The suffix takes 4 bytes, so 244 one-byte characters make exactly the 248 bytes that
    // longNamesFitASave allows. With the 7 bytes of the temporary name that comes to 255, the
    // usual limit for one file name.
    QTest::newRow("fits as it is") << QString(244, u'a') << QString(244, u'a') + ".ZSQ";
    QTest::newRow("one byte over") << QString(245, u'a') << QString(244, u'a') + ".ZSQ";
    // Two bytes a character: cut between characters, never inside one.
    QTest::newRow("umlauts") << QString(130, u'\u00fc') << QString(122, u'\u00fc') + ".ZSQ";
    // A character outside the basic plane goes as a whole pair.
    QString clefs;
    for (int i = 0; i < 70; ++i)
        clefs += QString::fromUcs4(U"\U0001D11E");
    // Each clef is 4 bytes in UTF-8 but two units in a QString. 61 clefs fill the 244 bytes, and
    // left() counts units, hence 2 * 61.
    QTest::newRow("surrogate pairs") << clefs << clefs.left(2 * 61) + ".ZSQ";
}

// Every name the helper gives can be written by a save, whose temporary name adds 7 bytes; the
// number and the suffix stay whole.
void TestFileUtil::longNamesFitASave()
{
    QFETCH(QString, base);
    QFETCH(QString, expected);
    QTemporaryDir folder;
    const QDir dir(folder.path());
    QCOMPARE(UniqueFileName(dir, base, ".ZSQ", true), expected);
    // The first call created its file, so the same base now needs a number. "(2)" costs 3 bytes
    // more, which leaves at most 241 bytes for the base.
    const QString second = UniqueFileName(dir, base, ".ZSQ", true);
    QVERIFY(second.endsWith("(2).ZSQ"));
    QVERIFY(QFile::encodeName(second).size() <= 248);
    // A name cut inside a surrogate pair would not survive encoding and decoding, so equality
    // shows that the cut fell between characters.
    QCOMPARE(QFile::decodeName(QFile::encodeName(second)), second);
    QVERIFY(writeWholeFile(dir.filePath(second), "x"));
}

void TestFileUtil::uniqueRandomFilePath_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("no prefix") << "" << "^[0-9A-F]{8}\\.SX4$";
    // The prefix counts towards the eight characters of the base name: one underscore leaves seven
    // random hex digits, two letters leave six.
    QTest::newRow("card audio") << "_" << "^_[0-9A-F]{7}\\.SX4$";
    QTest::newRow("two letters") << "AB" << "^AB[0-9A-F]{6}\\.SX4$";
}

void TestFileUtil::uniqueRandomFilePath()
{
    QFETCH(QString, prefix);
    QFETCH(QString, pattern);
    QTemporaryDir folder;
    const QDir dir(folder.path());
    const QString name = UniqueRandomFileName(dir, "SX4", true, prefix);
    QVERIFY2(QRegularExpression(pattern).match(name).hasMatch(), qPrintable(name));
    QVERIFY(QFile::exists(dir.filePath(name)));
    const QString path = UniqueRandomFilePath(dir, "SX4", false, prefix);
    QCOMPARE(QFileInfo(path).absolutePath(), dir.absolutePath());
    QVERIFY(!QFile::exists(path));
}

void TestFileUtil::copyFileIntoDir()
{
    QTemporaryDir source, target;
    const QDir from(source.path()), to(target.path());
    touch(from.filePath("a.b.c"), "abc");
    QVERIFY(CopyFileIntoDir(from.filePath("a.b.c"), to));
    QVERIFY(CopyFileIntoDir(from, "a.b.c", to));
    // Both overloads copy the same file, and the second copy must not replace the first. Its
    // number goes before the first dot, not the last, so a.b.c becomes a(2).b.c.
    QCOMPARE(to.entryList(QDir::Files, QDir::Name), (QStringList{"a(2).b.c", "a.b.c"}));
    QVERIFY(!CopyFileIntoDir(from.filePath("missing"), to));
    // A folder is refused as the source, and a target folder that does not exist makes the copy
    // fail.
    QVERIFY(!CopyFileIntoDir(source.path(), to));
    QVERIFY(!CopyFileIntoDir(from.filePath("a.b.c"), QDir(to.filePath("missing"))));
    QVERIFY(!CopyFileIntoDir(to, QStringList{from.filePath("a.b.c"), from.filePath("missing")}));
    // The list call reports failure for the missing file, but the file before it has been copied
    // by then, so a third file is there.
    QCOMPARE(to.entryList(QDir::Files).size(), 3);
}

void TestFileUtil::removeDirContents()
{
    QTemporaryDir folder;
    QDir dir(folder.path());
    QVERIFY(dir.mkpath("sub/deeper"));
    touch(dir.filePath("top.txt"));
    touch(dir.filePath("sub/deeper/inner.txt"));
    RemoveDirContents(dir);
    // Sub-folders go with everything in them, while the folder itself must stay.
    QVERIFY(dir.exists());
    QCOMPARE(dir.entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

void TestFileUtil::workFolder()
{
    QVERIFY(WorkDir().dirName().startsWith("vorankub_"));
    // The prefix "vorankub_" has 9 characters, and 32 more follow it.
    QCOMPARE(WorkDir().dirName().size(), 9 + 32);
    QTemporaryDir folder;
    const QDir source(folder.path());
    touch(source.filePath("phrase.mid"), "MThd");
    // The name is passed in and out: it goes in as a full path and comes back as the bare file
    // name inside the work folder.
    QString name = source.filePath("phrase.mid");
    const QString copy = CopyToWorkDir(source, name);
    QCOMPARE(name, "phrase.mid");
    QCOMPARE(copy, WorkDir().absoluteFilePath("phrase.mid"));
    // The bare name is now looked up in the source folder. An existing work copy is not
    // overwritten, and the empty string reports that.
    QCOMPARE(CopyToWorkDir(source, name), QString()); // the work copy exists already
    QVERIFY(QFileInfo(NewWorkFilePath()).fileName().endsWith(".tmp"));
    // Removal comes last because the checks above need the folder and the copy in it.
    RemoveWorkDir();
    QVERIFY(!WorkDir().exists());
}

void TestFileUtil::safeFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("safe");
    QTest::addColumn<bool>("plain"); // whether the name itself passes as a plain file name
    QTest::newRow("empty") << "" << "_" << false;
    QTest::newRow("dot") << "." << "_" << false;
    QTest::newRow("dot dot") << ".." << "_" << false;
    // A reserved device name passes as plain and is still changed, so IsPlainFileName alone does
    // not tell whether ToSafeFileName will leave a name as it is.
    QTest::newRow("reserved") << "Aux" << "Aux_" << true;
    QTest::newRow("reserved upper case") << "CON" << "CON_" << true;
    QTest::newRow("reserved port") << "com1" << "com1_" << true;
    QTest::newRow("not reserved") << "lpt10" << "lpt10" << true;
    // Only the whole name is compared with the reserved ones, so a suffix is enough to keep it
    // unchanged.
    QTest::newRow("reserved with suffix") << "con.txt" << "con.txt" << true;
    QTest::newRow("question mark") << "x?y" << "x_y" << true;
    QTest::newRow("separators") << "a/b:c" << "a_b_c" << false;
    QTest::newRow("every forbidden character") << "*?|\\/\":><" << "_________" << false;
    QTest::newRow("leading dot") << ".cfg" << "_cfg" << true;
    QTest::newRow("tab") << "a\tb" << "a_b" << false;
    QTest::newRow("line feed") << "ab\ncd.ZTN" << "ab_cd.ZTN" << false;
    // The length is given because the literal would otherwise end at the NUL; the same holds for
    // the NUL row of deviceCharacters_data.
    QTest::newRow("NUL") << QString::fromLatin1("a\0b.ZTN", 7) << "a_b.ZTN" << false;
    QTest::newRow("delete") << "a\x7F" << "a_" << false;
    // A bidirectional control shows a name other than it is: "\u202eNTZ.exe" reads "exe.ZTN".
    QTest::newRow("right-to-left override") << QStringLiteral("\u202eNTZ.exe") << "_NTZ.exe" << false;
    QTest::newRow("embeddings, overrides and their end")
            << QStringLiteral("a\u202Ab\u202Bc\u202Cd\u202De\u202E") << "a_b_c_d_e_" << false;
    QTest::newRow("isolates") << QStringLiteral("\u2066x\u2067y\u2068z\u2069") << "_x_y_z_" << false;
    QTest::newRow("direction marks") << QStringLiteral("\u200Ea\u200F") << "_a_" << false;
    QTest::newRow("Arabic letter mark") << QStringLiteral("1\u061C2.ZTN") << "1_2.ZTN" << false;
    // Their neighbours are text: the joiner inside an emoji, the narrow no-break space.
    QTest::newRow("joiner and narrow space") << QStringLiteral("a\u200Db\u202Fc") << QStringLiteral("a\u200Db\u202Fc")
                                             << true;
}

void TestFileUtil::safeFileName()
{
    QFETCH(QString, name);
    QFETCH(QString, safe);
    QFETCH(bool, plain);
    QCOMPARE(ToSafeFileName(name), safe);
    // Whatever goes in, the result must itself pass the check for a plain name.
    QVERIFY(IsPlainFileName(safe));
    QCOMPARE(IsPlainFileName(name), plain);
}

void TestFileUtil::deviceCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("device");
    QTest::newRow("printable") << " Grand~Piano!" << " Grand~Piano!";
    // Replacement goes by character, not by UTF-8 byte: ü and ß give one underscore each.
    QTest::newRow("umlauts") << "Grüße" << "Gr__e";
    QTest::newRow("tab") << "a\tb" << "a_b";
    // NUL becomes a space, unlike the other characters replaced in this table, which become
    // underscores.
    QTest::newRow("NUL") << QString::fromLatin1("a\0b", 3) << "a b";
    QTest::newRow("delete") << "a\x7F" << "a_";
}

void TestFileUtil::deviceCharacters()
{
    QFETCH(QString, text);
    QFETCH(QString, device);
    QCOMPARE(ToDeviceCharacters(text), device);
}

void TestFileUtil::diskFreeSpace()
{
    QTemporaryDir folder;
    const DiskFreeSpace space = getDiskFreeSpace(QDir(folder.path()));
    QVERIFY(space.freeBytesAvailable > 0);
    QVERIFY(space.totalBytes >= space.freeBytesAvailable);
    const DiskFreeSpace missing = getDiskFreeSpace(QDir(folder.filePath("missing")));
    // A failed query is reported as zeros in both fields, so a caller cannot tell it from a full
    // disk by freeBytesAvailable alone.
    QCOMPARE(missing.freeBytesAvailable, 0u);
    QCOMPARE(missing.totalBytes, 0u);
    touch(folder.filePath("file"));
    // The path of a regular file is refused like a missing folder, although the disk it lies on
    // has space.
    QCOMPARE(getDiskFreeSpace(QDir(folder.filePath("file"))).freeBytesAvailable, 0u);
}

void TestFileUtil::alwaysYes()
{
    kub::skpr::etc::AlwaysYesChecker checker;
    QSignalSpy waits(&checker, SIGNAL(waitRequired()));
    // The signal is named by a string, which is resolved at run time. Without this check a
    // misspelt name would also give the count of 0 expected below.
    QVERIFY(waits.isValid());
    QVERIFY(checker.check(QVariant()));
    QVERIFY(checker.check(QVariant(13)));
    QCOMPARE(waits.count(), 0);
}

TONALIS_TEST_MAIN(TestFileUtil)
#include "tst_fileutil.moc"
