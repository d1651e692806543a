// Mutated list files and parameter-set text files into their readers: each one reads, and what
// was read comes back unchanged through a save and a new read wherever the format can hold it;
// reading never touches another file. The readers of this executable are built with the address
// and undefined-behaviour sanitizers where the compiler has them.

#include <ted/data/PsListFile.h>
#include <ted/data/TextLines.h>
#include <tests/support/Mutation.h>
#include <tests/support/TestMain.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using kub::ted::data::PsListFile;
using kub::ted::data::readKeyValueLines;
using kub::ted::data::writeTextLines;

namespace {

// Every round saves through a file that is synced to disk, so the rounds are few.
constexpr int kRounds = 200;

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestTextFilesFuzz : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void mutatedListFiles();
    void mutatedParameterSetFiles();

private:
    QTemporaryDir folder_;
    QString saved_; // a file saved before, which no read may change
    const QByteArray savedBytes_ = "Grand\nOrgan\n";
};

void TestTextFilesFuzz::init()
{
    saved_ = QDir(folder_.path()).filePath("saved.lst");
    writeBytes(saved_, savedBytes_);
}

// A list the program may rewrite gives every name back at its row, as long as each name is one
// the list can hold; a list with comments, groups or blanks is kept as the user's own.
void TestTextFilesFuzz::mutatedListFiles()
{
    const QDir dir(folder_.path());
    const QByteArray seeds[] = {"Grand\nE.Piano 2\n//NA\nFl\xc3\xbcgel\n",
                                "# my pianos\n$group Pianos\nGrand\n\nOrgan\r\n$group \nStrings\n"};
    QRandomGenerator random(7130);
    const QString mutant = dir.filePath("mutant.lst");
    const QString rewritten = dir.filePath("rewritten.lst");
    int rewrites = 0;
    QElapsedTimer clock;
    clock.start();
    for (int round = 0; round < kRounds; ++round) {
        const QByteArray bytes = mutated(seeds[round % 2], random, 6);
        writeBytes(mutant, bytes);
        PsListFile list;
        list.read(mutant);
        QCOMPARE(bytesOf(mutant), bytes);
        for (const auto &group : std::as_const(list.groups))
            QVERIFY(group.first >= 0 && group.first <= list.names.size());
        if (list.keepAsIs || !std::all_of(list.names.cbegin(), list.names.cend(), &PsListFile::canHold))
            continue;
        list.write(rewritten);
        PsListFile again;
        again.read(rewritten);
        QCOMPARE(again.names, list.names);
        QVERIFY(!again.keepAsIs);
        ++rewrites;
    }
    QCOMPARE(bytesOf(saved_), savedBytes_);
    QVERIFY(rewrites > kRounds / 10);
    qInfo("%d mutated lists, %d rewritten, %lld ms", kRounds, rewrites, clock.elapsed());
}

// Parameter-set text files: every file reads; the values it gave come back through a save and a
// new read, which is what the editor's unsaved buffer does with them.
void TestTextFilesFuzz::mutatedParameterSetFiles()
{
    const QDir dir(folder_.path());
    const QByteArray seeds[] = {"|TONE_TONE_NAME|0\tGrand Piano\n|TONE_TONE_LEVEL|0\t100\n3:1|TONE_X|2\tOn\n",
                                "0:1|DRUM_PITCH|0\t-12\r\n\tno key\nno value\t\nthree\tfields\there\n"};
    QRandomGenerator random(4110);
    const QString mutant = dir.filePath("mutant.tone");
    const QString resaved = dir.filePath("resaved.tone");
    int roundTrips = 0;
    QElapsedTimer clock;
    clock.start();
    for (int round = 0; round < kRounds; ++round) {
        const QByteArray bytes = mutated(seeds[round % 2], random, 6);
        writeBytes(mutant, bytes);
        const auto values = readKeyValueLines(mutant);
        QVERIFY(values);
        QCOMPARE(bytesOf(mutant), bytes);
        QStringList lines;
        bool holdable = true;
        for (auto it = values->cbegin(); it != values->cend(); ++it) {
            QVERIFY(!it.key().contains(u'\t') && !it.value().contains(u'\t'));
            QVERIFY(!it.key().contains(u'\n') && !it.value().contains(u'\n'));
            // A carriage return at a line's end is a line end of its own in this format.
            holdable = holdable && !it.value().endsWith(u'\r');
            lines << it.key() + u'\t' + it.value();
        }
        if (!holdable)
            continue;
        QVERIFY(writeTextLines(resaved, lines));
        QCOMPARE(readKeyValueLines(resaved), values);
        ++roundTrips;
    }
    QCOMPARE(bytesOf(saved_), savedBytes_);
    QVERIFY(roundTrips > kRounds / 2);
    qInfo("%d mutated sets, %d saved again, %lld ms", kRounds, roundTrips, clock.elapsed());
    // A file that is not there is the named failure, not an empty set.
    QVERIFY(!readKeyValueLines(dir.filePath("missing.tone")));
}

TONALIS_TEST_GUILESS_MAIN(TestTextFilesFuzz)
#include "tst_textfiles_fuzz.moc"
