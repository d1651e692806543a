// The parameter edit tabs' exports on the page as the program builds it, against the simulated
// instrument with its demo memory: C source per editor, the page's sets as text files, every
// parameter read from the zone's own Work area (a read: it sends nothing), and what a write that
// fails shows.

#include <ped/gui/ParameterEditorPage.h>
#include <ped/gui/ParameterEditorRootWidget.h>
#include <ped/gui/ParameterEditorWidget.h>

#include <simulator/DemoMemory.h>
#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/AbstractCommand.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/comm/KeyboardCommunicatorTed.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/etc/settings/Settings.h>
#include <sk/source/gui/services/MessageDialog.h>
#include <sk/source/gui/services/WaitingNotifierWindow.h>
#include <sk/source/midi/sysex/IPRDecoder.h>
#include <sk/source/midi/sysex/IPSDecoder.h>
#include <sk/source/midi/sysex/MsgError.h>
#include <sk/source/ps/PsCatalog.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsDataContainerImage.h>
#include <ted/data/PsTemplate.h>
#include <ted/data/TextLines.h>
#include <ted/gui/framework/form/EditorFormDialogs.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <tests/gui/ScriptedPresenter.h>
#include <tests/support/FileSizeLimit.h>
#include <tests/support/ParameterWrites.h>
#include <tests/support/PrivateHome.h>
#include <tests/support/TestMain.h>
#include <tests/support/parameterroot/ParameterRoot.h>
#include <tests/support/parameterroot/RootState.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QStackedWidget>
#include <QToolButton>
#include <QTemporaryDir>

#include <memory>

using namespace kub::ped::gui;
using namespace fixture;
using kub::skpr::gui::MessageDialog;
using kub::ted::data::PsDataContainer;
using kub::ted::gui::EditorWidgetBase;
using platform::instrument::SimulatedInstrument;
namespace PS = kub::skpr::sysex::PS;
using kub::skpr::sysex::PsParam::Tone::TONE_TONE_LEVEL;

namespace {

// Plays the user of the file dialogs: records each question and answers the next scripted path
// (empty: cancelled).
class ScriptedFileDialogs : public kub::ted::gui::EditorFormDialogs
{
public:
    struct Question {
        QString caption, folder, filter;
    };

    QString saveFileName(QWidget *, const QString &caption, const QString &folder, const QString &filter) override
    {
        asked.append({caption, folder, filter});
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }

    QList<Question> asked;
    QStringList answers;
};

// The tab's command by name, as tools/editorhost gives it.
void invoke(ParameterEditorWidget *tab, const char *command)
{
    if (qstrcmp(command, "on_receiveAll_clicked") == 0)
        tab->on_receiveAll_clicked();
    else
        QVERIFY(QMetaObject::invokeMethod(tab, command));
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The set as its text file holds it.
QMap<QString, QString> setOf(const QString &path)
{
    return kub::ted::data::readKeyValueLines(path).value_or(QMap<QString, QString>());
}

// The marks of the state, the tabs' and the instrument's, but the one tab's, sorted and joined.
QString otherMarks(const RootState &state, const QByteArray &tabName)
{
    QStringList marks = state.marks;
    marks.removeAll(QLatin1String(tabName));
    marks.sort();
    return marks.join(QLatin1String(", "));
}

QByteArray sourceLevelLine(PsDataContainer *set)
{
    return "\n    " + QByteArray::number(set->value(TONE_TONE_LEVEL, {}, 0)) + ", // TONE_TONE_LEVEL\n";
}

} // namespace

class TestParameterExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void sourceExportOnDrumPage();
    void textExportOfMelodyTone_data();
    void textExportOfMelodyTone();
    void textExportOfDrumPage();
    void receiveAllReadsTheZonesWorkArea();
    void receiveAllOfUnchangedDataMarksNothing_data();
    void receiveAllOfUnchangedDataMarksNothing();
    void receiveAllOfPanelToneChoiceSendsNothing_data();
    void receiveAllOfPanelToneChoiceSendsNothing();
    void receiveAllOfPanelEditIsNoEditElsewhere_data();
    void receiveAllOfPanelEditIsNoEditElsewhere();
    void readValueEqualsTheBulkImage_data();
    void readValueEqualsTheBulkImage();
    void unwritablePathShowsWriteError();
    void writeCutShortShowsWriteError_data();
    void writeCutShortShowsWriteError();

private:
    // The boxes shown so far, once the requests queued for the GUI thread have arrived.
    QStringList shownBoxes();

    QTemporaryDir home_;
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<SimulatedInstrument> instrument_;
    std::shared_ptr<ScriptedPresenter> presenter_;
    std::shared_ptr<ScriptedFileDialogs> dialogs_;
};

