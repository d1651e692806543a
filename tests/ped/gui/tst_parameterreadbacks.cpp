// Values that reach a tab other than by the user's hand on it, on the parameter edit page as the
// program builds it against the simulated instrument's demo memory: a value one page of a
// container writes shows on the other pages of that container, and the reads from the instrument
// (reload, store, save, a tone tab's reset) leave every tab showing what the instrument holds,
// with no edited mark on a tab the user did not edit; a read after the panel chose another stage
// setting makes every tab show that one, and a read after the panel turned values of the shown
// one (its master dials, its chorus, a zone's tone) makes every page that holds them show them.
// Run in two parts, each running one half of the tables (READBACKS_PART 1 and 2), so that each
// stays well inside a minute.

#include <ped/gui/ParameterEditorPage.h>
#include <ped/gui/ParameterEditorRootWidget.h>
#include <ped/gui/ParameterEditorWidget.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/gui/services/MessageDialog.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/gui/editors/patch/SpecPatchEditorWidget.h>
#include <ted/gui/editors/zone/PatchZoneUnitWidget.h>
#include <ted/gui/editors/zone/ZoneTones.h>
#include <ted/gui/framework/controls/EditorPartsDial2.h>
#include <ted/gui/framework/controls/EditorPartsIlluminatedSwitchButton.h>
#include <ted/gui/framework/controls/EditorPartsSlider.h>
#include <ted/gui/framework/controls/LookupComboBox.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <tests/gui/ScriptedPresenter.h>
#include <tests/support/MessageTokens.h>
#include <tests/support/parameterroot/ScriptedRootSession.h>
#include <tests/support/ParameterWrites.h>
#include <tests/support/TestMain.h>
#include <tests/support/parameterroot/ParameterRoot.h>
#include <tests/support/parameterroot/RootState.h>
#include <tests/support/parameterroot/ScriptedChoices.h>
#include <tests/support/parameterroot/ZoneValues.h>

#include <QRegularExpression>
#include <QToolButton>

#include <memory>

// The half of the tables this run takes, which its ctest entry gives.
#define READBACKS_PART kub::test::part()

using namespace kub::ped::gui;
using namespace fixture;
using kub::skpr::gui::MessageDialog;
using kub::ted::data::PsDataContainer;
using kub::ted::gui::EditorWidgetBase;
using platform::instrument::SimulatedInstrument;
namespace PS = kub::skpr::sysex::PS;
namespace PsParam = kub::skpr::sysex::PsParam;

namespace {

constexpr int kWarmPadSplit = 2; // the demo's stage setting with a melody tone on every zone
constexpr int kOtherStageSetting = 0;
constexpr int kStoreArea = 5;
constexpr int kUserMelody = 50;
constexpr int kPanelStageSetting = 4; // "Jazz Trio": a drum kit on zone 1, a melody on zone 2
const char *const kToneTabs[] = {"tabTone1", "tabTone2", "tabTone3", "tabTone4"};
const char *const kTabs[] = {"tabPatch", "tabTone1", "tabTone2", "tabTone3", "tabTone4", "tabMixer", "tabSpec"};

// The System Setting tab's dials of the stage setting's master volume and pan, as they show them
// and as the instrument's Work stage setting holds them (QCOMPAREs).
void compareMasterDialsWithWork(ParameterEditorRootWidget &root, SimulatedInstrument &instrument)
{
    using enum PsParam::Patch::Id;
    auto *holder = qobject_cast<kub::ted::gui::SpecPatchEditorWidget *>(masterHolder(root));
    QVERIFY(holder && holder->masterVolumeDial() && holder->masterPanDial());
    takeReceivedMessages(instrument);
    QCOMPARE(holder->masterVolumeDial()->value(), instrument.value(PS::Patch, PS::Work, 0, PATCH_MASTER_VOLUME, {}, 0));
    QCOMPARE(holder->masterPanDial()->value(), instrument.value(PS::Patch, PS::Work, 0, PATCH_MASTER_PAN, {}, 0));
}

} // namespace

