// Data categories, model descriptions, the tone table and the data-number labels.

#include <sk/source/data/DataCategories.h>
#include <sk/source/data/DataNumberLabels.h>
#include <sk/source/data/Vk451Info.h>
#include <sk/source/file/KtDataFiles.h>
#include <tests/support/TestMain.h>

#include <QTest>

using namespace kub::skpr::data;
using kub::skpr::file::KtFile;

// Checks fixed knowledge that needs no instrument: which category class stands for an id, how area
// numbers convert between a category and the common tone list, how file entries become transfers,
// and what each model revision reports. Most tests are tables whose rows sit on the edges of
// ranges. Categories and models are shared instances compared by pointer. Some category answers
// depend on the global currentKeyboardInfo, which init() sets back before each row. The pointer
// type is declared to Qt here so that it can be a column of those tables.
Q_DECLARE_METATYPE(KeyboardInfo *)

class TestData : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void fromCategoryId_data();
    void fromCategoryId();
    void categoryAnswers_data();
    void categoryAnswers();
    void numbering();
    void icons();
    void templatePaths_data();
    void templatePaths();
    void transferItems_data();
    void transferItems();
    void categoryPointerIsAMetaType();

    void find_data();
    void find();
    void areaRecords();
    void recordsByTransferGroup();
    void progressPictures();
    void buttonStyleSheet();

    void toneTable_data();
    void toneTable();
    void toneGroups_data();
    void toneGroups();
    void dataNumberText_data();
    void dataNumberText();
    void presetNames();
};

void TestData::init()
{
    // templatePaths() switches this global to other models; without the reset its last choice
    // would carry over into later tests.
    currentKeyboardInfo = KeyboardInfo::defaultInfo();
}

// --- categories -------------------------------------------------------------------------------

void TestData::fromCategoryId_data()
{
    QTest::addColumn<int>("categoryId");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("className"); // empty: no category
    QTest::newRow("stage setting") << 2 << 0 << "kub::skpr::data::PatchDataCategory";
    QTest::newRow("melody") << 5 << 0 << "kub::skpr::data::MelodyDataCategory";
    QTest::newRow("drum") << 6 << 0 << "kub::skpr::data::DrumDataCategory";
    QTest::newRow("layer tone") << 9 << 0 << "kub::skpr::data::LayerToneDataCategory";
    QTest::newRow("dsp") << 16 << 0 << "kub::skpr::data::DspDataCategory";
    QTest::newRow("arpeggio") << 34 << 0 << "kub::skpr::data::ArpeggioDataCategory";
    QTest::newRow("phrase") << 35 << 0 << "kub::skpr::data::PhraseDataCategory";
    QTest::newRow("song") << 36 << 0 << "kub::skpr::data::SongDataCategory";
    QTest::newRow("spec") << 42 << 0 << "kub::skpr::data::SpecDataCategory";
    // Id 3 stands for tones of all kinds, and the number decides which. It counts from the first
    // user tone, 370, so 180 means tone 550, where the drums begin, and 200 means tone 570, where
    // the layer tones begin.
    QTest::newRow("tone 370") << 3 << 0 << "kub::skpr::data::MelodyDataCategory";
    QTest::newRow("tone 549") << 3 << 179 << "kub::skpr::data::MelodyDataCategory";
    QTest::newRow("tone 550") << 3 << 180 << "kub::skpr::data::DrumDataCategory";
    QTest::newRow("tone 570") << 3 << 200 << "kub::skpr::data::LayerToneDataCategory";
    QTest::newRow("tone 719") << 3 << 349 << "kub::skpr::data::LayerToneDataCategory";
    // The user tones end at 719 (370 + 349), so the next number has no category.
    QTest::newRow("tone 720") << 3 << 350 << "";
    // 370 - 1 = 369 is the last preset layer tone, so a negative number reaches back into the
    // presets and is not refused.
    QTest::newRow("tone before the user tones") << 3 << -1 << "kub::skpr::data::LayerToneDataCategory";
    QTest::newRow("system") << 0 << 0 << "";
    QTest::newRow("setup") << 1 << 0 << "";
    QTest::newRow("43") << 43 << 0 << "";
    QTest::newRow("negative") << -1 << 0 << "";
}

void TestData::fromCategoryId()
{
    QFETCH(int, categoryId);
    QFETCH(int, number);
    QFETCH(QString, className);
    const DataCategory *category = DataCategory::fromCategoryId(categoryId, number);
    // The class name comes from the meta-object, namespace included. A null category becomes an
    // empty string, which matches the empty name in the table.
    QCOMPARE(category ? QString::fromLatin1(category->metaObject()->className()) : QString(), className);
    // isToneCategoryId() takes only the id, so one row for each id is enough; the rows with other
    // numbers skip it.
    if (number == 0)
        QCOMPARE(DataCategory::isToneCategoryId(categoryId), categoryId == 3 || categoryId == 5 || categoryId == 6 || categoryId == 9);
}

