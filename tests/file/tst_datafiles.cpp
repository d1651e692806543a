// Data files, the common-format file, the file base's load and save, and the checks before a
// send.

#include <sk/source/data/DataCategories.h>
#include <sk/source/data/Vk451Info.h>
#include <sk/source/file/CommonFormatFile.h>
#include <sk/source/file/DataFileSendCheck.h>
#include <sk/source/file/FileResult.h>
#include <sk/source/file/KtDataFiles.h>
#include <sk/source/ps/PsCatalog.h>
#include <tests/file/DataFileImages.h>
#include <tests/support/TestMain.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace kub::skpr::file;
using namespace kub::skpr::data;
using namespace datafiletest;

// Makes the model pointer usable as a column type, so a data row can name the keyboard model its
// test function switches to.
Q_DECLARE_METATYPE(KeyboardInfo *)

namespace {

// Gives a null pointer when the category's file is not a KtFile. The callers dereference the
// result unchecked, so pass only ids whose category creates one. The file is created for the model
// in currentKeyboardInfo, so set that first.
QSharedPointer<KtFile> newFile(int categoryId)
{
    return DataCategory::fromCategoryId(categoryId)->createFile().dynamicCast<KtFile>();
}

// A file that can't be opened reads as empty bytes, just like an empty file. The placement lookup
// below relies on this for categories that have no placement file.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// WriteOnly truncates, so earlier content at the path is gone. A short write counts as failure.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file of the base class alone, for its defaults.
class PlainFile : public AbstractFile
{
public:
    void initialise() override {}
    int parse(const QByteArray &whole) override
    {
        setData(whole);
        return FileResult::Ok;
    }
    int serialise(QByteArray &out) const override
    {
        out = data_;
        return FileResult::Ok;
    }
    bool isValid() const override { return true; }
};

// The four letters of formatId() become the first four bytes of the header, and isValid() fails
// once a parsed file carries other letters there.
class TestFormatFile : public CommonFormatFile
{
public:
    QString formatId() const override { return QStringLiteral("TEST"); }
    const DataCategory *category() const override { return SongDataCategory::instance(); }
};

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. The plain numbers compared throughout are FileResult codes: 0 ok, 1 read, 2 write, 3
// format, 4 model name, 5 too large.
class TestDataFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void byteExactLayout();
    void emptyTemplates_data();
    void emptyTemplates();
    void emptyTemplatesHoldTheDefaults_data();
    void emptyTemplatesHoldTheDefaults();
    void emptyDataSize_data();
    void emptyDataSize();
    void malformed_data();
    void malformed();
    void ownerTakeOver();
    void setEntries();
    void incompleteTableIsNotWritten();
    void initialiseStampsTheModelsOwner_data();
    void initialiseStampsTheModelsOwner();

    void baseDefaults();
    void loadOfAMissingFile();
    void saveAndLoad();
    void failedSaveKeepsThePreviousFile_data();
    void failedSaveKeepsThePreviousFile();
    void saveIntoAFillingVolume();

    void commonFormat();
    void commonFormatRejects_data();
    void commonFormatRejects();

    void sendChecks_data();
    void sendChecks();
    void commandErrors_data();
    void commandErrors();
};

// Qt Test calls this before each row, so a test may switch the global model without affecting the
// next one. The _data slots run before it and must not count on the model it sets.
void TestDataFiles::init()
{
    currentKeyboardInfo = Vk451Info::instance();
}

// --- data files -------------------------------------------------------------------------------

void TestDataFiles::byteExactLayout()
{
    // In little-endian words after the 8 magic bytes: format 0 at 8, CRC at 12, owner 3 at 16,
    // category 34 (0x22) at 20, body length 4 at 24. The body "ABCD" starts at 28.
    const QByteArray arpeggio = QByteArray::fromHex("005a41524600000000000000a52017db03000000220000000400000041424344");
    auto file = newFile(34);
    file->setData("ABCD");
    QByteArray out;
    QCOMPARE(file->serialise(out), 0);
    QCOMPARE(out, arpeggio);
    // Ties the image builder to the literal bytes, so the later tests can build their input with
    // it.
    QCOMPARE(single("ZAR", 3, 34, "ABCD"), arpeggio);

    // Format 1 holds a table: the entry count 2 at 20, then one id and length pair per entry, (3,
    // 1) at 24 and (6, 2) at 32. The bodies follow from 40 in table order, "t" and then "dd".
    const QByteArray drum = QByteArray::fromHex(
        "005a445246000000010000007c12f7e7030000000200000003000000010000000600000002000000746464");
    file = newFile(6);
    QCOMPARE(file->parse(drum), 0);
    QCOMPARE(file->entries(), (QList<KtFile::Entry>{{3, "t"}, {6, "dd"}}));
    QCOMPARE(file->serialise(out), 0);
    QCOMPARE(out, drum);
    QCOMPARE(table("ZDR", 3, {{3, "t"}, {6, "dd"}}), drum);

    // The table's order is free and kept.
    const QByteArray drumFirst = table("ZDR", 3, {{6, "dd"}, {3, "t"}});
    QCOMPARE(file->parse(drumFirst), 0);
    QCOMPARE(file->entries(), (QList<KtFile::Entry>{{6, "dd"}, {3, "t"}}));
    QCOMPARE(file->serialise(out), 0);
    QCOMPARE(out, drumFirst);
}

