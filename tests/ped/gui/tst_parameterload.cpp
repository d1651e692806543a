// Loading user data files into the tabs of the parameter edit page as the program builds it,
// against the simulated instrument with its demo memory (stage setting 0 puts drum kit user 0 on
// zone 1): bodies paired with editors by category, refused files, a stage setting with and
// without its zones' own data, and a stage setting restored from the stash of edited data.

#include <ped/gui/ParameterEditorPage.h>
#include <ped/gui/ParameterEditorRootWidget.h>
#include <ped/gui/ParameterEditorWidget.h>

#include <simulator/DemoMemory.h>
#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/AbstractCommand.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/data/DataCategory.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/etc/settings/Settings.h>
#include <sk/source/file/KtFile.h>
#include <sk/source/file/format/KtFormat.h>
#include <sk/source/gui/services/MessageDialog.h>
#include <sk/source/gui/services/WaitingNotifierWindow.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsDataContainerImage.h>
#include <ted/gui/framework/form/EditorFormDialogs.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <tests/gui/ScriptedPresenter.h>
#include <tests/support/ParameterWrites.h>
#include <tests/support/TestFiles.h>
#include <tests/support/TestMain.h>
#include <tests/support/parameterroot/ParameterRoot.h>
#include <tests/support/TraceLines.h>

#include <QDialog>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

using namespace kub::ped::gui;
using namespace fixture;
using kub::skpr::file::KtFile;
using kub::skpr::gui::MessageDialog;
using kub::ted::data::PsDataContainer;
using kub::ted::gui::EditorWidgetBase;
using platform::instrument::SimulatedInstrument;
namespace PS = kub::skpr::sysex::PS;
namespace PsParam = kub::skpr::sysex::PsParam;
using enum kub::skpr::sysex::PsParam::Patch::Id;

namespace {

// These three values mark loaded data: the tests put them into file bodies and then expect to find
// them in the editors and in the instrument's Work data. A value the demo memory already holds
// there would let a test pass without any load.
constexpr uint kLoadedToneLevel = 77;
constexpr uint kLoadedDrumCutoff = 33;
constexpr uint kLoadedZoneVolume = 99;

// Answers the open-file dialog with a path, and the data selector with a row.
class LoadDialogs : public kub::ted::gui::EditorFormDialogs
{
public:
    // Records what the dialog was asked for and returns at once. A test has to set path before it
    // clicks loadFromFile and can check captions and filters afterwards.
    QString openFileName(QWidget *, const QString &caption, const QString &, const QString &filter) override
    {
        captions << caption;
        filters << filter;
        return path;
    }
    // Stands in for a modal run without entering an event loop: it selects the row, clicks ok and
    // hands back the result that click left in the dialog. It depends on the child names dataList
    // and ok, and row has to be an existing top-level index, since neither lookup is checked for
    // null.
    int exec(QDialog *dialog) override
    {
        auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("dataList"));
        list->setCurrentItem(list->topLevelItem(row));
        dialog->findChild<QPushButton *>(QStringLiteral("ok"))->click();
        return dialog->result();
    }

    QString path;
    // Stays in force for every later selector until a test changes it. Each test row starts at 0
    // again because init() makes a new LoadDialogs.
    int row = 0;
    QStringList captions;
    QStringList filters;
};

// The body of a category from its empty data file, with one value changed.
QByteArray bodyWith(int category, uint psId, const kub::skpr::sysex::BlockNumber &block, uint value)
{
    // Starting from the category's empty data file gives a body of the right size with valid
    // contents everywhere except the one value under test. The result is the raw body, which the
    // callers wrap in a file image, splice into a stage setting or pass on as an entry.
    const kub::skpr::data::DataCategory *dataCategory = kub::skpr::data::DataCategory::fromCategoryId(category);
    auto file = dataCategory->createFile().dynamicCast<KtFile>();
    file->parse(dataCategory->emptyTemplateData(0));
    // The container is never deleted explicitly. It is handed this local object as its owner, so
    // it lives until the function returns, after the image has been taken.
    QObject owner;
    auto *container = new PsDataContainer(PS::Category(category), &owner);
    container->endBusy();
    // A file can carry bodies of several categories, as a drum file does with tone and drum, so
    // just the entry of the wanted category is applied to the container.
    for (const KtFile::Entry &entry : file->entries())
        if (entry.id == category)
            kub::ted::data::PsApplyByteImage(container, entry.body);
    // This has to be a named object: a temporary would already be gone when setValue runs on the
    // next line.
    const PsDataContainer::SendLevelScope unsent(container);
    container->setValue(value, psId, block, 0, false);
    return kub::ted::data::PsToByteImage(container);
}

