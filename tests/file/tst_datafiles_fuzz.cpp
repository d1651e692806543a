// Mutated data files into every parser: each one is accepted or refused with a result code,
// never a crash or a read outside the file. The parsers of this executable are built with the
// address sanitizer where the compiler has it, and every image sits in a heap block of exactly
// its size, so a read one byte past the end fails the run.

#include <sk/source/data/DataCategories.h>
#include <sk/source/data/Vk451Info.h>
#include <sk/source/file/CardAudioControlFile.h>
#include <sk/source/file/CommonFormatFile.h>
#include <sk/source/file/DataFileSendCheck.h>
#include <sk/source/file/KtFile.h>
#include <tests/file/DataFileImages.h>
#include <tests/support/Mutation.h>
#include <tests/support/TestMain.h>

#include <QElapsedTimer>
#include <QTest>

#include <memory>

using namespace kub::skpr::data;
using namespace kub::skpr::file;
using namespace datafiletest;

namespace {

class FuzzFormatFile : public CommonFormatFile
{
public:
    QString formatId() const override { return QStringLiteral("FUZZ"); }
    const DataCategory *category() const override { return PhraseDataCategory::instance(); }
};

// The image copied into a heap block of exactly its size, read through a raw-data QByteArray.
int parseExactly(AbstractFile &file, const QByteArray &image)
{
    const auto block = std::make_unique<char[]>(size_t(image.size()));
    std::copy(image.cbegin(), image.cend(), block.get());
    return file.parse(QByteArray::fromRawData(block.get(), image.size()));
}

QByteArray commonFormatImage(QRandomGenerator &random)
{
    QByteArray image("FUZZQN-4T   ", 12);
    const QByteArray body(random.bounded(64), 'b');
    image.append(datafiletest::withWord(QByteArray(4, '\0'), 0, quint32(body.size())));
    image.append(260, '\0');
    return image + body;
}

} // namespace

class TestDataFilesFuzz : public QObject
{
    Q_OBJECT

private slots:
    void mutatedFiles();
    void mutatedCardControlFiles();
};

void TestDataFilesFuzz::mutatedFiles()
{
    QRandomGenerator random(20240611);
    currentKeyboardInfo = KeyboardInfo::defaultInfo();
    const QList<const DataCategory *> categories{
        MelodyDataCategory::instance(), DrumDataCategory::instance(), LayerToneDataCategory::instance(),
        PatchDataCategory::instance(),  SpecDataCategory::instance(), ArpeggioDataCategory::instance(),
        PhraseDataCategory::instance(), SongDataCategory::instance()};
    QList<QByteArray> seeds{
        single("ZTN", 3, 3, QByteArray(40, 't')),   table("ZDR", 3, {{3, "tone"}, {6, QByteArray(30, 'd')}}),
        table("ZLT", 4, {{9, "layer"}, {3, "tn"}}), single("ZPF", 3, 2, QByteArray(64, 'p')),
        single("ZST", 0, 42, "spec"),                single("ZAR", 4, 34, QByteArray(20, 'a')),
        single("ZPH", 3, 35, "PVOR"),                single("ZSQ", 3, 36, QByteArray())};
    for (const DataCategory *category : categories)
        seeds.append(category->emptyTemplateData(0));
    // Entry tables in the other order than the numbering levels.
    seeds << table("ZDR", 3, {{6, QByteArray(30, 'd')}, {3, "tone"}}) << table("ZLT", 4, {{9, "layer"}, {3, "tn"}});

    QElapsedTimer clock;
    clock.start();
    int accepted = 0, rounds = 0;
    for (; rounds < 4000; ++rounds) {
        currentKeyboardInfo = KeyboardInfo::all().at(random.bounded(3));
        const int kind = random.bounded(int(categories.size()));
        // Mostly a seed of the kind (a small file or its empty template); sometimes another
        // kind's file, which must be refused cleanly.
        const int matching = kind + (random.bounded(2) ? int(categories.size()) : 0);
        const QByteArray &seed = seeds[random.bounded(4) == 0 ? random.bounded(int(seeds.size())) : matching];
        QByteArray image = mutated(seed, random, 3);
        // Half of the images get a matching CRC, so that the checks behind it are reached too.
        const int payloadStart = image.mid(8, 1) == QByteArray(1, '\1') ? 40 : 28;
        if (random.bounded(2) == 0 && image.size() >= payloadStart)
            image = withCrc(image, payloadStart);
        const auto file = categories[kind]->createFile();
        const int result = parseExactly(*file, image);
        QVERIFY(result == 0 || result == 3);
        if (result == 0) {
            ++accepted;
            QByteArray out;
            file->serialise(out);
            const auto again = categories[kind]->createFile();
            QCOMPARE(again->parse(out), 0);
            // Every body lands on the category of its own entry.
            const auto *dataFile = dynamic_cast<const KtFile *>(file.get());
            const QList<int> ids = categories[kind]->numberingCategoryIds();
            const auto items = categories[kind]->transferItems(*file, random.bounded(10));
            QVERIFY(items.isEmpty() || items.size() == ids.size());
            for (qsizetype i = 0; i < items.size(); ++i) {
                QCOMPARE(items[i].categoryId, ids[i]);
                QCOMPARE(items[i].data, firstEntryOfEachId({ids[i]}, dataFile->entries()).value(0).body);
            }
        }
        int checked = -1;
        parseDataFileForSend(categories[kind], "QN-4T", image, &checked);
        QVERIFY(checked >= 0 && checked <= 5);

        FuzzFormatFile common;
        const int commonResult = parseExactly(common, mutated(commonFormatImage(random), random, 3));
        QVERIFY(commonResult == 0 || commonResult == 3);
    }
    QVERIFY(accepted > 0);
    qInfo("%d mutated files, %d accepted, %lld ms", rounds, accepted, clock.elapsed());
}

// The card's control file comes from outside as much as a data file: whatever it holds, it parses
// or is refused, and no name in it leads out of the card's folder.
void TestDataFilesFuzz::mutatedCardControlFiles()
{
    QRandomGenerator random(20240612);
    QByteArray entry(32, '\0');
    entry.replace(0, 8, "../REC01");
    entry.replace(8, 3, "SX4");
    entry[11] = 2;
    entry.replace(20, 12, "Piano       ");
    QByteArray resource = entry;
    resource.replace(0, 8, QByteArray(":REC01\0\0", 8)); // Qt takes a leading ":" as a resource path
    const QByteArray current = CardAudioControlFile::CurrentEntry(false, 3).toRecord();
    const QByteArray seeds[] = {entry + QByteArray(32, '\0') + entry + current, resource + entry + current};
    const QDir card(QStringLiteral("/card/audio"));
    int accepted = 0;
    for (int round = 0; round < 4000; ++round) {
        CardAudioControlFile file;
        const int result = parseExactly(file, mutated(seeds[round % 2], random, 6));
        QVERIFY(result == 0 || result == 3);
        if (result != 0)
            continue;
        ++accepted;
        QVERIFY(file.isValid());
        QByteArray out;
        file.serialise(out);
        CardAudioControlFile again;
        QCOMPARE(again.parse(out), 0);
        QCOMPARE(again.entries().size(), file.entries().size());
        for (const CardAudioControlFile::Entry &e : file.entries()) {
            const QString path = CardAudioControlFile::entryFilePath(card, e);
            QVERIFY2(path.isEmpty() || QFileInfo(path).absolutePath() == card.absolutePath(), qPrintable(path));
        }
    }
    QVERIFY(accepted > 0);
}

TONALIS_TEST_MAIN(TestDataFilesFuzz)
#include "tst_datafiles_fuzz.moc"