void TestDataFiles::emptyTemplates_data()
{
    QTest::addColumn<KeyboardInfo *>("model");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("categoryId");
    QTest::addColumn<QByteArray>("layout");
    // Sizes are header plus body. A single body has a 28-byte header, so ZAR is 28 + 200 = 228; a
    // table of two entries has 40 bytes, so ZDR is 40 + 7348 = 7388.
    const QHash<QString, int> sizes{{"ZPF", 11640}, {"ZTN", 440}, {"ZDR", 7388}, {"ZLT", 988},
                                    {"ZAR", 228},   {"ZPH", 72},  {"ZSQ", 32162}};
    for (KeyboardInfo *model : KeyboardInfo::all()) {
        const quint32 owner = model->fileOwnerId(SongDataCategory::instance());
        for (const TemplateLayout &layout : datafiletest::templateLayouts(owner)) {
            // Checks the expected layouts against fixed sizes first, so that a wrong layout is not
            // blamed on the template.
            QCOMPARE(layout.image.size(), sizes.value(layout.path.right(3)));
            const QString path = QStringLiteral(":/empty/%1/%2").arg(model->emptyTemplateFolder(), layout.path);
            QTest::addRow("%s %s", model->metaObject()->className(), qPrintable(layout.path))
                << model << path << layout.categoryId << layout.image;
        }
    }
}

// Each template has the size, header and entry table of its layout, belongs to its model and
// parses and serialises back to the same bytes.
void TestDataFiles::emptyTemplates()
{
    QFETCH(KeyboardInfo *, model);
    QFETCH(QString, path);
    QFETCH(int, categoryId);
    QFETCH(QByteArray, layout);
    // Must come before newFile() and parse(), because both the stamped owner and the accepted
    // owner depend on the current model.
    currentKeyboardInfo = model;
    const QByteArray image = readAll(path);
    QCOMPARE(image.size(), layout.size());
    auto file = newFile(categoryId);
    // Asked before parse(), so the size comes from the new file object and not from the image
    // under test.
    const int header = file->headerSize();
    QCOMPARE(image.left(12), layout.left(12));
    // Bytes 12 to 15 are left out because they hold the CRC, which changes with the body, and the
    // parameter defaults in a body are not part of the layout.
    QCOMPARE(image.mid(16, header - 16), layout.mid(16, header - 16));
    QCOMPARE(file->parse(image), 0);
    QVERIFY(file->isValid());
    QByteArray out;
    QCOMPARE(file->serialise(out), 0);
    QCOMPARE(out, image);
    if (categoryId == 34 || categoryId == 35 || categoryId == 36)
        QCOMPARE(image, layout); // bodies without parameters are known to the byte
    const DataCategory *category = DataCategory::fromCategoryId(categoryId);
    if (categoryId != 5)
        QCOMPARE(category->emptyTemplateData(0), image);
}

namespace {

// Reads the bits first to last, both included, counting from the lowest bit of byte 0. It walks
// down from last, so the bit at last ends up highest. With bytes 0x50 0x03, bits 4 to 11 give 3
// from byte 1 and then 5 from byte 0, which is 0x35.
quint32 readBits(const QByteArray &image, quint32 first, quint32 last)
{
    quint64 value = 0;
    // The test compares before it decrements, so the bit at first is still read and the loop also
    // ends when first is 0, although the counter is unsigned.
    for (quint32 bit = last + 1; bit-- > first;)
        value = value << 1 | ((uchar(image.at(bit / 8)) >> (bit % 8)) & 1u);
    return quint32(value);
}

} // namespace

