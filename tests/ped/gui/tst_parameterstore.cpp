// Storing a tab's data into the instrument's user memory and saving it to a user data file, on the
// parameter edit page as the program builds it, against the simulated instrument with its demo
// memory (stage setting 0 recalled: a drum kit on zone 1, a layer tone on zone 2, melody tones on
// zones 3 and 4). Run in two parts: the second (STORE_PART 2) runs the checks before a store into
// user memory alone, the first everything else, so that each stays well inside a minute.

#include <ped/gui/ParameterEditorPage.h>
#include <ped/gui/ParameterEditorRootWidget.h>
#include <ped/gui/ParameterEditorWidget.h>

#include <platform/win32/FileNames.h>
#include <simulator/DemoMemory.h>
#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/AbstractCommand.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/data/DataCategory.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/etc/settings/Settings.h>
#include <sk/source/file/KtFile.h>
#include <sk/source/gui/services/MessageDialog.h>
#include <sk/source/gui/services/SaveFileDialog.h>
#include <sk/source/gui/services/WaitingNotifierWindow.h>
#include <sk/source/ps/PsCatalog.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsDataContainerImage.h>
#include <ted/gui/framework/form/EditorFormDialogs.h>
#include <ted/gui/editors/zone/PatchZoneUnitWidget.h>
#include <ted/gui/editors/zone/ZoneTones.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <tests/gui/ScriptedPresenter.h>
#include <tests/support/MessageTokens.h>
#include <tests/support/ParameterWrites.h>
#include <tests/support/PrivateHome.h>
#include <tests/support/TestFiles.h>
#include <tests/support/TestMain.h>
#include <tests/support/parameterroot/ParameterRoot.h>
#include <tests/support/parameterroot/RootState.h>
#include <tests/support/parameterroot/ZoneValues.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMutex>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

// The part this run takes, which its ctest entry gives.
#define STORE_PART kub::test::part()

using namespace kub::ped::gui;
using namespace fixture;
using kub::skpr::gui::MessageDialog;
using kub::ted::data::PsDataContainer;
using kub::ted::gui::EditorWidgetBase;
using platform::instrument::AreaAddress;
using platform::instrument::SimulatedInstrument;
namespace PS = kub::skpr::sysex::PS;
namespace PsParam = kub::skpr::sysex::PsParam;

namespace {

// Plays the user of the store's area selector and of the save dialog, noting what each showed.
class ScriptedDialogs : public kub::ted::gui::EditorFormDialogs
{
public:
    int exec(QDialog *dialog) override
    {
        title = dialog->windowTitle();
        auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("dataList"));
        preselectedRow = list->indexOfTopLevelItem(list->currentItem());
        if (row < 0)
            return QDialog::Rejected;
        list->setCurrentItem(list->topLevelItem(row));
        dialog->findChild<QPushButton *>(QStringLiteral("ok"))->click();
        return dialog->result();
    }

    QString saveFileName(QWidget *, const QString &caption, const QString &folder, const QString &filter) override
    {
        saveCaption = caption;
        proposed = folder;
        saveFilter = filter;
        return acceptProposal ? folder : savePath;
    }

    int row = 0;
    QString title;
    int preselectedRow = -1;
    QString savePath;
    bool acceptProposal = false; // answers the proposed path instead of savePath
    QString saveCaption;
    QString proposed;
    QString saveFilter;
};

// A tab that lets the tests hear its error reports.
class ReportingTab : public ParameterEditorWidget
{
public:
    using ParameterEditorWidget::reportCommandError;
};

// The areas whose packets the program sent in bulk sessions, in order, each once.
class SentAreas
{
public:
    explicit SentAreas(SimulatedInstrument &instrument) : instrument_(instrument)
    {
        instrument_.bulk().setPacketHook([this](const AreaAddress &area, bool fromProgram) {
            const QMutexLocker lock(&mutex_);
            // The picture the transfer shows on the instrument's display is no data.
            if (fromProgram && area.category != PS::LcdController && (areas_.isEmpty() || !(areas_.last() == area)))
                areas_ << area;
        });
    }
    ~SentAreas() { instrument_.bulk().setPacketHook({}); }

    QList<QList<int>> areas() const
    {
        const QMutexLocker lock(&mutex_);
        QList<QList<int>> list;
        for (const AreaAddress &area : areas_)
            list << QList<int>{area.category, area.memType, area.number};
        return list;
    }

private:
    SimulatedInstrument &instrument_;
    mutable QMutex mutex_;
    QList<AreaAddress> areas_;
};

QString dataLabel(QWidget *tab)
{
    return button(tab, "dataSelect")->text();
}

QString label(int category, int memType, int area)
{
    return kub::skpr::data::currentKeyboardInfo->dataNumberText(category, memType, area);
}

QByteArray imageOf(ParameterEditorPage *page, int category)
{
    EditorWidgetBase *editor = editorOf(page, category);
    return editor ? kub::ted::data::PsToByteImage(editor->psDataContainer()) : QByteArray();
}

} // namespace

class TestParameterStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // Store and the checks before it.
    void patchKeys_data();
    void patchKeys();
    void failuresWithoutTextShowCommunicationError_data();
    void failuresWithoutTextShowCommunicationError();
    void melodyToneStoreTellsTheZone_data();
    void melodyToneStoreTellsTheZone();
    void timbreStoreWritesBothAreas_data();
    void timbreStoreWritesBothAreas();
    void stageSettingStoreCarriesTheZones();
    void storeDropsKeptEdits();
    void failedStoreKeepsTheTab();
    void otherDataOnTheInstrumentRefuses_data();
    void otherDataOnTheInstrumentRefuses();

    // Saving to a file.
    void saveProposesASafeName_data();
    void saveProposesASafeName();
    void saveWritesThePagesBodies_data();
    void saveWritesThePagesBodies();
    void saveFailureNamesThePath();
    void outsideNamesStayInTheDataFolder_data();
    void outsideNamesStayInTheDataFolder();

private:
    // The tone tab showing what its zone plays.
    ParameterEditorWidget *loadedToneTab(ParameterEditorRootWidget &root, const char *name);
    QStringList boxes();

    QTemporaryDir home_;
    QTemporaryDir files_;
    std::unique_ptr<SimulatedInstrument> instrument_;
    std::shared_ptr<ScriptedPresenter> presenter_;
    std::shared_ptr<ScriptedDialogs> dialogs_;
    std::unique_ptr<ParameterEditorRootWidget> namesRoot_;
};

void TestParameterStore::initTestCase()
{
    QVERIFY(usePrivateHome(home_));
    QVERIFY(files_.isValid());
    instrument_ = std::make_unique<SimulatedInstrument>();
    QVERIFY(connectParameterRoot(*instrument_));
}

void TestParameterStore::init()
{
    if (STORE_PART == 2 && qstrcmp(QTest::currentTestFunction(), "otherDataOnTheInstrumentRefuses") != 0)
        QSKIP("run by the first program");
    useModel(*instrument_, SimulatedInstrument::kRevision);
    QVERIFY(kub::skpr::data::currentKeyboardInfo);
    refillDemoMemory(*instrument_);
    presenter_ = std::make_shared<ScriptedPresenter>();
    MessageDialog::setPresenter(presenter_);
    dialogs_ = std::make_shared<ScriptedDialogs>();
    kub::ted::gui::EditorFormDialogs::set(dialogs_);
    kub::skpr::etc::Settings::instance()->mainDataDirectory = files_.path();
    ParameterEditorWidget::setStoreSettleMs(0);
}

void TestParameterStore::cleanup()
{
    kub::ted::gui::EditorFormDialogs::set(nullptr);
    instrument_->bulk().setErrorReplies(0);
    ParameterEditorWidget::setStoreSettleMs(ParameterEditorWidget::kDefaultStoreSettleMs);
}

void TestParameterStore::cleanupTestCase()
{
    namesRoot_.reset();
    instrument_.reset();
}

ParameterEditorWidget *TestParameterStore::loadedToneTab(ParameterEditorRootWidget &root, const char *name)
{
    ParameterEditorWidget *toneTab = tab(root, name);
    if (!toneTab->reloadKeyboardToPc())
        return nullptr;
    takeReceivedMessages(*instrument_);
    return toneTab;
}

QStringList TestParameterStore::boxes()
{
    QCoreApplication::processEvents();
    return presenter_->texts();
}

void TestParameterStore::patchKeys_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("zone");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("patchKey");

    QTest::newRow("zone 2 tone, no blocks") << int(PS::Tone) << 1 << "|TONE_TONE_NAME|0" << "1|PATCH_TONE_NAME|0";
    QTest::newRow("zone 3 tone, blocks")
        << int(PS::Tone) << 2 << "0|TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_PITCH_ENV_RATE|0"
        << "2:0|PATCH_TONE_KEYON_SPLIT_PARAM_OFFSET_PITCH_ENV_RATE|0";
    QTest::newRow("drum keeps its blocks") << int(PS::Drum) << 0 << "0:0|DRUM_DRUM_INSTRUMENTS_PITCH_ENVELOPE_RATE|0"
                                           << "0:0|PATCH_DRUM_INSTRUMENTS_PITCH_ENVELOPE_RATE|0";
    QTest::newRow("zone 4 tone, blocks") << int(PS::Tone) << 3 << "1|TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_PITCH_ENV_RATE|0"
                                         << "3:1|PATCH_TONE_KEYON_SPLIT_PARAM_OFFSET_PITCH_ENV_RATE|0";
    QTest::newRow("zone 2 layer tone") << int(PS::LayerTone) << 1 << "4|LAYERTONE_LAYERTONE_OSC_REVERB_SEND|0"
                                       << "1:4|PATCH_LAYERTONE_OSC_REVERB_SEND|0";
    QTest::newRow("lower case is no name") << int(PS::Tone) << 0 << "|tone_tone_name|0" << "0|tone_tone_name|0";
    QTest::newRow("spec is not carried") << int(PS::Spec) << 0 << "|SPEC_INIT_BY_WAVE|0" << "";
}

void TestParameterStore::patchKeys()
{
    QFETCH(int, category);
    QFETCH(int, zone);
    QFETCH(QString, key);
    QFETCH(QString, patchKey);
    QCOMPARE(ParameterEditorWidget::patchKeyOfZoneKey(category, zone, key), patchKey);
}

void TestParameterStore::failuresWithoutTextShowCommunicationError_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("shown");
    const QStringList communication{QStringLiteral("Communication Error")};
    QTest::newRow("none") << 0 << QStringList();
    QTest::newRow("cancelled") << 5 << QStringList();
    QTest::newRow("communication") << 1 << communication;
    QTest::newRow("memory full") << 2 << QStringList{QStringLiteral("Memory Full")};
    QTest::newRow("other") << 11 << communication;
    QTest::newRow("bulk disabled") << 12 << QStringList{QStringLiteral("Bulk Dump is Disabled")};
    QTest::newRow("unset") << 13 << communication;
    QTest::newRow("busy") << 14 << communication;
}