class TestParameterReadbacks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void dspAlgorithmShowsOnTheTonePage_data();
    void dspAlgorithmShowsOnTheTonePage();
    void readBacksLeaveTheInstrumentsValuesUnmarked_data();
    void readBacksLeaveTheInstrumentsValuesUnmarked();
    void toneResetLeavesTheRestAlone_data();
    void toneResetLeavesTheRestAlone();
    void reloadOfUnchangedDataChangesNothing_data();
    void reloadOfUnchangedDataChangesNothing();
    void readAfterPanelStageChoiceShowsIt_data();
    void readAfterPanelStageChoiceShowsIt();

private:
    ScriptedRootSession session_;
};

void TestParameterReadbacks::initTestCase()
{
    QVERIFY(session_.start());
}

void TestParameterReadbacks::init()
{
    session_.begin();
}

void TestParameterReadbacks::cleanup()
{
    QCOMPARE(session_.end(), QStringList());
}

void TestParameterReadbacks::cleanupTestCase()
{
    session_.instrument.reset();
}

void TestParameterReadbacks::dspAlgorithmShowsOnTheTonePage_data()
{
    if (READBACKS_PART != 1)
        QSKIP("run by the first program");
    QTest::addColumn<QStringList>("algorithms");
    // Each switches the panning the other way: on for any effect, off for none.
    QTest::newRow("Rotary, then Through") << QStringList{"Rotary", "Through"};
    QTest::newRow("Through, then Drive Rotary") << QStringList{"Through", "Drive Rotary"};
}

void TestParameterReadbacks::dspAlgorithmShowsOnTheTonePage()
{
    QFETCH(QStringList, algorithms);
    using PsParam::Tone::TONE_TONE_DYNAMIC_PANNING;
    const auto root = startedRoot();
    ParameterEditorWidget *zone1 = tab(*root, "tabTone1");
    QVERIFY(selectData(zone1, PS::Tone, PS::User, kUserMelody));
    EditorWidgetBase *tone = editorOf(shownPage(zone1), PS::Tone);
    PsDataContainer *container = tone->psDataContainer();
    auto *algorithm = tone->findChild<kub::ted::gui::LookupComboBox *>(QStringLiteral("dspAlgorithm"));
    auto *panning = tone->findChild<kub::ted::gui::EditorPartsIlluminatedSwitchButton *>(QStringLiteral("dynamicPanning"));
    QVERIFY(algorithm && panning);

    for (const QString &name : algorithms) {
        algorithm->setCurrentIndex(algorithm->findText(name));
        takeReceivedMessages(*session_.instrument);
        const uint stored = container->value(TONE_TONE_DYNAMIC_PANNING, {}, 0);
        QCOMPARE(stored, name == QLatin1String("Through") ? 0u : 1u);
        QCOMPARE(session_.instrument->value(PS::Tone, PS::Work, 0, TONE_TONE_DYNAMIC_PANNING, {}, 0), int(stored));
        QCOMPARE(panning->valueString(), container->valueString(TONE_TONE_DYNAMIC_PANNING, {}, 0));
    }
}

void TestParameterReadbacks::readBacksLeaveTheInstrumentsValuesUnmarked_data()
{
    if (READBACKS_PART != 1)
        QSKIP("run by the first program");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("marked");

    // Zone 2 plays a user tone chosen on its tone tab, with the sends it brings: an edit of the
    // stage setting, which the reads keep marked until a store.
    const QStringList stage{"tabPatch"};
    QTest::newRow("Reload of the Stage Setting tab") << "reload stage" << stage;
    QTest::newRow("Reload of the tone tab") << "reload tone" << stage;
    QTest::newRow("Store of the stage setting") << "store" << QStringList();
    // Only the tab the user edited keeps its mark.
    QTest::newRow("Save after returning to kept edits") << "save after return" << stage;
}

