// One value across the tabs of the parameter edit page as the program builds it, against the
// simulated instrument's demo memory: a tone chosen on one tab shows on every tab that holds it
// and nowhere else, a write one page makes around another shows there too, and reads from the
// instrument (reload, store, save) leave every tab equal to the instrument without edit marks.
// A zone's tone chosen on any tab is an edit of the stage setting. A zone pasted into another
// takes its tone there only where the zone's tone tab can show it, and leaves every page with the
// instrument after the paste, its undo and its redo. An undo or redo of a zone's tone choice that
// the linked zones could not take leaves their tones' edits on the instrument, and a tone tab's
// read of the tone its zone plays shows the tone's resonance on the zone's units. Run in two
// parts (VALUES_PART 1 and 2, the second running these last two), so that each stays well inside
// a minute.

#include <ped/gui/ParameterEditorPage.h>
#include <ped/gui/ParameterEditorRootWidget.h>
#include <ped/gui/ParameterEditorWidget.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/gui/services/MessageDialog.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/gui/editors/patch/MixerPartUnitWidget.h>
#include <ted/gui/editors/zone/PatchZoneUnitWidget.h>
#include <ted/gui/editors/zone/ZoneTones.h>

#include <tests/gui/ScriptedPresenter.h>
#include <tests/support/parameterroot/ScriptedRootSession.h>
#include <tests/support/ParameterWrites.h>
#include <tests/support/TestMain.h>
#include <tests/support/parameterroot/ParameterRoot.h>
#include <tests/support/parameterroot/RootState.h>
#include <tests/support/parameterroot/ScriptedChoices.h>
#include <tests/support/parameterroot/ZoneValues.h>

#include <QComboBox>
#include <QToolButton>

#include <memory>

// The part this run takes, which its ctest entry gives.
#define VALUES_PART kub::test::part()

using namespace kub::ped::gui;
using namespace fixture;
using kub::skpr::gui::MessageDialog;
using platform::instrument::SimulatedInstrument;
namespace PS = kub::skpr::sysex::PS;
using enum kub::skpr::sysex::PsParam::Patch::Id;
using kub::ted::gui::EditorWidgetBase;

namespace {

constexpr int kZones = 4;
constexpr int kGrandStage = 0; // the demo's stage setting with a drum kit and a layer tone on zones 1 and 2
constexpr int kWarmPadSplit = 2; // the demo's stage setting with a melody tone on every zone
constexpr int kOtherStageSetting = 0;
constexpr int kStoreArea = 5;
constexpr int kChosenUserMelody = 5;

const char *const kToneTabs[] = {"tabTone1", "tabTone2", "tabTone3", "tabTone4"};

QString label(int category, int memType, int area)
{
    return kub::skpr::data::currentKeyboardInfo->dataNumberText(category, memType, area);
}

QString dataLabel(ParameterEditorRootWidget &root, const char *name)
{
    return button(tab(root, name), "dataSelect")->text();
}

} // namespace

class TestParameterValues : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void toneChoiceReachesItsOwnZones_data();
    void toneChoiceReachesItsOwnZones();
    void zonePasteLeavesPagesWithTheInstrument_data();
    void zonePasteLeavesPagesWithTheInstrument();
    void linkedToneChoiceUndoneKeepsToneEdits_data();
    void linkedToneChoiceUndoneKeepsToneEdits();
    void toneReadShowsItsResonance_data();
    void toneReadShowsItsResonance();

private:
    ScriptedRootSession session_;
};

void TestParameterValues::initTestCase()
{
    QVERIFY(session_.start());
}

void TestParameterValues::init()
{
    // The second program runs what the instrument keeps of the pages through undo and reads.
    const bool second = qstrcmp(QTest::currentTestFunction(), "linkedToneChoiceUndoneKeepsToneEdits") == 0
                        || qstrcmp(QTest::currentTestFunction(), "toneReadShowsItsResonance") == 0;
    if ((VALUES_PART == 2) != second)
        QSKIP("run by the other program");
    session_.begin();
}

void TestParameterValues::cleanup()
{
    QCOMPARE(session_.end(), QStringList());
}

void TestParameterValues::cleanupTestCase()
{
    session_.instrument.reset();
}

