// An edit of what a stage setting stores, made on any tab of the parameter edit page as the
// program builds it, against the simulated instrument's demo memory: the tab of its item shows
// "!" and keeps the edit through a switch away and back, a reload, a store and a save, every page
// showing what the instrument plays; away and back changes no value at all, on any tab or on
// the instrument; and once the stage setting's data is replaced by any road, no tab has an undo
// of it left. Built three times, each program running one part of the tables (STAGE_EDIT_PART 1,
// 2 or 3), so that each stays well inside a minute.

#include <tests/support/parameterroot/ScriptedRootSession.h>
#include <tests/ped/gui/StageEditScenario.h>
#include <tests/support/TestMain.h>
#include <tests/support/parameterroot/RootState.h>

#include <ted/data/PsDataContainerImage.h>
#include <ted/gui/editors/zone/ZoneTones.h>

using namespace fixture;
using namespace fixture::stageedit;

class TestParameterMarks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(session_.start()); }
    void init() { session_.begin(); }
    void cleanup() { QCOMPARE(session_.end(), QStringList()); }
    void cleanupTestCase() { session_.instrument.reset(); }

    void editKeepsItsMark_data();
    void editKeepsItsMark() { checkStageEdit(session_); }
    void awayAndBackChangesNothing_data();
    void awayAndBackChangesNothing();
    void replacedStageSettingLeavesNoUndo_data();
    void replacedStageSettingLeavesNoUndo();

private:
    fixture::ScriptedRootSession session_;
};

void TestParameterMarks::editKeepsItsMark_data()
{
    addColumns();
    if (STAGE_EDIT_PART == 3)
        QSKIP("run by the other programs");
    const QStringList stage{"tabPatch"};
    // Edits on other tabs than the Stage Setting tab's own.
    if (STAGE_EDIT_PART == 1) {
        QTest::newRow("Mixer part 2 volume") << "mixer volume" << stage << true;
        QTest::newRow("Mixer part 2 tone") << "mixer tone" << stage << true;
        QTest::newRow("Tone Z2 tone chosen") << "tone tab tone" << stage << true;
        QTest::newRow("Stage zone 1 bend, then Mixer part 1 bend") << "stage and mixer bend" << stage << true;
        return;
    }
    // Edits whose values the instrument sets further, and stores of the stage setting or a tone.
    QTest::newRow("System Setting master volume") << "master volume" << stage << true;
    QTest::newRow("Chorus type") << "chorus type" << stage << true;
    // A stage setting switched away reads its zones' tones afresh: a tone tab's edit stays only
    // through a stage-setting Store, which plays the area that holds it.
    QTest::newRow("Tone Z3 volume, then Stage Store") << "tone volume" << QStringList{"tabTone3"} << false;
    QTest::newRow("Tone Z2 stored to another area") << "tone store" << stage << true;
}

void TestParameterMarks::awayAndBackChangesNothing_data()
{
    QTest::addColumn<QString>("stageEdit");
    QTest::addColumn<bool>("toneEdit");
    // The demo's zone sends (chorus 0, reverb 31 to 61) are not its zone tones' own, which a zone
    // switched to its tone plays first. The first program runs the stage-setting edits alone, the
    // second beside a tone edit; the third, with the shortest tables, takes the Mixer's tone
    // choice both ways.
    for (const char *edit : {"zone pan", "mixer volume", "mixer tone"}) {
        const bool third = qstrcmp(edit, "mixer tone") == 0;
        if (STAGE_EDIT_PART == (third ? 3 : 1))
            QTest::newRow(edit) << QString::fromLatin1(edit) << false;
        if (STAGE_EDIT_PART == (third ? 3 : 2))
            QTest::newRow(qPrintable(QStringLiteral("Tone Z3 volume, %1").arg(QLatin1String(edit))))
                << QString::fromLatin1(edit) << true;
    }
}

