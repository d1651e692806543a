// An edit of what a stage setting stores, made on any tab of the parameter edit page as the
// program builds it, against the simulated instrument's demo memory: the tab of its item shows
// "!" and keeps the edit through a switch away and back, a reload, a store and a save, every page
// showing what the instrument plays; away and back changes no value at all, on any tab or on
// the instrument; and once the stage setting's data is replaced by any road, no tab has an undo
// of it left. A zone's effect sends, which the stage setting and the zone's tone both hold: an
// edit of them on any tab marks both items and comes back with the tone on every road, kept by
// the stage setting alone once the tone tab is reset, and once the zone's tone is replaced by any
// road, no tab's undo or redo writes them into the new one. Built five times, each program running one part of the tables (STAGE_EDIT_PART 1 to 5),
// so that each stays well inside a minute.

#include <tests/support/parameterroot/ScriptedRootSession.h>
#include <tests/ped/gui/StageEditScenario.h>
#include <tests/support/TestMain.h>
#include <tests/support/parameterroot/RootState.h>

#include <sk/source/comm/AreaSwitchInfo.h>
#include <ted/data/PsDataContainerImage.h>
#include <ted/gui/editors/zone/ZoneTones.h>

using namespace fixture;
using namespace fixture::stageedit;

namespace {

// Another tone for the zone by the road of the row: its selector on the Stage Setting or Mixer
// tab, or the zone's tone tab's own selection. False when the road failed.
bool chooseZoneTone(kub::ped::gui::ParameterEditorRootWidget &root, const QString &road, int zone, int toneNumber)
{
    using kub::skpr::sysex::PsParam::Patch::PATCH_PART_TONE_NUM;
    if (road == QLatin1String("Stage selector"))
        return turnControl(zoneUnit(root, zone), PATCH_PART_TONE_NUM, toneNumber);
    if (road == QLatin1String("Mixer selector"))
        return turnControl(mixerUnit(root, zone), PATCH_PART_TONE_NUM, toneNumber);
    int category = PS::NoCategory;
    bool preset = false;
    int number = 0;
    return kub::skpr::data::ToneAreaSwitchInfo::toneNumberToArea(toneNumber, &category, &preset, &number)
           && selectData(tab(root, kToneTabs[zone]), PS::Category(category), preset ? PS::Preset : PS::User, number);
}

// The Stage Setting's zones and the Mixer's parts each on their own, so that an edit of one
// reaches no other.
void unlinkZones(kub::ped::gui::ParameterEditorRootWidget &root)
{
    zoneUnit(root, 0)->setAllSyncButtonState(false);
    editorOf(shownPage(tab(root, "tabMixer")), PS::Patch)->setAllSyncButtonState(false);
}

int playedTone(platform::instrument::SimulatedInstrument &instrument, int zone)
{
    return instrument.value(PS::Patch, PS::Work, 0, kub::skpr::sysex::PsParam::Patch::PATCH_PART_TONE_NUM,
                            {quint16(zone)}, 0);
}

} // namespace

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
    void zoneSendEditComesBackWithItsTone_data();
    void zoneSendEditComesBackWithItsTone();
    void replacedZoneToneLeavesNoSendUndo_data();
    void replacedZoneToneLeavesNoSendUndo();

private:
    fixture::ScriptedRootSession session_;
};