// The level can be chosen so that one test can tell two tone bodies apart: the stage setting test
// saves level 77 for zone 1 and level 5 for zone 3.
QByteArray toneBody(uint level = kLoadedToneLevel)
{
    return bodyWith(PS::Tone, PsParam::Tone::TONE_TONE_LEVEL, {}, level);
}

// Only the cutoff of block 0 departs from the empty kit, so the tests compare whole images to see
// that the body arrived.
QByteArray drumBody()
{
    return bodyWith(PS::Drum, PsParam::Drum::DRUM_DRUM_INSTRUMENTS_TVF_CUTOFF, {0}, kLoadedDrumCutoff);
}

// The id is looked up in the keyboard info current at the time of the call, so it follows the
// description chosen by useDescription(). A file written with a different id is refused as one of
// another model.
quint32 ownerIdOf(int category)
{
    return quint32(kub::skpr::data::currentKeyboardInfo->fileOwnerIdOfCategoryId(category));
}

// Reads the editor's data container, not the text of its controls, so it shows what was loaded
// even where no control displays it.
uint editorValue(EditorWidgetBase *editor, uint psId, const kub::skpr::sysex::BlockNumber &block = {})
{
    return editor->psDataContainer()->value(psId, block, 0);
}

} // namespace

// One simulated instrument serves the whole run, while presenter, dialogs and folder are renewed
// for each row. Tests whose rows can share a page take it from functionRoot(); the others build
// their own with startedRoot(), because they need a fresh page or a different revision.
class TestParameterLoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void zoneDataOffsets_data();
    void zoneDataOffsets();
    void drumBodiesGoByCategory_data();
    void drumBodiesGoByCategory();
    void refusedFileLoadsNothing_data();
    void refusedFileLoadsNothing();
    void stageSettingSetsUpTheZones_data();
    void stageSettingSetsUpTheZones();
    void zoneWithoutPageIsSkipped();
    void restoredStageSettingSwitchesTheZones();

private:
    QStringList boxes();
    // One root for the rows of a test function: building one takes seconds.
    ParameterEditorRootWidget &functionRoot();
    // The folder is replaced before each row, so a path from here is good only within the row that
    // asked for it.
    QString dataPath(const QString &name) const { return folder_->filePath(name); }

    // Members are destroyed in reverse order, so root_ goes before the instrument it talks to, the
    // same order cleanupTestCase() uses.
    std::unique_ptr<SimulatedInstrument> instrument_;
    std::shared_ptr<ScriptedPresenter> presenter_;
    std::shared_ptr<LoadDialogs> dialogs_;
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<ParameterEditorRootWidget> root_;
    // Name of the test function root_ was built in; init() compares it with the running function
    // to decide whether the root may be kept.
    QByteArray rootFunction_;
};

void TestParameterLoad::initTestCase()
{
    // If the connection fails here, Qt Test skips the test functions, so they can take a connected
    // instrument for granted.
    instrument_ = std::make_unique<SimulatedInstrument>();
    QVERIFY(connectParameterRoot(*instrument_));
}