void TestParameterExport::initTestCase()
{
    QVERIFY(usePrivateHome(home_));
    instrument_ = std::make_unique<SimulatedInstrument>();
    platform::instrument::fillDemoMemory(*instrument_);
    QVERIFY(connectParameterRoot(*instrument_));
}

void TestParameterExport::init()
{
    QVERIFY(useDescription(SimulatedInstrument::kRevision));
    folder_ = std::make_unique<QTemporaryDir>();
    kub::skpr::etc::Settings::instance()->mainDataDirectory = folder_->filePath(QStringLiteral("Data"));
    presenter_ = std::make_shared<ScriptedPresenter>();
    MessageDialog::setPresenter(presenter_);
    dialogs_ = std::make_shared<ScriptedFileDialogs>();
    kub::ted::gui::EditorFormDialogs::set(dialogs_);
    instrument_->setBulkSessionEnabled(true);
    instrument_->selectStageSetting(0);
}

void TestParameterExport::cleanup()
{
    kub::ted::gui::EditorFormDialogs::set(nullptr);
    MessageDialog::setPresenter(nullptr);
}

void TestParameterExport::cleanupTestCase()
{
    instrument_.reset();
}

QStringList TestParameterExport::shownBoxes()
{
    QCoreApplication::processEvents();
    return presenter_->texts();
}

void TestParameterExport::sourceExportOnDrumPage()
{
    const auto root = startedRoot();
    ParameterEditorWidget *zone1 = tab(*root, "tabTone1");
    QVERIFY(zone1->reloadKeyboardToPc()); // the demo's zone 1 plays a drum kit
    QCOMPARE(shownPage(zone1)->category, PS::Drum);
    const QDir first(folder_->filePath(QStringLiteral("first")));
    const QDir second(folder_->filePath(QStringLiteral("second")));
    QVERIFY(first.mkpath(QStringLiteral(".")) && second.mkpath(QStringLiteral(".")));

    // One dialog per editor in page order; the second opens where the first was answered.
    dialogs_->answers = {first.filePath(QStringLiteral("kit.c")), first.filePath(QStringLiteral("kit_tone.c"))};
    invoke(zone1, "on_exportToSource_clicked");
    QCOMPARE(dialogs_->asked.size(), 2);
    QCOMPARE(dialogs_->asked.at(0).caption, QStringLiteral("ExportToSource : Drum"));
    QCOMPARE(dialogs_->asked.at(1).caption, QStringLiteral("ExportToSource : Tone"));
    QCOMPARE(dialogs_->asked.at(1).folder, first.absolutePath());
    for (const auto &question : dialogs_->asked)
        QCOMPARE(question.filter, QStringLiteral("C Source (*.c);;Text (*.txt)"));
    // Each file holds its editor's set as a C-source fragment.
    const QByteArray drum = contents(first.filePath(QStringLiteral("kit.c")));
    QVERIFY(drum.startsWith("// Drum 0  " + QByteArray(50, '-') + "\n"));
    QVERIFY(!drum.contains("};\n"));
    const QByteArray tone = contents(first.filePath(QStringLiteral("kit_tone.c")));
    QVERIFY(tone.startsWith("// Tone 0  "));
    QVERIFY(tone.contains(sourceLevelLine(editorOf(shownPage(zone1), PS::Tone)->psDataContainer())));

    // A cancelled first dialog still offers the second, again in the folder chosen last.
    dialogs_->asked.clear();
    dialogs_->answers = {QString(), second.filePath(QStringLiteral("only_tone.c"))};
    invoke(zone1, "on_exportToSource_clicked");
    QCOMPARE(dialogs_->asked.size(), 2);
    QCOMPARE(dialogs_->asked.at(0).folder, first.absolutePath());
    QCOMPARE(dialogs_->asked.at(1).caption, QStringLiteral("ExportToSource : Tone"));
    QVERIFY(contents(second.filePath(QStringLiteral("only_tone.c"))).startsWith("// Tone 0  "));
    QCOMPARE(second.entryList(QDir::Files), QStringList{QStringLiteral("only_tone.c")});
    QCOMPARE(shownBoxes(), QStringList());
}

void TestParameterExport::textExportOfMelodyTone_data()
{
    QTest::addColumn<uint>("revision");
    QTest::newRow("1.10") << uint(SimulatedInstrument::kRevision);
    QTest::newRow("1.00") << uint(SimulatedInstrument::kRevisionFirmware100);
}