void TestParameterValues::toneChoiceReachesItsOwnZones_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("zone");
    QTest::addColumn<bool>("zonesLinked");
    QTest::addColumn<QList<int>>("linkedMixerParts");
    QTest::addColumn<QList<int>>("changedParts");

    // A choice relayed from another tab changes its own zone only, whatever is linked where it
    // is shown; a choice on the Stage Setting tab reaches the zones linked to it there.
    const QList<int> none;
    QTest::newRow("Tone Z1, zones linked") << "tone tab" << 0 << true << none << QList<int>{0};
    QTest::newRow("Tone Z3, zones apart") << "tone tab" << 2 << false << none << QList<int>{2};
    QTest::newRow("Mixer part 1 linked to part 5, zones linked")
        << "mixer" << 0 << true << QList<int>{0, 4} << QList<int>{0, 4};
    QTest::newRow("Stage zone 1 linked, mixer parts 1 and 5 linked")
        << "stage" << 0 << true << QList<int>{0, 4} << QList<int>{0, 1, 2, 3};
    QTest::newRow("Stage zone 3, zones apart") << "stage" << 2 << false << none << QList<int>{2};
}

void TestParameterValues::toneChoiceReachesItsOwnZones()
{
    QFETCH(QString, where);
    QFETCH(int, zone);
    QFETCH(bool, zonesLinked);
    QFETCH(QList<int>, linkedMixerParts);
    QFETCH(QList<int>, changedParts);
    const auto root = session_.rootWithStageSetting(kWarmPadSplit);
    QVERIFY(root && root->isInitialized());
    const ZoneValues before = zoneValues(*root, *session_.instrument);
    compareWithInstrument(before);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(markedTabs(*root), QStringList());
    if (!zonesLinked)
        zoneUnit(*root, 0)->setAllSyncButtonState(false);
    for (int part : linkedMixerParts)
        mixerUnit(*root, part)->setSyncButtonState(true);

    const int chosen = kub::ted::gui::toneNumberOfSelection(false, PS::Melody, kChosenUserMelody, zone);
    if (where == QLatin1String("tone tab"))
        QVERIFY(selectData(tab(*root, kToneTabs[zone]), PS::Tone, PS::User, kChosenUserMelody));
    else if (where == QLatin1String("mixer"))
        mixerUnit(*root, zone)->findChild<QComboBox *>(QStringLiteral("tone"))->setCurrentIndex(chosen);
    else
        zoneUnit(*root, zone)->findChild<QComboBox *>(QStringLiteral("toneNum"))->setCurrentIndex(chosen);

    const ZoneValues after = zoneValues(*root, *session_.instrument);
    QList<int> expected = before.instrumentTones;
    for (int part : changedParts)
        expected[part] = chosen;
    QCOMPARE(after.instrumentTones, expected);
    compareWithInstrument(after);
    if (QTest::currentTestFailed())
        return;
    // A zone's tone is the stage setting's, wherever it was chosen.
    QCOMPARE(markedTabs(*root), QStringList{"tabPatch"});

    // Away and back: the kept edit comes back as it was.
    QVERIFY(selectData(tab(*root, "tabPatch"), PS::Patch, PS::User, kOtherStageSetting));
    QVERIFY(selectData(tab(*root, "tabPatch"), PS::Patch, PS::User, kWarmPadSplit));
    const ZoneValues back = zoneValues(*root, *session_.instrument);
    compareWithInstrument(back);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(back.instrumentTones, expected);
    QCOMPARE(markedTabs(*root), QStringList{"tabPatch"});

    // Stored, and then saved: the tab names the stored area, and neither changes a value.
    session_.dialogs->row = kStoreArea;
    button(tab(*root, "tabPatch"), "saveToMemory")->click();
    const ZoneValues stored = zoneValues(*root, *session_.instrument);
    compareWithInstrument(stored);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(stored.instrumentTones, back.instrumentTones);
    for (int part = 0; part < kZones; ++part)
        QCOMPARE(session_.instrument->value(PS::Patch, PS::User, kStoreArea, PATCH_PART_TONE_NUM, {quint16(part)}, 0),
                 stored.instrumentTones.at(part));
    QCOMPARE(dataLabel(*root, "tabPatch"), label(PS::Patch, PS::User, kStoreArea));
    QCOMPARE(markedTabs(*root), QStringList());

    button(tab(*root, "tabPatch"), "saveToFile")->click();
    const ZoneValues saved = zoneValues(*root, *session_.instrument);
    compareWithInstrument(saved);
    QCOMPARE(saved.instrumentTones, stored.instrumentTones);
    QCOMPARE(saved.instrumentSends, stored.instrumentSends);
    QCOMPARE(dataLabel(*root, "tabPatch"), label(PS::Patch, PS::User, kStoreArea));
    QCOMPARE(markedTabs(*root), QStringList());
}