void TestParameterStore::failuresWithoutTextShowCommunicationError()
{
    QFETCH(int, code);
    QFETCH(QStringList, shown);
    ReportingTab reporting;
    reporting.reportCommandError(kub::skpr::comm::CommandErrorCode::T(code));
    QCOMPARE(boxes(), shown);
}

void TestParameterStore::melodyToneStoreTellsTheZone_data()
{
    QTest::addColumn<int>("revision");
    QTest::addColumn<QStringList>("zoneNotice");
    QTest::newRow("1.10") << int(SimulatedInstrument::kRevision) << QStringList{QStringLiteral("W0:201=2")};
    QTest::newRow("1.00") << int(SimulatedInstrument::kRevisionFirmware100)
                          << QStringList{QStringLiteral("W0:48=%1").arg(int(0x27DC7AEC)), QStringLiteral("W0:51=2")};
}

void TestParameterStore::melodyToneStoreTellsTheZone()
{
    QFETCH(int, revision);
    QFETCH(QStringList, zoneNotice);
    useModel(*instrument_, revision);
    const auto root = startedRoot();
    ParameterEditorWidget *zone3 = tab(*root, "tabTone3");
    QVERIFY(selectData(zone3, PS::Tone, PS::User, 3));
    takeReceivedMessages(*instrument_);
    dialogs_->row = 7;
    const SentAreas sent(*instrument_);

    button(zone3, "saveToMemory")->click();

    QCOMPARE(boxes(), QStringList());
    QCOMPARE(dialogs_->title, QStringLiteral("Select User Tone Area"));
    QCOMPARE(dialogs_->preselectedRow, 3);
    // One image, the tone's, then the zone is named before the session ends.
    QCOMPARE(sent.areas(), (QList<QList<int>>{{PS::Tone, PS::User, 7}}));
    const QStringList traffic = tokens(takeReceivedMessages(*instrument_));
    const qsizetype notice = traffic.indexOf(zoneNotice.first());
    QVERIFY2(notice > traffic.indexOf(QStringLiteral("BULK")) && notice < traffic.lastIndexOf(QStringLiteral("BULK")),
             qPrintable(traffic.join(' ')));
    QString missing;
    QVERIFY2(inOrder(traffic, zoneNotice, &missing), qPrintable(missing + " in " + traffic.join(' ')));
    ParameterEditorPage *page = shownPage(zone3);
    QCOMPARE(instrument_->areaData(PS::Tone, PS::User, 7), imageOf(page, PS::Tone));
    // The stored area is what the tab edits now.
    QCOMPARE(dataLabel(zone3), label(PS::Tone, PS::User, 7));
}

void TestParameterStore::timbreStoreWritesBothAreas_data()
{
    QTest::addColumn<QString>("tabName");
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("toneArea");

    QTest::newRow("drum user 5") << "tabTone1" << int(PS::Drum) << 5 << 185;
    QTest::newRow("layer tone user 0") << "tabTone2" << int(PS::LayerTone) << 0 << 200;
}

void TestParameterStore::timbreStoreWritesBothAreas()
{
    QFETCH(QString, tabName);
    QFETCH(int, category);
    QFETCH(int, row);
    QFETCH(int, toneArea);
    const auto root = startedRoot();
    ParameterEditorWidget *zone = loadedToneTab(*root, qPrintable(tabName));
    QVERIFY(zone);
    ParameterEditorPage *page = shownPage(zone);
    QCOMPARE(int(page->category), category);
    dialogs_->row = row;
    const SentAreas sent(*instrument_);

    button(zone, "saveToMemory")->click();

    QCOMPARE(boxes(), QStringList());
    // The timbre's own area and its tone area, both user memory; a layer tone's spec stays.
    QCOMPARE(sent.areas(), (QList<QList<int>>{{category, PS::User, row}, {PS::Tone, PS::User, toneArea}}));
    QCOMPARE(instrument_->areaData(PS::Category(category), PS::User, row), imageOf(page, category));
    QCOMPARE(instrument_->areaData(PS::Tone, PS::User, toneArea), imageOf(page, PS::Tone));
    QCOMPARE(dataLabel(zone), label(category, PS::User, row));
}