void TestParameterLoad::init()
{
    // init() runs before every row, not just every function. Rows of the same function find the
    // same name and keep the root; the first row of the next function drops it. The comparison is
    // by content, as one side is a QByteArray.
    if (rootFunction_ != QTest::currentTestFunction())
        root_.reset();
    // The "1.00" row of stageSettingSetsUpTheZones() leaves the older description in use, so the
    // usual one is chosen again for whatever runs next.
    QVERIFY(useDescription(SimulatedInstrument::kRevision));
    // The instrument outlives the rows, and what one row loaded into it would otherwise be the
    // starting point of the next.
    refillDemoMemory(*instrument_);
    instrument_->setBulkSessionEnabled(true);
    // A new presenter starts with no recorded texts, so boxes() reports only what this row raised.
    presenter_ = std::make_shared<ScriptedPresenter>();
    MessageDialog::setPresenter(presenter_);
    dialogs_ = std::make_shared<LoadDialogs>();
    kub::ted::gui::EditorFormDialogs::set(dialogs_);
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    // The directory is only named here, not created. drumBodiesGoByCategory() later checks that
    // loading from a file has brought it into being.
    kub::skpr::etc::Settings::instance()->mainDataDirectory = folder_->filePath(QStringLiteral("data"));
    // Drops what the setup caused, so that it isn't taken for traffic of the test itself.
    takeReceivedMessages(*instrument_);
}

void TestParameterLoad::cleanup()
{
    // The dialogs are withdrawn after each row. The presenter stays set until the next init()
    // replaces it, and root_ stays for the next row of the same function.
    kub::ted::gui::EditorFormDialogs::set(nullptr);
}

void TestParameterLoad::cleanupTestCase()
{
    // The root goes first because its tabs work against the instrument.
    root_.reset();
    instrument_.reset();
}

QStringList TestParameterLoad::boxes()
{
    // Pending events run first so that a box raised from a queued call is counted too. Without
    // this, an empty list could merely mean that the box had not come up yet.
    QCoreApplication::processEvents();
    return presenter_->texts();
}

ParameterEditorRootWidget &TestParameterLoad::functionRoot()
{
    // Built on first use, so functions that never ask for it don't pay for it. Rows after the
    // first get a page still holding what the previous row loaded, and therefore have to reload
    // their tab before they compare anything.
    if (!root_) {
        root_ = startedRoot();
        rootFunction_ = QTest::currentTestFunction();
    }
    return *root_;
}

void TestParameterLoad::zoneDataOffsets_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("zone");
    QTest::addColumn<int>("offset");
    // The zones' copies lie back to back in the stage setting's image. Tones are 412 bytes apart:
    // 1940 + 412 = 2352, and the fourth ends at 3176 + 412 = 3588, where the layer tones begin.
    // Those are 536 apart and end at 4124 + 536 = 4660, where the drum kit's 6936 bytes begin,
    // ending at 11596 of 11612.
    QTest::newRow("tone 1") << int(PS::Tone) << 0 << 1940;
    QTest::newRow("tone 2") << int(PS::Tone) << 1 << 2352;
    QTest::newRow("tone 3") << int(PS::Tone) << 2 << 2764;
    QTest::newRow("tone 4") << int(PS::Tone) << 3 << 3176;
    QTest::newRow("layer tone 1") << int(PS::LayerTone) << 0 << 3588;
    QTest::newRow("layer tone 2") << int(PS::LayerTone) << 1 << 4124;
    QTest::newRow("drum 1") << int(PS::Drum) << 0 << 4660;
    // Only zone 1 has a drum kit; another zone must not get zone 1's.
    QTest::newRow("drum 2") << int(PS::Drum) << 1 << -1;
    // Neither of these categories has a per-zone copy inside a stage setting, so the answer is -1,
    // as for a drum kit on another zone.
    QTest::newRow("stage setting") << int(PS::Patch) << 0 << -1;
    QTest::newRow("spec") << int(PS::Spec) << 0 << -1;
}