void TestParameterExport::textExportOfMelodyTone()
{
    QFETCH(uint, revision);
    useDescription(int(revision));
    const auto root = startedRoot();
    ParameterEditorWidget *zone3 = tab(*root, "tabTone3");
    QVERIFY(zone3->reloadKeyboardToPc()); // the demo's zone 3 plays a melody tone
    QCOMPARE(shownPage(zone3)->category, PS::Tone);
    const QString name = shownPage(zone3)->dataNameEdit->text().trimmed();
    QCOMPARE(name, QStringLiteral("Bright Grand")); // the demo's melody tone, unchanged by the export
    const QString data = kub::skpr::etc::Settings::instance()->mainDataDirectory;
    const QString path = QDir(data).filePath(QStringLiteral("melody.tone"));
    dialogs_->answers = {path};

    invoke(zone3, "on_exportToPsFile_clicked");

    QCOMPARE(dialogs_->asked.size(), 1);
    QCOMPARE(dialogs_->asked.at(0).caption, QStringLiteral("Save User Data File"));
    QCOMPARE(dialogs_->asked.at(0).folder, QDir(data).filePath(name + QStringLiteral(".tone")));
    QCOMPARE(dialogs_->asked.at(0).filter, QStringLiteral("Melody tone File (*.tone)"));
    QVERIFY(QFileInfo(data).isDir());
    // The set as the instrument holds it after the round trip, and nothing beside it.
    PsDataContainer *tone = editorOf(shownPage(zone3), PS::Tone)->psDataContainer();
    QCOMPARE(setOf(path), tone->data());
    QCOMPARE(setOf(path).value(tone->key(TONE_TONE_LEVEL, {}, 0)).toInt(),
             instrument_->value(PS::Tone, PS::Work, 2, TONE_TONE_LEVEL, {}, 0));
    QCOMPARE(QDir(data).entryList(QDir::Files), QStringList{QStringLiteral("melody.tone")});
    QCOMPARE(shownBoxes(), QStringList());
}

void TestParameterExport::textExportOfDrumPage()
{
    const auto root = startedRoot();
    ParameterEditorWidget *zone1 = tab(*root, "tabTone1");
    QVERIFY(zone1->reloadKeyboardToPc());
    QCOMPARE(shownPage(zone1)->category, PS::Drum);
    PsDataContainer *drum = editorOf(shownPage(zone1), PS::Drum)->psDataContainer();
    PsDataContainer *tone = editorOf(shownPage(zone1), PS::Tone)->psDataContainer();
    const QDir out(folder_->path());
    const QString kit = out.filePath(QStringLiteral("kit.drum"));
    const QString beside = out.filePath(QStringLiteral("kit.tone"));
    const QByteArray old = "kept\n";

    // The chosen file, confirmed in the dialog, is written as it is; a file beside it that exists
    // is replaced only when the user agrees.
    struct Case {
        const char *what;
        bool besideExists;
        QMessageBox::StandardButton answer;
        bool besideReplaced;
    };
    const Case cases[] = {
        {"nothing beside", false, QMessageBox::NoButton, true},
        {"kept on No", true, QMessageBox::No, false},
        {"replaced on Yes", true, QMessageBox::Yes, true},
    };
    for (const Case &c : cases) {
        QFile::remove(beside);
        QFile::remove(kit);
        if (c.besideExists) {
            QFile file(beside);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
        }
        presenter_->boxes.clear();
        presenter_->answer = [&c](const ScriptedPresenter::Content &, QObject *, const char *) { return c.answer; };
        dialogs_->answers = {kit};

        invoke(zone1, "on_exportToPsFile_clicked");

        QVERIFY2(setOf(kit) == drum->data(), c.what);
        QVERIFY2(!drum->data().isEmpty(), c.what);
        const QStringList asked = c.besideExists ? QStringList{QStringLiteral("\"kit.tone\" already exists.\nReplace it?")}
                                                 : QStringList();
        QCOMPARE(shownBoxes(), asked);
        if (c.besideReplaced)
            QVERIFY2(setOf(beside) == tone->data(), c.what);
        else
            QVERIFY2(contents(beside) == old, c.what);
    }
}