void TestParameterStore::stageSettingStoreCarriesTheZones()
{
    const auto root = startedRoot();
    ParameterEditorWidget *stage = tab(*root, "tabPatch");
    dialogs_->row = 0;
    button(stage, "dataSelect")->click();
    // A zone-4 value of the tab that the stage setting does not hold yet, sent as an edit is.
    ParameterEditorPage *zone4 = shownPage(tab(*root, "tabTone4"));
    PsDataContainer *tone4 = editorOf(zone4, PS::Tone)->psDataContainer();
    const uint level = tone4->value(PsParam::Tone::TONE_TONE_LEVEL, {}, 0) == 77 ? 78 : 77;
    tone4->setValue(level, PsParam::Tone::TONE_TONE_LEVEL, {}, 0, true);
    takeReceivedMessages(*instrument_);
    dialogs_->row = 4;
    const SentAreas sent(*instrument_);

    button(stage, "saveToMemory")->click();

    QCOMPARE(boxes(), QStringList());
    QCOMPARE(dialogs_->title, QStringLiteral("Select User Stage Setting Area"));
    // The stage setting stored, then zone 4's edited tone sent back to Work after the recall, so
    // that it keeps its edit and what it plays.
    QCOMPARE(sent.areas(), (QList<QList<int>>{{PS::Patch, PS::User, 4}, {PS::Tone, PS::Work, 3}}));
    QCOMPARE(instrument_->value(PS::Patch, PS::User, 4, PsParam::Patch::PATCH_TONE_LEVEL, {3}, 0), int(level));
    // The zones' data sits in the stage setting's image where the instrument keeps it: zone 1's
    // drum kit and tone, zone 2's layer tone, zone 4's tone.
    const QByteArray stored = instrument_->areaData(PS::Patch, PS::User, 4);
    ParameterEditorPage *zone1 = shownPage(tab(*root, "tabTone1"));
    ParameterEditorPage *zone2 = shownPage(tab(*root, "tabTone2"));
    QCOMPARE(zone1->category, PS::Drum);
    QCOMPARE(zone2->category, PS::LayerTone);
    QCOMPARE(stored.mid(4660, 6936), imageOf(zone1, PS::Drum));
    QCOMPARE(stored.mid(1940, 412), imageOf(zone1, PS::Tone));
    QCOMPARE(stored.mid(4124, 536), imageOf(zone2, PS::LayerTone));
    QCOMPARE(stored.mid(3176, 412), imageOf(zone4, PS::Tone));
    // Values go as numbers under the stage setting's own names.
    PsDataContainer *patch = shownPage(stage)->editors.first()->psDataContainer();
    PsDataContainer *drum = editorOf(zone1, PS::Drum)->psDataContainer();
    const QString drumKey = QStringLiteral("0:0|DRUM_DRUM_INSTRUMENTS_PITCH_ENVELOPE_RATE|0");
    QCOMPARE(patch->data().value(QStringLiteral("0:0|PATCH_DRUM_INSTRUMENTS_PITCH_ENVELOPE_RATE|0")),
             QString::number(drum->valueByKey(drumKey)));
    QCOMPARE(patch->data().value(QStringLiteral("3|PATCH_TONE_LEVEL|0")), QString::number(level));
    QCOMPARE(dataLabel(stage), label(PS::Patch, PS::User, 4));
}

void TestParameterStore::storeDropsKeptEdits()
{
    const auto root = startedRoot();
    ParameterEditorWidget *zone3 = tab(*root, "tabTone3");
    QVERIFY(selectData(zone3, PS::Tone, PS::User, 3));
    PsDataContainer *tone = editorOf(shownPage(zone3), PS::Tone)->psDataContainer();
    const uint stored = tone->value(PsParam::Tone::TONE_TONE_LEVEL, {}, 0);
    const uint edited = stored == 10 ? 11 : 10;
    tone->setValue(edited, PsParam::Tone::TONE_TONE_LEVEL, {}, 0, true);
    QCOMPARE(dataLabel(zone3), QStringLiteral("!") + label(PS::Tone, PS::User, 3));
    // User 4 shown, user 3's edits kept; user 4 then stored over user 3.
    QVERIFY(selectData(zone3, PS::Tone, PS::User, 4));
    const uint storedLevel = tone->value(PsParam::Tone::TONE_TONE_LEVEL, {}, 0);
    QVERIFY(storedLevel != edited);
    dialogs_->row = 3;
    ParameterEditorWidget::setStoreSettleMs(ParameterEditorWidget::kDefaultStoreSettleMs);
    QElapsedTimer clock;
    clock.start();

    button(zone3, "saveToMemory")->click();

    // The one real-time check of the instrument's settling pause.
    QVERIFY(clock.elapsed() >= ParameterEditorWidget::kDefaultStoreSettleMs);
    QCOMPARE(dataLabel(zone3), label(PS::Tone, PS::User, 3));
    QVERIFY(selectData(zone3, PS::Tone, PS::User, 5));
    QVERIFY(selectData(zone3, PS::Tone, PS::User, 3));
    QCOMPARE(tone->value(PsParam::Tone::TONE_TONE_LEVEL, {}, 0), storedLevel);
    QCOMPARE(dataLabel(zone3), label(PS::Tone, PS::User, 3));
    QCOMPARE(boxes(), QStringList());
}

void TestParameterStore::failedStoreKeepsTheTab()
{
    const auto root = startedRoot();
    ParameterEditorWidget *zone3 = tab(*root, "tabTone3");
    QVERIFY(selectData(zone3, PS::Tone, PS::User, 3));
    const QByteArray before = instrument_->areaData(PS::Tone, PS::User, 6);
    instrument_->bulk().setErrorReplies(100);
    dialogs_->row = 6;

    button(zone3, "saveToMemory")->click();

    // The read before the store failed: the tab holds no tone it read.
    QCOMPARE(boxes(), QStringList{QStringLiteral("Communication Error")});
    QCOMPARE(dataLabel(zone3), QStringLiteral("Not Selected"));
    QCOMPARE(instrument_->areaData(PS::Tone, PS::User, 6), before);
}