void TestDataFiles::emptyTemplatesHoldTheDefaults_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("fileCategoryId");
    QTest::addColumn<int>("entryId"); // also the category of the body's parameters
    QTest::newRow("stage setting") << ":/empty/451/Untitled.ZPF" << 2 << 2;
    QTest::newRow("melody") << ":/empty/451/Untitled_Various.ZTN" << 5 << 3;
    QTest::newRow("drum") << ":/empty/451/Untitled.ZDR" << 6 << 6;
    // A drum file carries a tone body of its own, checked here against the same category 3
    // placement as the melody.
    QTest::newRow("tone of the drum") << ":/empty/451/Untitled.ZDR" << 6 << 3;
    QTest::newRow("layer tone") << ":/empty/451/Untitled.ZLT" << 9 << 9;
    QTest::newRow("arpeggio") << ":/empty/451/Untitled.ZAR" << 34 << 34;
}

// Every field that the placement file of the body's category places holds the parameter's
// default; a category without a placement file has a body of zeros.
void TestDataFiles::emptyTemplatesHoldTheDefaults()
{
    namespace sysex = kub::skpr::sysex;
    QFETCH(QString, path);
    QFETCH(int, fileCategoryId);
    QFETCH(int, entryId);
    auto file = newFile(fileCategoryId);
    // The paths are those of the 451 templates, which fit the model set by init().
    QCOMPARE(file->parse(readAll(path)), 0);
    QByteArray body;
    for (const KtFile::Entry &entry : file->entries()) {
        if (entry.id == entryId)
            body = entry.body;
    }
    const auto category = sysex::PS::Category(entryId);
    const QList<QByteArray> lines = readAll(sysex::PsGetBitPlacementPath(category)).split('\n');
    int placed = 0;
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.split(',');
        // Skips lines that are not a name with two bit positions, such as the empty piece that
        // split() leaves after a final line break.
        if (fields.size() != 3)
            continue;
        // The parameter name is the second part of the first field, between the first and second
        // bar.
        const QString name = QString::fromLatin1(fields[0]).section('|', 1, 1);
        const std::optional<qint32> id = sysex::PsFindParameterId(category, name);
        QVERIFY2(id, qPrintable(name));
        const quint32 first = fields[1].toUInt(), last = fields[2].toUInt();
        // The shift is done in 64 bits because a field 32 bits wide would need 1 << 32, which a
        // 32-bit type can't hold.
        const quint64 mask = (quint64(1) << (last - first + 1)) - 1;
        // Cuts the default to the width of its field, so negative defaults compare as stored: -1
        // in a 7-bit field is expected as 127.
        const auto expected = quint32(quint32(sysex::PsGetParameterAttrib(category, quint32(*id)).defaultValue) & mask);
        QCOMPARE(readBits(body, first, last), expected);
        ++placed;
    }
    // With no placed field there is nothing to compare, so the body must be all zeros. Otherwise
    // at least one byte must differ from zero, which keeps a blank template from passing on zero
    // defaults alone.
    if (placed == 0)
        QCOMPARE(body, QByteArray(body.size(), '\0'));
    else
        QVERIFY(body.count('\0') < body.size());
}

void TestDataFiles::emptyDataSize_data()
{
    QTest::addColumn<const DataCategory *>("category");
    QTest::addColumn<int>("size");
    QTest::newRow("melody") << (const DataCategory *)MelodyDataCategory::instance() << 412;
    QTest::newRow("drum") << (const DataCategory *)DrumDataCategory::instance() << 7348;
    QTest::newRow("layer tone") << (const DataCategory *)LayerToneDataCategory::instance() << 948;
    QTest::newRow("stage setting") << (const DataCategory *)PatchDataCategory::instance() << 11612;
    QTest::newRow("arpeggio") << (const DataCategory *)ArpeggioDataCategory::instance() << 200;
    QTest::newRow("phrase") << (const DataCategory *)PhraseDataCategory::instance() << 44;
    QTest::newRow("song") << (const DataCategory *)SongDataCategory::instance() << 32134;
    // These two categories report 0 as the size of their empty data.
    QTest::newRow("dsp") << (const DataCategory *)DspDataCategory::instance() << 0;
    QTest::newRow("spec") << (const DataCategory *)SpecDataCategory::instance() << 0;
}