void TestParameterExport::receiveAllReadsTheZonesWorkArea()
{
    const auto root = startedRoot();
    ParameterEditorWidget *zone3 = tab(*root, "tabTone3");
    QCOMPARE(shownPage(zone3)->category, PS::Tone);
    // A level only the Work tone of zone 3 has, so the file shows where it was read.
    const int level = instrument_->value(PS::Tone, PS::Work, 0, TONE_TONE_LEVEL, {}, 0) == 11 ? 12 : 11;
    instrument_->setValue(PS::Tone, PS::Work, 2, TONE_TONE_LEVEL, {}, 0, level);
    const QString path = folder_->filePath(QStringLiteral("received.tone"));
    dialogs_->answers = {path};
    takeReceivedMessages(*instrument_);

    invoke(zone3, "on_receiveAll_clicked");

    QSet<QPair<int, int>> areas; // (memory type, number) of every tone read
    int reads = 0;
    for (const auto &entry : takeReceivedMessages(*instrument_)) {
        kub::skpr::sysex::IPRDecoder read;
        try {
            read.decode(entry.bytes);
        } catch (const kub::skpr::sysex::msg_error &) {
            continue;
        }
        if (read.header().area.category != PS::Tone)
            continue;
        ++reads;
        areas.insert({read.header().area.memType, read.header().area.number});
    }
    QVERIFY(reads > 100);
    QCOMPARE(areas, (QSet<QPair<int, int>>{{PS::Work, 2}}));
    QCOMPARE(dialogs_->asked.size(), 1);
    QCOMPARE(dialogs_->asked.at(0).caption, QStringLiteral("Tone"));
    QCOMPARE(dialogs_->asked.at(0).folder, kub::skpr::etc::Settings::instance()->mainDataDirectory);
    QCOMPARE(dialogs_->asked.at(0).filter, QString());
    PsDataContainer *tone = editorOf(shownPage(zone3), PS::Tone)->psDataContainer();
    QCOMPARE(setOf(path).value(tone->key(TONE_TONE_LEVEL, {}, 0)).toInt(), level);
    QCOMPARE(int(tone->value(TONE_TONE_LEVEL, {}, 0)), level);
    QCOMPARE(shownBoxes(), QStringList());
}

void TestParameterExport::receiveAllOfUnchangedDataMarksNothing_data()
{
    QTest::addColumn<QByteArray>("tabName");
    QTest::addColumn<QString>("editedKey"); // a value edited on the instrument first; none when empty
    QTest::addColumn<QStringList>("showing"); // the tabs whose sets take that value
    // Each tab's page as the demo's stage setting 0 plays it: a stage setting that leaves its
    // zones' tones to the tone tabs, a drum kit, a layer tone with its spec, a melody tone, the
    // Mixer's parts, the system setting.
    for (const char *name : {"tabPatch", "tabTone1", "tabTone2", "tabTone3", "tabMixer", "tabSpec"})
        QTest::newRow(name) << QByteArray(name) << QString() << QStringList();
    QTest::newRow("tabPatch, a zone's transpose edited")
        << QByteArray("tabPatch") << QStringLiteral("0|PATCH_ETC_ZONE_TRANSPOSE|0") << QStringList{"tabPatch"};
    // A key of its skip set the page holds all the same: the Mixer's master dial, which the
    // Stage Setting tab and the System Setting tab's dial show too.
    QTest::newRow("tabMixer, the master volume edited")
        << QByteArray("tabMixer") << QStringLiteral("|PATCH_MASTER_VOLUME|0")
        << QStringList{"tabMixer", "tabPatch", "tabSpec"};
}