void TestParameterStore::otherDataOnTheInstrumentRefuses_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("tabName"); // where the store or save is made
    QTest::addColumn<QString>("editTab"); // where the edit is made: the same tab, or a zone's tone tab
    QTest::addColumn<bool>("stageShown"); // the Stage Setting tab shows "0-0", else nothing
    QTest::addColumn<QString>("panel");   // what the instrument's panel changed after the edit
    // What the refusal names: "stage <n>" the stage setting, "zone <z> tone played" the tone the
    // zone played before the panel, "... tone other" the user melody 31 the panel chose, ""
    // nothing; "stored" for no refusal, "stored as read" where what is stored is what a read
    // showed of the instrument.
    QTest::addColumn<QString>("refusal");
    const QString zone3Played = QStringLiteral("zone 3 tone played");
    for (const char *command : {"saveToMemory", "saveToFile"}) {
        const QString c = QString::fromLatin1(command);
        const bool store = c == QLatin1String("saveToMemory");
        if ((STORE_PART == 2) != store)
            continue;
        QTest::addRow("%s, Tone Z3 renamed", command) << c << "tabTone3" << "" << false << "zone tone renamed" << "";
        // "0-4" plays zone 4's tone too, as "0-0" does: the names agree.
        QTest::addRow("%s, Tone Z4 level, stage setting 0-4 with its tone", command)
            << c << "tabTone4" << "" << true << "stage setting 4" << "stage 4";
        QTest::addRow("%s, Stage zone 1 volume and sends, a copy of 0-0 as 0-7", command)
            << c << "tabPatch" << "" << true << "stage setting copy 7" << "stage 7";
        QTest::addRow("%s, Stage zone 1 volume and sends, nothing on the panel", command)
            << c << "tabPatch" << "" << true << "" << "stored";
        // With no stage setting shown, a tone tab's data is still the stage setting's the
        // instrument played when the tab read it: another one plays the same tone in vain.
        QTest::addRow("%s, fresh start, Tone Z4 level, stage setting 0-4 with its tone", command)
            << c << "tabTone4" << "" << false << "stage setting 4" << "stage 4";
        // Numbers that match again after the panel went away and back: the instrument recalled
        // the stored data, and says so by its edited marks.
        QTest::addRow("%s, Tone Z4 level, stage setting 0-4 and back", command)
            << c << "tabTone4" << "" << true << "stage setting 4 and back" << "zone 4 tone played";
        // The Stage Setting's store takes every zone's tone as its tone tab shows it.
        QTest::addRow("%s, Stage Store, Tone Z3 level, another tone on zone 3", command)
            << c << "tabPatch" << "tabTone3" << true << "zone tone other" << "zone 3 tone other";
        QTest::addRow("%s, Stage Store, Tone Z3 level, nothing on the panel", command)
            << c << "tabPatch" << "tabTone3" << true << "" << "stored";
        // The save's checks are the store's: these once, each row builds a page.
        if (!store)
            continue;
        QTest::addRow("%s, Tone Z4 level, a copy of its tone", command)
            << c << "tabTone4" << "" << true << "zone tone copy"
            << "zone 4 tone other";
        QTest::addRow("%s, Tone Z4 level, nothing on the panel", command)
            << c << "tabTone4" << "" << true << "" << "stored";
        // Every zone kind, with no stage setting shown: a copy of "0-0" plays the same tones.
        for (const char *toneTab : {"tabTone1", "tabTone2", "tabTone3"})
            QTest::addRow("%s, fresh start, %s level, a copy of 0-0 as 0-7", command, toneTab)
                << c << toneTab << "" << false << "stage setting copy 7" << "stage 7";
        QTest::addRow("%s, fresh start, Tone Z3 level, nothing on the panel", command)
            << c << "tabTone3" << "" << false << "" << "stored";
        QTest::addRow("%s, Tone Z3 level, its tone away and back", command)
            << c << "tabTone3" << "" << true << "zone tone away and back" << zone3Played;
        QTest::addRow("%s, Stage Store, Tone Z3 level, its tone away and back", command)
            << c << "tabPatch" << "tabTone3" << true << "zone tone away and back" << zone3Played;
        QTest::addRow("%s, Stage zone 1 volume and sends, stage setting 0-4 and back", command)
            << c << "tabPatch" << "" << true << "stage setting 4 and back" << "stage 0";
    }
    // A Receive All after the panel's recall shows what the instrument holds, marked: stored as
    // shown. The Mixer's replaces none of the Stage Setting tab's values, whose edits the recall
    // took from the instrument: refused. The panel's recall after a Receive All is refused as after
    // an edit. ("tabPatch volume": the zone's volume alone, no send, which its tone holds too.)
    for (const char *command : {"saveToMemory", "saveToFile"}) {
        const QString c = QString::fromLatin1(command);
        if ((STORE_PART == 2) != (c == QLatin1String("saveToMemory")))
            continue;
        QTest::addRow("%s, Stage zone 1 volume, 0-4 and back, Stage Setting Receive All", command)
            << c << "tabPatch" << "tabPatch volume" << true << "stage setting 4 and back, tabPatch Receive All"
            << "stored as read";
        QTest::addRow("%s, Stage zone 1 volume, 0-4 and back, Mixer Receive All", command)
            << c << "tabPatch" << "tabPatch volume" << true << "stage setting 4 and back, tabMixer Receive All"
            << "stage 0";
        QTest::addRow("%s, Tone Z4 level, 0-4 and back, Tone Z4 Receive All", command)
            << c << "tabTone4" << "" << true << "stage setting 4 and back, tabTone4 Receive All" << "stored as read";
    }
    if (STORE_PART == 1)
        return;
    QTest::newRow("control: saveToMemory, Stage zone 1 volume, Stage Setting Receive All, 0-4 and back")
        << "saveToMemory" << "tabPatch" << "tabPatch volume" << true << "tabPatch Receive All, stage setting 4 and back"
        << "stage 0";
    QTest::newRow("control: saveToMemory, Tone Z4 level, Tone Z4 Receive All, 0-4 and back")
        << "saveToMemory" << "tabTone4" << "" << true << "tabTone4 Receive All, stage setting 4 and back"
        << "zone 4 tone played";
}

