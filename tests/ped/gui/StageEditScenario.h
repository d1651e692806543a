#pragma once

// An edit of what a stage setting stores, made on one of the parameter edit page's tabs as the
// user makes it, and the checks that it keeps its mark and its value through a switch away and
// back, a reload, a store and a save: the rows and the run the stage-setting mark tests share.

#include <ped/gui/ParameterEditorPage.h>
#include <ped/gui/ParameterEditorRootWidget.h>
#include <ped/gui/ParameterEditorWidget.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/data/DataCategory.h>
#include <sk/source/file/KtFile.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/gui/editors/patch/MixerPartUnitWidget.h>
#include <ted/gui/editors/patch/SpecPatchEditorWidget.h>
#include <ted/gui/editors/zone/PatchSystemEffectWidget.h>
#include <ted/gui/editors/zone/PatchZoneUnitWidget.h>
#include <ted/gui/editors/zone/ZoneTones.h>
#include <ted/gui/framework/controls/EditorPartsDial2.h>

#include <tests/support/parameterroot/ScriptedRootSession.h>
#include <tests/support/parameterroot/ParameterRoot.h>
#include <tests/support/parameterroot/ZoneValues.h>

#include <QTest>
#include <QToolButton>

namespace fixture::stageedit {

namespace PS = kub::skpr::sysex::PS;
using kub::ped::gui::ParameterEditorRootWidget;
using kub::ted::gui::EditorWidgetBase;

inline constexpr int kWarmPadSplit = 2; // the demo's stage setting with a melody tone on every zone
inline constexpr int kOtherStageSetting = 0;
inline constexpr int kStoreArea = 5;
inline constexpr int kChosenUserMelody = 5;
inline constexpr int kStoredUserMelody = 7;
inline const char *const kToneTabs[] = {"tabTone1", "tabTone2", "tabTone3", "tabTone4"};

inline void addColumns()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QStringList>("marked");
    QTest::addColumn<bool>("awayAndBack");
}

// The instrument's values an edit of the table changes.
inline QList<InstrumentKey> editedKeys(const QString &edit)
{
    using namespace kub::skpr::sysex::PsParam;
    using enum Patch::Id;
    if (edit == QLatin1String("mixer volume"))
        return {{PS::Patch, 0, PATCH_PART_VOLUME, {1}}};
    if (edit == QLatin1String("mixer tone") || edit == QLatin1String("tone tab tone"))
        return {{PS::Patch, 0, PATCH_PART_TONE_NUM, {1}}};
    if (edit == QLatin1String("stage and mixer bend"))
        return {{PS::Patch, 0, PATCH_PART_BEND_RANGE, {0}},
                {PS::Patch, 0, PATCH_ETC_ZONE_BENDRANGE_HI, {0}},
                {PS::Patch, 0, PATCH_ETC_ZONE_BENDRANGE_LOW, {0}}};
    if (edit == QLatin1String("master volume"))
        return {{PS::Patch, 0, PATCH_MASTER_VOLUME, {}}};
    if (edit == QLatin1String("chorus type"))
        return {{PS::Patch, 0, PATCH_SYS_CHO_TYPE, {}},
                {PS::Patch, 0, PATCH_SYS_CHO_RATE, {}},
                {PS::Patch, 0, PATCH_SYS_CHO_DEPTH, {}},
                {PS::Patch, 0, PATCH_SYS_CHO_FEEDBACK, {}}};
    if (edit == QLatin1String("tone volume"))
        return {{PS::Tone, 2, Tone::TONE_TONE_LEVEL, {}}};
    return {{PS::Patch, 0, PATCH_PART_TONE_NUM, {1}}, {PS::Tone, 1, Tone::TONE_TONE_LEVEL, {}}};
}

// Turned from where it is by a step, within the control's range.
inline int stepped(int value, int step)
{
    return value > step + 10 ? value - step : value + step;
}

// Makes the edit of the row as the user makes it.
inline void makeStageEdit(ScriptedRootSession &session, kub::ped::gui::ParameterEditorRootWidget &root, const QString &edit)
{
    using namespace kub::skpr::sysex::PsParam;
    using enum Patch::Id;
    auto *mixerPart2 = mixerUnit(root, 1);
    if (edit == QLatin1String("mixer volume")) {
        QVERIFY(turnControl(mixerPart2, PATCH_PART_VOLUME, stepped(controlValue(mixerPart2, PATCH_PART_VOLUME), 10)));
    } else if (edit == QLatin1String("mixer tone")) {
        QVERIFY(turnControl(mixerPart2, PATCH_PART_TONE_NUM,
                            kub::ted::gui::toneNumberOfSelection(false, PS::Melody, kChosenUserMelody, 1)));
    } else if (edit == QLatin1String("tone tab tone")) {
        QVERIFY(selectData(tab(root, kToneTabs[1]), PS::Tone, PS::User, kChosenUserMelody));
    } else if (edit == QLatin1String("stage and mixer bend")) {
        auto *zone1 = zoneUnit(root, 0);
        QVERIFY(turnControl(zone1, PATCH_ETC_ZONE_BENDRANGE_HI, controlValue(zone1, PATCH_ETC_ZONE_BENDRANGE_HI) + 1));
        auto *mixerPart1 = mixerUnit(root, 0);
        QVERIFY(turnControl(mixerPart1, PATCH_PART_BEND_RANGE, controlValue(mixerPart1, PATCH_PART_BEND_RANGE) + 2));
    } else if (edit == QLatin1String("master volume")) {
        // The holder's dial, which sits on the System Setting page.
        auto *holder = qobject_cast<kub::ted::gui::SpecPatchEditorWidget *>(masterHolder(root));
        QVERIFY(holder && holder->masterVolumeDial());
        holder->masterVolumeDial()->setValue(stepped(holder->masterVolumeDial()->value(), 15));
    } else if (edit == QLatin1String("chorus type")) {
        auto *effects = stageEditor(root)->findChild<kub::ted::gui::PatchSystemEffectWidget *>();
        QVERIFY(effects);
        QVERIFY(turnControl(effects, PATCH_SYS_CHO_TYPE, controlValue(effects, PATCH_SYS_CHO_TYPE) == 2 ? 1 : 2));
    } else {
        const int zone = editedKeys(edit).constLast().area;
        EditorWidgetBase *tone = editorOf(shownPage(tab(root, kToneTabs[zone])), PS::Tone);
        QVERIFY(turnControl(tone, Tone::TONE_TONE_LEVEL, stepped(controlValue(tone, Tone::TONE_TONE_LEVEL), 14)));
        if (edit == QLatin1String("tone store")) {
            session.dialogs->row = kStoredUserMelody;
            button(tab(root, kToneTabs[zone]), "saveToMemory")->click();
        }
    }
}