void TestData::categoryAnswers_data()
{
    // Qt Test requires the streamed value to have exactly the column's type, hence the casts from
    // the derived instance pointers in every row.
    QTest::addColumn<const DataCategory *>("category");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("categoryId");
    QTest::addColumn<QString>("fileKind");
    QTest::addColumn<QString>("presetList");
    QTest::addColumn<int>("transferGroup");
    QTest::newRow("melody") << (const DataCategory *)MelodyDataCategory::instance() << ".ZTN" << "Melody Tone" << "MELODY" << 5 << "Melody tone File" << "PresetMelodyNameList.txt" << 0;
    QTest::newRow("drum") << (const DataCategory *)DrumDataCategory::instance() << ".ZDR" << "Drum Tone" << "DRUM" << 6 << "Drum Tone File" << "PresetDrumNameList.txt" << 0;
    QTest::newRow("layer tone") << (const DataCategory *)LayerToneDataCategory::instance() << ".ZLT" << "Stack Layer Tone" << "LAYERTONE" << 9 << "Stack Layer Tone File" << "PresetLayerNameList.txt" << 0;
    QTest::newRow("stage setting") << (const DataCategory *)PatchDataCategory::instance() << ".ZPF" << "Stage Setting" << "PATCH" << 2 << "Stage Setting File" << "PresetPatchNameList.txt" << 1;
    // DSP and spec share extension, display name and file kind, so only tag and category id tell
    // them apart.
    QTest::newRow("dsp") << (const DataCategory *)DspDataCategory::instance() << ".ZST" << "Setting" << "DSP" << 16 << "Setting File" << "" << 2;
    QTest::newRow("spec") << (const DataCategory *)SpecDataCategory::instance() << ".ZST" << "Setting" << "SPEC" << 42 << "Setting File" << "" << 2;
    QTest::newRow("arpeggio") << (const DataCategory *)ArpeggioDataCategory::instance() << ".ZAR" << "Arpeggio" << "ARPEGGIO" << 34 << "Arpeggio File" << "PresetArpeggioNameList.txt" << 1;
    QTest::newRow("phrase") << (const DataCategory *)PhraseDataCategory::instance() << ".ZPH" << "Phrase" << "PHRASE" << 35 << "Phrase File" << "PresetPhraseNameList.txt" << 2;
    QTest::newRow("song") << (const DataCategory *)SongDataCategory::instance() << ".ZSQ" << "Song Sequencer" << "SONG" << 36 << "Song Sequencer File" << "PresetSongNameList.txt" << 2;
}

void TestData::categoryAnswers()
{
    QFETCH(const DataCategory *, category);
    QFETCH(QString, extension);
    QFETCH(QString, displayName);
    QFETCH(QString, tag);
    QFETCH(int, categoryId);
    QFETCH(QString, fileKind);
    QFETCH(QString, presetList);
    QFETCH(int, transferGroup);
    QCOMPARE(category->fileExtension(), extension);
    QCOMPARE(category->nameFilters(), QStringList{"*" + extension});
    QCOMPARE(category->displayName(), displayName);
    QCOMPARE(category->tag(), tag);
    QCOMPARE(category->categoryId(), categoryId);
    QCOMPARE(category->presetListName(), presetList);
    QCOMPARE(category->transferGroup(), transferGroup);
    const auto file = category->createFile().dynamicCast<KtFile>();
    // The cast gives null if the category creates some other kind of file; this stops the test
    // before the pointer is used.
    QVERIFY(file);
    QCOMPARE(file->description(), fileKind);
    // The file's type name has no leading dot, while the category's extension has one.
    QCOMPARE(QLatin1Char('.') + file->typeName(), extension);
    QCOMPARE(category->memoryKind(), 1);

    const bool phrase = categoryId == 35;
    const bool setting = categoryId == 16 || categoryId == 42;
    QCOMPARE(category->showsMemoryUsage(), phrase);
    QCOMPARE(category->hasDataSizeLimit(), phrase);
    QCOMPARE(category->hasMemoryLimit(), phrase);
    // Only the phrase has a size for an empty area, 44; the others answer -1 for none.
    QCOMPARE(category->emptyAreaSize(), phrase ? 44 : -1);
    QCOMPARE(category->isSettingCategory(), setting);
    QCOMPARE(category->isDeletable(), !setting);
}

