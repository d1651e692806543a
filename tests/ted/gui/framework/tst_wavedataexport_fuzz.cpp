// The wave data export on mutated inputs: wave set files under odd names and with broken
// contents, sample files of any length or none, and offset settings that are no address. Every
// export ends; the image holds exactly each wave's bytes and the fill the log names, every wave
// lies inside the image, and nothing is written beside the outputs asked for. The export of this
// executable is built with the address and undefined-behaviour sanitizers where the compiler has
// them.

#include <tests/support/Mutation.h>
#include <tests/support/TestFiles.h>
#include <tests/support/TestMain.h>

#include <ted/data/EditorSettings.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/gui/framework/form/WaveDataExport.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace kub::ted::data;

namespace {

// Each round writes and exports a few small waves.
constexpr int kRounds = 50;

QList<quint64> numbersBefore(const QByteArray &source, const char *parameter)
{
    QList<quint64> numbers;
    const QRegularExpression line(QStringLiteral("(\\d+), // %1\\n").arg(QLatin1String(parameter)));
    for (auto it = line.globalMatch(QString::fromLatin1(source)); it.hasNext();)
        numbers << it.next().captured(1).toULongLong();
    return numbers;
}

QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

QStringList workFolders()
{
    return QDir::temp().entryList({QStringLiteral("tonalis_WaveOut_*")}, QDir::Dirs | QDir::NoDotAndDotDot);
}

} // namespace

class TestWaveDataExportFuzz : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void mutatedInputs();

private:
    QTemporaryDir temp_;
};

void TestWaveDataExportFuzz::initTestCase()
{
    PsItemStringTable::instance().addBuiltInItems();
    // The export's work folders go to a temporary folder of this test's own, so that a test run
    // beside it that checks the system's temporary folder for them never sees these.
    QVERIFY(temp_.isValid());
    qputenv("TMPDIR", QFile::encodeName(temp_.path()));
    QCOMPARE(QDir::tempPath(), temp_.path());
}

void TestWaveDataExportFuzz::mutatedInputs()
{
    const QByteArray names[] = {"Grand", "NA", "a.b.c", "..", "tab\there", "Fl\xc3\xbcgel", " ", "x"};
    const QByteArray formats[] = {"PCM", "EDPCM", "Lossless", "ETC", "Lossless EDPCM", ""};
    const QByteArray offsets[] = {"0", "3FFFF00", "FFFFFFFF", "3FFFFF8", "zz", "-1", "0x100", "1234567890ABCDEF"};
    QRandomGenerator random(15108);
    const QStringList before = workFolders();
    int waves = 0;
    QElapsedTimer clock;
    clock.start();
    for (int round = 0; round < kRounds; ++round) {
        QTemporaryDir folder;
        const QDir root(folder.path());
        QVERIFY(root.mkpath(QStringLiteral("sets")) && root.mkpath(QStringLiteral("samples")) &&
                root.mkpath(QStringLiteral("out")));
        EditorSettings::instance()->values[QStringLiteral("WaveDataOffsetAdr")] =
            QString::fromLatin1(mutated(offsets[random.bounded(int(std::size(offsets)))], random, 2));
        QStringList sets;
        QSet<QString> samples;
        for (int w = 1 + random.bounded(4); w > 0; --w) {
            // A name a file can have: no separator, no NUL.
            QByteArray name = mutated(names[random.bounded(int(std::size(names)))], random, 2);
            name.replace('/', '_').replace('\0', '_');
            const QByteArray format = formats[random.bounded(int(std::size(formats)))];
            const QByteArray set = mutated("|WAVEPARAM_WAVE_FORMAT|0\t" + format + '\n', random, 1 + random.bounded(3));
            const QString setPath = root.filePath(QStringLiteral("sets/%1.%2.waveparam").arg(QString::fromUtf8(name)).arg(w));
            writeFile(setPath, set);
            sets << setPath;
            if (random.bounded(5) == 0)
                continue; // no sample file
            QByteArray bytes(random.bounded(700), Qt::Uninitialized);
            for (char &b : bytes)
                b = char(random.bounded(256));
            const char *suffix = format.contains("EDPCM") ? "_e" : format.contains("Lossless") ? "_l" : "";
            const QString sample = QStringLiteral("samples/%1%2.wavedata").arg(QString::fromUtf8(name), QLatin1String(suffix));
            writeFile(root.filePath(sample), bytes);
            samples << sample;
        }
        waves += int(sets.size());
        try {
            exportWaveData(sets, root.filePath(QStringLiteral("samples")), root.filePath(QStringLiteral("out")),
                           root.filePath(QStringLiteral("ps_wavedata.c")), root.filePath(QStringLiteral("fill.log")),
                           nullptr);
        } catch (...) {
            QFAIL("the export failed on inputs it can read");
        }

        const QByteArray image = fileContents(root.filePath(QStringLiteral("out/wavedata.bin")));
        const QByteArray source = fileContents(root.filePath(QStringLiteral("ps_wavedata.c")));
        const QList<quint64> addresses = numbersBefore(source, "WAVEDATA_INFO_ADDRESS");
        const QList<quint64> sizes = numbersBefore(source, "WAVEDATA_INFO_SIZE");
        QCOMPARE(addresses.size(), sets.size());
        QCOMPARE(sizes.size(), sets.size());
        quint64 end = 0;
        quint64 waveBytes = 0;
        for (qsizetype i = 0; i < sets.size(); ++i) {
            // In list order, one after the other, each inside the image.
            QVERIFY(addresses.at(i) >= end);
            end = addresses.at(i) + sizes.at(i);
            QVERIFY(end <= quint64(image.size()));
            waveBytes += sizes.at(i);
        }
        // Whatever is not a wave's is fill the log names.
        quint64 fill = 0;
        const QList<QByteArray> lines = fileContents(root.filePath(QStringLiteral("fill.log"))).split('\n');
        QVERIFY(lines.last().isEmpty());
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            const QList<QByteArray> fields = lines.at(i).split('\t');
            QVERIFY2(fields.size() >= 3, lines.at(i).constData());
            QVERIFY(fields.at(fields.size() - 2) == "byBank" || fields.at(fields.size() - 2) == "byLossless" ||
                    fields.at(fields.size() - 2) == "byBinDiv");
            fill += fields.last().toULongLong();
        }
        QCOMPARE(waveBytes + fill, quint64(image.size()));
        QStringList expected{QStringLiteral("fill.log"), QStringLiteral("out/wavedata.bin"), QStringLiteral("ps_wavedata.c")};
        for (const QString &set : std::as_const(sets))
            expected << root.relativeFilePath(set);
        expected += QStringList(samples.cbegin(), samples.cend());
        expected.sort();
        QCOMPARE(filesUnder(root.path()), expected);
    }
    QCOMPARE(workFolders(), before);
    qInfo("%d mutated exports of %d waves, %lld ms", kRounds, waves, clock.elapsed());
}

TONALIS_TEST_GUILESS_MAIN(TestWaveDataExportFuzz)
#include "tst_wavedataexport_fuzz.moc"