void TestParameterReadbacks::readBacksLeaveTheInstrumentsValuesUnmarked()
{
    QFETCH(QString, action);
    QFETCH(QStringList, marked);
    const auto root = startedRoot();
    ParameterEditorWidget *stage = tab(*root, "tabPatch");
    ParameterEditorWidget *zone2 = tab(*root, "tabTone2");
    session_.dialogs->row = kWarmPadSplit;
    button(stage, "dataSelect")->click();
    QVERIFY(selectData(zone2, PS::Tone, PS::User, kUserMelody));
    const ZoneValues chosen = zoneValues(*root, *session_.instrument);
    compareWithInstrument(chosen);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(markedTabs(*root), QStringList{"tabPatch"});

    if (action == QLatin1String("reload stage")) {
        QVERIFY(stage->reloadKeyboardToPc());
    } else if (action == QLatin1String("reload tone")) {
        QVERIFY(zone2->reloadKeyboardToPc());
    } else if (action == QLatin1String("store")) {
        session_.dialogs->row = kStoreArea;
        button(stage, "saveToMemory")->click();
    } else {
        using enum PsParam::Patch::Id;
        kub::ted::gui::EditorPartsSlider *volume = nullptr;
        for (auto *slider : zoneUnit(*root, 0)->findChildren<kub::ted::gui::EditorPartsSlider *>())
            if (slider->property("PSID").toUInt() == PATCH_PART_VOLUME)
                volume = slider;
        QVERIFY(volume);
        volume->setValue(volume->value() > 10 ? volume->value() - 7 : volume->value() + 7);
        QVERIFY(selectData(stage, PS::Patch, PS::User, kOtherStageSetting));
        QVERIFY(selectData(stage, PS::Patch, PS::User, kWarmPadSplit));
        QCOMPARE(markedTabs(*root), QStringList{"tabPatch"});
        button(stage, "saveToFile")->click();
    }

    compareWithInstrument(zoneValues(*root, *session_.instrument));
    QCOMPARE(markedTabs(*root), marked);
}

void TestParameterReadbacks::toneResetLeavesTheRestAlone_data()
{
    if (READBACKS_PART != 1)
        QSKIP("run by the first program");
    QTest::addColumn<int>("zone");
    QTest::addColumn<bool>("edited");
    // "Grand Stage" plays a drum kit, a layer tone and melody tones, each with sends of the stage
    // setting's that are not the tone's own.
    for (const auto &[name, zone] : {std::pair{"Tone Z1 drum kit", 0}, std::pair{"Tone Z2 layer tone", 1},
                                     std::pair{"Tone Z3 melody", 2}}) {
        QTest::newRow(name) << zone << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, edited").arg(QLatin1String(name)))) << zone << true;
    }
}

// A tone tab's Reset, with its tone edited or not: every tab and the instrument hold what they held
// before the edit, the stage setting's sends of the zone among them, and nothing is marked.
void TestParameterReadbacks::toneResetLeavesTheRestAlone()
{
    QFETCH(int, zone);
    QFETCH(bool, edited);
    const auto root = session_.rootWithStageSetting(kOtherStageSetting);
    QVERIFY(root && root->isInitialized());
    const RootState before = rootState(*root, *session_.instrument);
    QCOMPARE(before.marks, QStringList());
    ParameterEditorWidget *toneTab = tab(*root, kToneTabs[zone]);
    if (edited) {
        EditorWidgetBase *tone = editorOf(shownPage(toneTab), PS::Tone);
        const int volume = partValue(tone, kub::skpr::sysex::PsParam::Tone::TONE_TONE_LEVEL);
        QVERIFY(turnPart(tone, kub::skpr::sysex::PsParam::Tone::TONE_TONE_LEVEL, volume - 14));
        QCOMPARE(rootState(*root, *session_.instrument).marks,
                 QStringList({QLatin1String(kToneTabs[zone]), QStringLiteral("instrument Tone %1").arg(zone)}));
    }

    session_.presenter->answer = [](const ScriptedPresenter::Content &, QObject *, const char *) {
        return QMessageBox::Yes;
    };
    button(toneTab, "reset")->click();
    QCOMPARE(session_.presenter->texts(), QStringList{"Reset Current Data,\nSure?"});
    session_.presenter->boxes.clear();
    const RootState reset = rootState(*root, *session_.instrument);
    QCOMPARE(differences(before, reset), QStringList());
    QCOMPARE(reset.marks, QStringList());
}