void TestParameterLoad::zoneDataOffsets()
{
    QFETCH(int, category);
    QFETCH(int, zone);
    QFETCH(int, offset);
    QCOMPARE(ParameterEditorWidget::zoneDataOffset(category, zone), offset);
    // From the cache the second time, the same.
    QCOMPARE(ParameterEditorWidget::zoneDataOffset(category, zone), offset);

    const int size = kub::ted::data::PsGetStructSize(category);
    QByteArray image(kub::ted::data::PsGetStructSize(PS::Patch), '\0');
    QCOMPARE(image.size(), 11612);
    // With no offset there must be no data either. Returning here also keeps a negative position
    // out of the replace below.
    if (offset < 0) {
        QVERIFY(ParameterEditorWidget::zoneDataImage(image, category, zone).isEmpty());
        return;
    }
    // Exactly the zone's range is filled in an image that is otherwise zero, so an extract
    // starting a byte early or late would contain a zero and fail the comparison. For tone 1 the
    // filled bytes are 1940 to 2351.
    image.replace(offset, size, QByteArray(size, '\x5a'));
    QCOMPARE(ParameterEditorWidget::zoneDataImage(image, category, zone), QByteArray(size, '\x5a'));
    // An image that ends inside the zone's data carries none.
    QVERIFY(ParameterEditorWidget::zoneDataImage(image.left(offset + size - 1), category, zone).isEmpty());
}

void TestParameterLoad::drumBodiesGoByCategory_data()
{
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<bool>("asFile");
    QTest::newRow(".ZDR 3, 6") << QList<int>{PS::Tone, PS::Drum} << true;
    QTest::newRow(".ZDR 6, 3") << QList<int>{PS::Drum, PS::Tone} << true;
    // A body the page has no editor for is left out, not given to the editor at its position.
    QTest::newRow("entries 9, 3") << QList<int>{PS::LayerTone, PS::Tone} << false;
}

void TestParameterLoad::drumBodiesGoByCategory()
{
    QFETCH(QList<int>, ids);
    QFETCH(bool, asFile);
    // The tab may still show the bodies of the previous row. The reload below brings it back to
    // the refilled demo memory, which makes drumBefore a true starting state.
    ParameterEditorRootWidget &root = functionRoot();
    ParameterEditorWidget *zone1 = tab(root, "tabTone1");
    // The demo's stage setting plays drum kit user 0 on zone 1.
    QVERIFY(zone1->reloadKeyboardToPc());
    QCOMPARE(shownPage(zone1)->category, PS::Drum);
    EditorWidgetBase *drum = editorOf(shownPage(zone1), PS::Drum);
    EditorWidgetBase *tone = editorOf(shownPage(zone1), PS::Tone);
    // Needed for the row without a drum body, where the drum editor has to come through the load
    // unchanged.
    const QByteArray drumBefore = kub::ted::data::PsToByteImage(drum->psDataContainer());

    // The layer tone body is only there to be left out, so its content is never compared.
    const QHash<int, QByteArray> bodies = {{PS::Tone, toneBody()},
                                           {PS::Drum, drumBody()},
                                           {PS::LayerTone, bodyWith(PS::LayerTone, 0, {0}, 1)}};
    // The same bodies in the same order, in two forms: entries go straight to the tab, rows go to
    // the writer of the file image.
    QList<KtFile::Entry> entries;
    QList<kub::skpr::file::kt::TableRow> rows;
    for (int id : ids) {
        entries.append({id, bodies.value(id)});
        rows.append({quint32(id), bodies.value(id)});
    }
    takeReceivedMessages(*instrument_);
    if (asFile) {
        dialogs_->path = dataPath(QStringLiteral("kit.ZDR"));
        // The table as a whole carries the drum category's owner id, although one of its bodies is
        // a tone.
        writeFile(dialogs_->path, kub::skpr::file::kt::entryTableImage("ZDR", ownerIdOf(PS::Drum), rows));
        button(zone1, "loadFromFile")->click();
        QCOMPARE(dialogs_->captions, QStringList{QStringLiteral("Open User Data File")});
        QCOMPARE(dialogs_->filters, QStringList{QStringLiteral("Drum Tone File (*.ZDR)")});
        QVERIFY(QDir(folder_->filePath(QStringLiteral("data"))).exists());
    } else {
        // Skips dialog and file, so the tab gets a combination of categories that the drum file
        // rows don't cover.
        zone1->loadPsDataEntries(entries);
    }
    QCOMPARE(boxes(), QStringList());

    QCOMPARE(editorValue(tone, PsParam::Tone::TONE_TONE_LEVEL), kLoadedToneLevel);
    // The level alone would not reveal a body applied only in part; the full image does. Every row
    // includes a tone body, so this check needs no condition.
    QCOMPARE(kub::ted::data::PsToByteImage(tone->psDataContainer()), bodies.value(PS::Tone));
    const QByteArray drumNow = kub::ted::data::PsToByteImage(drum->psDataContainer());
    QCOMPARE(drumNow, ids.contains(PS::Drum) ? bodies.value(PS::Drum) : drumBefore);
    // What the page holds now is the instrument's Work data of zone 1.
    takeReceivedMessages(*instrument_);
    QCOMPARE(instrument_->value(PS::Tone, PS::Work, 0, PsParam::Tone::TONE_TONE_LEVEL, {}, 0), int(kLoadedToneLevel));
    QCOMPARE(instrument_->areaData(PS::Drum, PS::Work, 0), drumNow);
}

