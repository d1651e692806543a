// One value across the tabs of the parameter edit page as the program builds it, against the
// simulated instrument's demo memory: a tone chosen on one tab shows on every tab that holds it
// and nowhere else, a write one page makes around another shows there too, and reads from the
// instrument (reload, store, save) leave every tab equal to the instrument without edit marks.
// A zone's tone chosen on any tab is an edit of the stage setting. A zone pasted into another
// takes its tone there only where the zone's tone tab can show it, and leaves every page with the
// instrument after the paste, its undo and its redo.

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

using namespace kub::ped::gui;
using namespace fixture;
using kub::skpr::gui::MessageDialog;
using platform::instrument::SimulatedInstrument;
namespace PS = kub::skpr::sysex::PS;
using enum kub::skpr::sysex::PsParam::Patch::Id;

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

private:
    ScriptedRootSession session_;
};

void TestParameterValues::initTestCase()
{
    QVERIFY(session_.start());
}

void TestParameterValues::init()
{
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

TONALIS_TEST_MAIN(TestParameterValues)

#include "tst_parametervalues.moc"