void TestParameterReadbacks::reloadOfUnchangedDataChangesNothing_data()
{
    if (READBACKS_PART != 2)
        QSKIP("run by the second program");
    QTest::addColumn<QByteArray>("tabName");
    QTest::addColumn<int>("dataVersion"); // the Work stage setting's, 1 in the demo memory
    QTest::addColumn<bool>("masterTurned"); // the System Setting tab's master volume and pan first
    // "Grand Stage" plays a drum kit, a layer tone and melody tones; the Mixer and the System
    // Setting tab show parts of the stage setting beside the tab that moves it.
    QTest::newRow("Stage Setting") << QByteArray("tabPatch") << 1 << false;
    QTest::newRow("Tone Z1 drum kit") << QByteArray("tabTone1") << 1 << false;
    QTest::newRow("Tone Z2 layer tone") << QByteArray("tabTone2") << 1 << false;
    QTest::newRow("Tone Z3 melody") << QByteArray("tabTone3") << 1 << false;
    QTest::newRow("Mixer") << QByteArray("tabMixer") << 1 << false;
    QTest::newRow("System Setting") << QByteArray("tabSpec") << 1 << false;
    // Older data is completed on the Stage Setting tab, which holds the version; the Mixer holds
    // its parts alone and has nothing to complete.
    QTest::newRow("Mixer, stage setting of data version 0") << QByteArray("tabMixer") << 0 << false;
    // The dials were turned to values of their own (the instrument's defaults are 127 and 64), an
    // edit of the stage setting that the instrument holds.
    QTest::newRow("System Setting, master volume and pan turned") << QByteArray("tabSpec") << 1 << true;
}

// A tab's Reload as its button runs it, on data the instrument holds unchanged: the instrument gets
// nothing but reads (no value, no edited mark), no value of any tab or of the Work area changes,
// no mark changes, every value the tab holds is the instrument's, and so are the System Setting
// tab's master dials.
void TestParameterReadbacks::reloadOfUnchangedDataChangesNothing()
{
    QFETCH(QByteArray, tabName);
    QFETCH(int, dataVersion);
    QFETCH(bool, masterTurned);
    const auto root = session_.rootWithStageSetting(kOtherStageSetting);
    QVERIFY(root && root->isInitialized());
    session_.instrument->setValue(PS::Patch, PS::Work, 0, PsParam::Patch::PATCH_ETC_ADDITIONAL_DATA_VERSION, {}, 0,
                                  dataVersion);
    QStringList marks;
    if (masterTurned) {
        auto *holder = qobject_cast<kub::ted::gui::SpecPatchEditorWidget *>(masterHolder(*root));
        QVERIFY(holder && holder->masterVolumeDial() && holder->masterPanDial());
        holder->masterVolumeDial()->setValue(117);
        holder->masterPanDial()->setValue(70);
        marks = QStringList{"tabPatch", "instrument Patch"};
    }
    ParameterEditorWidget *reloaded = tab(*root, tabName.constData());
    const RootState before = rootState(*root, *session_.instrument);
    QCOMPARE(before.marks, marks);

    button(reloaded, "reloadData")->click();

    // The reads select the instrument's areas (System 167 to 169) and renew its arpeggio before a
    // stage setting's Work image is read (202); nothing else is written.
    static const QRegularExpression write(QStringLiteral("^W(?!0:(167|168|169|202)=)"));
    QCOMPARE(tokens(takeReceivedMessages(*session_.instrument)).filter(write).join(u' '), QString());
    const RootState after = rootState(*root, *session_.instrument);
    QCOMPARE(differences(before, after), QStringList());
    QCOMPARE(after.marks, marks);
    QVERIFY(!button(reloaded, "dataSelect")->text().startsWith(u'!'));
    const QStringList apart = pageApartFromWork(reloaded, *session_.instrument);
    QVERIFY2(apart.isEmpty(), qPrintable(apart.join(u'\n')));
    compareMasterDialsWithWork(*root, *session_.instrument);
}