void TestParameterLoad::refusedFileLoadsNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("box");
    // The name only for a file of another model; the path for a file that cannot be read.
    QTest::newRow("another model") << "foreign.ZTN" << QStringLiteral("File Format Error\nforeign.ZTN");
    // No branch of the test writes this file, so the path given to the dialog leads nowhere.
    QTest::newRow("missing") << "missing.ZTN" << QStringLiteral("File Read Error\n%1");
    QTest::newRow("corrupt") << "corrupt.ZTN" << QStringLiteral("File Format Error\n%1");
    QTest::newRow("damaged body") << "damaged.ZTN" << QStringLiteral("File Format Error\n%1");
}

void TestParameterLoad::refusedFileLoadsNothing()
{
    QFETCH(QString, name);
    QFETCH(QString, box);
    ParameterEditorRootWidget &root = functionRoot();
    ParameterEditorWidget *zone3 = tab(root, "tabTone3");
    QVERIFY(zone3->reloadKeyboardToPc());
    EditorWidgetBase *tone = editorOf(shownPage(zone3), PS::Tone);
    // The editor's data and the instrument's Work data are both kept, since a refusal must leave
    // either side as it was. Index 2 is zone 3.
    const QByteArray before = kub::ted::data::PsToByteImage(tone->psDataContainer());
    const QByteArray work = instrument_->areaData(PS::Tone, PS::Work, 2);
    dialogs_->path = dataPath(name);
    const QByteArray body = toneBody();
    if (name == QLatin1String("foreign.ZTN")) {
        // The body itself is intact, so the owner id is the only reason for a refusal.
        writeFile(dialogs_->path, kub::skpr::file::kt::singleBodyImage("ZTN", 0x7777, PS::Tone, body));
    } else if (name == QLatin1String("corrupt.ZTN")) {
        // Begins with the letters of the expected type, so the refusal cannot rest on those alone.
        writeFile(dialogs_->path, "ZTN not really a tone file");
    } else if (name == QLatin1String("damaged.ZTN")) {
        QByteArray damaged = kub::skpr::file::kt::singleBodyImage("ZTN", ownerIdOf(PS::Tone), PS::Tone, body);
        // Flipping one bit with XOR changes the last byte whatever its value, so the file differs
        // from the intact image in exactly one place and keeps its length.
        damaged[damaged.size() - 1] = char(damaged.at(damaged.size() - 1) ^ 0x01);
        writeFile(dialogs_->path, damaged);
    }
    // Empties the record first, so that the check for parameter writes further down sees only what
    // the click caused.
    takeReceivedMessages(*instrument_);

    button(zone3, "loadFromFile")->click();

    QCOMPARE(dialogs_->filters, QStringList{QStringLiteral("Melody tone File (*.ZTN)")});
    // Only texts with a placeholder go through arg(), which would log a warning for the one that
    // has none.
    QCOMPARE(boxes(), QStringList{box.contains(QLatin1String("%1")) ? box.arg(dialogs_->path) : box});
    QCOMPARE(kub::ted::data::PsToByteImage(tone->psDataContainer()), before);
    QVERIFY(takeParameterWrites(*instrument_).isEmpty());
    QCOMPARE(instrument_->areaData(PS::Tone, PS::Work, 2), work);
}