void TestParameterValues::zonePasteLeavesPagesWithTheInstrument_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("refusal"); // the caution a refused paste shows; empty when it pastes
    QTest::newRow("Zone 1 drum kit into zone 3")
        << 0 << 2 << "Not pasted: Zone 3 cannot take a drum kit, as the Tone Z3 tab cannot show one.";
    QTest::newRow("Zone 2 layer tone into zone 3")
        << 1 << 2 << "Not pasted: Zone 3 cannot take a layer tone, as the Tone Z3 tab cannot show one.";
    QTest::newRow("Zone 3 melody into the drum kit's zone 1") << 2 << 0 << QString();
}

// "Grand Stage" with the zones apart, "Copy Zone <from>" and "Paste Zone <to>" on the Stage
// Setting tab. A tone the target zone's tab cannot show is refused with a "Caution" box that says
// why: nothing reaches the instrument, no value or mark of any tab changes, nothing is left to
// undo. Any other paste gives the zone every part value copied, its tone and sends among them,
// and the zone's tab shows the pasted tone as the instrument plays it, with every page equal to
// the instrument; its undo brings back every tab and the instrument as before the paste, its redo
// as after it.
void TestParameterValues::zonePasteLeavesPagesWithTheInstrument()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, refusal);
    const auto root = session_.rootWithStageSetting(kGrandStage);
    QVERIFY(root && root->isInitialized());
    zoneUnit(*root, 0)->setAllSyncButtonState(false);
    ParameterEditorWidget *stage = tab(*root, "tabPatch");
    ParameterEditorWidget *toneTab = tab(*root, kToneTabs[to]);
    const RootState before = rootState(*root, *session_.instrument);
    QCOMPARE(before.marks, QStringList());
    const QList<uint> partValues{PATCH_PART_TONE_NUM, PATCH_PART_CHO_SEND, PATCH_PART_REV_SEND, PATCH_PART_VOLUME};
    QList<int> copied;
    for (uint psId : partValues)
        copied << session_.instrument->value(PS::Patch, PS::Work, 0, int(psId), {quint16(from)}, 0);

    QVERIFY(QMetaObject::invokeMethod(zoneUnit(*root, from), "copyCurrentPart"));
    QVERIFY(QMetaObject::invokeMethod(zoneUnit(*root, to), "pasteCurrentPart"));

    if (!refusal.isEmpty()) {
        QCOMPARE(session_.presenter->texts(), QStringList{refusal});
        QCOMPARE(session_.presenter->boxes.constFirst().title, QStringLiteral("Caution"));
        QCOMPARE(session_.presenter->boxes.constFirst().icon, QMessageBox::Warning);
        session_.presenter->boxes.clear();
        QCOMPARE(takeReceivedMessages(*session_.instrument).size(), 0);
        const RootState after = rootState(*root, *session_.instrument);
        QCOMPARE(differences(before, after), QStringList());
        QCOMPARE(after.marks, before.marks);
        QVERIFY(!button(stage, "undo")->isEnabled());
        return;
    }

    const RootState pasted = rootState(*root, *session_.instrument);
    QList<int> played;
    for (uint psId : partValues)
        played << session_.instrument->value(PS::Patch, PS::Work, 0, int(psId), {quint16(to)}, 0);
    QCOMPARE(played, copied);
    QCOMPARE(shownPage(toneTab)->category, PS::Tone);
    // An edit of the stage setting, and of the pasted tone, whose sends are the copied ones.
    const QString instrumentTone = QStringLiteral("instrument Tone %1").arg(to);
    QCOMPARE(pasted.marks, (QStringList{"tabPatch", QLatin1String(kToneTabs[to]), "instrument Patch", instrumentTone}));
    const auto checkPagesWithInstrument = [&] {
        QCOMPARE(valuesApartFromWork(*root, *session_.instrument), QStringList());
        for (ParameterEditorWidget *shown : {stage, toneTab, tab(*root, "tabMixer")}) {
            const QStringList apart = pageApartFromWork(shown, *session_.instrument);
            QVERIFY2(apart.isEmpty(), qPrintable(shown->objectName() + u'\n' + apart.join(u'\n')));
        }
    };
    checkPagesWithInstrument();
    if (QTest::currentTestFailed())
        return;

    QVERIFY(button(stage, "undo")->isEnabled());
    button(stage, "undo")->click();
    const RootState undone = rootState(*root, *session_.instrument);
    QCOMPARE(differences(before, undone), QStringList());
    QCOMPARE(undone.marks, (QStringList{"tabPatch", "instrument Patch"}));
    QCOMPARE(shownPage(toneTab)->category, PS::Drum);
    checkPagesWithInstrument();
    if (QTest::currentTestFailed())
        return;

    QVERIFY(button(stage, "redo")->isEnabled());
    button(stage, "redo")->click();
    const RootState redone = rootState(*root, *session_.instrument);
    QCOMPARE(differences(pasted, redone), QStringList());
    QCOMPARE(redone.marks, pasted.marks);
    checkPagesWithInstrument();
}