// A local number counts within the category, a global number within the common list of user tones.
// Melody starts there at 0, drum at 180 and layer tone at 200, so drum 5 is 185 and layer tone 349
// is 149.
void TestData::numbering()
{
    const DataCategory *melody = MelodyDataCategory::instance();
    const DataCategory *drum = DrumDataCategory::instance();
    const DataCategory *layer = LayerToneDataCategory::instance();
    const DataCategory *patch = PatchDataCategory::instance();
    QCOMPARE(drum->localNumber(185), 5);
    QCOMPARE(drum->globalNumber(5), 185);
    QCOMPARE(layer->globalNumber(0), 200);
    QCOMPARE(layer->localNumber(349), 149);
    QCOMPARE(melody->localNumber(42), 42);
    QCOMPARE(melody->globalNumber(42), 42);
    // The first argument says which level the number belongs to: 0 for local, 1 for global. Both
    // calls must give the full path, local number first, so 3 at level 0 and 183 at level 1 lead
    // to the same result.
    QCOMPARE(drum->numberPath(0, 3), (QList<int>{3, 183}));
    QCOMPARE(drum->numberPath(1, 183), (QList<int>{3, 183}));
    QCOMPARE(drum->globalNumberPath(183), (QList<int>{3, 183}));
    // Melody numbers are equal on both levels, but the path still has two entries, even though
    // melody has only one numbering category id.
    QCOMPARE(melody->numberPath(0, 7), (QList<int>{7, 7}));
    // Level -1 gives a tone category no path, while the stage setting, which has a single level,
    // accepts it.
    QCOMPARE(layer->numberPath(-1, 7), QList<int>());
    QCOMPARE(patch->numberPath(-1, 7), QList<int>{7});
    QCOMPARE(patch->globalNumberPath(7), QList<int>{7});
    // Same order as the path: category 6 goes with the local number, category 3 with the global
    // one. Transfers rely on this pairing.
    QCOMPARE(drum->numberingCategoryIds(), (QList<int>{6, 3}));
    QCOMPARE(melody->numberingCategoryIds(), QList<int>{3});
    QCOMPARE(patch->numberingCategoryIds(), QList<int>{2});
    QCOMPARE(drum->areaCategoryId(), 3);
    QCOMPARE(patch->areaCategoryId(), 2);
    // The three preset counts add up to 300 + 20 + 50 = 370, which is the number of the first user
    // tone in the tone table.
    QCOMPARE(MelodyDataCategory::instance()->presetCount(), 300);
    QCOMPARE(DrumDataCategory::instance()->presetCount(), 20);
    QCOMPARE(LayerToneDataCategory::instance()->presetCount(), 50);
}