// Receive All reads what the page shows already: nothing changes, nothing is announced, no edited
// mark is shown or sent, and nothing but reads reaches the instrument. A value the instrument holds
// otherwise is announced once and marks the tab's label, as any change of the tab's data does, but
// a read sends no mark: the instrument keeps its own. Each editor's file
// holds its whole set: the values the page holds as it shows them, the rest (a stage setting's
// zone copies, a layer tone's spec beside its switch) as read, none of which the page then holds.
void TestParameterExport::receiveAllOfUnchangedDataMarksNothing()
{
    QFETCH(QByteArray, tabName);
    QFETCH(QString, editedKey);
    QFETCH(QStringList, showing);
    const auto root = startedRoot();
    ParameterEditorWidget *shown = tab(*root, tabName.constData());
    QVERIFY(shown->reloadKeyboardToPc());
    ParameterEditorPage *page = shownPage(shown);
    QVERIFY(!page->editors.isEmpty());
    PsDataContainer *first = page->editors.first()->psDataContainer();
    QString editedText;
    QStringList expectedDifferences;
    if (!editedKey.isEmpty()) {
        kub::ted::data::PsDataKey k;
        QVERIFY(first->splitKey(editedKey, k));
        const uint old = first->valueByKey(editedKey);
        const uint value = old == 1 ? 2 : 1;
        editedText = first->itemStringByKey(first->category(), editedKey, value);
        instrument_->setValue(first->category(), PS::Work, first->number, int(k.psId), k.block, int(k.index), int(value));
        for (const QString &other : std::as_const(showing))
            expectedDifferences << QStringLiteral("%1 Patch 0 %2: %3 -> %4").arg(other, editedKey).arg(old).arg(value);
    }
    QList<QMap<QString, QString>> before;
    QList<QStringList> announced;
    QStringList paths;
    QObject receiver;
    for (EditorWidgetBase *editor : page->editors) {
        PsDataContainer *set = editor->psDataContainer();
        before << set->data();
        announced << QStringList();
        QStringList *keys = &announced.last();
        QVERIFY(QObject::connect(set, qOverload<PsDataContainer *, QString>(&PsDataContainer::changed), &receiver,
                                 [keys](PsDataContainer *, const QString &key) { keys->append(key); }));
        paths << folder_->filePath(QStringLiteral("received%1").arg(paths.size()));
    }
    dialogs_->answers = paths;
    // The reload of unchanged data left the tab unmarked; a value that comes out different marks it.
    const QString label = button(shown, "dataSelect")->text();
    QVERIFY(!label.startsWith(u'!'));
    const RootState was = rootState(*root, *instrument_);
    QCOMPARE(was.marks, QStringList());

    invoke(shown, "on_receiveAll_clicked");

    QSet<QPair<int, int>> sets; // (category, number) of each editor's set in the Work memory
    for (EditorWidgetBase *editor : page->editors)
        sets.insert({editor->category(), editor->psDataContainer()->number});
    int ownReads = 0;
    for (const auto &message : takeReceivedMessages(*instrument_)) {
        kub::skpr::sysex::IPRDecoder read;
        try {
            read.decode(message.bytes);
        } catch (const kub::skpr::sysex::msg_error &) {
            QFAIL(qPrintable("not a read: " + message.bytes.toHex()));
        }
        const auto &area = read.header().area;
        ownReads += area.memType == PS::Work && sets.contains({int(area.category), int(area.number)});
    }
    QCOMPARE(dialogs_->asked.size(), page->editors.size());
    qsizetype templateKeys = 0;
    for (qsizetype i = 0; i < page->editors.size(); ++i) {
        PsDataContainer *set = page->editors.at(i)->psDataContainer();
        QMap<QString, QString> expected = before.at(i);
        QStringList expectedAnnounced;
        if (i == 0 && !editedKey.isEmpty()) {
            expected.insert(editedKey, editedText);
            expectedAnnounced << editedKey;
        }
        const QMap<QString, QString> after = set->data();
        QCOMPARE(after.size(), expected.size());
        QVERIFY(after == expected);
        QCOMPARE(announced.at(i), expectedAnnounced);
        // Of its skip set the page holds what it held before (the Mixer its master dials), no more.
        for (const QString &key : after.keys())
            QVERIFY2(!set->skipKeys.contains(key) || before.at(i).contains(key), qPrintable(key));

        // The file: every key of the set, the page's own values as the page holds them.
        const QStringList keys = kub::ted::data::PsGetTemplateKeys(set->category());
        templateKeys += keys.size();
        PsDataContainer read(set->category());
        read.endBusy();
        read.load(paths.at(i), QString(), PS::Work, set->number);
        const QMap<QString, QString> &file = read.data();
        QCOMPARE(file.size(), keys.size());
        for (const QString &key : keys) {
            QVERIFY2(file.contains(key), qPrintable(key));
            if (after.contains(key)) {
                QCOMPARE(file.value(key), after.value(key));
                continue;
            }
            kub::ted::data::PsDataKey k;
            QVERIFY(read.splitKey(key, k));
            QCOMPARE(read.valueByKey(key), uint(instrument_->value(set->category(), PS::Work, set->number, int(k.psId),
                                                                  k.block, int(k.index))));
        }
    }
    QCOMPARE(ownReads, int(templateKeys));
    QCOMPARE(button(shown, "dataSelect")->text(), editedKey.isEmpty() ? label : u'!' + label);
    const RootState now = rootState(*root, *instrument_);
    QCOMPARE(differences(was, now), expectedDifferences);
    // The tabs that only show the value take it for no edit of theirs, and the instrument is told
    // of no mark.
    QCOMPARE(otherMarks(now, tabName), otherMarks(was, tabName));
    QCOMPARE(shownBoxes(), QStringList());
}

void TestParameterExport::receiveAllOfPanelToneChoiceSendsNothing_data()
{
    QTest::addColumn<QByteArray>("tabName");
    QTest::newRow("Stage Setting") << QByteArray("tabPatch");
    QTest::newRow("Mixer") << QByteArray("tabMixer");
}