void TestParameterMarks::editKeepsItsMark_data()
{
    addColumns();
    if (STAGE_EDIT_PART > 2)
        QSKIP("run by the first two programs");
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
    if (STAGE_EDIT_PART > 3)
        QSKIP("run by the first three programs");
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

void TestParameterMarks::zoneSendEditComesBackWithItsTone_data()
{
    QTest::addColumn<QString>("page"); // where the sends are edited
    QTest::addColumn<QString>("then"); // after the edit: the tone tab reset, the stage setting away and back
    QTest::addColumn<QString>("road"); // how zone 3 gets another tone and its own again
    if (STAGE_EDIT_PART != 4)
        QSKIP("run by the fourth program");
    // The Stage Setting's and the tone tab's own dials are the controls.
    for (const char *page : {"Mixer", "Stage", "Tone Z3"})
        for (const char *road : {"Stage selector", "Mixer selector", "Tone Z3 selection"})
            QTest::addRow("%s sends, %s", page, road) << QString::fromLatin1(page) << QString() << QString::fromLatin1(road);
    // A tone tab's Reset keeps the sends the stage setting has: they stay its edit, kept with it
    // when the stage setting is left.
    for (const char *page : {"Mixer", "Stage"})
        for (const char *road : {"Stage selector", "Mixer selector", "Tone Z3 selection"})
            QTest::addRow("%s sends, Tone Z3 Reset, %s", page, road)
                << QString::fromLatin1(page) << QStringLiteral("reset") << QString::fromLatin1(road);
    QTest::newRow("Stage sends, Tone Z3 Reset, stage setting away and back, Stage selector")
        << "Stage" << "reset, stage away and back" << "Stage selector";
    QTest::newRow("Mixer sends, Tone Z3 Reset, stage setting away and back, Tone Z3 selection")
        << "Mixer" << "reset, stage away and back" << "Tone Z3 selection";
}

// "0-2" with zone 3's chorus and reverb sends edited on the Mixer, the Stage Setting or the tone
// tab: both items that hold them, the stage setting and the zone's tone, are marked, on their tabs
// and on the instrument. Another tone chosen for the zone and then its own again, by any road,
// brings the edit back: every tab and the instrument as they were, the marks too. Where the tone
// tab was reset after the edit, the zone kept the sends as the stage setting's edit, the tone
// tab unmarked: away and back brings that state back, also after the stage setting itself went
// away and came back.
void TestParameterMarks::zoneSendEditComesBackWithItsTone()
{
    using namespace kub::skpr::sysex::PsParam;
    constexpr int kZone = 2;
    QFETCH(QString, page);
    QFETCH(QString, then);
    const bool reset = then.startsWith(QLatin1String("reset"));
    QFETCH(QString, road);
    const auto root = session_.rootWithStageSetting(kWarmPadSplit);
    QVERIFY(root && root->isInitialized());
    unlinkZones(*root);
    const int home = playedTone(*session_.instrument, kZone);

    // The demo's zone sends are 0 and 51.
    const struct {
        uint partSend;
        uint toneSend;
        int value;
    } sends[] = {{Patch::PATCH_PART_CHO_SEND, Tone::TONE_TONE_SYS_FX_SEND_CHO_SEND, 17},
                 {Patch::PATCH_PART_REV_SEND, Tone::TONE_TONE_SYS_FX_SEND_REV_SEND, 39}};
    for (const auto &send : sends) {
        if (page == QLatin1String("Mixer"))
            QVERIFY(turnControl(mixerUnit(*root, kZone), send.partSend, send.value));
        else if (page == QLatin1String("Stage"))
            QVERIFY(turnControl(zoneUnit(*root, kZone), send.partSend, send.value));
        else
            QVERIFY(turnPart(editorOf(shownPage(tab(*root, kToneTabs[kZone])), PS::Tone), send.toneSend, send.value));
    }
    QCOMPARE(rootState(*root, *session_.instrument).marks,
             (QStringList{"tabPatch", "tabTone3", "instrument Patch", "instrument Tone 2"}));
    if (reset) {
        session_.presenter->answer = [](const ScriptedPresenter::Content &, QObject *, const char *) {
            return QMessageBox::Yes;
        };
        button(tab(*root, kToneTabs[kZone]), "reset")->click();
        QCOMPARE(session_.presenter->texts(), QStringList{"Reset Current Data,\nSure?"});
        session_.presenter->boxes.clear();
    }
    const RootState edited = rootState(*root, *session_.instrument);
    for (const auto &send : sends) {
        QCOMPARE(session_.instrument->value(PS::Patch, PS::Work, 0, send.partSend, {kZone}, 0), send.value);
        QCOMPARE(session_.instrument->value(PS::Tone, PS::Work, kZone, send.toneSend, {}, 0), send.value);
    }
    QCOMPARE(edited.marks, (reset ? QStringList{"tabPatch", "instrument Patch"}
                                  : QStringList{"tabPatch", "tabTone3", "instrument Patch", "instrument Tone 2"}));
    QCOMPARE(valuesApartFromWork(*root, *session_.instrument), QStringList());
    if (then.endsWith(QLatin1String("stage away and back"))) {
        QVERIFY(selectData(tab(*root, "tabPatch"), PS::Patch, PS::User, kOtherStageSetting));
        QVERIFY(selectData(tab(*root, "tabPatch"), PS::Patch, PS::User, kWarmPadSplit));
        const RootState stageBack = rootState(*root, *session_.instrument);
        QCOMPARE(differences(edited, stageBack), QStringList());
        QCOMPARE(stageBack.marks, edited.marks);
    }

    QVERIFY(chooseZoneTone(*root, road, kZone,
                           kub::ted::gui::toneNumberOfSelection(false, PS::Melody, kChosenUserMelody, kZone)));
    QVERIFY(playedTone(*session_.instrument, kZone) != home);
    QVERIFY(chooseZoneTone(*root, road, kZone, home));
    const RootState back = rootState(*root, *session_.instrument);
    QCOMPARE(differences(edited, back), QStringList());
    QCOMPARE(back.marks, edited.marks);
}

void TestParameterMarks::replacedZoneToneLeavesNoSendUndo_data()
{
    QTest::addColumn<QString>("page"); // where the reverb send is edited
    QTest::addColumn<int>("zone");
    QTest::addColumn<QString>("road"); // how the zone gets another tone
    if (STAGE_EDIT_PART != 5)
        QSKIP("run by the fifth program");
    for (const char *page : {"Stage", "Mixer"})
        for (const char *road : {"Tone Z3 selection", "Stage selector", "Mixer selector", "Tone Z3 file load"})
            QTest::addRow("%s zone 3, %s", page, road) << QString::fromLatin1(page) << 2 << QString::fromLatin1(road);
    // Zone 2 plays a layer tone, whose page holds the tone's sends on its companion tone page.
    QTest::newRow("Mixer zone 2, a layer tone, Tone Z2 selection") << "Mixer" << 1 << "Tone Z2 selection";
}

// "0-2" with a zone's reverb send edited on the Stage Setting or the Mixer tab, then another tone
// for the zone: chosen on its tone tab, on the Stage Setting or Mixer tab, or loaded on its tone
// tab from a file. No undo or redo of any tab writes the send into the new tone: each button still
// enabled changes no value on any tab or on the instrument, nor any mark. A tab that chose the
// tone has that choice as its one step: undone, every tab is as before it, with nothing left to
// undo; redone, as after it.
void TestParameterMarks::replacedZoneToneLeavesNoSendUndo()
{
    using namespace kub::skpr::sysex::PsParam;
    constexpr int kOtherLayerTone = 0;
    QFETCH(QString, page);
    QFETCH(int, zone);
    QFETCH(QString, road);
    const auto root = session_.rootWithStageSetting(kWarmPadSplit);
    QVERIFY(root && root->isInitialized());
    unlinkZones(*root);
    kub::ped::gui::ParameterEditorWidget *toneTab = tab(*root, kToneTabs[zone]);
    const bool fromFile = road.endsWith(QLatin1String("file load"));
    if (fromFile) {
        // Another tone's file.
        const int home = playedTone(*session_.instrument, zone);
        QVERIFY(selectData(toneTab, PS::Tone, PS::User, kStoredUserMelody));
        button(toneTab, "saveToFile")->click();
        QVERIFY(chooseZoneTone(*root, road, zone, home));
    }

    QWidget *unit = page == QLatin1String("Stage") ? static_cast<QWidget *>(zoneUnit(*root, zone)) : mixerUnit(*root, zone);
    QVERIFY(turnControl(unit, Patch::PATCH_PART_REV_SEND, stepped(controlValue(unit, Patch::PATCH_PART_REV_SEND), 11)));
    QVERIFY(button(tab(*root, page == QLatin1String("Stage") ? "tabPatch" : "tabMixer"), "undo")->isEnabled());
    const RootState edited = rootState(*root, *session_.instrument);

    if (fromFile)
        button(toneTab, "loadFromFile")->click();
    else if (zone == 1)
        QVERIFY(selectData(toneTab, PS::LayerTone, PS::User, kOtherLayerTone));
    else
        QVERIFY(chooseZoneTone(*root, road, zone,
                               kub::ted::gui::toneNumberOfSelection(false, PS::Melody, kChosenUserMelody, zone)));
    const RootState chosen = rootState(*root, *session_.instrument);
    const QString workTone = QStringLiteral("Work Tone %1").arg(zone);
    QVERIFY(chosen.images.value(workTone).bytes != edited.images.value(workTone).bytes);

    const QString chooser = road == QLatin1String("Stage selector")   ? QStringLiteral("tabPatch")
                            : road == QLatin1String("Mixer selector") ? QStringLiteral("tabMixer")
                                                                      : QString();
    for (const char *name : {"tabPatch", "tabTone1", "tabTone2", "tabTone3", "tabTone4", "tabMixer", "tabSpec"}) {
        kub::ped::gui::ParameterEditorWidget *onTab = tab(*root, name);
        QToolButton *undo = button(onTab, "undo");
        QToolButton *redo = button(onTab, "redo");
        if (chooser == QLatin1String(name)) {
            QVERIFY2(undo->isEnabled(), name);
            undo->click();
            const RootState undone = rootState(*root, *session_.instrument);
            QCOMPARE(differences(edited, undone), QStringList());
            QCOMPARE(undone.marks, edited.marks);
            QVERIFY2(!undo->isEnabled(), name);
            QVERIFY2(redo->isEnabled(), name);
            redo->click();
            const RootState redone = rootState(*root, *session_.instrument);
            QCOMPARE(differences(chosen, redone), QStringList());
            QCOMPARE(redone.marks, chosen.marks);
            continue;
        }
        for (QToolButton *step : {undo, redo}) {
            if (!step->isEnabled())
                continue;
            const RootState before = rootState(*root, *session_.instrument);
            step->click();
            const RootState after = rootState(*root, *session_.instrument);
            const QString where = QStringLiteral("%1 %2").arg(QLatin1String(name), step->objectName());
            QVERIFY2(differences(before, after).isEmpty(),
                     qPrintable(where + QStringLiteral(": ") + differences(before, after).join(QStringLiteral("; "))));
            QVERIFY2(after.marks == before.marks, qPrintable(where));
        }
    }
}

TONALIS_TEST_MAIN(TestParameterMarks)

#include "tst_parametermarks.moc"