// "0-2" with an edit of the stage setting (and of zone 3's tone), then "0-0" and "0-2" again: every
// tab and the instrument hold what they held before, value for value, with the same marks; a
// Store then stores it, and changes nothing but the stage setting's label and mark.
void TestParameterMarks::awayAndBackChangesNothing()
{
    using enum kub::skpr::sysex::PsParam::Patch::Id;
    constexpr int kZones = 4;
    QFETCH(QString, stageEdit);
    QFETCH(bool, toneEdit);
    const auto root = session_.rootWithStageSetting(kWarmPadSplit);
    QVERIFY(root && root->isInitialized());
    if (toneEdit) {
        EditorWidgetBase *zone3 = editorOf(shownPage(tab(*root, kToneTabs[2])), PS::Tone);
        const int volume = partValue(zone3, kub::skpr::sysex::PsParam::Tone::TONE_TONE_LEVEL);
        QVERIFY(turnPart(zone3, kub::skpr::sysex::PsParam::Tone::TONE_TONE_LEVEL, volume - 14));
    }
    if (stageEdit == QLatin1String("zone pan")) {
        QVERIFY(turnControl(zoneUnit(*root, 0), PATCH_PART_PAN, controlValue(zoneUnit(*root, 0), PATCH_PART_PAN) + 9));
    } else if (stageEdit == QLatin1String("mixer volume")) {
        QVERIFY(turnControl(mixerUnit(*root, 1), PATCH_PART_VOLUME,
                            controlValue(mixerUnit(*root, 1), PATCH_PART_VOLUME) - 10));
    } else {
        QVERIFY(turnControl(mixerUnit(*root, 1), PATCH_PART_TONE_NUM,
                            kub::ted::gui::toneNumberOfSelection(false, PS::Melody, kChosenUserMelody, 1)));
    }
    const RootState before = rootState(*root, *session_.instrument);
    QStringList marks{"tabPatch", "instrument Patch"};
    if (toneEdit)
        marks = QStringList{"tabPatch", "tabTone3", "instrument Patch", "instrument Tone 2"};
    QCOMPARE(before.marks, marks);

    QVERIFY(selectData(tab(*root, "tabPatch"), PS::Patch, PS::User, kOtherStageSetting));
    QVERIFY(selectData(tab(*root, "tabPatch"), PS::Patch, PS::User, kWarmPadSplit));
    const RootState back = rootState(*root, *session_.instrument);
    QCOMPARE(differences(before, back), QStringList());
    QCOMPARE(back.marks, before.marks);

    session_.dialogs->row = kStoreArea;
    button(tab(*root, "tabPatch"), "saveToMemory")->click();
    const RootState stored = rootState(*root, *session_.instrument);
    // The instrument plays the stored area now, and the tab names it; nothing else differs.
    QCOMPARE(differences(before, stored),
             QStringList{QStringLiteral("Work Spec 0 |SPEC_PATCH_NUMBER|0: %1 -> %2").arg(kWarmPadSplit).arg(kStoreArea)});
    marks.removeAll(QStringLiteral("tabPatch"));
    marks.removeAll(QStringLiteral("instrument Patch"));
    QCOMPARE(stored.marks, marks);
    const QByteArray area = session_.instrument->areaData(PS::Patch, PS::User, kStoreArea);
    QCOMPARE(area, stored.images.value(QStringLiteral("Work Patch 0")).bytes);
    // The stored copies of the zones' tones are the tone tabs' data.
    for (int zone = 0; zone < kZones; ++zone) {
        for (EditorWidgetBase *editor : shownPage(tab(*root, kToneTabs[zone]))->editors) {
            if (editor->category() != PS::Spec)
                QCOMPARE(kub::ped::gui::ParameterEditorWidget::zoneDataImage(area, editor->category(), zone),
                         kub::ted::data::PsToByteImage(editor->psDataContainer()));
        }
    }
}

void TestParameterMarks::replacedStageSettingLeavesNoUndo_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("road");
    if (STAGE_EDIT_PART != 3)
        QSKIP("run by the third program");
    for (const char *road : {"chosen away", "away and back", "reset", "reload", "file load", "store"})
        QTest::newRow(qPrintable(QStringLiteral("Mixer part 2 volume, %1").arg(QLatin1String(road))))
            << QStringLiteral("mixer volume") << QString::fromLatin1(road);
    QTest::newRow("System Setting master volume, away and back")
        << QStringLiteral("master volume") << QStringLiteral("away and back");
}

// "0-2" with an edit of the stage setting on the Mixer or the System Setting tab, then the stage
// setting's data replaced: the Stage Setting tab shows other data ("0-0" chosen, or "0-0" loaded
// from a file), or the same data afresh (back from "0-0" with the edit kept, reset, reloaded, read
// back for a store). Every tab that shows the stage setting has nothing to undo or redo, and an
// undo on the edited tab changes no value on any tab or on the instrument, nor any mark.
void TestParameterMarks::replacedStageSettingLeavesNoUndo()
{
    QFETCH(QString, edit);
    QFETCH(QString, road);
    const bool fromFile = road == QLatin1String("file load");
    const auto root = session_.rootWithStageSetting(fromFile ? kOtherStageSetting : kWarmPadSplit);
    QVERIFY(root && root->isInitialized());
    kub::ped::gui::ParameterEditorWidget *stage = tab(*root, "tabPatch");
    if (fromFile) {
        button(stage, "saveToFile")->click();
        QVERIFY(selectData(stage, PS::Patch, PS::User, kWarmPadSplit));
    }
    makeStageEdit(session_, *root, edit);
    if (QTest::currentTestFailed())
        return;
    kub::ped::gui::ParameterEditorWidget *edited =
        tab(*root, edit == QLatin1String("mixer volume") ? "tabMixer" : "tabSpec");
    QVERIFY(button(edited, "undo")->isEnabled());

    if (road == QLatin1String("chosen away") || road == QLatin1String("away and back")) {
        QVERIFY(selectData(stage, PS::Patch, PS::User, kOtherStageSetting));
        if (road == QLatin1String("away and back"))
            QVERIFY(selectData(stage, PS::Patch, PS::User, kWarmPadSplit));
    } else if (road == QLatin1String("reset")) {
        session_.presenter->answer = [](const ScriptedPresenter::Content &, QObject *, const char *) {
            return QMessageBox::Yes;
        };
        button(stage, "reset")->click();
        QCOMPARE(session_.presenter->texts(), QStringList{"Reset Current Data,\nSure?"});
        session_.presenter->boxes.clear();
    } else if (road == QLatin1String("reload")) {
        button(stage, "reloadData")->click();
    } else if (fromFile) {
        button(stage, "loadFromFile")->click();
    } else {
        session_.dialogs->row = kStoreArea;
        button(stage, "saveToMemory")->click();
    }
    for (const char *name : {"tabPatch", "tabMixer", "tabSpec"}) {
        QVERIFY2(!button(tab(*root, name), "undo")->isEnabled(), name);
        QVERIFY2(!button(tab(*root, name), "redo")->isEnabled(), name);
    }

    // The edited tab's undo as its button would run it.
    const RootState before = rootState(*root, *session_.instrument);
    QVERIFY(QMetaObject::invokeMethod(edited, "on_undo_clicked"));
    const RootState after = rootState(*root, *session_.instrument);
    QCOMPARE(differences(before, after), QStringList());
    QCOMPARE(after.marks, before.marks);
}

TONALIS_TEST_MAIN(TestParameterMarks)

#include "tst_parametermarks.moc"
