// A long run of what a user does on the parameter edit page, as the program builds it against the
// simulated instrument's demo memory: twenty actions over the Stage Setting, Mixer, System
// Setting and a tone tab, then each undone on its own tab, newest first, then each redone, oldest
// first. The zones and parts are unlinked, and no two tabs' actions write one value: an action that
// changes a value another tab's step wrote ends that step (tst_parametermarks). Undone, the saved stage-setting file and the instrument's Work data are those from before
// the run, byte for byte; redone, those from after it; and every page shows the instrument's values.

#include <tests/support/TestMain.h>
#include <tests/support/parameterroot/ParameterRoot.h>
#include <tests/support/parameterroot/ScriptedRootSession.h>
#include <tests/support/parameterroot/ZoneValues.h>

#include <ped/gui/ParameterEditorPage.h>
#include <ped/gui/ParameterEditorRootWidget.h>
#include <ped/gui/ParameterEditorWidget.h>
#include <simulator/DemoMemory.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/gui/editors/patch/MixerPartUnitWidget.h>
#include <ted/gui/editors/patch/SpecPatchEditorWidget.h>
#include <ted/gui/editors/zone/PatchSystemEffectWidget.h>
#include <ted/gui/editors/zone/PatchZoneUnitWidget.h>
#include <ted/gui/editors/zone/ZoneTones.h>
#include <ted/gui/framework/controls/EditorPartsDial2.h>
#include <ted/gui/framework/undo/UndoBuffer.h>

#include <QAbstractSlider>
#include <QFile>
#include <QSet>
#include <QTest>
#include <QToolButton>

#include <functional>

using namespace fixture;
using kub::ped::gui::ParameterEditorRootWidget;
using kub::ped::gui::ParameterEditorWidget;
using kub::ted::gui::EditorWidgetBase;
namespace PS = kub::skpr::sysex::PS;
namespace Param = kub::skpr::sysex::PsParam;