namespace {

QImage iconImage(const QIcon &icon, int size)
{
    // Both helpers convert to one pixel format, because QImage comparison also depends on the
    // format and not only on what is seen.
    return icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage resourceImage(const QString &name)
{
    // A missing resource gives a null image and no error, so callers have to check for it.
    return QImage(QStringLiteral(":/images/") + name).convertToFormat(QImage::Format_ARGB32);
}

// A stand-in for the views' icon source: one icon, for MIDI files only.
QIcon midiOnlyIcon(const QString &suffix)
{
    // Static, so that repeated calls return the same icon with the same cache key, which the test
    // compares.
    static const QIcon midi(QStringLiteral(":/images/song24.png"));
    return suffix == QLatin1String("mid") ? midi : QIcon();
}

} // namespace

void TestData::icons()
{
    // The part of each picture's name that does not depend on the size. The stage setting has the
    // size in the middle, so its entry carries the placeholder itself.
    const QList<QPair<const DataCategory *, QString>> all{
        {MelodyDataCategory::instance(), "tone"}, {DrumDataCategory::instance(), "drum"},
        {LayerToneDataCategory::instance(), "layertone"}, {PatchDataCategory::instance(), "performance%1_451"},
        {DspDataCategory::instance(), "setting"}, {SpecDataCategory::instance(), "setting"},
        {ArpeggioDataCategory::instance(), "arpeggiator"}, {PhraseDataCategory::instance(), "phrase"},
        {SongDataCategory::instance(), "song"}};
    for (const auto &[category, name] : all) {
        // For 24 pixels, tone becomes tone24.png and performance%1_451 becomes
        // performance24_451.png.
        const QString pattern = name.contains("%1") ? name + ".png" : name + "%1.png";
        // Two null images would compare equal, so the picture must be shown to exist before the
        // comparisons below mean anything.
        QVERIFY2(!resourceImage(pattern.arg(24)).isNull(), qPrintable(pattern));
        QCOMPARE(iconImage(category->icon24(), 24), resourceImage(pattern.arg(24)));
        QCOMPARE(iconImage(category->icon16(), 16), resourceImage(pattern.arg(16)));
        // The phrase is left out because its icon(true) may come from the icon source instead; it
        // is tested on its own below.
        if (category != PhraseDataCategory::instance())
            QCOMPARE(iconImage(category->icon(true), 24), iconImage(category->icon24(), 24));
    }
    // The system's MIDI icon comes from the views; until they hand it in, the phrase's own icon shows.
    const DataCategory *phrase = PhraseDataCategory::instance();
    QCOMPARE(iconImage(phrase->icon(true), 24), iconImage(phrase->icon24(), 24));
    DataCategory::setFileTypeIconSource(&midiOnlyIcon);
    // The cache key shows that the very icon from the source is returned, which equal pixels would
    // not prove.
    QCOMPARE(phrase->icon(true).cacheKey(), midiOnlyIcon("mid").cacheKey());
    // The source is static state of DataCategory and would stay in force for later tests.
    DataCategory::setFileTypeIconSource(nullptr);
    QCOMPARE(iconImage(PhraseDataCategory::instance()->icon(false), 24), resourceImage("phrase24.png"));
}

void TestData::templatePaths_data()
{
    QTest::addColumn<KeyboardInfo *>("model");
    QTest::addColumn<const DataCategory *>("category");
    QTest::addColumn<int>("toneNumber");
    QTest::addColumn<QString>("path");
    KeyboardInfo *v1 = Vk451Info::instance();
    KeyboardInfo *v110 = Vk451v0110Info::instance();
    const DataCategory *melody = MelodyDataCategory::instance();
    // The stage setting's path does not depend on the number, here 7; in this table only melody
    // paths vary with it.
    QTest::newRow("stage setting") << v1 << (const DataCategory *)PatchDataCategory::instance() << 7 << ":/empty/451/Untitled.ZPF";
    QTest::newRow("drum 1.10") << v110 << (const DataCategory *)DrumDataCategory::instance() << 0 << ":/empty/451v0110/Untitled.ZDR";
    QTest::newRow("spec") << v1 << (const DataCategory *)SpecDataCategory::instance() << 0 << ":/empty/451/Untitled.ZST";
    QTest::newRow("piano") << v1 << melody << 0 << ":/empty/451/Untitled_Piano.ZTN";
    QTest::newRow("piano 1.10") << v110 << melody << 0 << ":/empty/451v0110/Untitled_Piano.ZTN";
    // A melody number picks the template by tone group: 25 lies in the EPiano group, 179 is the
    // last of Various, and 180 belongs to no group.
    QTest::newRow("epiano") << v1 << melody << 25 << ":/empty/451/Untitled_EPiano.ZTN";
    QTest::newRow("various") << v1 << melody << 179 << ":/empty/451/Untitled_Various.ZTN";
    QTest::newRow("past the user tones") << v1 << melody << 180 << ":/empty/451/Untitled_Unknown.ZTN";
}

void TestData::templatePaths()
{
    QFETCH(KeyboardInfo *, model);
    QFETCH(const DataCategory *, category);
    QFETCH(int, toneNumber);
    QFETCH(QString, path);
    // emptyTemplatePath() is given no model, so the folder, 451 or 451v0110, follows from this
    // global. It must be set before the path is asked for.
    currentKeyboardInfo = model;
    QCOMPARE(category->emptyTemplatePath(toneNumber), path);
    // There is no template of the setting file, nor of a melody number outside the groups.
    QCOMPARE(category->emptyTemplateData(toneNumber).isEmpty(), path.endsWith(".ZST") || path.contains("Unknown"));
}

void TestData::transferItems_data()
{
    QTest::addColumn<const DataCategory *>("category");
    QTest::addColumn<QList<KtFile::Entry>>("entries");
    QTest::addColumn<int>("area");
    QTest::addColumn<QList<DataCategory::TransferItem>>("items");
    const QByteArray tone("tone"), part("part");
    // A drum in area 4 needs two transfers: its own part to category 6 at 4, and the tone part to
    // category 3 at 180 + 4 = 184. The drum part goes first, although the file lists the tone
    // first.
    QTest::newRow("drum")
        << (const DataCategory *)DrumDataCategory::instance() << QList<KtFile::Entry>{{3, tone}, {6, part}} << 4
        << QList<DataCategory::TransferItem>{{6, 1, 4, part}, {3, 1, 184, tone}};
    // Same scheme with the layer tone's start at 200: area 2 gives 2 and 202.
    QTest::newRow("layer tone")
        << (const DataCategory *)LayerToneDataCategory::instance() << QList<KtFile::Entry>{{3, tone}, {9, part}} << 2
        << QList<DataCategory::TransferItem>{{9, 1, 2, part}, {3, 1, 202, tone}};
    // Melody has one numbering level, so a single item results, and its number is the area itself.
    QTest::newRow("melody") << (const DataCategory *)MelodyDataCategory::instance() << QList<KtFile::Entry>{{3, tone}} << 9
                            << QList<DataCategory::TransferItem>{{3, 1, 9, tone}};
    QTest::newRow("stage setting") << (const DataCategory *)PatchDataCategory::instance() << QList<KtFile::Entry>{{2, part}}
                                   << 5 << QList<DataCategory::TransferItem>{{2, 1, 5, part}};
    // DSP and spec files share an extension, so a setting file may well hold the other category's
    // entry. It must not be sent as DSP data.
    QTest::newRow("setting file offered to dsp") << (const DataCategory *)DspDataCategory::instance()
                                                 << QList<KtFile::Entry>{{42, part}} << 0 << QList<DataCategory::TransferItem>{};
    // Bodies go with their own entry's category, whatever the order; a missing entry places none.
    QTest::newRow("drum, entries in the other order")
        << (const DataCategory *)DrumDataCategory::instance() << QList<KtFile::Entry>{{6, part}, {3, tone}} << 4
        << QList<DataCategory::TransferItem>{{6, 1, 4, part}, {3, 1, 184, tone}};
    // A tone with one part missing is not transferred at all, not even the part that is there.
    QTest::newRow("drum without its drum entry") << (const DataCategory *)DrumDataCategory::instance()
                                                 << QList<KtFile::Entry>{{3, tone}} << 4 << QList<DataCategory::TransferItem>{};
    QTest::newRow("layer tone without its tone entry")
        << (const DataCategory *)LayerToneDataCategory::instance() << QList<KtFile::Entry>{{9, part}} << 2
        << QList<DataCategory::TransferItem>{};
}

void TestData::transferItems()
{
    QFETCH(const DataCategory *, category);
    QFETCH(QList<KtFile::Entry>, entries);
    QFETCH(int, area);
    QFETCH(QList<DataCategory::TransferItem>, items);
    const auto file = category->createFile().dynamicCast<KtFile>();
    file->setEntries(entries);
    QCOMPARE(category->transferItems(*file, area), items);
    // Fewer or more bodies than numbering levels are never paired by position.
    const QByteArray body("body");
    // One body is accepted only by a category with exactly one numbering level; for a drum or
    // layer tone it would be unclear which part it is.
    QCOMPARE(category->transferItemsFromBodies({body}, area).isEmpty(), category->numberingCategoryIds().size() != 1);
    QVERIFY(category->transferItemsFromBodies({body, body, body}, area).isEmpty());
}

void TestData::categoryPointerIsAMetaType()
{
    // Qt finds a type by name only once it has been registered, so a category instance is obtained
    // before the lookups.
    MelodyDataCategory::instance();
    QVERIFY(QMetaType::fromName("kub::skpr::data::const_DataCategory*").isValid());
    // The name with the underscore is that of the alias, and it must lead to the same meta-type as
    // the alias itself.
    QCOMPARE(QMetaType::fromName("kub::skpr::data::const_DataCategory*"), QMetaType::fromType<const_DataCategory *>());
    QVERIFY(QMetaType::fromName("kub::skpr::data::DataCategoryList").isValid());
}

// --- model descriptions -----------------------------------------------------------------------

void TestData::find_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<uint>("revision");
    QTest::addColumn<KeyboardInfo *>("model");
    // A plain nullptr would not have the type of the column.
    KeyboardInfo *none = nullptr;
    // Each model covers a range of revisions, and the rows stand on its ends: 1 to 35516, 35517 to
    // 35519, and 35520 up to the highest 32-bit value. Revision 0 belongs to none. Spaces around
    // the name do not matter.
    QTest::newRow("first development revision") << "  QN-4T   " << 1u << (KeyboardInfo *)Vk451Info::instance();
    QTest::newRow("last development revision") << "QN-4T" << 35516u << (KeyboardInfo *)Vk451Info::instance();
    QTest::newRow("1.00 first") << "QN-4T" << 35517u << (KeyboardInfo *)Vk451v0100Info::instance();
    QTest::newRow("1.00 last") << "QN-4T   " << 35519u << (KeyboardInfo *)Vk451v0100Info::instance();
    QTest::newRow("1.10 first") << "QN-4T" << 35520u << (KeyboardInfo *)Vk451v0110Info::instance();
    QTest::newRow("highest revision") << "QN-4T" << 0xFFFFFFFFu << (KeyboardInfo *)Vk451v0110Info::instance();
    QTest::newRow("revision 0") << "QN-4T" << 0u << none;
    // The whole trimmed name has to match; neither a shorter nor a longer one is accepted.
    QTest::newRow("beginning of the name") << "QN-4" << 1u << none;
    QTest::newRow("other model") << "QN-4TX" << 35520u << none;
}