void TestDataFiles::emptyDataSize()
{
    QFETCH(const DataCategory *, category);
    QFETCH(int, size);
    QCOMPARE(category->emptyDataSize(), size);
    // The size must not change with the model, so the same category is asked again after the
    // switch.
    currentKeyboardInfo = Vk451v0110Info::instance();
    QCOMPARE(category->emptyDataSize(), size);
}

void TestDataFiles::malformed_data()
{
    QTest::addColumn<KeyboardInfo *>("model");
    QTest::addColumn<int>("categoryId");
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<int>("result");
    KeyboardInfo *v1 = Vk451Info::instance();
    KeyboardInfo *v110 = Vk451v0110Info::instance();

    // The two valid images the bad ones are derived from. The arpeggio has 28 + 8 = 36 bytes and
    // the drum 40 + 4 + 4 = 48, with the lengths of its two bodies at 28 and 36.
    const QByteArray arpeggio = single("ZAR", 3, 34, "12345678");
    const QByteArray drum = table("ZDR", 3, {{3, "tone"}, {6, "drum"}});
    QTest::newRow("arpeggio") << v1 << 34 << arpeggio << 0;
    QTest::newRow("drum") << v1 << 6 << drum << 0;
    // Cuts at every length from 0 to one byte short of the whole, so the end falls once inside
    // each header word and each body byte.
    for (int cut = 0; cut < arpeggio.size(); ++cut)
        QTest::addRow("arpeggio cut at %d", cut) << v1 << 34 << arpeggio.left(cut) << 3;
    for (int cut = 0; cut < drum.size(); ++cut)
        QTest::addRow("drum cut at %d", cut) << v1 << 6 << drum.left(cut) << 3;
    for (int at = 0; at < 8; ++at) {
        QByteArray image = arpeggio;
        // Flipping one bit makes the byte differ from the original whatever it was, so each of the
        // eight magic bytes is shown to matter.
        image[at] = char(image[at] ^ 0x20);
        QTest::addRow("magic byte %d", at) << v1 << 34 << image << 3;
    }
    // The category id 34 is right here and only the type letters in the magic are wrong.
    QTest::newRow("other type") << v1 << 34 << single("ZPF", 3, 34, "12345678") << 3;
    QTest::newRow("single body with format 1") << v1 << 34 << withWord(arpeggio, 8, 1) << 3;
    QTest::newRow("table with format 0") << v1 << 6 << withWord(drum, 8, 0) << 3;
    QTest::newRow("single body CRC") << v1 << 34 << withWord(arpeggio, 12, 0) << 3;
    QTest::newRow("table CRC") << v1 << 6 << withWord(drum, 12, 0) << 3;
    QTest::newRow("type code") << v1 << 34 << withWord(arpeggio, 20, 35) << 3;
    QTest::newRow("length one more") << v1 << 34 << withWord(arpeggio, 24, 9) << 3;
    QTest::newRow("length one less") << v1 << 34 << withWord(arpeggio, 24, 7) << 3;
    // Added in 32 bits, 28 + 0xFFFFFFFF would wrap to 27 and seem to fit, so this row needs the
    // length check to work without overflow.
    QTest::newRow("length past 4 GB") << v1 << 34 << withWord(arpeggio, 24, 0xFFFFFFFF) << 3;
    // A single body must end exactly at the end of the file, while a table file may have extra
    // bytes behind its last body, as the next row shows.
    QTest::newRow("byte behind a body") << v1 << 34 << withCrc(arpeggio + 'x', 28) << 3;
    QTest::newRow("byte behind the table's bodies") << v1 << 6 << withCrc(drum + 'x', 40) << 0;
    // With three entries the table would end at 24 + 3 * 8 = 48, the very end of the image,
    // leaving no room for bodies.
    QTest::newRow("count 3") << v1 << 6 << withWord(drum, 20, 3) << 3;
    QTest::newRow("count 1") << v1 << 6 << withWord(drum, 20, 1) << 3;
    // The count of 2 is right, but id 6 is missing because id 3 fills both places.
    QTest::newRow("repeated id") << v1 << 6 << table("ZDR", 3, {{3, "tone"}, {3, "drum"}}) << 3;
    QTest::newRow("unexpected id") << v1 << 6 << table("ZDR", 3, {{3, "tone"}, {7, "drum"}}) << 3;
    QTest::newRow("ids in other order") << v1 << 6 << table("ZDR", 3, {{6, "drum"}, {3, "tone"}}) << 0;
    // The second body would end at 40 + 4 + 5 = 49, one byte past the 48 of the image.
    QTest::newRow("entry past the end") << v1 << 6 << withWord(drum, 36, 5) << 3;
    // In 32 bits the two lengths would add up to 0xFFFFFFFF + 4 = 3, which looks short enough for
    // the file.
    QTest::newRow("entry past 4 GB") << v1 << 6 << withWord(drum, 28, 0xFFFFFFFF) << 3;
    QTest::newRow("owner 4 before 1.10") << v1 << 34 << withWord(arpeggio, 16, 4) << 3;
    QTest::newRow("owner 5 with 1.10") << v110 << 34 << withWord(arpeggio, 16, 5) << 3;
    QTest::newRow("owner 3 with 1.10") << v110 << 34 << arpeggio << 0;
    QTest::newRow("table owner 3 with 1.10") << v110 << 6 << drum << 0;
    QTest::newRow("table owner 0") << v1 << 6 << withWord(drum, 16, 0) << 3;
    // Category 42 takes owner 0 and refuses 3, the reverse of the song data files above.
    QTest::newRow("setting owner 0") << v1 << 42 << single("ZST", 0, 42, "dsp") << 0;
    QTest::newRow("setting owner 3") << v1 << 42 << single("ZST", 3, 42, "dsp") << 3;
    // The melody file has category 5 but stores its body under id 3, the id of the tone.
    QTest::newRow("melody owner 3") << v1 << 5 << single("ZTN", 3, 3, "tone") << 0;
}