namespace {

constexpr int kGrandStage = 0;
constexpr int kToneZone = 2; // zone 3 plays a user melody: its tab shows the Tone page

// One action as the user makes it, on the tab whose undo takes it back; false when the control
// is missing.
struct Action {
    const char *name;
    const char *tab;
    std::function<bool(ParameterEditorRootWidget &)> act;
};

// Turned from where it is by a step, within the control's range.
int moved(int value, int step)
{
    return value > step + 10 ? value - step : value + step;
}

bool turnBy(QWidget *within, uint psId, int step)
{
    const int now = controlValue(within, psId);
    return now >= 0 && turnControl(within, psId, moved(now, step));
}

EditorWidgetBase *toneEditor(ParameterEditorRootWidget &root)
{
    static const char *const tabs[] = {"tabTone1", "tabTone2", "tabTone3", "tabTone4"};
    return editorOf(shownPage(tab(root, tabs[kToneZone])), PS::Tone);
}

EditorWidgetBase *systemEditor(ParameterEditorRootWidget &root)
{
    return editorOf(shownPage(tab(root, "tabSpec")), PS::Spec);
}

QList<Action> actions()
{
    using enum Param::Patch::Id;
    using Param::Tone::TONE_TONE_LEVEL;
    using Param::Tone::TONE_TONE_SYS_FX_SEND_CHO_SEND;
    using Param::Tone::TONE_TONE_SYS_FX_SEND_REV_SEND;
    const auto zone = [](int z, uint psId, int step) {
        return [=](ParameterEditorRootWidget &root) { return turnBy(zoneUnit(root, z), psId, step); };
    };
    const auto zoneTo = [](int z, uint psId, int value) {
        return [=](ParameterEditorRootWidget &root) { return turnControl(zoneUnit(root, z), psId, value); };
    };
    const auto part = [](int p, uint psId, int step) {
        return [=](ParameterEditorRootWidget &root) { return turnBy(mixerUnit(root, p), psId, step); };
    };
    const auto partTo = [](int p, uint psId, int value) {
        return [=](ParameterEditorRootWidget &root) { return turnControl(mixerUnit(root, p), psId, value); };
    };
    const auto tone = [](uint psId, int step) {
        return [=](ParameterEditorRootWidget &root) { return turnBy(toneEditor(root), psId, step); };
    };
    const auto master = [](bool volume, int step) {
        return [=](ParameterEditorRootWidget &root) {
            auto *holder = qobject_cast<kub::ted::gui::SpecPatchEditorWidget *>(masterHolder(root));
            QAbstractSlider *dial = holder ? (volume ? holder->masterVolumeDial() : holder->masterPanDial()) : nullptr;
            if (dial)
                dial->setValue(moved(dial->value(), step));
            return dial != nullptr;
        };
    };
    const auto chorusType = [](ParameterEditorRootWidget &root) {
        auto *effects = stageEditor(root)->findChild<kub::ted::gui::PatchSystemEffectWidget *>();
        return effects && turnControl(effects, PATCH_SYS_CHO_TYPE, controlValue(effects, PATCH_SYS_CHO_TYPE) == 2 ? 1 : 2);
    };
    const auto transpose = [](ParameterEditorRootWidget &root) {
        return turnBy(systemEditor(root), Param::Spec::SPEC_TRANSPOSE, 3);
    };
    const auto part5Tone = [](ParameterEditorRootWidget &root) {
        return turnControl(mixerUnit(root, 4), PATCH_PART_TONE_NUM,
                           kub::ted::gui::toneNumberOfSelection(false, PS::Melody, 5, 4));
    };
    return {
        {"Stage zone 1 volume", "tabPatch", zone(0, PATCH_PART_VOLUME, 12)},
        {"Mixer part 2 pan", "tabMixer", part(1, PATCH_PART_PAN, 20)},
        {"Stage zone 2 bend up", "tabPatch", zoneTo(1, PATCH_ETC_ZONE_BENDRANGE_HI, 7)},
        {"Mixer part 4 bend", "tabMixer", partTo(3, PATCH_PART_BEND_RANGE, 5)},
        {"System Setting master volume", "tabSpec", master(true, 15)},
        {"Tone Z3 level", "tabTone3", tone(TONE_TONE_LEVEL, 14)},
        {"Mixer part 3 volume", "tabMixer", part(2, PATCH_PART_VOLUME, 9)},
        {"Stage zone 3 pan", "tabPatch", zone(2, PATCH_PART_PAN, 17)},
        {"Tone Z3 reverb send", "tabTone3", tone(TONE_TONE_SYS_FX_SEND_REV_SEND, 11)},
        {"Mixer part 5 volume", "tabMixer", part(4, PATCH_PART_VOLUME, 13)},
        {"System Setting transpose", "tabSpec", transpose},
        {"Stage zone 1 bend down", "tabPatch", zoneTo(0, PATCH_ETC_ZONE_BENDRANGE_LOW, 12)},
        {"Mixer part 3 bend", "tabMixer", partTo(2, PATCH_PART_BEND_RANGE, 3)},
        {"Stage chorus type", "tabPatch", chorusType},
        {"Mixer part 4 reverb send", "tabMixer", part(3, PATCH_PART_REV_SEND, 8)},
        {"System Setting master pan", "tabSpec", master(false, 10)},
        {"Tone Z3 chorus send", "tabTone3", tone(TONE_TONE_SYS_FX_SEND_CHO_SEND, 16)},
        {"Stage zone 4 volume", "tabPatch", zone(3, PATCH_PART_VOLUME, 10)},
        {"Mixer part 5 tone", "tabMixer", part5Tone},
        {"Mixer part 2 volume", "tabMixer", part(1, PATCH_PART_VOLUME, 7)},
    };
}

// The undo steps the tab's page holds before its current one, over the page's histories.
int undoSteps(ParameterEditorWidget *tab)
{
    QSet<kub::ted::gui::UndoBuffer *> buffers;
    for (EditorWidgetBase *editor : shownPage(tab)->editors)
        buffers.insert(editor->undoBuffer());
    int steps = 0;
    for (kub::ted::gui::UndoBuffer *buffer : std::as_const(buffers))
        steps += buffer->currentIndex();
    return steps;
}

// The offsets at which two byte strings differ, a length apart counted as the offset past the shorter.
QList<int> differingBytes(const QByteArray &a, const QByteArray &b)
{
    QList<int> offsets;
    for (int i = 0; i < qMin(a.size(), b.size()); ++i)
        if (a.at(i) != b.at(i))
            offsets << i;
    if (a.size() != b.size())
        offsets << int(qMin(a.size(), b.size()));
    return offsets;
}

} // namespace

class TestUndoLongRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(session_.start()); }
    void init() { session_.begin(); }
    void cleanup() { QCOMPARE(session_.end(), QStringList()); }
    void cleanupTestCase() { session_.instrument.reset(); }

    void undoneAndRedoneEachOnItsTab();

private:
    // A save reads the instrument's data back into the tab, which starts its history afresh: so
    // each of the three saves of the run (before and after it, undone, redone) ends a pass of its
    // own, from the demo memory's "Grand Stage" again.
    std::unique_ptr<ParameterEditorRootWidget> freshRoot();
    // Each action of the run, each a step on its tab; every page shows the instrument's values.
    void act(ParameterEditorRootWidget &root);
    // Each action undone on its tab, newest first (redone, oldest first), a step each; every page
    // shows the instrument's values.
    void step(ParameterEditorRootWidget &root, bool redo);
    // The stage setting saved to a file of that name, and its bytes.
    QByteArray savedStageSetting(ParameterEditorRootWidget &root, const QString &name);
    // The instrument's Work data the run touches: the stage setting, the zone's tone, the system settings.
    QList<QByteArray> workData();
    // The instrument's Work data equals the one given, byte for byte.
    void compareWorkData(const QList<QByteArray> &expected);

    ScriptedRootSession session_;
    const QList<Action> run_ = actions();
};