void TestData::find()
{
    QFETCH(QString, name);
    QFETCH(uint, revision);
    QFETCH(KeyboardInfo *, model);
    // find() trims the string it is given in place, so it gets a copy and the row's value stays as
    // it was.
    QString asked = name;
    QCOMPARE(KeyboardInfo::find(asked, revision), model);
    // The name is trimmed even when no model is found.
    QCOMPARE(asked, name.trimmed());
    // This lookup ignores the revision, so it also succeeds in the row with revision 0, where
    // find() gives nothing.
    QCOMPARE(KeyboardInfo::findByModelName(name) != nullptr, name.trimmed() == "QN-4T");
}

void TestData::areaRecords()
{
    QCOMPARE(KeyboardInfo::all(), (QList<KeyboardInfo *>{Vk451Info::instance(), Vk451v0100Info::instance(), Vk451v0110Info::instance()}));
    QCOMPARE(KeyboardInfo::defaultInfo(), Vk451Info::instance());
    const KeyboardInfo *v1 = Vk451Info::instance();
    const KeyboardInfo *v110 = Vk451v0110Info::instance();
    QCOMPARE(v1->areaCount(PhraseDataCategory::instance()), 1000);
    // A category without an area record has count 0, and therefore -1 as its last area number. For
    // songs, 10 areas give 9.
    QCOMPARE(v1->areaCount(SpecDataCategory::instance()), 0);
    QCOMPARE(v1->lastAreaNumber(SongDataCategory::instance()), 9);
    QCOMPARE(v1->lastAreaNumber(SpecDataCategory::instance()), -1);
    // Added to a user arpeggio's number in its label: number 5 is shown as 105.
    QCOMPARE(v1->areaRecord(ArpeggioDataCategory::instance()).presetOffset, 100);
    QCOMPARE(v1->fileOwnerIdOfCategoryId(3), 3);
    QCOMPARE(Vk451v0100Info::instance()->fileOwnerIdOfCategoryId(9), 3);
    // The owner id of a tone changes with model 1.10, from 3 to 4; a category that is not owned
    // gives 0.
    QCOMPARE(v110->fileOwnerIdOfCategoryId(3), 4);
    QCOMPARE(v110->fileOwnerIdOfCategoryId(42), 0);
    QCOMPARE(v1->memoryCapacity(PhraseDataCategory::instance()), 1044572);
    // -1 means that no capacity or size limit is known for the category, so it must not be used as
    // a number of bytes.
    QCOMPARE(v1->memoryCapacity(SongDataCategory::instance()), -1);
    QCOMPARE(v1->dataSizeLimit(PhraseDataCategory::instance()), 8226);
    QCOMPARE(v1->dataSizeLimit(SongDataCategory::instance()), -1);
    QCOMPARE(v1->emptyTemplateFolder(), "451");
    QCOMPARE(Vk451v0100Info::instance()->emptyTemplateFolder(), "451");
    QCOMPARE(v110->emptyTemplateFolder(), "451v0110");
    // The model reports its name filled with spaces to 8 characters, whereas find() compares
    // trimmed names.
    QCOMPARE(v1->modelName(), "QN-4T   ");
    QStringList tags;
    for (const KeyboardInfo::TagAndCount &entry : v1->categoryTagsAndCounts())
        tags.append(QStringLiteral("%1 %2").arg(entry.tag).arg(entry.count));
    // The counts are those of the user areas. The tone kinds add up to 180 + 150 + 20 = 350, the
    // length of the user tone range 370 to 719.
    QCOMPARE(tags, (QStringList{"PATCH 100", "MELODY 180", "LAYERTONE 150", "DRUM 20", "ARPEGGIO 100", "PHRASE 1000", "SONG 10"}));
}