void TestParameterValues::linkedToneChoiceUndoneKeepsToneEdits_data()
{
    QTest::addColumn<QList<int>>("editedZones"); // their tone tabs' level turned
    QTest::addColumn<int>("zone");               // whose tone the Stage Setting chooses
    QTest::addColumn<bool>("linked");            // the zones linked, as at start
    QTest::newRow("Tone Z3 level; zone 1 a drum kit; linked") << QList<int>{2} << 0 << true;
    QTest::newRow("Tone Z3 and Z4 level; zone 2 a layer tone; linked") << QList<int>{2, 3} << 1 << true;
    QTest::newRow("control: Tone Z3 level; zone 1 a drum kit; zones apart") << QList<int>{2} << 0 << false;
}

// "Warm Pad Split": zones' tones edited on their tabs, then the Stage Setting gives another zone a
// tone the linked zones cannot take (they keep theirs). Undone, redone and undone again, every tab
// and the instrument are exactly as before the choice, then after it: the edited zones' tones were
// never recalled, so their tabs, still marked, equal the instrument's Work tones, and every zone's
// sends on every page equal the instrument's.
void TestParameterValues::linkedToneChoiceUndoneKeepsToneEdits()
{
    using kub::skpr::sysex::PsParam::Tone::TONE_TONE_LEVEL;
    QFETCH(QList<int>, editedZones);
    QFETCH(int, zone);
    QFETCH(bool, linked);
    const auto root = session_.rootWithStageSetting(kWarmPadSplit);
    QVERIFY(root && root->isInitialized());
    if (!linked)
        zoneUnit(*root, 0)->setAllSyncButtonState(false);
    for (int edited : std::as_const(editedZones)) {
        EditorWidgetBase *tone = editorOf(shownPage(tab(*root, kToneTabs[edited])), PS::Tone);
        QVERIFY(turnPart(tone, TONE_TONE_LEVEL, partValue(tone, TONE_TONE_LEVEL) + 12));
    }
    const RootState edited = rootState(*root, *session_.instrument);
    const int chosen = zone == 0 ? kub::ted::gui::toneNumberOfSelection(false, PS::Drum, 1, zone)
                                 : kub::ted::gui::toneNumberOfSelection(false, PS::LayerTone, 2, zone);
    QVERIFY(turnControl(zoneUnit(*root, zone), PATCH_PART_TONE_NUM, chosen));
    const RootState chosenState = rootState(*root, *session_.instrument);
    QCOMPARE(session_.instrument->value(PS::Patch, PS::Work, 0, PATCH_PART_TONE_NUM, {quint16(zone)}, 0), chosen);

    ParameterEditorWidget *stage = tab(*root, "tabPatch");
    const struct {
        const char *button;
        const RootState &expected;
    } steps[] = {{"undo", edited}, {"redo", chosenState}, {"undo", edited}};
    for (const auto &step : steps) {
        QVERIFY2(button(stage, step.button)->isEnabled(), step.button);
        button(stage, step.button)->click();
        const RootState now = rootState(*root, *session_.instrument);
        const QStringList apart = differences(step.expected, now);
        QVERIFY2(apart.isEmpty(), qPrintable(QLatin1String(step.button) + u'\n' + apart.join(u'\n')));
        for (int edited : std::as_const(editedZones))
            QVERIFY(now.marks.contains(QLatin1String(kToneTabs[edited])));
        QCOMPARE(valuesApartFromWork(*root, *session_.instrument), QStringList());
        for (const char *name : kToneTabs)
            QCOMPARE(pageApartFromWork(tab(*root, name), *session_.instrument), QStringList());
    }
}