// A store or save after the instrument's panel gave the instrument other data than the tabs show
// (another stage setting, another tone for a zone whose data would be stored, whatever its name,
// or the stored data recalled again under the same numbers): nothing is stored, saved or sent, the
// box names what the instrument holds in its place, and every tab keeps what it showed, edits and
// marks included, the instrument what the panel gave it; the read-back would have taken the
// panel's data over. Without the panel the edits are what is stored or saved.
void TestParameterStore::otherDataOnTheInstrumentRefuses()
{
    using namespace PsParam;
    using kub::skpr::sysex::BlockNumber;
    QFETCH(QString, command);
    QFETCH(QString, tabName);
    QFETCH(QString, editTab);
    QFETCH(bool, stageShown);
    QFETCH(QString, panel);
    QFETCH(QString, refusal);
    constexpr int kTarget = 9;
    const auto root = startedRoot();
    if (stageShown) {
        dialogs_->row = 0;
        button(tab(*root, "tabPatch"), "dataSelect")->click();
    }
    const bool volumeAlone = editTab == QLatin1String("tabPatch volume");
    if (editTab.isEmpty() || volumeAlone)
        editTab = tabName;
    ParameterEditorWidget *edited = tab(*root, qPrintable(tabName));
    ParameterEditorWidget *editing =
        stageShown ? tab(*root, qPrintable(editTab)) : loadedToneTab(*root, qPrintable(editTab));
    QVERIFY(edited && editing);
    const int zone = editTab.right(1).toInt() - 1;
    const int zoneTone = instrument_->value(PS::Patch, PS::Work, 0, Patch::PATCH_PART_TONE_NUM, {quint16(zone)}, 0);
    const int otherTone = kub::ted::gui::toneNumberOfSelection(false, PS::Melody, 30, zone);
    // The edits, as the user makes them; the stage setting's zone 1 held 110 and sends 0 and 30.
    QList<std::tuple<int, uint, BlockNumber, int>> edits; // category, parameter, blocks, value
    if (editTab == QLatin1String("tabPatch")) {
        edits = {{PS::Patch, Patch::PATCH_PART_VOLUME, {0}, 100}};
        if (!volumeAlone) {
            edits.append({PS::Patch, Patch::PATCH_PART_CHO_SEND, {0}, 17});
            edits.append({PS::Patch, Patch::PATCH_PART_REV_SEND, {0}, 39});
        }
        for (const auto &[category, psId, blocks, value] : edits)
            QVERIFY(turnControl(zoneUnit(*root, 0), psId, value));
    } else {
        EditorWidgetBase *tone = editorOf(shownPage(editing), PS::Tone);
        const int level = partValue(tone, Tone::TONE_TONE_LEVEL) == 57 ? 58 : 57;
        QVERIFY(turnPart(tone, Tone::TONE_TONE_LEVEL, level));
        // The stage setting stores its copy of the zone's tone.
        if (editing == edited)
            edits = {{PS::Tone, Tone::TONE_TONE_LEVEL, {}, level}};
        else
            edits = {{PS::Patch, Patch::PATCH_TONE_LEVEL, {quint16(zone)}, level}};
    }
    // The panel acts once what the edit sent has arrived; a tab's read is the user's.
    takeReceivedMessages(*instrument_);
    const auto actOnPanel = [&](const QString &step) {
        if (step == QLatin1String("zone tone renamed")) {
            instrument_->setValue(PS::Tone, PS::Work, zone, Tone::TONE_TONE_NAME, {}, 0, 'Q');
        } else if (step == QLatin1String("stage setting 4")) {
            instrument_->selectStageSetting(4);
        } else if (step == QLatin1String("stage setting 4 and back")) {
            instrument_->selectStageSetting(4);
            instrument_->selectStageSetting(0);
        } else if (step == QLatin1String("zone tone copy")) {
            instrument_->setAreaData(PS::Tone, PS::User, 30, instrument_->areaData(PS::Tone, PS::User, 8));
            instrument_->selectZoneTone(zone, otherTone);
        } else if (step == QLatin1String("zone tone other")) {
            instrument_->selectZoneTone(zone, otherTone);
        } else if (step == QLatin1String("zone tone away and back")) {
            instrument_->selectZoneTone(zone, otherTone);
            instrument_->selectZoneTone(zone, zoneTone);
        } else if (step == QLatin1String("stage setting copy 7")) {
            instrument_->setAreaData(PS::Patch, PS::User, 7, instrument_->areaData(PS::Patch, PS::User, 0));
            instrument_->selectStageSetting(7);
        }
    };
    for (const QString &step : panel.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
        if (step.endsWith(QLatin1String(" Receive All"))) {
            dialogs_->savePath.clear();
            tab(*root, qPrintable(step.section(u' ', 0, 0)))->on_receiveAll_clicked();
        } else {
            actOnPanel(step);
        }
    }
    const RootState before = rootState(*root, *instrument_);
    QVERIFY(before.marks.contains(editTab));
    const PS::Category category = shownPage(edited)->category;
    const QByteArray target = instrument_->areaData(category, PS::User, kTarget);
    const QString path = files_.filePath(QStringLiteral("other")
                                         + kub::skpr::data::DataCategory::fromCategoryId(category)->fileExtension());
    // A row before may have saved there.
    QFile::remove(path);
    dialogs_->savePath = path;
    dialogs_->row = kTarget;
    const SentAreas sent(*instrument_);
    // The edited values as the instrument's Work area holds them, which a Receive All showed.
    QList<int> worked;
    for (const auto &[category, psId, blocks, value] : edits)
        worked << instrument_->value(PS::Category(category), PS::Work, category == PS::Tone ? zone : 0, int(psId),
                                     blocks, 0);

    button(edited, qPrintable(command))->click();

    if (refusal.startsWith(QLatin1String("stored"))) {
        QCOMPARE(boxes(), QStringList());
        const auto held = [&](int category, uint psId, const BlockNumber &blocks) {
            if (command == QLatin1String("saveToMemory"))
                return instrument_->value(PS::Category(category), PS::User, kTarget, int(psId), blocks, 0);
            using kub::skpr::file::KtFile;
            auto file = kub::skpr::data::DataCategory::fromCategoryId(category)->createFile().dynamicCast<KtFile>();
            if (!file || file->load(path) != 0)
                return -1;
            const QString key = editorOf(shownPage(edited), category)->psDataContainer()->key(psId, blocks, 0);
            for (const KtFile::Entry &entry : file->entries()) {
                if (entry.id == category)
                    return int(kub::ted::data::PsUnpackByteImageToHash(category, entry.body).value(key));
            }
            return -1;
        };
        const bool asRead = refusal == QLatin1String("stored as read");
        for (qsizetype i = 0; i < edits.size(); ++i) {
            const auto &[category, psId, blocks, value] = edits.at(i);
            QCOMPARE(held(category, psId, blocks), asRead ? worked.at(i) : value);
        }
        return;
    }
    QString detail;
    if (refusal.startsWith(QLatin1String("stage "))) {
        detail = label(PS::Patch, PS::User, refusal.section(u' ', 1, 1).toInt());
    } else if (refusal.startsWith(QLatin1String("zone "))) {
        const bool played = refusal.endsWith(QLatin1String("played"));
        detail = QStringLiteral("Zone %1: %2")
                     .arg(refusal.section(u' ', 1, 1), toneLabel(played ? zoneTone : otherTone));
    }
    QCOMPARE(boxes(),
             QStringList{QStringLiteral("Piano Data is Different") + (detail.isEmpty() ? QString() : u'\n' + detail)});
    QCOMPARE(sent.areas(), QList<QList<int>>());
    QCOMPARE(instrument_->areaData(category, PS::User, kTarget), target);
    QVERIFY(!QFileInfo::exists(path));
    // Every tab as it was, and the instrument's Work data as the panel left it.
    const RootState after = rootState(*root, *instrument_);
    QCOMPARE(differences(before, after), QStringList());
    QCOMPARE(after.marks, before.marks);
}