// The edit of the row (columns "edit", "marked", "awayAndBack") on the demo's stage setting 0-2:
// marked where its data lives and equal on the instrument and every page, then after a switch
// away and back (where the row asks for it), a reload, a store and a save.
inline void checkStageEdit(ScriptedRootSession &session)
{
    QFETCH(QString, edit);
    QFETCH(QStringList, marked);
    QFETCH(bool, awayAndBack);
    const auto root = session.rootWithStageSetting(kWarmPadSplit);
    QVERIFY(root && root->isInitialized());
    QCOMPARE(valuesApartFromWork(*root, *session.instrument), QStringList());
    QCOMPARE(markedTabs(*root), QStringList());

    // The edit: marked where its data lives, equal on the instrument and on every page.
    const QList<InstrumentKey> keys = editedKeys(edit);
    const QList<int> unedited = instrumentValues(*session.instrument, keys);
    makeStageEdit(session, *root, edit);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(valuesApartFromWork(*root, *session.instrument), QStringList());
    const QList<int> edited = instrumentValues(*session.instrument, keys);
    QVERIFY2(edited.first() != unedited.first(), "the edit reached the instrument");
    QCOMPARE(markedTabs(*root), marked);

    // Away and back: the stage setting comes back with the edit, still marked.
    if (awayAndBack) {
        QVERIFY(selectData(tab(*root, "tabPatch"), PS::Patch, PS::User, kOtherStageSetting));
        QVERIFY(selectData(tab(*root, "tabPatch"), PS::Patch, PS::User, kWarmPadSplit));
        QCOMPARE(valuesApartFromWork(*root, *session.instrument), QStringList());
        QCOMPARE(instrumentValues(*session.instrument, keys), edited);
        QCOMPARE(markedTabs(*root), marked);
    }

    // A reload reads what the instrument plays and its marks.
    button(tab(*root, "tabPatch"), "reloadData")->click();
    QCOMPARE(valuesApartFromWork(*root, *session.instrument), QStringList());
    QCOMPARE(instrumentValues(*session.instrument, keys), edited);
    QCOMPARE(markedTabs(*root), marked);

    // Stored: the stored area holds the edit, and only the Stage Setting tab's mark goes.
    session.dialogs->row = kStoreArea;
    button(tab(*root, "tabPatch"), "saveToMemory")->click();
    QCOMPARE(valuesApartFromWork(*root, *session.instrument), QStringList());
    QCOMPARE(instrumentValues(*session.instrument, keys), edited);
    QStringList storedMarks = marked;
    storedMarks.removeAll(QStringLiteral("tabPatch"));
    QCOMPARE(markedTabs(*root), storedMarks);
    QList<InstrumentKey> stageKeys;
    for (const InstrumentKey &key : keys)
        if (key.category == PS::Patch)
            stageKeys << key;
    QCOMPARE(storedValues(*session.instrument, stageKeys, PS::User, kStoreArea),
             instrumentValues(*session.instrument, stageKeys));

    // Saved: the file holds what was stored, and nothing changes on the way.
    button(tab(*root, "tabPatch"), "saveToFile")->click();
    QCOMPARE(valuesApartFromWork(*root, *session.instrument), QStringList());
    QCOMPARE(instrumentValues(*session.instrument, keys), edited);
    QCOMPARE(markedTabs(*root), storedMarks);
    auto file = kub::skpr::data::DataCategory::fromCategoryId(PS::Patch)->createFile().dynamicCast<kub::skpr::file::KtFile>();
    QVERIFY(file && file->load(session.dialogs->savePath) == 0);
    QByteArray body;
    for (const kub::skpr::file::KtFile::Entry &entry : file->entries())
        if (entry.id == PS::Patch)
            body = entry.body;
    QCOMPARE(body, session.instrument->areaData(PS::Patch, PS::User, kStoreArea));
}

} // namespace fixture::stageedit
