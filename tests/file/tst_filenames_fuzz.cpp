// Mutated names through the file-name helpers, as names typed, read from the instrument or taken
// from a file would come: the safe name and every shortened form of it stay in the folder they
// are joined to, hold no control character, fit a save and can be created there. The helpers of
// this executable are built with the address and undefined-behaviour sanitizers where the
// compiler has them.

#include <platform/win32/FileNames.h>
#include <tests/support/Mutation.h>
#include <tests/support/TestMain.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

constexpr int kRounds = 3000;
// Creating a file costs more than the rules: every so many rounds one is created.
constexpr int kCreateEvery = 10;

bool holdsControlCharacter(const QString &name)
{
    return std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

// The bytes read as a name in one of the ways names reach the program: UTF-8 text, Latin-1 text
// (every byte a character, the control characters too) or raw UTF-16 units (lone surrogates too).
QString nameOf(const QByteArray &bytes, int way)
{
    switch (way) {
    case 0: return QString::fromUtf8(bytes);
    case 1: return QString::fromLatin1(bytes);
    default: return QString(reinterpret_cast<const QChar *>(bytes.constData()), bytes.size() / 2);
    }
}

} // namespace

class TestFileNamesFuzz : public QObject
{
    Q_OBJECT

private slots:
    void mutatedNamesStayInTheirFolder();
};

void TestFileNamesFuzz::mutatedNamesStayInTheirFolder()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QDir folder(root.filePath(QStringLiteral("in/data")));
    QVERIFY(folder.mkpath(QStringLiteral(".")));
    const QByteArray seeds[] = {
        "../../x", "AC/DC Piano", "a:b", "ab\ncd.ZTN", QByteArray("a\0b.ZTN", 7), "_\x7F", "CON", "..",
        ".hidden", "Fl\xc3\xbcgel \xf0\x9d\x84\x9e", QByteArray("Piano/").repeated(42).left(250), "  \\\\server\\x",
    };
    // A bare suffix, a numbered copy's tail and none.
    const QString tails[] = {QStringLiteral(".ZTN"), QStringLiteral("(12).tone"), QString()};
    QRandomGenerator random(4130);
    int created = 0;
    QElapsedTimer clock;
    clock.start();
    for (int round = 0; round < kRounds; ++round) {
        const QByteArray &seed = seeds[round % std::size(seeds)];
        const QString name = nameOf(mutated(seed, random, 8), random.bounded(3));
        const QString safe = ToSafeFileName(name);
        QVERIFY2(IsPlainFileName(safe), qPrintable(safe));
        for (const QString &tail : tails) {
            const QString fitted = FitFileBaseName(safe, tail);
            QVERIFY(!fitted.isEmpty());
            QVERIFY(safe.startsWith(fitted));
            const QString fileName = fitted + tail;
            QVERIFY2(IsPlainFileName(fileName) && !holdsControlCharacter(fileName), qPrintable(fileName));
            QVERIFY(FileNameBytes(fileName) <= kMaxSavedFileNameBytes);
            const QString path = folder.filePath(fileName);
            QCOMPARE(QFileInfo(path).absolutePath(), folder.absolutePath());
            if (round % kCreateEvery != 0)
                continue;
            QFile file(path);
            QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
            file.close();
            QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden).size(), 1);
            QVERIFY(file.remove());
            ++created;
        }
    }
    // Nothing was left anywhere, in the folder or above it.
    QCOMPARE(QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("in")});
    QCOMPARE(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    qInfo("%d mutated names, %d files created, %lld ms", kRounds, created, clock.elapsed());
}

TONALIS_TEST_GUILESS_MAIN(TestFileNamesFuzz)
#include "tst_filenames_fuzz.moc"