void TestData::recordsByTransferGroup()
{
    const KeyboardInfo *model = KeyboardInfo::defaultInfo();
    QStringList order;
    for (const KeyboardInfo::AreaRecord &record : model->areaRecordsByGroup(model->areaRecords))
        order.append(record.category->tag());
    // Sorted by transfer group: the tones are group 0, stage setting and arpeggio group 1, phrase
    // and song group 2. That puts PATCH behind the tones, although it leads the list of tags in
    // areaRecords().
    QCOMPARE(order, (QStringList{"MELODY", "LAYERTONE", "DRUM", "PATCH", "ARPEGGIO", "PHRASE", "SONG"}));
}

void TestData::progressPictures()
{
    const KeyboardInfo *model = KeyboardInfo::defaultInfo();
    // There is one picture for each step, and the step is part of the file name, so index 3 leads
    // to the picture for 30.
    QCOMPARE(model->lcdSteps(), (QList<int>{0, 10, 20, 30, 40, 50, 60, 70}));
    const QStringList saving = model->lcdPictureList(true);
    QCOMPARE(saving.size(), 8);
    QCOMPARE(saving.first(), ":/lcd/all_save_0.lcd");
    QCOMPARE(saving.last(), ":/lcd/all_save_70.lcd");
    QCOMPARE(model->lcdPictureList(false).at(3), ":/lcd/all_load_30.lcd");
}