void TestParameterStore::saveProposesASafeName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("blanks around") << " Grand " << "Grand.ZTN";
    QTest::newRow("colon and question mark") << "Pi:an?o" << "Pi_an_o.ZTN";
}

void TestParameterStore::saveProposesASafeName()
{
    QFETCH(QString, name);
    QFETCH(QString, fileName);
    const QString folder = files_.filePath(QStringLiteral("not/yet"));
    kub::skpr::etc::Settings::instance()->mainDataDirectory = folder;
    const auto root = startedRoot();
    ParameterEditorWidget *zone3 = loadedToneTab(*root, "tabTone3");
    QVERIFY(zone3);
    shownPage(zone3)->dataNameEdit->setText(name);
    dialogs_->savePath.clear(); // cancelled

    button(zone3, "saveToFile")->click();

    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(dialogs_->saveCaption, QStringLiteral("Save User Data File"));
    QCOMPARE(dialogs_->proposed, QDir(folder).filePath(fileName));
    QCOMPARE(dialogs_->saveFilter, QStringLiteral("Melody tone File (*.ZTN)"));
    // The save dialog gives a name typed without it the extension.
    const auto dialog = kub::skpr::gui::createSaveFileDialog(nullptr, dialogs_->saveCaption, dialogs_->proposed,
                                                              dialogs_->saveFilter);
    QCOMPARE(dialog->defaultSuffix(), QStringLiteral("ZTN"));
    QCOMPARE(boxes(), QStringList());
}

void TestParameterStore::saveWritesThePagesBodies_data()
{
    QTest::addColumn<QString>("tabName");
    QTest::addColumn<int>("category");
    QTest::addColumn<QList<int>>("ids");

    QTest::newRow("drum") << "tabTone1" << int(PS::Drum) << QList<int>{PS::Tone, PS::Drum};
    QTest::newRow("layer tone") << "tabTone2" << int(PS::LayerTone) << QList<int>{PS::Tone, PS::LayerTone};
}