std::unique_ptr<ParameterEditorRootWidget> TestUndoLongRun::freshRoot()
{
    platform::instrument::fillDemoMemory(*session_.instrument);
    auto root = session_.rootWithStageSetting(kGrandStage);
    if (!root)
        return root;
    // The System Setting tab reads the instrument's settings when the user asks for them.
    button(tab(*root, "tabSpec"), "reloadData")->click();
    // Each action writes the zone or part it names alone.
    zoneUnit(*root, 0)->setAllSyncButtonState(false);
    editorOf(shownPage(tab(*root, "tabMixer")), PS::Patch)->setAllSyncButtonState(false);
    return root;
}

void TestUndoLongRun::act(ParameterEditorRootWidget &root)
{
    for (const Action &action : run_) {
        ParameterEditorWidget *onTab = tab(root, action.tab);
        const int steps = undoSteps(onTab);
        QVERIFY2(action.act(root), action.name);
        QVERIFY2(undoSteps(onTab) == steps + 1, action.name); // one action, one step, on its tab
        const QStringList apart = valuesApartFromWork(root, *session_.instrument);
        QVERIFY2(apart.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(action.name, apart.join(u'\n'))));
    }
}

void TestUndoLongRun::step(ParameterEditorRootWidget &root, bool redo)
{
    for (qsizetype i = 0; i < run_.size(); ++i) {
        const Action &action = run_.at(redo ? i : run_.size() - 1 - i);
        ParameterEditorWidget *onTab = tab(root, action.tab);
        const int steps = undoSteps(onTab);
        button(onTab, redo ? "redo" : "undo")->click();
        QVERIFY2(undoSteps(onTab) == steps + (redo ? 1 : -1), action.name);
        const QStringList apart = valuesApartFromWork(root, *session_.instrument);
        QVERIFY2(apart.isEmpty(), qPrintable(QStringLiteral("%1 %2: %3")
                                                 .arg(action.name, redo ? "redone" : "undone", apart.join(u'\n'))));
    }
}

QByteArray TestUndoLongRun::savedStageSetting(ParameterEditorRootWidget &root, const QString &name)
{
    session_.dialogs->savePath = session_.files.filePath(name);
    button(tab(root, "tabPatch"), "saveToFile")->click();
    QFile file(session_.dialogs->savePath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<QByteArray> TestUndoLongRun::workData()
{
    takeReceivedMessages(*session_.instrument);
    return {session_.instrument->areaData(PS::Patch, PS::Work, 0),
            session_.instrument->areaData(PS::Tone, PS::Work, kToneZone),
            session_.instrument->areaData(PS::Spec, PS::Work, 0)};
}

void TestUndoLongRun::compareWorkData(const QList<QByteArray> &expected)
{
    const QList<QByteArray> now = workData();
    for (qsizetype i = 0; i < expected.size(); ++i)
        QCOMPARE(differingBytes(now.at(i), expected.at(i)), QList<int>());
}

void TestUndoLongRun::undoneAndRedoneEachOnItsTab()
{
    QByteArray before;
    QByteArray after;
    {
        const auto root = freshRoot();
        QVERIFY(root && root->isInitialized());
        QCOMPARE(valuesApartFromWork(*root, *session_.instrument), QStringList());
        before = savedStageSetting(*root, QStringLiteral("before.stage"));
        QVERIFY(!before.isEmpty());
        act(*root);
        if (QTest::currentTestFailed())
            return;
        after = savedStageSetting(*root, QStringLiteral("after.stage"));
        QVERIFY(!differingBytes(before, after).isEmpty());
    }
    {
        // Undone: the file and the instrument's Work data as before the run.
        const auto root = freshRoot();
        QVERIFY(root && root->isInitialized());
        const QList<QByteArray> workBefore = workData();
        act(*root);
        step(*root, false);
        if (QTest::currentTestFailed())
            return;
        compareWorkData(workBefore);
        QCOMPARE(differingBytes(savedStageSetting(*root, QStringLiteral("undone.stage")), before), QList<int>());
    }
    {
        // Redone: the file and the instrument's Work data as after the run.
        const auto root = freshRoot();
        QVERIFY(root && root->isInitialized());
        act(*root);
        const QList<QByteArray> workAfter = workData();
        step(*root, false);
        step(*root, true);
        if (QTest::currentTestFailed())
            return;
        compareWorkData(workAfter);
        QCOMPARE(differingBytes(savedStageSetting(*root, QStringLiteral("redone.stage")), after), QList<int>());
    }
}

TONALIS_TEST_MAIN(TestUndoLongRun)

#include "tst_undolongrun.moc"