void TestParameterLoad::stageSettingSetsUpTheZones_data()
{
    QTest::addColumn<int>("revision");
    QTest::newRow("1.10") << int(SimulatedInstrument::kRevision);
    QTest::newRow("1.00") << int(SimulatedInstrument::kRevisionFirmware100);
}

void TestParameterLoad::stageSettingSetsUpTheZones()
{
    QFETCH(int, revision);
    // The description is chosen before the root is built, so the page is made for this revision. A
    // root shared between the rows would have been built for the first one.
    QVERIFY(useDescription(revision));
    const auto root = startedRoot();
    ParameterEditorWidget *stage = tab(*root, "tabPatch");
    QVERIFY(stage->reloadKeyboardToPc());
    const QList<ParameterEditorWidget *> zones = root->toneEditorWidgets();

    // The demo's stage setting 0 (drum kit on zone 1, layer tone on zone 2, melody tones on
    // zones 3 and 4) with zone 1's and zone 2's own data saved in it, zone 2's of older data, and
    // a copy for zone 3 that is not marked saved.
    using namespace PsParam::LayerTone;
    constexpr uint kKeyFollow = 11;
    // Works on a copy of the stored stage setting. The container edits below change named
    // parameters, and the zones' own data is then spliced into the bytes.
    QByteArray body = instrument_->areaData(PS::Patch, PS::User, 0);
    {
        QObject owner;
        auto *patch = new PsDataContainer(PS::Patch, &owner);
        patch->endBusy();
        kub::ted::data::PsApplyByteImage(patch, body);
        const PsDataContainer::SendLevelScope unsent(patch);
        // The mark decides whether a zone's copy counts: zones 1 and 2 get 1, zones 3 and 4 get 0.
        // Zone 3's copy is thus present in the image but has to be ignored.
        for (quint16 zone = 0; zone < 4; ++zone)
            patch->setValue(zone < 2 ? 1 : 0, PATCH_ETC_ZONE_TONEDATA_SAVED, {zone}, 0, false);
        patch->setValue(kLoadedZoneVolume, PATCH_PART_VOLUME, {1}, 0, false);
        body = kub::ted::data::PsToByteImage(patch);
    }
    const QByteArray drum = drumBody();
    const QByteArray tone = toneBody();
    // Data version 0 makes this the older data. The zone 2 checks expect the page to have raised
    // it to 1.
    const QByteArray olderTone = bodyWith(PS::Tone, PsParam::Tone::TONE_TONE_ADDITIONAL_DATA_VERSION, {}, 0);
    // Only the plain key follow of oscillator block 2 is set to 11. Completing the older data has
    // to carry it over to the additional high key follow, where the test looks for 11 again.
    const QByteArray layer = bodyWith(PS::LayerTone, LAYERTONE_LAYERTONE_OSC_FILTER_KEY_FOLLOW, {2}, kKeyFollow);
    // The sizes are checked before splicing because replace() would shift everything behind a body
    // whose length differed from the range it replaces.
    QCOMPARE(drum.size(), 6936);
    QCOMPARE(tone.size(), 412);
    QCOMPARE(body.size(), 11612);
    // The positions are those of zoneDataOffsets_data(), written out so that this test doesn't
    // depend on the function which computes them.
    body.replace(4660, drum.size(), drum);
    body.replace(1940, tone.size(), tone);
    body.replace(2352, olderTone.size(), olderTone);
    body.replace(4124, layer.size(), layer);
    body.replace(2764, tone.size(), toneBody(5));
    dialogs_->path = dataPath(QStringLiteral("stage.ZPF"));
    writeFile(dialogs_->path, kub::skpr::file::kt::singleBodyImage("ZPF", ownerIdOf(PS::Patch), PS::Patch, body));
    takeReceivedMessages(*instrument_);

    button(stage, "loadFromFile")->click();
    QCOMPARE(boxes(), QStringList());
    // The root's loading state has to be over once the click returns; it must not linger after the
    // zones are set up.
    QVERIFY(!root->isLoadingFromFile());
    takeReceivedMessages(*instrument_);

    // The stage setting is the instrument's Work stage setting.
    QCOMPARE(instrument_->value(PS::Patch, PS::Work, 0, PATCH_PART_VOLUME, {1}, 0), int(kLoadedZoneVolume));
    QCOMPARE(editorValue(editorOf(shownPage(stage), PS::Patch), PATCH_PART_VOLUME, {1}), kLoadedZoneVolume);

    // Zone 1: the drum page with the 6936 bytes from 4660 and the 412 from 1940, sent to zone 1;
    // nothing of it to undo.
    QCOMPARE(shownPage(zones.at(0))->category, PS::Drum);
    QCOMPARE(kub::ted::data::PsToByteImage(editorOf(shownPage(zones.at(0)), PS::Drum)->psDataContainer()), drum);
    QCOMPARE(kub::ted::data::PsToByteImage(editorOf(shownPage(zones.at(0)), PS::Tone)->psDataContainer()), tone);
    QCOMPARE(instrument_->areaData(PS::Drum, PS::Work, 0), drum);
    QCOMPARE(instrument_->value(PS::Tone, PS::Work, 0, PsParam::Tone::TONE_TONE_LEVEL, {}, 0), int(kLoadedToneLevel));
    // Loaded data differs from what the instrument stores: marked edited.
    QCOMPARE(button(zones.at(0), "dataSelect")->text(),
             QLatin1Char('!') + kub::skpr::data::currentKeyboardInfo->dataNumberText(PS::Drum, PS::User, 0));
    QVERIFY(!button(zones.at(0), "undo")->isEnabled());

    // Zone 2: the layer-tone page completes the older data on its own page and sends it so.
    QCOMPARE(shownPage(zones.at(1))->category, PS::LayerTone);
    EditorWidgetBase *zone2Layer = editorOf(shownPage(zones.at(1)), PS::LayerTone);
    QCOMPARE(editorValue(zone2Layer, LAYERTONE_LAYERTONE_OSC_ADDITIONAL_FILTER_HIGH_KEY_FOLLOW, {2}), kKeyFollow);
    QCOMPARE(editorValue(editorOf(shownPage(zones.at(1)), PS::Tone), PsParam::Tone::TONE_TONE_ADDITIONAL_DATA_VERSION), 1u);
    QCOMPARE(instrument_->value(PS::LayerTone, PS::Work, 1, LAYERTONE_LAYERTONE_OSC_ADDITIONAL_FILTER_HIGH_KEY_FOLLOW,
                                {2}, 0),
             int(kKeyFollow));

    // Zone 3 keeps what the instrument plays there, not the unsaved copy.
    EditorWidgetBase *zone3Tone = editorOf(shownPage(zones.at(2)), PS::Tone);
    const int played = instrument_->value(PS::Tone, PS::Work, 2, PsParam::Tone::TONE_TONE_LEVEL, {}, 0);
    // played is read after the load, so it would be 5 if the unsaved copy had been sent to the
    // zone. Without this line the comparison below would pass in that case too.
    QVERIFY(played != 5);
    QCOMPARE(int(editorValue(zone3Tone, PsParam::Tone::TONE_TONE_LEVEL)), played);
}

