// One value across the tabs of the parameter edit page as the program builds it, against the
// simulated instrument's demo memory: a tone chosen on one tab shows on every tab that holds it
// and nowhere else, a write one page makes around another shows there too, and reads from the
// instrument (reload, store, save) leave every tab equal to the instrument without edit marks.
// A zone's tone chosen on any tab is an edit of the stage setting.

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

TONALIS_TEST_MAIN(TestParameterValues)

#include "tst_parametervalues.moc"
