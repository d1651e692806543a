// Mutated FIR coefficient table files into their reader: every file is taken whole or refused
// with the line it stopped at; what was taken holds one word of the table's digits per row and
// comes back unchanged when written out in the file's form and read again. The reader of this
// executable is built with the address and undefined-behaviour sanitizers where the compiler has
// them.

#include <ted/gui/editors/dsp/FirTableFile.h>
#include <tests/support/Mutation.h>
#include <tests/support/TestFiles.h>
#include <tests/support/TestMain.h>

#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using kub::ted::gui::FirTableFile;

namespace {

constexpr int kRounds = 1000;
// Small tables, so that a mutation often leaves a file the reader takes.
constexpr int kWords = 4;
constexpr int kWordBits = 20;

QByteArray tableText(const QString &name, const QStringList &values)
{
    QByteArray text = "// " + name.toLatin1() + "\n{\n";
    for (const QString &value : values)
        text += "    0x" + value.toLatin1() + ",\n";
    return text + "};\n";
}

} // namespace

class TestFirTableFuzz : public QObject
{
    Q_OBJECT

private slots:
    void mutatedTableFiles();
};

void TestFirTableFuzz::mutatedTableFiles()
{
    QTemporaryDir folder;
    const QDir dir(folder.path());
    const QString mutant = dir.filePath(QStringLiteral("mutant.txt"));
    const QString rewritten = dir.filePath(QStringLiteral("rewritten.txt"));
    const QByteArray seeds[] = {
        tableText(QStringLiteral("LPF A"), {"12345", "0", "FFFFF", "00001"}) +
            tableText(QStringLiteral("LPF B"), {"1", "2", "3", "4"}),
        "{ 0x1, // first\n  16,\r\n  // band 1, low\n0x000FFFFF,\n}\n// unnamed? no: two //names// here\n{\n1,\n2,\n3,\n4,\n}",
    };
    static const QRegularExpression word(QStringLiteral("^[0-9A-F]{1,%1}$").arg(kWordBits / 4));
    QRandomGenerator random(12107);
    int taken = 0;
    QElapsedTimer clock;
    clock.start();
    for (int round = 0; round < kRounds; ++round) {
        const QByteArray bytes = mutated(seeds[round % 2], random, 6);
        writeFile(mutant, bytes);
        const FirTableFile file = FirTableFile::read(mutant, kWords, kWordBits);
        QVERIFY(file.result != FirTableFile::ReadError);
        if (file.result == FirTableFile::FormatError) {
            QVERIFY(file.names.isEmpty() && file.values.isEmpty());
            QVERIFY(file.errorLine.startsWith(QLatin1String("line ")));
            continue;
        }
        QCOMPARE(file.values.size(), file.names.size() * kWords);
        for (const QString &value : file.values)
            QVERIFY2(word.match(value).hasMatch(), qPrintable(value));
        QByteArray again;
        for (qsizetype t = 0; t < file.names.size(); ++t)
            again += tableText(file.names.at(t), file.values.mid(t * kWords, kWords));
        writeFile(rewritten, again);
        const FirTableFile reread = FirTableFile::read(rewritten, kWords, kWordBits);
        QCOMPARE(reread.result, FirTableFile::Ok);
        QCOMPARE(reread.names, file.names);
        QCOMPARE(reread.values, file.values);
        ++taken;
    }
    QVERIFY(taken > kRounds / 20);
    // A file that is not there is a read error, not an empty table.
    QCOMPARE(FirTableFile::read(dir.filePath(QStringLiteral("missing.txt")), kWords, kWordBits).result,
             FirTableFile::ReadError);
    qInfo("%d mutated table files, %d taken, %lld ms", kRounds, taken, clock.elapsed());
}

TONALIS_TEST_GUILESS_MAIN(TestFirTableFuzz)
#include "tst_firtable_fuzz.moc"