void TestParameterLoad::zoneWithoutPageIsSkipped()
{
    const auto root = startedRoot();
    ParameterEditorWidget *stage = tab(*root, "tabPatch");
    QVERIFY(stage->reloadKeyboardToPc());
    ParameterEditorWidget *zone3 = root->toneEditorWidgets().at(2);
    // Taken before the load, to show afterwards that the tab has kept its tone.
    const QString zone3Label = button(zone3, "dataSelect")->text();

    // Zone 3 named the drum kit that zone 1 plays: the zone 3 tab has no drum page.
    QByteArray body = instrument_->areaData(PS::Patch, PS::User, 0);
    const int kit = instrument_->value(PS::Patch, PS::User, 0, PATCH_PART_TONE_NUM, {0}, 0);
    {
        QObject owner;
        auto *patch = new PsDataContainer(PS::Patch, &owner);
        patch->endBusy();
        kub::ted::data::PsApplyByteImage(patch, body);
        const PsDataContainer::SendLevelScope unsent(patch);
        // Zone 3 gets zone 1's tone number, which stands for a drum kit. Zone 1 keeps it as well,
        // so the same file also has a zone that can be set up.
        patch->setValue(uint(kit), PATCH_PART_TONE_NUM, {2}, 0, false);
        body = kub::ted::data::PsToByteImage(patch);
    }
    dialogs_->path = dataPath(QStringLiteral("kit on zone 3.ZPF"));
    writeFile(dialogs_->path, kub::skpr::file::kt::singleBodyImage("ZPF", ownerIdOf(PS::Patch), PS::Patch, body));

    QStringList traces;
    {
        // The trace lines are read while the object is alive, hence the inner block around the
        // click.
        const TraceLines trace;
        button(stage, "loadFromFile")->click();
        traces = TraceLines::lines().filter(QStringLiteral("no page for category"));
    }
    QCOMPARE(boxes(), QStringList());
    // Exactly one line: the skipped zone is reported once, and no other zone is without a page.
    QCOMPARE(traces.size(), 1);
    QVERIFY(traces.first().contains(QLatin1String("tabTone3")));
    QCOMPARE(shownPage(zone3)->category, PS::Tone);
    // Still the tone it showed (values the stage setting links into it may mark it edited).
    QCOMPARE(button(zone3, "dataSelect")->text().remove(QLatin1Char('!')), zone3Label);
    // The zones that have a page for their timbre are set up all the same.
    QCOMPARE(shownPage(root->toneEditorWidgets().at(0))->category, PS::Drum);
}