void TestParameterReadbacks::readAfterPanelStageChoiceShowsIt_data()
{
    if (READBACKS_PART != 2)
        QSKIP("run by the second program");
    QTest::addColumn<QByteArray>("tabName");
    QTest::addColumn<QString>("command"); // as its button runs it: "Reload" or "Receive All"
    // What the panel does: "stage setting" chooses "0-4"; "master and chorus" turns the master
    // volume and pan and the chorus type of "0-2"; "zone 3 tone" gives zone 3 another tone.
    QTest::addColumn<QString>("panel");
    // "Warm Pad Split" plays a melody on zone 1 and a layer tone on zone 2; the panel's "Jazz Trio"
    // a drum kit and a melody there.
    const QString stage = QStringLiteral("stage setting");
    QTest::newRow("Tone Z2 Reload") << QByteArray("tabTone2") << QStringLiteral("Reload") << stage;
    QTest::newRow("Mixer Reload") << QByteArray("tabMixer") << QStringLiteral("Reload") << stage;
    QTest::newRow("System Setting Reload") << QByteArray("tabSpec") << QStringLiteral("Reload") << stage;
    QTest::newRow("Tone Z3 Receive All") << QByteArray("tabTone3") << QStringLiteral("Receive All") << stage;
    // A read of the stage setting or a zone's tone on one tab reaches every page that holds its
    // values.
    QTest::newRow("Master and chorus type on the panel, Mixer Reload")
        << QByteArray("tabMixer") << QStringLiteral("Reload") << QStringLiteral("master and chorus");
    QTest::newRow("Master and chorus type on the panel, System Setting Reload")
        << QByteArray("tabSpec") << QStringLiteral("Reload") << QStringLiteral("master and chorus");
    QTest::newRow("Zone 3 tone on the panel, Tone Z3 Reload")
        << QByteArray("tabTone3") << QStringLiteral("Reload") << QStringLiteral("zone 3 tone");
}