// Tone Z3's level edited, and kept in the tab's stash when the tab selected another tone; then on
// the panel the zone goes back to that tone and its level is set there. Receive All on the tab that
// holds the stage setting is a read: Tone Z3 shows what the instrument now plays, the stash is not
// restored, the tone tab's mark is the instrument's, and nothing but reads goes to the instrument.
void TestParameterExport::receiveAllOfPanelToneChoiceSendsNothing()
{
    QFETCH(QByteArray, tabName);
    constexpr int kZone = 2;
    constexpr int kOtherTone = 5;
    constexpr int kPanelLevel = 33;
    const auto root = startedRoot();
    QVERIFY(tab(*root, "tabPatch")->reloadKeyboardToPc());
    ParameterEditorWidget *zone3 = tab(*root, "tabTone3");
    QCOMPARE(shownPage(zone3)->category, PS::Tone);
    EditorWidgetBase *toneEditor = editorOf(shownPage(zone3), PS::Tone);
    PsDataContainer *tone = toneEditor->psDataContainer();
    QVERIFY(turnPart(toneEditor, TONE_TONE_LEVEL, partValue(toneEditor, TONE_TONE_LEVEL) - 14));
    QVERIFY(button(zone3, "dataSelect")->text().startsWith(u'!'));
    QVERIFY(int(tone->value(TONE_TONE_LEVEL, {}, 0)) != kPanelLevel);
    const int toneNumber =
        instrument_->value(PS::Patch, PS::Work, 0, kub::skpr::sysex::PsParam::Patch::PATCH_PART_TONE_NUM, {kZone}, 0);
    QVERIFY(selectData(zone3, PS::Tone, PS::User, kOtherTone));

    instrument_->selectZoneTone(kZone, toneNumber);
    instrument_->setValue(PS::Tone, PS::Work, kZone, TONE_TONE_LEVEL, {}, 0, kPanelLevel);
    instrument_->editOnPanel(PS::Tone, kZone);
    const auto workAreas = [this] {
        QList<QByteArray> areas{instrument_->areaData(PS::Patch, PS::Work, 0)};
        for (int zone = 0; zone < 4; ++zone)
            areas << instrument_->areaData(PS::Tone, PS::Work, zone);
        return areas;
    };
    takeParameterWrites(*instrument_);
    const QList<QByteArray> before = workAreas();
    const RootState was = rootState(*root, *instrument_);

    invoke(tab(*root, tabName.constData()), "on_receiveAll_clicked");

    QCOMPARE(writesBesideReads(*instrument_).join(QLatin1String("; ")), QString());
    QVERIFY(workAreas() == before);
    // No new mark but the tone tab's, which takes over the instrument's as its read does.
    RootState marked = was;
    if (!marked.marks.contains(QLatin1String("tabTone3")))
        marked.marks << QStringLiteral("tabTone3");
    QCOMPARE(otherMarks(rootState(*root, *instrument_), tabName), otherMarks(marked, tabName));
    QCOMPARE(int(tone->value(TONE_TONE_LEVEL, {}, 0)), kPanelLevel);
    QCOMPARE(instrument_->value(PS::Tone, PS::Work, kZone, TONE_TONE_LEVEL, {}, 0), kPanelLevel);
    QCOMPARE(shownBoxes(), QStringList());
}

void TestParameterExport::receiveAllOfPanelEditIsNoEditElsewhere_data()
{
    QTest::addColumn<QByteArray>("tabName");
    QTest::addColumn<int>("category"); // of the set the panel edits, in the Work area `number`
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("twinKey"); // the value the instrument keeps equal to it (a zone plays one send)
    QTest::addColumn<QStringList>("showing"); // "tab category number key" of each set that takes the value
    const QString partSend = QStringLiteral("2|PATCH_PART_CHO_SEND|0");
    const QString toneSend = QStringLiteral("|TONE_TONE_SYS_FX_SEND_CHO_SEND|0");
    const QString patchSend = QStringLiteral("Patch 0 ") + partSend;
    const QString zoneSend = QStringLiteral("Tone 2 ") + toneSend;
    // A zone's send: the stage setting's part, the Mixer's part and the zone's tone show it.
    QTest::newRow("Stage Setting, zone 3's chorus send")
        << QByteArray("tabPatch") << int(PS::Patch) << 0 << partSend << toneSend
        << QStringList{"tabPatch " + patchSend, "tabTone3 " + zoneSend, "tabMixer " + patchSend};
    QTest::newRow("Tone Z3, its chorus send")
        << QByteArray("tabTone3") << int(PS::Tone) << 2 << toneSend << partSend
        << QStringList{"tabPatch " + patchSend, "tabTone3 " + zoneSend, "tabMixer " + patchSend};
    // A Mixer part's value, which the Stage Setting tab holds too.
    QTest::newRow("Mixer, part 2's volume")
        << QByteArray("tabMixer") << int(PS::Patch) << 0 << QStringLiteral("1|PATCH_PART_VOLUME|0") << QString()
        << QStringList{"tabPatch Patch 0 1|PATCH_PART_VOLUME|0", "tabMixer Patch 0 1|PATCH_PART_VOLUME|0"};
}