void TestParameterLoad::restoredStageSettingSwitchesTheZones()
{
    const auto root = startedRoot();
    ParameterEditorWidget *stage = tab(*root, "tabPatch");
    ParameterEditorWidget *zone4 = root->toneEditorWidgets().at(3);
    // The first selection goes through the data selector as well, so that coming back to row 0
    // later is a return to the same stage setting.
    dialogs_->row = 0;
    button(stage, "dataSelect")->click();
    QCOMPARE(boxes(), QStringList());

    // Zone 4 edited to play zone 3's tone; the edit stays in the stash while another stage
    // setting is shown.
    const int zone3Tone = instrument_->value(PS::Patch, PS::User, 0, PATCH_PART_TONE_NUM, {2}, 0);
    // If zones 3 and 4 played the same tone to begin with, the edit would change nothing and the
    // checks at the end would prove nothing.
    QVERIFY(zone3Tone != instrument_->value(PS::Patch, PS::User, 0, PATCH_PART_TONE_NUM, {3}, 0));
    // The pointer is used again after two changes of stage setting, so the test counts on the page
    // keeping this container.
    PsDataContainer *patch = editorOf(shownPage(stage), PS::Patch)->psDataContainer();
    patch->setValueByKey(uint(zone3Tone), patch->key(PATCH_PART_TONE_NUM, {3}, 0));
    takeReceivedMessages(*instrument_);
    // Choosing another stage setting and then the first again is what puts the edit into the stash
    // and brings it back. The value read below therefore comes from the stash, as the stored
    // setting still names zone 4's old tone.
    dialogs_->row = 1;
    button(stage, "dataSelect")->click();
    dialogs_->row = 0;
    button(stage, "dataSelect")->click();
    QCOMPARE(boxes(), QStringList());
    takeReceivedMessages(*instrument_);

    QCOMPARE(int(patch->value(PATCH_PART_TONE_NUM, {3}, 0)), zone3Tone);
    QVERIFY(button(stage, "dataSelect")->text().startsWith(QLatin1Char('!')));
    // The zone plays the stashed tone, and its tab shows it.
    QCOMPARE(instrument_->value(PS::Patch, PS::Work, 0, PATCH_PART_TONE_NUM, {3}, 0), zone3Tone);
    // Both zones now play the same tone, so the two tabs have to show the same text.
    QCOMPARE(button(zone4, "dataSelect")->text(), button(root->toneEditorWidgets().at(2), "dataSelect")->text());
    QVERIFY(!root->isLoadingFromFile());
}

TONALIS_TEST_MAIN(TestParameterLoad)

#include "tst_parameterload.moc"