void TestDataFiles::malformed()
{
    QFETCH(KeyboardInfo *, model);
    QFETCH(int, categoryId);
    QFETCH(QByteArray, image);
    QFETCH(int, result);
    currentKeyboardInfo = model;
    auto file = newFile(categoryId);
    QCOMPARE(file->parse(image), result);
}

// The templates of the firmware before 1.10 carry owner 3; 1.10 takes them over as its own.
void TestDataFiles::ownerTakeOver()
{
    currentKeyboardInfo = Vk451v0110Info::instance();
    for (const TemplateLayout &layout : datafiletest::templateLayouts(3)) {
        const QByteArray image = readAll(":/empty/451/" + layout.path);
        auto file = newFile(layout.categoryId);
        QCOMPARE(file->parse(image), 0);
        // parse() itself replaces the accepted owner 3 with 4, so the file is valid for the new
        // model without a further step.
        QCOMPARE(file->ownerId().toUInt(), 4u);
        QVERIFY(file->isValid());
        QByteArray out;
        QCOMPARE(file->serialise(out), 0);
        QCOMPARE(out, withWord(image, 16, 4)); // the owner id is outside the CRC
        QCOMPARE(out, readAll(":/empty/451v0110/" + layout.path));
    }
    currentKeyboardInfo = Vk451Info::instance();
    auto file = newFile(2);
    // setOwnerId() takes the value as it is, and isValid() then compares it with the owner of the
    // current model.
    file->setOwnerId(4);
    QVERIFY(!file->isValid());
    file->setOwnerId(3);
    QVERIFY(file->isValid());
}

void TestDataFiles::setEntries()
{
    auto layer = newFile(9);
    // A table file keeps only the ids it expects, in its own order, and the first of a repeated
    // id: 7 is dropped, "b1" wins over "b4", and 3 comes before 9.
    layer->setEntries({{9, "b1"}, {3, "b2"}, {7, "b3"}, {9, "b4"}});
    QCOMPARE(layer->entries(), (QList<KtFile::Entry>{{3, "b2"}, {9, "b1"}}));

    auto song = newFile(36);
    // A single-body file takes the body of the first entry whatever its id, here 9, and lists it
    // under its own id 36. An empty list leaves the body as it was.
    song->setEntries({{9, "first"}, {36, "second"}});
    QCOMPARE(song->data(), QByteArray("first"));
    QCOMPARE(song->entries(), (QList<KtFile::Entry>{{36, "first"}}));
    song->setEntries({});
    QCOMPARE(song->data(), QByteArray("first"));
}

void TestDataFiles::incompleteTableIsNotWritten()
{
    QTemporaryDir folder;
    auto drum = newFile(6);
    // Starts with content to show that a failed serialise() clears the buffer and leaves nothing a
    // caller could write by mistake.
    QByteArray out = "stale";
    QCOMPARE(drum->serialise(out), 3);
    QVERIFY(out.isEmpty());
    // save() passes on the format result 3 from serialising and creates no file, unlike the write
    // failures below, which give 2.
    QCOMPARE(drum->save(folder.filePath("drum.ZDR")), 3);
    QVERIFY(!QFile::exists(folder.filePath("drum.ZDR")));
    drum->setEntries({{6, "d"}});
    QCOMPARE(drum->serialise(out), 3);
    drum->setEntries({{6, "d"}, {3, "t"}});
    QCOMPARE(drum->serialise(out), 0);
}