// A value changed on the instrument's panel (its edited mark set there), then Receive All on a tab
// that holds it: a read. Every tab that shows the value shows what the instrument holds, no other
// tab takes it for an edit of its own (no new mark), and nothing but reads reaches the instrument.
void TestParameterExport::receiveAllOfPanelEditIsNoEditElsewhere()
{
    QFETCH(QByteArray, tabName);
    QFETCH(int, category);
    QFETCH(int, number);
    QFETCH(QString, key);
    QFETCH(QString, twinKey);
    QFETCH(QStringList, showing);
    const auto root = startedRoot();
    QVERIFY(tab(*root, "tabPatch")->reloadKeyboardToPc());
    ParameterEditorWidget *shown = tab(*root, tabName.constData());
    if (shown != tab(*root, "tabPatch"))
        QVERIFY(shown->reloadKeyboardToPc());
    const auto poke = [this](int category, int number, const QString &key, int value) {
        PsDataContainer keys(category);
        kub::ted::data::PsDataKey k;
        QVERIFY(keys.splitKey(key, k));
        instrument_->setValue(PS::Category(category), PS::Work, number, int(k.psId), k.block, int(k.index), value);
    };
    PsDataContainer keys(category);
    kub::ted::data::PsDataKey k;
    QVERIFY(keys.splitKey(key, k));
    const int old = instrument_->value(PS::Category(category), PS::Work, number, int(k.psId), k.block, int(k.index));
    const int value = old == 40 ? 50 : 40;
    poke(category, number, key, value);
    if (!twinKey.isEmpty())
        poke(category == PS::Patch ? PS::Tone : PS::Patch, category == PS::Patch ? 2 : 0, twinKey, value);
    instrument_->editOnPanel(PS::Category(category), number);
    dialogs_->answers.clear(); // the files are not asked for
    const RootState was = rootState(*root, *instrument_);

    invoke(shown, "on_receiveAll_clicked");

    QCOMPARE(writesBesideReads(*instrument_).join(QLatin1String("; ")), QString());
    const RootState now = rootState(*root, *instrument_);
    QStringList expected;
    for (const QString &set : std::as_const(showing))
        expected << QStringLiteral("%1: %2 -> %3").arg(set).arg(old).arg(value);
    QStringList changed = differences(was, now);
    changed.sort();
    expected.sort();
    QCOMPARE(changed, expected);
    // The tab read marks its own label for the value that came out different; no other tab marks.
    QVERIFY(button(shown, "dataSelect")->text().startsWith(u'!'));
    QCOMPARE(otherMarks(now, tabName), otherMarks(was, tabName));
    QCOMPARE(shownBoxes(), QStringList());
}

void TestParameterExport::readValueEqualsTheBulkImage_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("key");
    QTest::addColumn<qint64>("stored"); // written on the instrument first; none when negative
    QTest::newRow("stage setting, a zone's saved-tone flag")
        << int(PS::Patch) << 0 << QStringLiteral("0|PATCH_ETC_ZONE_TONEDATA_SAVED|0") << qint64(-1);
    QTest::newRow("stage setting, a zone's tone name")
        << int(PS::Patch) << 0 << QStringLiteral("1|PATCH_TONE_NAME|0") << qint64(-1);
    QTest::newRow("stage setting, a name character")
        << int(PS::Patch) << 0 << QStringLiteral("|PATCH_ETC_NAME|1") << qint64(-1);
    QTest::newRow("tone, centred level at its lowest")
        << int(PS::Tone) << 2 << QStringLiteral("2|TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_PITCH_ENV_LEVEL|0") << qint64(0);
    QTest::newRow("tone, 32-bit word at its highest")
        << int(PS::Tone) << 2 << QStringLiteral("|TONE_TONE_DSP_PARAMETER16|3") << qint64(0xFFFFFFFF);
    QTest::newRow("tone, an item name")
        << int(PS::Tone) << 2 << QStringLiteral("|TONE_TONE_KEYOFF_VELOCITY_SELECTOR|0") << qint64(2);
    QTest::newRow("drum kit, two block numbers")
        << int(PS::Drum) << 0 << QStringLiteral("0:1|DRUM_DRUM_INSTRUMENTS_PITCH_ENVELOPE_LEVEL|0") << qint64(-1);
    QTest::newRow("layer tone")
        << int(PS::LayerTone) << 1 << QStringLiteral("0|LAYERTONE_LAYERTONE_OSC_PITCH_PITCH_KEYCENT_PITCH_CENT|0")
        << qint64(-1);
}