// "0-2" shown and unedited; the panel chooses "0-4", whose master volume and pan are not the
// instrument's defaults, or turns values of "0-2" (its master volume and pan and chorus type, or
// zone 3's tone); then a read on another tab than the Stage Setting tab, whose own Reload takes
// over what it finds. Every tab shows the stage setting as the instrument plays it:
// the Stage Setting tab names it, no tab is marked, every value each tab holds is the
// instrument's, the System Setting tab's master dials too, and only reads reached the
// instrument. Where the panel turned values of "0-2", a Stage Setting edit kept through "0-0"
// and back leaves the instrument playing the panel's values.
void TestParameterReadbacks::readAfterPanelStageChoiceShowsIt()
{
    using enum PsParam::Patch::Id;
    QFETCH(QByteArray, tabName);
    QFETCH(QString, command);
    QFETCH(QString, panel);
    const auto root = session_.rootWithStageSetting(kWarmPadSplit);
    QVERIFY(root && root->isInitialized());
    QCOMPARE(rootState(*root, *session_.instrument).marks, QStringList());
    const bool otherStage = panel == QLatin1String("stage setting");
    // The values the panel leaves on the instrument, which a page holding them must show.
    QList<InstrumentKey> panelKeys;
    QList<int> panelValues;
    if (otherStage) {
        session_.instrument->setValue(PS::Patch, PS::User, kPanelStageSetting, PATCH_MASTER_VOLUME, {}, 0, 101);
        session_.instrument->setValue(PS::Patch, PS::User, kPanelStageSetting, PATCH_MASTER_PAN, {}, 0, 40);
        session_.instrument->selectStageSetting(kPanelStageSetting);
        panelKeys = {{PS::Patch, 0, PATCH_MASTER_VOLUME, {}}};
        panelValues = {101};
    } else if (panel == QLatin1String("master and chorus")) {
        panelKeys = {{PS::Patch, 0, PATCH_MASTER_VOLUME, {}},
                     {PS::Patch, 0, PATCH_MASTER_PAN, {}},
                     {PS::Patch, 0, PATCH_SYS_CHO_TYPE, {}}};
        panelValues = {33, 90, 3};
        QVERIFY(instrumentValues(*session_.instrument, panelKeys) != panelValues);
        for (qsizetype i = 0; i < panelKeys.size(); ++i)
            session_.instrument->setValue(PS::Patch, PS::Work, 0, int(panelKeys.at(i).psId), {}, 0, panelValues.at(i));
    } else {
        const int tone = kub::ted::gui::toneNumberOfSelection(false, PS::Melody, kUserMelody, 2);
        panelKeys = {{PS::Patch, 0, PATCH_PART_TONE_NUM, {2}}};
        panelValues = {tone};
        QVERIFY(instrumentValues(*session_.instrument, panelKeys) != panelValues);
        session_.instrument->selectZoneTone(2, tone);
    }
    session_.dialogs->savePath.clear(); // Receive All saves no file
    ParameterEditorWidget *reader = tab(*root, tabName.constData());

    if (command == QLatin1String("Receive All"))
        reader->on_receiveAll_clicked();
    else
        button(reader, "reloadData")->click();

    QCOMPARE(writesBesideReads(*session_.instrument), QStringList());
    QCOMPARE(button(tab(*root, "tabPatch"), "dataSelect")->text(),
             kub::skpr::data::currentKeyboardInfo->dataNumberText(PS::Patch, PS::User,
                                                                   otherStage ? kPanelStageSetting : kWarmPadSplit));
    QCOMPARE(markedTabs(*root), QStringList());
    QCOMPARE(valuesApartFromWork(*root, *session_.instrument), QStringList());
    for (const char *name : kTabs) {
        const QStringList apart = pageApartFromWork(tab(*root, name), *session_.instrument);
        QVERIFY2(apart.isEmpty(), qPrintable(QLatin1String(name) + u' ' + apart.join(u'\n')));
    }
    compareMasterDialsWithWork(*root, *session_.instrument);
    QCOMPARE(instrumentValues(*session_.instrument, panelKeys), panelValues);
    if (otherStage)
        return;

    // An edit of the stage setting, kept away and back: what it brings back is what the pages
    // showed, the panel's values among them.
    QVERIFY(turnControl(zoneUnit(*root, 0), PATCH_PART_PAN, controlValue(zoneUnit(*root, 0), PATCH_PART_PAN) + 9));
    QVERIFY(selectData(tab(*root, "tabPatch"), PS::Patch, PS::User, kOtherStageSetting));
    QVERIFY(selectData(tab(*root, "tabPatch"), PS::Patch, PS::User, kWarmPadSplit));
    QCOMPARE(instrumentValues(*session_.instrument, panelKeys), panelValues);
    QCOMPARE(valuesApartFromWork(*root, *session_.instrument), QStringList());
    QCOMPARE(markedTabs(*root), QStringList{"tabPatch"});
}

TONALIS_TEST_MAIN(TestParameterReadbacks)

#include "tst_parameterreadbacks.moc"