void TestParameterValues::toneReadShowsItsResonance_data()
{
    QTest::addColumn<QString>("reader"); // the tab whose Reload reads zone 3's tone again
    QTest::addColumn<bool>("fresh");     // a start with no tab on any data yet, else "0-2" chosen
    QTest::newRow("Tone Z3") << "tabTone3" << false;
    QTest::newRow("control: Stage Setting") << "tabPatch" << false;
    QTest::newRow("control: Mixer") << "tabMixer" << false;
    QTest::newRow("Stage Setting, a fresh start") << "tabPatch" << true;
}

// "Warm Pad Split", whose zone 3 tone has no resonance: the panel turns its string resonance on
// and sets the zone's return level. A Reload reading the tone again (or, from a fresh start, the
// Stage Setting tab's first) enables the zone's Return Level dials on the Stage Setting and Mixer
// tabs, which show the instrument's level; it asks the instrument no value twice. Tone Z3's Reload
// asks the instrument what it asked before and the return level alone besides: the resonance
// switches come with the tone it reads.
void TestParameterValues::toneReadShowsItsResonance()
{
    using kub::skpr::sysex::PsParam::Tone::TONE_TONE_ACOUSTIC_SIM_STRING_RESO_ENABLE;
    QFETCH(QString, reader);
    QFETCH(bool, fresh);
    constexpr int kZone = 2;
    constexpr int kReturnLevel = 77;
    if (fresh)
        session_.instrument->selectStageSetting(kWarmPadSplit);
    const auto root = fresh ? startedRoot() : session_.rootWithStageSetting(kWarmPadSplit);
    QVERIFY(root && root->isInitialized());
    auto *zone = zoneUnit(*root, kZone);
    auto *part = mixerUnit(*root, kZone);
    QVERIFY(!zone->isResonanceReturnLevelEnabled());
    QVERIFY(!part->isResonanceReturnLevelEnabled());
    session_.instrument->setValue(PS::Tone, PS::Work, kZone, TONE_TONE_ACOUSTIC_SIM_STRING_RESO_ENABLE, {}, 0, 1);
    session_.instrument->setValue(PS::Patch, PS::Work, 0, PATCH_PART_RESONANCE_RETURN_LEVEL, {quint16(kZone)}, 0,
                                  kReturnLevel);
    takeReceivedMessages(*session_.instrument);

    button(tab(*root, qPrintable(reader)), "reloadData")->click();
    const QList<platform::instrument::SimulatedInstrument::LogEntry> received =
        takeReceivedMessages(*session_.instrument);
    QCOMPARE(repeatedRequests(received), QStringList());
    QStringList asked = parameterRequests(received);
    QVERIFY(zone->isResonanceReturnLevelEnabled());
    QVERIFY(part->isResonanceReturnLevelEnabled());
    QCOMPARE(controlValue(zone, PATCH_PART_RESONANCE_RETURN_LEVEL), kReturnLevel);
    QCOMPARE(controlValue(part, PATCH_PART_RESONANCE_RETURN_LEVEL), kReturnLevel);
    QCOMPARE(valuesApartFromWork(*root, *session_.instrument), QStringList());
    if (reader != QLatin1String("tabTone3"))
        return;
    // "<category> <parameter>" as the Reload asked them before the units learned the tone's
    // resonance from it: the bulk switch, the stage setting played, the zone's timbre and tone,
    // the bulk switch again, the area's existence, size and name, the tone's LFO waves, and the
    // zone's mark.
    const QStringList toneReload{"0 183", "42 0", "3 1", "2 225", "0 183", "0 175", "0 176",
                                 "0 177", "0 177", "5 9", "5 16", "0 203"};
    QVERIFY(asked.removeOne(QStringLiteral("2 %1").arg(int(PATCH_PART_RESONANCE_RETURN_LEVEL))));
    QCOMPARE(asked, toneReload);
}

TONALIS_TEST_MAIN(TestParameterValues)

#include "tst_parametervalues.moc"