void TestDataFiles::initialiseStampsTheModelsOwner_data()
{
    QTest::addColumn<KeyboardInfo *>("model");
    QTest::addColumn<int>("categoryId");
    QTest::addColumn<uint>("owner");
    QTest::newRow("melody before 1.10") << (KeyboardInfo *)Vk451v0100Info::instance() << 5 << 3u;
    QTest::newRow("melody with 1.10") << (KeyboardInfo *)Vk451v0110Info::instance() << 5 << 4u;
    QTest::newRow("drum with 1.10") << (KeyboardInfo *)Vk451v0110Info::instance() << 6 << 4u;
    QTest::newRow("spec") << (KeyboardInfo *)Vk451v0110Info::instance() << 42 << 0u;
    QTest::newRow("dsp") << (KeyboardInfo *)Vk451Info::instance() << 16 << 0u;
}

void TestDataFiles::initialiseStampsTheModelsOwner()
{
    QFETCH(KeyboardInfo *, model);
    QFETCH(int, categoryId);
    QFETCH(uint, owner);
    currentKeyboardInfo = model;
    // Nothing calls initialise() here, so the owner has to be in place as soon as the category has
    // created the file.
    QCOMPARE(newFile(categoryId)->ownerId().toUInt(), owner);
}

// --- load and save ----------------------------------------------------------------------------

void TestDataFiles::baseDefaults()
{
    PlainFile file;
    QVERIFY(file.data().isEmpty());
    QCOMPARE(file.headerSize(), -1);
    QCOMPARE(file.description(), "Data File");
    QCOMPARE(swapBytes32(0x11223344u), 0x44332211u);
}

void TestDataFiles::loadOfAMissingFile()
{
    QTemporaryDir folder;
    auto file = newFile(36);
    file->setData("kept");
    QCOMPARE(file->load(folder.filePath("missing.ZSQ")), 1);
    // A load that can't read the file leaves the data already held untouched.
    QCOMPARE(file->data(), QByteArray("kept"));
}

void TestDataFiles::saveAndLoad()
{
    QTemporaryDir folder;
    const QString path = folder.filePath("Song.ZSQ");
    QVERIFY(writeAll(path, "previous, longer content"));
    auto song = newFile(36);
    song->setData("body");
    QCOMPARE(song->save(path), 0);
    QCOMPARE(readAll(path), single("ZSQ", 3, 36, "body"));
    // The folder must hold just the saved file, so nothing temporary may stay behind after a save.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"Song.ZSQ"});

    auto loaded = newFile(36);
    QCOMPARE(loaded->load(path), 0);
    QCOMPARE(loaded->data(), QByteArray("body"));
    QVERIFY(writeAll(path, "garbage"));
    QCOMPARE(loaded->load(path), 3);
}

void TestDataFiles::failedSaveKeepsThePreviousFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("missing folder") << "missing";
    QTest::newRow("vanished folder") << "vanished";
    QTest::newRow("path under a regular file") << "under file";
    QTest::newRow("read-only file") << "read-only";
}

void TestDataFiles::failedSaveKeepsThePreviousFile()
{
    QFETCH(QString, how);
    QTemporaryDir folder;
    const QByteArray previous = single("ZSQ", 3, 36, "previous");
    QString path = folder.filePath("Song.ZSQ");
    QVERIFY(writeAll(path, previous));
    if (how == "missing") {
        path = folder.filePath("no/such/folder/Song.ZSQ");
    } else if (how == "vanished") {
        QDir sub(folder.filePath("sub"));
        QVERIFY(sub.mkpath("."));
        path = sub.filePath("Song.ZSQ");
        QVERIFY(sub.removeRecursively());
    } else if (how == "under file") {
        // Song.ZSQ is a regular file, so it can't serve as a folder and the path can't be created.
        path = folder.filePath("Song.ZSQ/inner.ZSQ");
    } else {
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    }
    auto song = newFile(36);
    song->setData("new");
    QCOMPARE(song->save(path), 2);
    // Reads the original file, not path, which three of the rows have pointed elsewhere.
    QCOMPARE(readAll(folder.filePath("Song.ZSQ")), previous);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"Song.ZSQ"});
    QFile::setPermissions(folder.filePath("Song.ZSQ"), QFile::ReadOwner | QFile::WriteOwner);
}