void TestParameterStore::saveWritesThePagesBodies()
{
    QFETCH(QString, tabName);
    QFETCH(int, category);
    QFETCH(QList<int>, ids);
    const auto root = startedRoot();
    ParameterEditorWidget *zone = loadedToneTab(*root, qPrintable(tabName));
    QVERIFY(zone);
    ParameterEditorPage *page = shownPage(zone);
    QCOMPARE(int(page->category), category);
    const kub::skpr::data::DataCategory *dataCategory = kub::skpr::data::DataCategory::fromCategoryId(category);
    const QString path = files_.filePath(QStringLiteral("saved") + dataCategory->fileExtension());
    dialogs_->savePath = path;

    button(zone, "saveToFile")->click();

    QCOMPARE(boxes(), QStringList());
    auto file = dataCategory->createFile().dynamicCast<kub::skpr::file::KtFile>();
    QCOMPARE(file->load(path), 0);
    QList<int> saved;
    for (const kub::skpr::file::KtFile::Entry &entry : file->entries()) {
        saved << entry.id;
        QCOMPARE(entry.body, imageOf(page, entry.id));
    }
    std::sort(saved.begin(), saved.end());
    // The layer tone's spec data never reaches the file.
    QCOMPARE(saved, ids);
}

void TestParameterStore::saveFailureNamesThePath()
{
    const auto root = startedRoot();
    ParameterEditorWidget *zone3 = loadedToneTab(*root, "tabTone3");
    QVERIFY(zone3);
    // A folder that cannot be: a file holds its name.
    const QString blocker = files_.filePath(QStringLiteral("blocker"));
    writeFile(blocker, "x");
    const QString path = blocker + QStringLiteral("/tone.ZTN");
    dialogs_->savePath = path;

    button(zone3, "saveToFile")->click();

    QCOMPARE(boxes(), QStringList{QStringLiteral("File Write Error\n") + path});
}

void TestParameterStore::outsideNamesStayInTheDataFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("refused");
    // The instrument reads a name up to a NUL, the field shows the NUL as a blank: the names
    // differ, so save and store are refused. The export asks the instrument for no name.
    const QList<std::tuple<const char *, QString, bool>> names = {
        {"parent folders", QStringLiteral("../../x"), false},
        {"separator", QStringLiteral("AC/DC Piano"), false},
        {"colon", QStringLiteral("a:b"), false},
        {"line feed", QStringLiteral("ab\ncd"), false},
        {"NUL", QString::fromLatin1("a\0b", 3), true},
        {"delete", QStringLiteral("_\x7F"), false},
        {"250 characters", QStringLiteral("Piano/").repeated(42).left(250), false},
    };
    for (const auto &[row, name, refused] : names) {
        QTest::addRow("%s, exportToPsFile", row) << name << QStringLiteral("exportToPsFile") << false;
        for (const char *command : {"saveToFile", "saveToMemory"})
            QTest::addRow("%s, %s", row, command) << name << QString::fromLatin1(command) << refused;
    }
}

// Names from the instrument (and one typed, longer than the field holds) never choose the folder
// of a file: the proposed name is accepted as it stands, and the file lands in the data folder
// under a plain name. A name the field shows otherwise (a line end or 0x7F as "_") still matches
// the instrument's, so save and store go ahead; a refusal writes and sends nothing.
void TestParameterStore::outsideNamesStayInTheDataFolder()
{
    QFETCH(QString, name);
    QFETCH(QString, command);
    QFETCH(bool, refused);
    QDir top(files_.filePath(QStringLiteral("top")));
    QVERIFY(top.removeRecursively());
    const QString data = top.filePath(QStringLiteral("in/data"));
    kub::skpr::etc::Settings::instance()->mainDataDirectory = data;
    const int nameLength = int(kub::skpr::sysex::PsGetParameterAttrib(PS::Tone, PsParam::Tone::TONE_TONE_NAME).count);
    const QString held = name.left(nameLength).leftJustified(nameLength);
    for (int i = 0; i < nameLength; ++i)
        instrument_->setValue(PS::Tone, PS::Work, 2, PsParam::Tone::TONE_TONE_NAME, {}, i, held.at(i).unicode());
    // One page for all rows: building it takes seconds, and each row reloads the zone it uses.
    if (!namesRoot_)
        namesRoot_ = startedRoot();
    ParameterEditorWidget *zone3 = loadedToneTab(*namesRoot_, "tabTone3");
    QVERIFY(zone3);
    if (name.size() > nameLength)
        shownPage(zone3)->dataNameEdit->setText(name); // typed, as far as the field takes it
    dialogs_->acceptProposal = true;
    dialogs_->row = 9;
    const SentAreas sent(*instrument_);

    if (command == QLatin1String("exportToPsFile"))
        QVERIFY(QMetaObject::invokeMethod(zone3, "on_exportToPsFile_clicked"));
    else
        button(zone3, qPrintable(command))->click();

    QStringList written;
    QDirIterator files(top.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext())
        written << files.next();
    if (refused) {
        QCOMPARE(boxes(), QStringList{QStringLiteral("Piano Data is Different")});
        QCOMPARE(sent.areas(), QList<QList<int>>());
        QCOMPARE(written, QStringList());
        return;
    }
    QCOMPARE(boxes(), QStringList());
    if (command == QLatin1String("saveToMemory")) {
        QCOMPARE(sent.areas(), (QList<QList<int>>{{PS::Tone, PS::User, 9}}));
        QCOMPARE(written, QStringList());
        return;
    }
    QCOMPARE(written.size(), 1);
    const QFileInfo file(written.first());
    QCOMPARE(file.absolutePath(), QDir(data).absolutePath());
    QVERIFY2(IsPlainFileName(file.fileName()), qPrintable(file.fileName()));
    QVERIFY(FileNameBytes(file.fileName()) <= kMaxSavedFileNameBytes);
}

TONALIS_TEST_MAIN(TestParameterStore)

#include "tst_parameterstore.moc"