void TestData::buttonStyleSheet()
{
    const QString sheet = KeyboardInfo::defaultInfo()->buttonStyleSheet("QGroupBox");
    QVERIFY(sheet.startsWith("QGroupBox {    background-color: qlineargradient("));
    // The selector has to be filled in at the title rule as well as at the start; the next check
    // makes sure no placeholder is left.
    QVERIFY(sheet.contains("}QGroupBox::title {    margin-top: 3px;"));
    QVERIFY(!sheet.contains("%1"));
}

// --- tone table and labels --------------------------------------------------------------------

void TestData::toneTable_data()
{
    // Tone numbers run through all presets first (melody 0 to 299, drum 300 to 319, layer tone 320
    // to 369), then through the user tones in the same order. The index counts within one kind,
    // user tones after presets: tone 370 is melody 300, tone 550 is drum 20, and tone 719 is layer
    // tone 50 + 149 = 199.
    QTest::addColumn<int>("toneNumber");
    QTest::addColumn<int>("categoryId");
    QTest::addColumn<int>("index");
    QTest::newRow("first preset melody") << 0 << 5 << 0;
    QTest::newRow("first user melody") << 370 << 5 << 300;
    QTest::newRow("last user melody") << 549 << 5 << 479;
    QTest::newRow("first preset drum") << 300 << 6 << 0;
    QTest::newRow("first user drum") << 550 << 6 << 20;
    QTest::newRow("last preset layer tone") << 369 << 9 << 49;
    QTest::newRow("last user layer tone") << 719 << 9 << 199;
    // Outside the table both answers are 0. As 0 is also a valid index, only the category tells
    // that there is no such tone.
    QTest::newRow("past the end") << 720 << 0 << 0;
    QTest::newRow("negative") << -1 << 0 << 0;
}

void TestData::toneTable()
{
    QFETCH(int, toneNumber);
    QFETCH(int, categoryId);
    QFETCH(int, index);
    for (KeyboardInfo *model : KeyboardInfo::all()) {
        QCOMPARE(model->toneCategoryId(toneNumber), categoryId);
        QCOMPARE(model->toneIndex(toneNumber), index);
        // The way back exists only for real tones, so the rows outside the table stop at the two
        // checks above.
        if (categoryId != 0) {
            QCOMPARE(model->toneNumber(categoryId, index), toneNumber);
            // Start values that no row expects, so outputs left unwritten would be noticed.
            int resolvedCategory = -1, resolvedNumber = -1;
            model->resolveToneArea(3, toneNumber, resolvedCategory, resolvedNumber);
            QCOMPARE(resolvedCategory, categoryId);
            QCOMPARE(resolvedNumber, index);
            QCOMPARE(model->toToneNumber(DataCategory::fromCategoryId(categoryId), index, 3), toneNumber);
        }
    }
    // There are 20 preset and 20 user drums, so the indexes end at 39.
    QCOMPARE(KeyboardInfo::defaultInfo()->toneNumber(6, 40), -1);
    // The last argument is the category whose numbering is wanted: 3 converts to a tone number,
    // while the drum's own 6 returns the 7 unchanged.
    QCOMPARE(KeyboardInfo::defaultInfo()->toToneNumber(DrumDataCategory::instance(), 7, 6), 7);
}

void TestData::toneGroups_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("name");
    // The rows sit mostly at group borders: 19 is the last Piano and 20 the first EPiano, 109 is
    // Strings and 110 Guitar, and 180 lies past the last group.
    QTest::newRow("19") << 19 << 0 << "Piano";
    QTest::newRow("20") << 20 << 1 << "EPiano";
    QTest::newRow("70") << 70 << 2 << "Organ";
    QTest::newRow("109") << 109 << 3 << "Strings";
    QTest::newRow("110") << 110 << 4 << "Guitar";
    QTest::newRow("179") << 179 << 5 << "Various";
    QTest::newRow("180") << 180 << -1 << "Unknown";
    QTest::newRow("-1") << -1 << -1 << "Unknown";
}

void TestData::toneGroups()
{
    QFETCH(int, number);
    QFETCH(int, group);
    QFETCH(QString, name);
    QCOMPARE(ToneGroupOfNumber(number), group);
    QCOMPARE(ToneGroupName(group), name);
    // A group past the last one has an empty name; Unknown is kept for -1.
    QCOMPARE(ToneGroupName(6), QString());
}