// One value read by itself is the text a bulk receive of its area gives it.
void TestParameterExport::readValueEqualsTheBulkImage()
{
    QFETCH(int, category);
    QFETCH(int, number);
    QFETCH(QString, key);
    QFETCH(qint64, stored);
    QVERIFY(kub::ted::data::PsGetTemplateKeys(category).contains(key));
    PsDataContainer read(category);
    read.endBusy();
    kub::ted::data::PsDataKey k;
    QVERIFY(read.splitKey(key, k));
    if (stored >= 0)
        instrument_->setValue(PS::Category(category), PS::Work, number, int(k.psId), k.block, int(k.index),
                              int(quint32(stored)));
    bool ok = false;
    read.receiveValueByKey(key, PS::Work, number, &ok);
    QVERIFY(ok);
    int error = -1;
    const QByteArray image =
        kub::ted::comm::KeyboardCommunicatorTed::instance()->receiveBulkDataOne(&error, category, number, PS::Work);
    QCOMPARE(error, 0);
    PsDataContainer bulk(category);
    bulk.endBusy();
    kub::ted::data::PsApplyByteImage(&bulk, image);
    QCOMPARE(read.valueStringByKey(key), bulk.valueStringByKey(key));
    QCOMPARE(read.valueByKey(key), uint(instrument_->value(PS::Category(category), PS::Work, number, int(k.psId),
                                                             k.block, int(k.index))));
    if (stored >= 0)
        QCOMPARE(read.valueByKey(key), uint(quint32(stored)));
}

void TestParameterExport::unwritablePathShowsWriteError()
{
    const auto root = startedRoot();
    ParameterEditorWidget *zone3 = tab(*root, "tabTone3");
    QVERIFY(zone3->reloadKeyboardToPc());
    // A file where the path needs a folder: no writer can make it, not even with every right.
    const QString blocker = folder_->filePath(QStringLiteral("blocker"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString path = blocker + QStringLiteral("/set.tone");

    for (const char *slot : {"on_exportToSource_clicked", "on_exportToPsFile_clicked", "on_receiveAll_clicked"}) {
        presenter_->boxes.clear();
        dialogs_->answers = {path};
        invoke(zone3, slot);
        QVERIFY2(shownBoxes() == QStringList{QStringLiteral("File Write Error\n") + path}, slot);
        QVERIFY(!QFileInfo::exists(path));
    }
}

void TestParameterExport::writeCutShortShowsWriteError_data()
{
    QTest::addColumn<QByteArray>("tabName");
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<bool>("aboveBuffer");
    // A tone's set lies below Qt's write buffer, a stage setting's above it.
    QTest::newRow("C source, tone") << QByteArray("tabTone3") << QByteArray("on_exportToSource_clicked") << false;
    QTest::newRow("set text, tone") << QByteArray("tabTone3") << QByteArray("on_exportToPsFile_clicked") << false;
    QTest::newRow("set text, stage setting") << QByteArray("tabPatch") << QByteArray("on_exportToPsFile_clicked") << true;
    QTest::newRow("receive all, tone") << QByteArray("tabTone3") << QByteArray("on_receiveAll_clicked") << false;
}

// A write that stops part-way, as on a full volume, shows "File Write Error" with the path and
// leaves the old file as it was.
void TestParameterExport::writeCutShortShowsWriteError()
{
    QFETCH(QByteArray, tabName);
    QFETCH(QByteArray, slot);
    QFETCH(bool, aboveBuffer);
    const auto root = startedRoot();
    ParameterEditorWidget *shown = tab(*root, tabName.constData());
    QVERIFY(shown->reloadKeyboardToPc());
    QCOMPARE(shownPage(shown)->editors.size(), 1);
    const QString extension =
        u'.' + kub::skpr::sysex::PsGetCategoryInfo(PS::Category(shownPage(shown)->category)).name.toLower();
    checkCutShortWrite(
        [&](const QString &path) {
            presenter_->boxes.clear();
            dialogs_->answers = {path};
            invoke(shown, slot.constData());
            const QStringList boxes = shownBoxes();
            if (boxes.isEmpty())
                return false;
            return boxes == QStringList{QStringLiteral("File Write Error\n") + path};
        },
        QStringLiteral("set") + extension, aboveBuffer);
}

TONALIS_TEST_MAIN(TestParameterExport)

#include "tst_parameterexport.moc"