// A file size limit makes the write stop short, as a volume that fills up during the save would.
void TestDataFiles::saveIntoAFillingVolume()
{
    QTemporaryDir folder;
    const QString path = folder.filePath("Stage.ZPF");
    const QByteArray previous = single("ZPF", 3, 2, "previous");
    QVERIFY(writeAll(path, previous));
    auto stage = newFile(2);
    // With its 28-byte header the image has 11640 bytes, well past the 4096 allowed below, so the
    // write fails partway.
    stage->setData(QByteArray(11612, 'x'));

    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write return an error that save() can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Lowers only the soft limit, since an unprivileged process can't raise a hard limit again
    // once it is lowered.
    small.rlim_cur = 4096;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and compared later, because a failing QCOMPARE returns at once and would
    // leave the limit and the signal handler in place for later tests.
    const int result = stage->save(path);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QCOMPARE(result, 2);
    QCOMPARE(readAll(path), previous);
    // Hidden files are listed too, so a leftover temporary file with a leading dot is also found.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Stage.ZPF"});
}

// --- common-format file -----------------------------------------------------------------------

void TestDataFiles::commonFormat()
{
    currentKeyboardInfo = Vk451v0110Info::instance();
    TestFormatFile file;
    file.initialise();
    // The second call shows that initialise() starts over: the block words stay at 64 and are not
    // appended again.
    file.initialise();
    file.setData("body");
    QCOMPARE(file.formatIdText, "TEST");
    QCOMPARE(file.modelName, "QN-4T   ");
    QCOMPARE(file.ownerId, 4);
    QCOMPARE(file.blockWords.size(), 64);
    QVERIFY(file.isValid());
    // The header is 4 bytes of format id, 8 of model name, 4 of body length, 4 of owner and 64
    // block words of 4 bytes: 20 + 256 = 276.
    QCOMPARE(file.headerSize(), 276);
    QCOMPARE(file.description(), "Data File");

    QByteArray out;
    QCOMPARE(file.serialise(out), 0);
    QCOMPARE(out.size(), 276 + 4);
    // The explicit size is needed because the text contains zero bytes, where a plain string would
    // end.
    QCOMPARE(out.left(16), QByteArray("TESTQN-4T   \x04\0\0\0", 16));
    QCOMPARE(out.mid(16, 4), QByteArray("\0\0\0\x04", 4)); // the owner id alone is big-endian
    QCOMPARE(out.mid(276), QByteArray("body"));

    // A short list is filled up with zeros to 64 words, and -1 comes back from the file as -1.
    file.setBlockWords({7, -1});
    QCOMPARE(file.blockWords.size(), 64);
    QCOMPARE(file.serialise(out), 0);
    TestFormatFile read;
    QCOMPARE(read.parse(out), 0);
    QCOMPARE(read.blockWords.mid(0, 3), (QList<int>{7, -1, 0}));
    QCOMPARE(read.ownerId, 4);
    QCOMPARE(read.data(), QByteArray("body"));

    // A model name padded with zero bytes instead of spaces is accepted as well.
    out.replace(4, 8, QByteArray("QN-4T\0\0\0", 8));
    QCOMPARE(read.parse(out), 0);
    QCOMPARE(read.modelName.size(), 8);
    QVERIFY(read.isValid());
    out.replace(0, 4, "ELSE");
    // parse() checks only the structure, so a foreign format id still loads and it is isValid()
    // that turns the file down.
    QCOMPARE(read.parse(out), 0);
    QVERIFY(!read.isValid());
}

void TestDataFiles::commonFormatRejects_data()
{
    QTest::addColumn<QByteArray>("image");
    QByteArray header("TESTQN-4T   ", 12);
    // 12 + 264 makes the full 276 bytes with a body length of 0, and a header without a body is
    // refused even though the two agree.
    header.append(264, '\0');
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("header without body") << header;
    QTest::newRow("length short of the body") << withWord(header + "ab", 12, 1);
    QTest::newRow("length past the body") << withWord(header + "ab", 12, 3);
    // 276 + 0xFFFFFFFF would wrap to 275 in 32 bits and pass for a length inside the file.
    QTest::newRow("length past 4 GB") << withWord(header + "ab", 12, 0xFFFFFFFF);
}