void TestData::dataNumberText_data()
{
    QTest::addColumn<int>("categoryId");
    QTest::addColumn<int>("memoryType");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("label");
    // A preset melody is numbered within its group. EPiano starts at 20, so preset 25 is shown as
    // 05, and Various starts at 220, so 299 is shown as 79.
    QTest::newRow("preset piano") << 5 << 0 << 5 << "PNO:P:05";
    QTest::newRow("preset epiano") << 5 << 0 << 25 << "EPN:P:05";
    QTest::newRow("last preset") << 3 << 0 << 299 << "VAR:P:79";
    // User numbers continue after the presets of the same group. Piano has 20 presets, so its
    // first user tone is 20; EPiano has 40, so user melody 20, the first of that group, is shown
    // as 60.
    QTest::newRow("user piano") << 5 << 1 << 0 << "PNO:U:20";
    QTest::newRow("user epiano") << 5 << 1 << 20 << "EPN:U:60";
    QTest::newRow("user organ") << 3 << 1 << 70 << "ORG:U:30";
    QTest::newRow("user strings") << 5 << 1 << 90 << "STR:U:70";
    QTest::newRow("user guitar") << 5 << 1 << 129 << "GTR:U:59";
    // Various has 80 presets, so user melody 130 becomes 80 and 179 becomes 80 + 49 = 129. User
    // numbers of this group take three digits, also below 100.
    QTest::newRow("first user various") << 5 << 1 << 130 << "VAR:U:080";
    QTest::newRow("last user various") << 5 << 1 << 179 << "VAR:U:129";
    QTest::newRow("past the presets") << 5 << 0 << 300 << "---:P:300";
    QTest::newRow("past the user tones") << 5 << 1 << 180 << "---:U:180";
    // Memory type 3 has no tone groups, so dashes stand for the group, while the letter is U as
    // for user tones.
    QTest::newRow("work melody") << 5 << 3 << 4 << "---:U:04";
    QTest::newRow("preset drum") << 6 << 0 << 3 << "DRM:P:03";
    // Drums and layer tones have no groups and simply continue after their presets: 20 + 3 = 23
    // here, and 50 + 0 = 50 for the first user layer tone.
    QTest::newRow("user drum") << 6 << 1 << 3 << "DRM:U:23";
    QTest::newRow("user layer tone") << 9 << 1 << 0 << "STK:U:50";
    QTest::newRow("preset layer tone") << 9 << 0 << 7 << "STK:P:07";
    // Stage settings are shown as tens and units: 37 becomes 3-7.
    QTest::newRow("stage setting") << 2 << 1 << 37 << "3-7";
    QTest::newRow("first stage setting") << 2 << 0 << 0 << "0-0";
    QTest::newRow("preset arpeggio") << 34 << 0 << 5 << "005";
    QTest::newRow("user arpeggio") << 34 << 1 << 5 << "105";
    QTest::newRow("user phrase") << 35 << 1 << 7 << "007";
    // Only memory type 1 gives a phrase its three digits; otherwise the bare number is shown, as
    // for songs and spec.
    QTest::newRow("other phrase") << 35 << 0 << 7 << "7";
    QTest::newRow("song") << 36 << 1 << 4 << "4";
    QTest::newRow("spec") << 42 << 1 << 12 << "12";
}

void TestData::dataNumberText()
{
    QFETCH(int, categoryId);
    QFETCH(int, memoryType);
    QFETCH(int, number);
    QFETCH(QString, label);
    for (KeyboardInfo *model : KeyboardInfo::all())
        QCOMPARE(model->dataNumberText(categoryId, memoryType, number), label);
}

void TestData::presetNames()
{
    const KeyboardInfo *model = KeyboardInfo::defaultInfo();
    const QStringList melody = model->presetNameList(MelodyDataCategory::instance());
    QCOMPARE(melody.size(), 300);
    QCOMPARE(melody.first(), "Melody 001");
    QCOMPARE(model->presetNameList(DrumDataCategory::instance()).size(), 20);
    QCOMPARE(model->presetNameList(LayerToneDataCategory::instance()).size(), 50);
    QCOMPARE(model->presetNameList(ArpeggioDataCategory::instance()).size(), 100);
    // Songs and stage settings do name a preset list, as categoryAnswers() shows, but the model
    // still returns no names for them. Callers must cope with an empty list.
    QCOMPARE(model->presetNameList(SongDataCategory::instance()), QStringList());
    QCOMPARE(model->presetNameList(PatchDataCategory::instance()), QStringList());
    QCOMPARE(model->presetNameList(SpecDataCategory::instance()), QStringList());
}

// The icon tests create pixmaps, which need a running QGuiApplication.
TONALIS_TEST_MAIN(TestData)
#include "tst_data.moc"