void TestDataFiles::commonFormatRejects()
{
    QFETCH(QByteArray, image);
    TestFormatFile file;
    QCOMPARE(file.parse(image), 3);
}

// --- checks before a send ---------------------------------------------------------------------

void TestDataFiles::sendChecks_data()
{
    QTest::addColumn<int>("categoryId");
    QTest::addColumn<QString>("modelName");
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<int>("result");
    // The limit of 8226 applies to the body without its header. The spaces around the model name
    // must not keep the limit from being found, which the row below for an unknown model could not
    // tell apart.
    QTest::newRow("phrase at the limit") << 35 << " QN-4T " << single("ZPH", 3, 35, QByteArray(8226, 'p')) << 0;
    QTest::newRow("phrase past the limit") << 35 << "QN-4T" << single("ZPH", 3, 35, QByteArray(8227, 'p')) << 5;
    QTest::newRow("phrase for an unknown model") << 35 << "XY-1" << single("ZPH", 3, 35, QByteArray(8227, 'p')) << 0;
    QTest::newRow("song is not limited") << 36 << "QN-4T" << single("ZSQ", 3, 36, QByteArray(9000, 's')) << 0;
    QTest::newRow("no data file") << 36 << "QN-4T" << QByteArray("garbage") << 3;
    // Owner 4 is refused because init() has set the model from before 1.10, which takes only 3 for
    // songs.
    QTest::newRow("other owner") << 36 << "QN-4T" << single("ZSQ", 4, 36, "s") << 3;
}

void TestDataFiles::sendChecks()
{
    QFETCH(int, categoryId);
    QFETCH(QString, modelName);
    QFETCH(QByteArray, image);
    QFETCH(int, result);
    const DataCategory *category = DataCategory::fromCategoryId(categoryId);
    int parsed = -1;
    const auto file = parseDataFileForSend(category, modelName, image, &parsed);
    QCOMPARE(parsed, result);
    // A file is handed back only with result 0, so callers may test either the pointer or the
    // code.
    QCOMPARE(file.isNull(), result != 0);

    // The same bytes from disk give the same answer; a file that is not there gives 1.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("data") + category->fileExtension());
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(image);
    // Closing flushes the buffered bytes, so the load below finds the whole image on disk.
    out.close();
    int loaded = -1;
    QCOMPARE(loadDataFileForSend(category, modelName, path, &loaded).isNull(), result != 0);
    QCOMPARE(loaded, result);
    QVERIFY(!loadDataFileForSend(category, modelName, folder.filePath(QStringLiteral("missing")), &loaded));
    QCOMPARE(loaded, 1);
    QVERIFY(!parseDataFileForSend(nullptr, modelName, image, &loaded));
    QCOMPARE(loaded, 3);

    int checked = -1;
    // The second argument is the result of the load before it; a failure there is passed on
    // unchanged and gives no file.
    QVERIFY(!checkDataFileForSend(category, 1, category->createFile(), "QN-4T", &checked));
    QCOMPARE(checked, 1);
    // The owner check is strict: a file taken over from owner 3 by parse counts as the model's,
    // one stamped 3 afterwards does not.
    currentKeyboardInfo = Vk451v0110Info::instance();
    auto old = category->createFile().dynamicCast<KtFile>();
    old->setOwnerId(3);
    QVERIFY(!checkDataFileForSend(category, 0, old, "QN-4T", &checked));
    QCOMPARE(checked, 3);
}

void TestDataFiles::commandErrors_data()
{
    QTest::addColumn<int>("fileResult");
    QTest::addColumn<int>("commandError");
    QTest::newRow("ok") << 0 << 0;
    QTest::newRow("read") << 1 << 6;
    QTest::newRow("write") << 2 << 7;
    QTest::newRow("format") << 3 << 3;
    // Format and model name errors share one command error, and codes outside 0 to 5 fall back to
    // 11, negative ones included.
    QTest::newRow("model name") << 4 << 3;
    QTest::newRow("too large") << 5 << 10;
    QTest::newRow("unknown") << 6 << 11;
    QTest::newRow("negative") << -1 << 11;
}

void TestDataFiles::commandErrors()
{
    QFETCH(int, fileResult);
    QFETCH(int, commandError);
    QCOMPARE(int(fileResultToCommandError(fileResult)), commandError);
}

// The test class is declared in this source file, so its meta-object code has to be included here
// as well, or the Q_OBJECT members would be undefined.
TONALIS_TEST_MAIN(TestDataFiles)
#include "tst_datafiles.moc"
