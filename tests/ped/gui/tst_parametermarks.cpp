// An edit of what a stage setting stores, made on any tab of the parameter edit page as the
// program builds it, against the simulated instrument's demo memory: the tab of its item shows
// "!" and keeps the edit through a switch away and back, a reload, a store and a save, every page
// showing what the instrument plays; away and back changes no value at all, on any tab or on
// the instrument, also when the way away was the panel's choice of another stage setting that a
// read on any tab then found, also where only a zone's tone tab holds the edit; and once the
// stage setting's data is replaced by any road, no tab
// has an undo of it left. A zone's effect sends, which the stage setting and the zone's tone both
// hold: an edit of them on any tab marks both items and comes back with the tone on every road,
// kept by the stage setting alone once the tone tab is reset, and once the zone's tone is
// replaced by any road, no tab's undo or redo writes them into the new one. An undo step applies
// only to the data it was made on: a value one tab's step wrote, changed on another tab or on the
// panel and read, ends the step, and no tab's undo or redo then writes over it; a zone's tone
// chosen and a send edited after it are undone and redone as they were made; two changes of one
// fader are two steps; a tab's first read ends no other tab's step, and a tone tab's step stays
// through another tab's read of the same stage setting and tone. Edits kept under their stage
// setting outlast the panel's return of it; a tone tab follows the tone a read finds on its zone,
// its edits kept under the tone left. A kept entry changes only by what the user changed: an
// edit taken back leaves the older kept edits, a stage setting's older copy of a tone's edits
// never replaces the tone's own newer ones, and data whose read failed keeps nothing. A step made
// on a tab that shows no data read yet is undone to what the instrument held, and a zone's tone
// the instrument plays already is not chosen again; an instrument that stops answering holds a
// change for one unanswered request and one box, and a change after it asks nothing for its undo
// (only a read that keeps a tab true is asked again, with a box of its own). A tone
// tab's Reset or Store reaches the copy of its zone the stage setting's entry shows on the tabs,
// never one that waits nor another stage setting's; edits no stage setting's entry takes (a tab
// that shows no tone yet, a stage setting whose read failed) are kept under their tone, and a
// choice that failed before its switch went out keeps nothing. A zone's tone tab follows its new
// tone once the instrument answers again after a lost reply; a tone tab whose read of its zone's
// tone failed shows "Not Selected", and its first change reads the zone's tone first (refused,
// nothing sent, where that read fails), so each change is kept under the tone it was made on; a
// failed follow leaves the Stage Setting tab "Not Selected" too; a step after a lost reply, or
// after a failed stage setting read, is undone to what the instrument held. The stage-setting
// pages edit only a stage setting they read: their first change reads it first, a lost read-back
// files nothing under the stage setting left, a zone whose tone tab read nothing keeps the copy
// the stage setting holds of it (a store or save that cannot know it is refused), and a tone edit
// made meanwhile outlasts the stage setting's entry; a failed follow of a zone's new tone stores
// no copy of it that nobody read, and a failed tone choice leaves no page showing sends the zone
// does not play. A change given while a Reload runs comes after it and reads first. The first drag
// or step of a value on a page that read nothing goes on from the value read, a key range's drag
// writes only its end, a zone's copy takes what the zone plays, a paste of the tone a zone plays
// recalls nothing, and a tone's kept edits come back with the stage setting that shows it. Input
// given while a first change's read runs comes after the change is written, as an action of its
// own; a refused change writes nothing, the tab showing its zone's page and the instrument's
// values; the change after a refused one reads and applies once the instrument answers again; a
// choice whose tone reads all fail shows one box.
// Run in thirty-four parts, each running one part of the tables (STAGE_EDIT_PART 1 to 34), so
// that each stays well inside a minute.

#include <tests/support/parameterroot/ScriptedRootSession.h>
#include <tests/ped/gui/StageEditScenario.h>
#include <tests/support/TestMain.h>
#include <tests/support/parameterroot/RootState.h>

#include <sk/source/comm/AbstractCommand.h>
#include <sk/source/comm/AreaSwitchInfo.h>
#include <sk/source/comm/BulkDumpCommand.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/midi/sysex/Decoder.h>
#include <sk/source/midi/sysex/SysexFrame.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsDataContainerImage.h>
#include <ted/gui/editors/zone/ZoneTones.h>
#include <ped/gui/publish/LayerToneSpecEditorWidget.h>
#include <ted/gui/editors/dsp/DspEditorWidget.h>
#include <ted/gui/editors/zone/PatchZoneUnitKeyWidget.h>
#include <sk/source/gui/services/WaitingNotifierWindow.h>
#include <ted/gui/framework/controls/EditorPartsIlluminatedSwitchButton.h>
#include <ted/gui/framework/controls/EditorPartsSlider.h>
#include <ted/gui/framework/page/EditorPartsMixin.h>

#include <tests/support/CommunicatorIdle.h>
#include <tests/support/MessageTokens.h>
#include <tests/support/ParameterWrites.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QRegularExpression>
#include <QHash>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyleOptionSlider>
#include <QWindow>

#include <functional>
#include <optional>

// The part of the tables this run takes, which its ctest entry gives.
#define STAGE_EDIT_PART kub::test::part()

using namespace fixture;
using namespace fixture::stageedit;

namespace {

constexpr int kPanelStageSetting = 4; // "Jazz Trio": a drum kit on zone 1, a melody on zone 2
// One and a half reply times of the root: the reply comes after its request gave up, however late
// the program notices the give-up, and a request asked after the give-up, which the instrument
// answers only once this reply is out, still has half of its own time left.
constexpr int kLateReplyMs = kub::skpr::comm::AbstractCommand::kDefaultReplyTimeoutMs * 3 / 2;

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

// An edit on a zone's tone tab as the user makes it, named "Tone Z<zone> level", "... cutoff" or
// "... drum volume" (the first instrument's, on a drum kit's page); the zone index, -1 when the
// tab has no such control.
int makeToneEdit(kub::ped::gui::ParameterEditorRootWidget &root, const QString &edit)
{
    using namespace kub::skpr::sysex::PsParam;
    const int zone = edit.mid(int(qstrlen("Tone Z")), 1).toInt() - 1;
    if (zone < 0 || zone > 3)
        return -1;
    const bool drum = edit.contains(QLatin1String("drum volume"));
    EditorWidgetBase *editor = editorOf(shownPage(tab(root, kToneTabs[zone])), drum ? PS::Drum : PS::Tone);
    const uint psId = drum                                       ? uint(Drum::DRUM_DRUM_INSTRUMENTS_VOLUME)
                      : edit.contains(QLatin1String("cutoff")) ? uint(Tone::TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_CUTOFF)
                                                               : uint(Tone::TONE_TONE_LEVEL);
    return editor && turnPart(editor, psId, stepped(partValue(editor, psId), 14)) ? zone : -1;
}


// A value of the stage setting or a zone's tone as one tab shows it, turned as the user turns it
// (a named edit of the tables below), and where the instrument holds it.
struct TabValue {
    const char *tab;
    std::function<bool(kub::ped::gui::ParameterEditorRootWidget &, int step)> turn;
    InstrumentKey key;
};

TabValue tabValue(const QString &name)
{
    using namespace kub::skpr::sysex::PsParam;
    using enum Patch::Id;
    const auto zone = [](int z, uint psId) {
        return [=](kub::ped::gui::ParameterEditorRootWidget &root, int step) {
            QWidget *unit = zoneUnit(root, z);
            return turnControl(unit, psId, stepped(controlValue(unit, psId), step));
        };
    };
    const auto part = [](int p, uint psId) {
        return [=](kub::ped::gui::ParameterEditorRootWidget &root, int step) {
            QWidget *unit = mixerUnit(root, p);
            return turnControl(unit, psId, stepped(controlValue(unit, psId), step));
        };
    };
    const auto tone = [](int z, uint psId) {
        return [=](kub::ped::gui::ParameterEditorRootWidget &root, int step) {
            EditorWidgetBase *editor = editorOf(shownPage(tab(root, kToneTabs[z])), PS::Tone);
            return turnPart(editor, psId, stepped(partValue(editor, psId), step));
        };
    };
    const auto onPage = [](const char *tabName, int category, uint psId) {
        return [=](kub::ped::gui::ParameterEditorRootWidget &root, int step) {
            EditorWidgetBase *editor = editorOf(shownPage(tab(root, tabName)), category);
            return turnControl(editor, psId, stepped(controlValue(editor, psId), step));
        };
    };
    const auto systemMasterVolume = [](kub::ped::gui::ParameterEditorRootWidget &root, int step) {
        auto *holder = qobject_cast<kub::ted::gui::SpecPatchEditorWidget *>(masterHolder(root));
        if (!holder || !holder->masterVolumeDial())
            return false;
        holder->masterVolumeDial()->setValue(stepped(holder->masterVolumeDial()->value(), step));
        return true;
    };
    const auto toneChoice = [](kub::ped::gui::ParameterEditorRootWidget &root, int) {
        return chooseZoneTone(root, QStringLiteral("Stage selector"), 2,
                              kub::ted::gui::toneNumberOfSelection(false, PS::Melody, kChosenUserMelody, 2));
    };
    const auto toneTabChoice = [](kub::ped::gui::ParameterEditorRootWidget &root, int) {
        return selectData(tab(root, kToneTabs[2]), PS::Tone, PS::User, kStoredUserMelody);
    };
    const auto initByWave = [](kub::ped::gui::ParameterEditorRootWidget &root, int) {
        auto *spec = qobject_cast<kub::ted::gui::LayerToneSpecEditorWidget *>(
            editorOf(shownPage(tab(root, kToneTabs[1])), PS::Spec));
        if (!spec)
            return false;
        spec->initByWaveSwitch()->click();
        return true;
    };
    const QHash<QString, TabValue> values{
        {"Stage zone 3 volume", {"tabPatch", zone(2, PATCH_PART_VOLUME), {PS::Patch, 0, PATCH_PART_VOLUME, {2}}}},
        {"Stage zone 1 pan", {"tabPatch", zone(0, PATCH_PART_PAN), {PS::Patch, 0, PATCH_PART_PAN, {0}}}},
        {"Mixer part 3 volume", {"tabMixer", part(2, PATCH_PART_VOLUME), {PS::Patch, 0, PATCH_PART_VOLUME, {2}}}},
        {"Mixer part 2 volume", {"tabMixer", part(1, PATCH_PART_VOLUME), {PS::Patch, 0, PATCH_PART_VOLUME, {1}}}},
        {"Stage zone 3 chorus send", {"tabPatch", zone(2, PATCH_PART_CHO_SEND), {PS::Patch, 0, PATCH_PART_CHO_SEND, {2}}}},
        {"Mixer part 3 chorus send", {"tabMixer", part(2, PATCH_PART_CHO_SEND), {PS::Patch, 0, PATCH_PART_CHO_SEND, {2}}}},
        {"Tone Z3 chorus send",
         {"tabTone3", tone(2, Tone::TONE_TONE_SYS_FX_SEND_CHO_SEND), {PS::Patch, 0, PATCH_PART_CHO_SEND, {2}}}},
        {"Stage zone 3 transpose",
         {"tabPatch", zone(2, PATCH_ETC_ZONE_TRANSPOSE), {PS::Patch, 0, PATCH_ETC_ZONE_TRANSPOSE, {2}}}},
        {"Tone Z3 level", {"tabTone3", tone(2, Tone::TONE_TONE_LEVEL), {PS::Tone, 2, Tone::TONE_TONE_LEVEL, {}}}},
        {"Tone Z1 level", {"tabTone1", tone(0, Tone::TONE_TONE_LEVEL), {PS::Tone, 0, Tone::TONE_TONE_LEVEL, {}}}},
        {"System Setting master volume", {"tabSpec", systemMasterVolume, {PS::Patch, 0, PATCH_MASTER_VOLUME, {}}}},
        {"Mixer master volume",
         {"tabMixer", onPage("tabMixer", PS::Patch, PATCH_MASTER_VOLUME), {PS::Patch, 0, PATCH_MASTER_VOLUME, {}}}},
        {"System Setting transpose",
         {"tabSpec", onPage("tabSpec", PS::Spec, Spec::SPEC_TRANSPOSE), {PS::Spec, 0, Spec::SPEC_TRANSPOSE, {}}}},
        {"Stage zone 3 tone", {"tabPatch", toneChoice, {PS::Patch, 0, PATCH_PART_TONE_NUM, {2}}}},
        {"Tone Z3 tone", {"tabTone3", toneTabChoice, {PS::Patch, 0, PATCH_PART_TONE_NUM, {2}}}},
        {"Tone Z2 Init By Wave", {"tabTone2", initByWave, {PS::Spec, 0, Spec::SPEC_INIT_BY_WAVE, {}}}},
    };
    return values.value(name);
}

// The tab's Reset as its button runs it, the question answered Yes; the question is the only box.
void resetAnsweringYes(ScriptedRootSession &session, kub::ped::gui::ParameterEditorWidget *tab)
{
    session.presenter->answer = [](const ScriptedPresenter::Content &, QObject *, const char *) {
        return QMessageBox::Yes;
    };
    button(tab, "reset")->click();
    QCOMPARE(session.presenter->texts(), QStringList{"Reset Current Data,\nSure?"});
    session.presenter->boxes.clear();
}

// The images of a zone's tone tab and of the instrument's Work areas of the zone's tone.
QMap<QString, RootState::Image> zoneImages(const RootState &state, int zone)
{
    QMap<QString, RootState::Image> images;
    for (auto it = state.images.cbegin(); it != state.images.cend(); ++it) {
        const bool work = it.key().startsWith(QLatin1String("Work ")) && it.value().category != PS::Patch
                          && it.value().category != PS::Spec && it.key().endsWith(QStringLiteral(" %1").arg(zone));
        if (work || it.key().startsWith(QLatin1String(kToneTabs[zone]) + u' '))
            images.insert(it.key(), it.value());
    }
    return images;
}

// The images of the two that differ, by name (one only one of them has too).
QStringList imagesApart(const QMap<QString, RootState::Image> &a, const QMap<QString, RootState::Image> &b)
{
    QStringList apart;
    QStringList names = a.keys() + b.keys();
    names.removeDuplicates();
    for (const QString &name : std::as_const(names))
        if (!a.contains(name) || !b.contains(name) || a.value(name).bytes != b.value(name).bytes)
            apart << name;
    return apart;
}

// The tone step places after the tone in the list of its kind, for the zone; -1 for no tone.
int toneAfter(int tone, int zone, int step)
{
    int category = PS::NoCategory;
    bool preset = false;
    int area = 0;
    if (!kub::skpr::data::ToneAreaSwitchInfo::toneNumberToArea(tone, &category, &preset, &area))
        return -1;
    return kub::ted::gui::toneNumberOfSelection(false, category, area + step, zone);
}

// The number of a tone inside its kind's memory, as a tone tab's list rows it; -1 for no tone.
int areaOfTone(int tone)
{
    int category = PS::NoCategory;
    bool preset = false;
    int area = 0;
    return kub::skpr::data::ToneAreaSwitchInfo::toneNumberToArea(tone, &category, &preset, &area) ? area : -1;
}

// Until the guard goes, every packet of the instrument's areas of the category arrives broken, so
// that a read of one fails at once; the other areas read whole.
auto breakReadsOf(platform::instrument::SimulatedInstrument &instrument, int category)
{
    using platform::instrument::AreaAddress;
    instrument.bulk().setPacketHook([&instrument, category](const AreaAddress &area, bool fromProgram) {
        if (!fromProgram && area.category == category)
            instrument.bulk().setCorruptPackets(1);
    });
    return qScopeGuard([&instrument] { instrument.bulk().setPacketHook({}); });
}

// The Stage Setting's zone 1 pan turned as the user turns it.
bool turnZonePan(kub::ped::gui::ParameterEditorRootWidget &root)
{
    using kub::skpr::sysex::PsParam::Patch::PATCH_PART_PAN;
    return turnControl(zoneUnit(root, 0), PATCH_PART_PAN, controlValue(zoneUnit(root, 0), PATCH_PART_PAN) + 9);
}

// A step after an edit of the zone's tone, by name: another edit ("zone pan", "Tone Z4 level",
// "zone 4 tone": another tone chosen on the Stage Setting's zone 4), the stage setting "away and
// back" (its marks back as they were), the "tone left and back" on its tab, the tone tab's
// "reset" or "store" into the tone's own area, or a "Stage Reload". marks: the tabs and
// instrument areas marked, as the step leaves them.
void stepAfterToneEdit(ScriptedRootSession &session, kub::ped::gui::ParameterEditorRootWidget &root,
                       const QString &step, int zone, QPair<int, int> awayAndHome, QStringList &marks)
{
    kub::ped::gui::ParameterEditorWidget *toneTab = tab(root, kToneTabs[zone]);
    const QStringList stageMarks{QStringLiteral("tabPatch"), QStringLiteral("instrument Patch")};
    const QStringList toneMarks{QLatin1String(kToneTabs[zone]), QStringLiteral("instrument Tone %1").arg(zone)};
    if (step == QLatin1String("zone pan")) {
        QVERIFY(turnZonePan(root));
        marks << stageMarks;
    } else if (step.startsWith(QLatin1String("Tone Z"))) {
        const int edited = makeToneEdit(root, step);
        QVERIFY(edited >= 0);
        marks << QLatin1String(kToneTabs[edited]) << QStringLiteral("instrument Tone %1").arg(edited);
    } else if (step == QLatin1String("zone 4 tone")) {
        // Zone 4 alone.
        unlinkZones(root);
        const int zone4 = playedTone(*session.instrument, 3);
        QVERIFY(chooseZoneTone(root, QStringLiteral("Stage selector"), 3, toneAfter(zone4, 3, 1)));
        marks << stageMarks;
    } else if (step == QLatin1String("away and back")) {
        const QStringList before = rootState(root, *session.instrument).marks;
        QVERIFY(selectData(tab(root, "tabPatch"), PS::Patch, PS::User, awayAndHome.first));
        QVERIFY(selectData(tab(root, "tabPatch"), PS::Patch, PS::User, awayAndHome.second));
        QCOMPARE(rootState(root, *session.instrument).marks, before);
    } else if (step == QLatin1String("tone left and back")) {
        const int tone = playedTone(*session.instrument, zone);
        QVERIFY(chooseZoneTone(root, QStringLiteral("Tone tab"), zone, toneAfter(tone, zone, 1)));
        QVERIFY(chooseZoneTone(root, QStringLiteral("Tone tab"), zone, tone));
    } else if ((step == QLatin1String("reset") || step == QLatin1String("store"))
               && !button(toneTab, "dataSelect")->text().startsWith(u'!')) {
        QFAIL("the tone tab's edits are thrown away or stored where they are shown");
    } else if (step == QLatin1String("reset")) {
        resetAnsweringYes(session, toneTab);
        for (const QString &mark : toneMarks)
            marks.removeAll(mark);
    } else if (step == QLatin1String("store")) {
        session.dialogs->row = areaOfTone(playedTone(*session.instrument, zone));
        button(toneTab, "saveToMemory")->click();
        for (const QString &mark : toneMarks)
            marks.removeAll(mark);
    } else {
        QCOMPARE(step, QStringLiteral("Stage Reload"));
        button(tab(root, "tabPatch"), "reloadData")->click();
    }
    marks.removeDuplicates();
}

// The zone's tone left for another one and chosen again by the road (see chooseZoneTone): it comes
// back marked, its tab and the instrument's Work area as the state expected holds them.
void checkToneComesBack(kub::ped::gui::ParameterEditorRootWidget &root,
                        platform::instrument::SimulatedInstrument &instrument, const QString &road, int zone, int tone,
                        const RootState &expected)
{
    QVERIFY(chooseZoneTone(root, road, zone, toneAfter(tone, zone, 2)));
    QVERIFY(chooseZoneTone(root, road, zone, tone));
    QCOMPARE(button(tab(root, kToneTabs[zone]), "dataSelect")->text(), u'!' + toneLabel(tone));
    QCOMPARE(imagesApart(zoneImages(expected, zone), zoneImages(rootState(root, instrument), zone)), QStringList());
}

// A tab's read as its button runs it: "<tab> Reload", "<tab> Receive All", or the Stage Setting's
// "tabPatch Store" into the store area.
void readOnTab(ScriptedRootSession &session, kub::ped::gui::ParameterEditorRootWidget &root, const QString &read)
{
    kub::ped::gui::ParameterEditorWidget *reader = tab(root, read.section(u' ', 0, 0).toLatin1().constData());
    if (read.endsWith(QLatin1String("Receive All"))) {
        reader->on_receiveAll_clicked();
    } else if (read.endsWith(QLatin1String("Store"))) {
        session.dialogs->row = kStoreArea;
        button(reader, "saveToMemory")->click();
    } else {
        button(reader, "reloadData")->click();
    }
}

// The instrument's Work stage setting and each zone's Work tone, layer tone and drum kit, as
// differences() compares them; read after whatever the program queued has reached it.
RootState workAreas(platform::instrument::SimulatedInstrument &instrument)
{
    takeReceivedMessages(instrument);
    RootState state;
    state.images.insert(QStringLiteral("Work Patch"), {PS::Patch, instrument.areaData(PS::Patch, PS::Work, 0)});
    const QList<QPair<PS::Category, const char *>> tones{{PS::Tone, "Tone"}, {PS::LayerTone, "LayerTone"}, {PS::Drum, "Drum"}};
    for (int zone = 0; zone < 4; ++zone)
        for (const auto &[category, name] : tones)
            state.images.insert(QStringLiteral("Work %1 %2").arg(QLatin1String(name)).arg(zone),
                                {category, instrument.areaData(category, PS::Work, zone)});
    return state;
}

// The values of the keys that the tab's sets hold apart from the instrument's Work data.
QStringList keysApartFromWork(kub::ped::gui::ParameterEditorWidget *onTab,
                              platform::instrument::SimulatedInstrument &instrument, const QStringList &keys)
{
    QStringList apart;
    for (const QString &line : pageApartFromWork(onTab, instrument))
        if (keys.contains(line.section(QStringLiteral(": "), 0, 0)))
            apart << line;
    return apart;
}

const char *const kAllTabs[] = {"tabPatch", "tabTone1", "tabTone2", "tabTone3", "tabTone4", "tabMixer", "tabSpec"};

// The Mixer part's fader dragged as the user drags it, one step at a time (its first step is
// sent at once) and let go.
void dragMixerFader(kub::ped::gui::ParameterEditorRootWidget &root, int part, int distance)
{
    auto *fader = mixerUnit(root, part)->findChild<kub::ted::gui::EditorPartsSlider *>(QStringLiteral("volume"));
    QVERIFY(fader);
    fader->setSliderDown(true);
    for (int v = fader->value(), to = stepped(v, distance); v != to;)
        fader->setValue(v += v < to ? 1 : -1);
    fader->setSliderDown(false);
}

// The DSP page of the zone's tone tab.
kub::ted::gui::DspEditorWidget *toneDspPage(kub::ped::gui::ParameterEditorRootWidget &root, int zone)
{
    EditorWidgetBase *tone = editorOf(shownPage(tab(root, kToneTabs[zone])), PS::Tone);
    return tone ? tone->findChild<kub::ted::gui::DspEditorWidget *>() : nullptr;
}

// The part's "Default", as its context menu runs it.
bool triggerDefault(QWidget *control)
{
    auto *part = dynamic_cast<kub::ted::gui::EditorPartsMixin *>(control);
    for (QAction *action : part ? part->partsMenu.actions() : QList<QAction *>()) {
        if (action->text() == QLatin1String("Default")) {
            action->trigger();
            return true;
        }
    }
    return false;
}

// The parameter reads among the messages the instrument was sent since its log was last cleared,
// but for the question an action that found it silent asks in passing as it ends, which holds
// nothing.
qsizetype readsSent(platform::instrument::SimulatedInstrument &instrument)
{
    const QStringList sent = tokens(instrument.log());
    const QString askedInPassing =
        QStringLiteral("R%1:%2").arg(int(PS::System)).arg(int(kub::skpr::sysex::PsParam::System::SYSTEM_MODEL));
    return std::count_if(sent.cbegin(), sent.cend(), [&askedInPassing](const QString &token) {
        return token.startsWith(u'R') && token != askedInPassing;
    });
}

// The bulk sessions the program opened since the instrument's log was last cleared: one per bulk
// read or send, whatever its retries.
qsizetype bulkSessionsOpened(platform::instrument::SimulatedInstrument &instrument)
{
    const auto log = instrument.log();
    return std::count_if(log.cbegin(), log.cend(), [](const platform::instrument::SimulatedInstrument::LogEntry &e) {
        return e.incoming && e.bytes.size() > kub::skpr::sysex::kCommandOffset
               && kub::skpr::sysex::Decoder::commandOf(e.bytes) == kub::skpr::sysex::Command::SBS;
    });
}

// The keys whose values two images of the category hold apart.
QStringList keysApart(int category, const QByteArray &a, const QByteArray &b)
{
    const QHash<QString, quint32> first = kub::ted::data::PsUnpackByteImageToHash(category, a);
    const QHash<QString, quint32> second = kub::ted::data::PsUnpackByteImageToHash(category, b);
    QStringList apart;
    for (auto it = first.cbegin(); it != first.cend(); ++it)
        if (second.value(it.key()) != it.value())
            apart << it.key();
    return apart;
}

// The instrument's Work values of the keys once whatever the program queued has reached it.
QList<int> workValues(platform::instrument::SimulatedInstrument &instrument, const QList<InstrumentKey> &keys)
{
    takeReceivedMessages(instrument);
    return instrumentValues(instrument, keys);
}

// One reply lost: a Tone Z4 Reload whose first request gets no answer, with its one box.
void loseOneReply(ScriptedRootSession &session, kub::ped::gui::ParameterEditorRootWidget &root)
{
    session.instrument->failReplies(1);
    button(tab(root, kToneTabs[3]), "reloadData")->click();
    QCoreApplication::processEvents();
    QCOMPARE(session.presenter->texts(), QStringList{"Communication Error"});
    session.presenter->boxes.clear();
}

// The values a step changed from pre to post to one the instrument held in none of the states:
// one line each (see differences()).
QStringList writtenApartFromHeld(const QList<RootState> &held, const RootState &pre, const RootState &post)
{
    std::optional<QSet<QString>> apart;
    for (const RootState &state : held) {
        QSet<QString> keys;
        for (const QString &line : differences(state, post))
            keys.insert(line.section(QStringLiteral(": "), 0, 0));
        apart = apart ? apart->intersect(keys) : keys;
    }
    QStringList written;
    for (const QString &line : differences(pre, post))
        if (apart && apart->contains(line.section(QStringLiteral(": "), 0, 0)))
            written << line;
    return written;
}

// Waiting windows shown as the program shows them (the tests leave them out otherwise), counted as
// they show.
class ShownWaitingWindows : public QObject
{
public:
    ShownWaitingWindows()
    {
        kub::skpr::gui::WaitingNotifierWindow::setSuppressed(false);
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~ShownWaitingWindows() override
    {
        QCoreApplication::instance()->removeEventFilter(this);
        kub::skpr::gui::WaitingNotifierWindow::setSuppressed(true);
    }
    int shown = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<kub::skpr::gui::WaitingNotifierWindow *>(watched))
            ++shown;
        return false;
    }
};

// The root on screen with the tab that shows the widget current.
bool showWith(kub::ped::gui::ParameterEditorRootWidget &root, QWidget *widget)
{
    root.resize(1280, 900);
    root.show();
    if (!QTest::qWaitForWindowExposed(&root))
        return false;
    for (uint tabIndex = 0; tabIndex < uint(std::size(kAllTabs)) && !widget->isVisible(); ++tabIndex)
        root.setEditorTab(tabIndex);
    return widget->isVisible();
}

// Where the user takes the control to drag it, in the root's window: a slider's handle, a dial's
// middle.
QPoint grabPoint(kub::ped::gui::ParameterEditorRootWidget &root, QAbstractSlider *control)
{
    QPoint at = control->rect().center();
    if (auto *slider = qobject_cast<QSlider *>(control)) {
        QStyleOptionSlider option;
        option.initFrom(slider);
        option.orientation = slider->orientation();
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.sliderPosition = slider->sliderPosition();
        option.sliderValue = slider->value();
        option.upsideDown = slider->orientation() == Qt::Vertical ? !slider->invertedAppearance() : slider->invertedAppearance();
        at = slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider).center();
    }
    return control->mapTo(&root, at);
}

// The tab that holds a value of the key: the Stage Setting tab a stage setting's, a tone tab its
// zone's tone's.
kub::ped::gui::ParameterEditorWidget *holderTab(kub::ped::gui::ParameterEditorRootWidget &root, const InstrumentKey &key)
{
    return key.category == PS::Patch ? tab(root, "tabPatch") : tab(root, kToneTabs[key.area]);
}

// The instrument's Work values of the zone's part parameters, by the zone's keys.
QHash<QString, quint32> workPartValues(platform::instrument::SimulatedInstrument &instrument, int zone)
{
    takeReceivedMessages(instrument);
    QHash<QString, quint32> part = kub::ted::data::PsUnpackByteImageToHash(PS::Patch, instrument.areaData(PS::Patch, PS::Work, 0));
    part.removeIf([zone](const auto &value) { return !value.key().startsWith(QStringLiteral("%1|PATCH_PART_").arg(zone)); });
    return part;
}

// The same values in another zone's keys.
QHash<QString, quint32> inZone(const QHash<QString, quint32> &part, int zone)
{
    QHash<QString, quint32> moved;
    for (auto it = part.cbegin(); it != part.cend(); ++it)
        moved.insert(QString::number(zone) + it.key().mid(it.key().indexOf(u'|')), it.value());
    return moved;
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
    void stepEndsWhenItsValueChangesElsewhere_data();
    void stepEndsWhenItsValueChangesElsewhere();
    void zoneToneChoiceAndSendUndoneAndRedone_data();
    void zoneToneChoiceAndSendUndoneAndRedone();
    void twoChangesOfOneFaderAreTwoSteps_data();
    void twoChangesOfOneFaderAreTwoSteps();
    void firstReadKeepsOtherTabsSteps_data();
    void firstReadKeepsOtherTabsSteps();
    void toneStepStaysThroughAnotherTabsRead_data();
    void toneStepStaysThroughAnotherTabsRead();
    void stashedEditsOutlastThePanelsReturn_data();
    void stashedEditsOutlastThePanelsReturn();
    void toneTabFollowsTheReadsTone_data();
    void toneTabFollowsTheReadsTone();
    void newestToneEditsAreKept_data();
    void newestToneEditsAreKept();
    void freshToneEditOutlastsTheFirstStageSetting_data();
    void freshToneEditOutlastsTheFirstStageSetting();
    void newerToneEditsOutlastTheStageSettingsCopy_data();
    void newerToneEditsOutlastTheStageSettingsCopy();
    void failedToneReadKeepsNothingUnderItsLabel_data();
    void failedToneReadKeepsNothingUnderItsLabel();
    void lostReadBackKeepsTheToneEdits();
    void unreadStepPutsBackWhatTheInstrumentHeld_data();
    void unreadStepPutsBackWhatTheInstrumentHeld();
    void zonesOwnToneIsNotChosenAgain();
    void stageSettingReadGivesTheMixerItsValues();
    void unansweredChangeWaitsOnce_data();
    void unansweredChangeWaitsOnce();
    void zoneToneTabFollowsAnAnsweringInstrument_data();
    void zoneToneTabFollowsAnAnsweringInstrument();
    void failedStageReadStepPutsBackWhatTheInstrumentHeld_data();
    void failedStageReadStepPutsBackWhatTheInstrumentHeld();
    void failedFollowLeavesTheZoneSendsUnread_data();
    void failedFollowLeavesTheZoneSendsUnread();
    void firstChangeReadsTheZonesTone_data();
    void firstChangeReadsTheZonesTone();
    void changesStayWithTheToneTheyWereMadeOn_data();
    void changesStayWithTheToneTheyWereMadeOn();
    void choiceWaitingOutAReloadIsAnActionOfItsOwn();
    void inputDuringAFirstChangesReadComesAfterIt_data();
    void inputDuringAFirstChangesReadComesAfterIt();
    void refusedChangeWritesNothing_data();
    void refusedChangeWritesNothing();
    void changeAfterARefusedOneReads();
    void choiceWhoseToneReadsFailShowsOneBox();
    void firstStageChangeReadsTheStageSetting_data();
    void firstStageChangeReadsTheStageSetting();
    void lostReadBackFilesNothingUnderTheStageSettingLeft_data();
    void lostReadBackFilesNothingUnderTheStageSettingLeft();
    void zoneCopiesStayAsTheStageSettingHoldsThem_data();
    void zoneCopiesStayAsTheStageSettingHoldsThem();
    void unknownZoneCopyRefusesTheStoreAndSave_data();
    void unknownZoneCopyRefusesTheStoreAndSave();
    void toneEditWhileTheStageSettingIsUnreadOutlastsItsEntry();
    void lostFollowStoresNoUnreadCopy_data();
    void lostFollowStoresNoUnreadCopy();
    void changeWaitingOutAReloadReadsFirst_data();
    void changeWaitingOutAReloadReadsFirst();
    void failedToneChoiceLeavesNoPageApart_data();
    void failedToneChoiceLeavesNoPageApart();
    void firstStepCountsFromTheValueRead_data();
    void firstStepCountsFromTheValueRead();
    void keyRangeDragWritesTheEndDragged_data();
    void keyRangeDragWritesTheEndDragged();
    void zoneCopyTakesWhatTheZonePlays_data();
    void zoneCopyTakesWhatTheZonePlays();
    void pasteOfTheZonesOwnToneRecallsNothing();
    void keptToneEditsComeBackWithTheStageSetting_data();
    void keptToneEditsComeBackWithTheStageSetting();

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
    // A zone's tone edited alone is a pending edit of the stage setting, kept with it away and
    // back, the Stage Setting tab unmarked; a stage-setting Store plays the area that holds it.
    QTest::newRow("Tone Z3 volume, then Stage Store") << "tone volume" << QStringList{"tabTone3"} << true;
    QTest::newRow("Tone Z2 stored to another area") << "tone store" << stage << true;
}

void TestParameterMarks::awayAndBackChangesNothing_data()
{
    QTest::addColumn<QString>("stageEdit"); // empty: none
    QTest::addColumn<QString>("toneEdit");  // on a zone's tone tab (see makeToneEdit); empty: none
    // Empty: the tab chooses the stage setting "away" and then "home" again. Else the panel chooses
    // "away" and these tabs read the instrument, each as its button does ("Reload" or "Receive
    // All"); then the tab chooses "home" again.
    QTest::addColumn<QStringList>("reads");
    QTest::addColumn<int>("home");
    QTest::addColumn<int>("away");
    const auto row = [](const char *name, const char *stageEdit, const char *toneEdit, const QStringList &reads,
                        int home = kWarmPadSplit) {
        const int away = reads.isEmpty() ? kOtherStageSetting : kPanelStageSetting;
        QTest::newRow(name) << QString::fromLatin1(stageEdit) << QString::fromLatin1(toneEdit) << reads << home << away;
    };
    // A tone tab's Reset, or its Store into the tone's own area, after the stage setting's entry
    // brought the tone's edits back (steps after the edit, see stepAfterToneEdit): the entry's
    // copy of the zone becomes the tone as it shows then, unmarked, and the entry's other edits
    // still come back. "Tone Z3 level, away and back, Reset" below, with no other edit, is the
    // control. Spread over the programs whose tables are short.
    const struct {
        int part;
        const char *stageEdit; // after the steps
        const char *steps;
        int home;
    } settled[] = {
        {9, "", "Tone Z3 level, zone pan, away and back, reset", kWarmPadSplit},
        {10, "", "Tone Z3 level, Tone Z4 level, away and back, reset", kWarmPadSplit},
        {12, "", "Tone Z3 level, zone pan, away and back, reset, Stage Reload", kWarmPadSplit},
        {16, "", "Tone Z3 level, zone pan, away and back, tone left and back, reset", kWarmPadSplit},
        {16, "", "Tone Z3 level, zone 4 tone, away and back, reset", kWarmPadSplit},
        {17, "", "Tone Z3 level, zone pan, away and back, store", kWarmPadSplit},
        {17, "zone pan", "Tone Z3 level, away and back, reset", kWarmPadSplit},
        {17, "", "Tone Z1 drum volume, zone pan, away and back, reset", kOtherStageSetting},
    };
    bool settles = false;
    for (const auto &settledRow : settled) {
        if (settledRow.part != STAGE_EDIT_PART)
            continue;
        settles = true;
        QTest::addRow("%s%s%s", settledRow.steps, *settledRow.stageEdit ? "; " : "", settledRow.stageEdit)
            << QString::fromLatin1(settledRow.stageEdit) << QString::fromLatin1(settledRow.steps) << QStringList()
            << settledRow.home << (settledRow.home == kWarmPadSplit ? kOtherStageSetting : kWarmPadSplit);
    }
    if (STAGE_EDIT_PART == 6) {
        row("Tone Z3 volume, zone pan; panel, Mixer Reload, Tone Z3 Reload", "zone pan", "Tone Z3 level",
            {"tabMixer Reload", "tabTone3 Reload"});
        row("Tone Z3 volume, mixer volume; panel, Tone Z3 Reload", "mixer volume", "Tone Z3 level", {"tabTone3 Reload"});
        row("zone pan; panel, Tone Z2 Reload (a layer tone before)", "zone pan", "", {"tabTone2 Reload"});
        row("mixer tone; panel, Mixer Receive All", "mixer tone", "", {"tabMixer Receive All"});
        row("master volume and pan; panel, Mixer Reload", "master volume and pan", "", {"tabMixer Reload"});
        row("Tone Z3 volume, zone pan; panel, Stage Setting Reload", "zone pan", "Tone Z3 level", {"tabPatch Reload"});
        return;
    }
    // A zone's tone edited alone is a pending edit of the stage setting too: the stage setting
    // chosen away (to either of two others) and back, or found on the panel's choice by any read,
    // brings it back; reset after it came back once, it does not come back again. Spread over the
    // programs whose tables are short.
    if (STAGE_EDIT_PART == 4) {
        row("Tone Z4 level alone", "", "Tone Z4 level", {});
        return;
    }
    if (STAGE_EDIT_PART == 9) {
        QTest::newRow("Tone Z1 drum volume alone on 0-0, by 0-2")
            << QString() << QStringLiteral("Tone Z1 drum volume") << QStringList() << kOtherStageSetting << kWarmPadSplit;
        return;
    }
    if (STAGE_EDIT_PART == 5) {
        row("Tone Z3 cutoff alone; panel, Mixer Reload", "", "Tone Z3 cutoff", {"tabMixer Reload"});
        row("Tone Z4 level alone; panel, Stage Setting Reload", "", "Tone Z4 level", {"tabPatch Reload"});
        row("Tone Z1 drum volume alone on 0-0; panel, Tone Z4 Reload", "", "Tone Z1 drum volume", {"tabTone4 Reload"},
            kOtherStageSetting);
        row("Tone Z3 level, away and back, Reset", "", "Tone Z3 level, away and back, reset", {});
        return;
    }
    if (STAGE_EDIT_PART == 7) {
        row("Tone Z3 cutoff alone", "", "Tone Z3 cutoff", {});
        QTest::newRow("Tone Z3 cutoff alone, by 0-4") << QString() << QStringLiteral("Tone Z3 cutoff") << QStringList()
                                                      << kWarmPadSplit << kPanelStageSetting;
        return;
    }
    if (STAGE_EDIT_PART > 3) {
        if (!settles)
            QSKIP("run by the first seven programs and those the settled rows are spread over");
        return;
    }
    // The demo's zone sends (chorus 0, reverb 31 to 61) are not its zone tones' own, which a zone
    // switched to its tone plays first. The first program runs the stage-setting edits alone, the
    // second beside a tone edit; the third, with the shortest tables, takes the Mixer's tone
    // choice both ways.
    for (const char *edit : {"zone pan", "mixer volume", "mixer tone"}) {
        const bool third = qstrcmp(edit, "mixer tone") == 0;
        if (STAGE_EDIT_PART == (third ? 3 : 1))
            row(edit, edit, "", {});
        if (STAGE_EDIT_PART == (third ? 3 : 2))
            row(qPrintable(QStringLiteral("Tone Z3 volume, %1").arg(QLatin1String(edit))), edit, "Tone Z3 level", {});
    }
}

// "0-2" (or "0-0") with an edit of the stage setting and/or of a zone's tone, then "0-0" (or
// another) and "0-2" again: every tab and the instrument hold what they held before, value for
// value, with the same marks; a Store then stores it, and changes nothing but the stage setting's
// label and mark. Or, between the two, the panel chooses "0-4" and a tab reads the instrument:
// every tab then shows "0-4" as the instrument plays it, unmarked, the System Setting tab's
// master dials too, and "0-2" chosen again comes back with the user's edits as it was.
void TestParameterMarks::awayAndBackChangesNothing()
{
    using enum kub::skpr::sysex::PsParam::Patch::Id;
    constexpr int kZones = 4;
    QFETCH(QString, stageEdit);
    QFETCH(QString, toneEdit);
    QFETCH(QStringList, reads);
    QFETCH(int, home);
    QFETCH(int, away);
    const auto root = session_.rootWithStageSetting(home);
    QVERIFY(root && root->isInitialized());
    // The marks of the tone tab and of the stage setting's, on the tabs and the instrument.
    QStringList marks;
    if (!toneEdit.isEmpty()) {
        const QStringList steps = toneEdit.split(QStringLiteral(", "));
        const int zone = makeToneEdit(*root, steps.first());
        QVERIFY(zone >= 0);
        marks = QStringList{QLatin1String(kToneTabs[zone]), QStringLiteral("instrument Tone %1").arg(zone)};
        for (const QString &step : steps.mid(1)) {
            stepAfterToneEdit(session_, *root, step, zone, {away, home}, marks);
            if (QTest::currentTestFailed())
                return;
        }
        // In the order the state lists them.
        const QStringList shown = rootState(*root, *session_.instrument).marks;
        QCOMPARE(QSet<QString>(shown.cbegin(), shown.cend()), QSet<QString>(marks.cbegin(), marks.cend()));
        marks = shown;
    }
    if (stageEdit.isEmpty()) {
    } else if (stageEdit == QLatin1String("zone pan")) {
        QVERIFY(turnZonePan(*root));
    } else if (stageEdit == QLatin1String("mixer volume")) {
        QVERIFY(turnControl(mixerUnit(*root, 1), PATCH_PART_VOLUME,
                            controlValue(mixerUnit(*root, 1), PATCH_PART_VOLUME) - 10));
    } else if (stageEdit == QLatin1String("master volume and pan")) {
        auto *holder = qobject_cast<kub::ted::gui::SpecPatchEditorWidget *>(masterHolder(*root));
        QVERIFY(holder && holder->masterVolumeDial() && holder->masterPanDial());
        holder->masterVolumeDial()->setValue(117);
        holder->masterPanDial()->setValue(70);
    } else {
        QVERIFY(turnControl(mixerUnit(*root, 1), PATCH_PART_TONE_NUM,
                            kub::ted::gui::toneNumberOfSelection(false, PS::Melody, kChosenUserMelody, 1)));
    }
    const RootState before = rootState(*root, *session_.instrument);
    if (!stageEdit.isEmpty()) {
        // The tabs first, then the instrument's marks.
        marks.insert(marks.size() / 2, QStringLiteral("instrument Patch"));
        marks.prepend(QStringLiteral("tabPatch"));
    }
    QCOMPARE(before.marks, marks);

    if (reads.isEmpty()) {
        QVERIFY(selectData(tab(*root, "tabPatch"), PS::Patch, PS::User, away));
    } else {
        // The panel's stage setting has master dials of its own.
        session_.instrument->setValue(PS::Patch, PS::User, away, PATCH_MASTER_VOLUME, {}, 0, 101);
        session_.instrument->setValue(PS::Patch, PS::User, away, PATCH_MASTER_PAN, {}, 0, 40);
        session_.instrument->selectStageSetting(away);
        for (const QString &read : std::as_const(reads)) {
            kub::ped::gui::ParameterEditorWidget *reader = tab(*root, read.section(u' ', 0, 0).toLatin1().constData());
            if (read.endsWith(QLatin1String("Receive All")))
                reader->on_receiveAll_clicked();
            else
                button(reader, "reloadData")->click();
        }
        QCOMPARE(button(tab(*root, "tabPatch"), "dataSelect")->text(),
                 kub::skpr::data::currentKeyboardInfo->dataNumberText(PS::Patch, PS::User, away));
        QCOMPARE(valuesApartFromWork(*root, *session_.instrument), QStringList());
        for (const char *name : {"tabPatch", "tabTone1", "tabTone2", "tabTone3", "tabTone4", "tabMixer", "tabSpec"})
            QCOMPARE(pageApartFromWork(tab(*root, name), *session_.instrument), QStringList());
        auto *holder = qobject_cast<kub::ted::gui::SpecPatchEditorWidget *>(masterHolder(*root));
        QVERIFY(holder && holder->masterVolumeDial() && holder->masterPanDial());
        QCOMPARE(holder->masterVolumeDial()->value(), 101);
        QCOMPARE(holder->masterPanDial()->value(), 40);
        QCOMPARE(rootState(*root, *session_.instrument).marks, QStringList());
    }
    QVERIFY(selectData(tab(*root, "tabPatch"), PS::Patch, PS::User, home));
    const RootState back = rootState(*root, *session_.instrument);
    QCOMPARE(differences(before, back), QStringList());
    QCOMPARE(back.marks, before.marks);

    session_.dialogs->row = kStoreArea;
    button(tab(*root, "tabPatch"), "saveToMemory")->click();
    const RootState stored = rootState(*root, *session_.instrument);
    // The instrument plays the stored area now, and the tab names it; nothing else differs.
    QCOMPARE(differences(before, stored),
             QStringList{QStringLiteral("Work Spec 0 |SPEC_PATCH_NUMBER|0: %1 -> %2").arg(home).arg(kStoreArea)});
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
    QTest::addColumn<bool>("kept"); // the edit's step still applies to the data shown
    for (const char *road : {"chosen away", "away and back", "reset", "reload", "file load", "store"}) {
        const bool kept = qstrcmp(road, "reload") == 0 || qstrcmp(road, "store") == 0;
        QTest::newRow(qPrintable(QStringLiteral("Mixer part 2 volume, %1").arg(QLatin1String(road))))
            << QStringLiteral("mixer volume") << QString::fromLatin1(road) << kept;
    }
    QTest::newRow("System Setting master volume, away and back")
        << QStringLiteral("master volume") << QStringLiteral("away and back") << false;
}

// "0-2" with an edit of the stage setting on the Mixer or the System Setting tab, then the stage
// setting's data replaced: the Stage Setting tab shows other data ("0-0" chosen, or "0-0" loaded
// from a file), or the same data afresh (back from "0-0" with the edit kept, reset). Every tab
// that shows the stage setting has nothing to undo or redo, and an undo on the edited tab changes
// no value on any tab or on the instrument, nor any mark. Read afresh with the edit in it
// (reloaded, read back for a store), the stage setting is the data the edit was made on: the
// edited tab's undo takes the edit back on every tab and the instrument, and its redo brings
// every value back as the undo found it.
void TestParameterMarks::replacedStageSettingLeavesNoUndo()
{
    QFETCH(QString, edit);
    QFETCH(QString, road);
    QFETCH(bool, kept);
    const bool fromFile = road == QLatin1String("file load");
    const auto root = session_.rootWithStageSetting(fromFile ? kOtherStageSetting : kWarmPadSplit);
    QVERIFY(root && root->isInitialized());
    kub::ped::gui::ParameterEditorWidget *stage = tab(*root, "tabPatch");
    if (fromFile) {
        button(stage, "saveToFile")->click();
        QVERIFY(selectData(stage, PS::Patch, PS::User, kWarmPadSplit));
    }
    const QList<int> unedited = instrumentValues(*session_.instrument, editedKeys(edit));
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
        resetAnsweringYes(session_, stage);
    } else if (road == QLatin1String("reload")) {
        button(stage, "reloadData")->click();
    } else if (fromFile) {
        button(stage, "loadFromFile")->click();
    } else {
        session_.dialogs->row = kStoreArea;
        button(stage, "saveToMemory")->click();
    }
    if (kept) {
        const QList<InstrumentKey> keys = editedKeys(edit);
        const RootState before = rootState(*root, *session_.instrument);
        QVERIFY(button(edited, "undo")->isEnabled());
        button(edited, "undo")->click();
        // Read once what the undo queued has reached the instrument.
        QCOMPARE(valuesApartFromWork(*root, *session_.instrument), QStringList());
        QCOMPARE(instrumentValues(*session_.instrument, keys), unedited);
        button(edited, "redo")->click();
        QCOMPARE(differences(before, rootState(*root, *session_.instrument)), QStringList());
        return;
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
// tone undoes the choice first: every tab is as before it; then the send edit, made on the tone
// the undo brought back: every tab as before the edit; redone twice, as after the choice.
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
    const RootState unedited = rootState(*root, *session_.instrument);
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
            // The send edit, where the same tab made it.
            const bool sendEdited = chooser == (page == QLatin1String("Stage") ? "tabPatch" : "tabMixer");
            QCOMPARE(undo->isEnabled(), sendEdited);
            if (sendEdited) {
                undo->click();
                QCOMPARE(differences(unedited, rootState(*root, *session_.instrument)), QStringList());
                QVERIFY2(!undo->isEnabled(), name);
                redo->click();
                QCOMPARE(differences(undone, rootState(*root, *session_.instrument)), QStringList());
            }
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

void TestParameterMarks::stepEndsWhenItsValueChangesElsewhere_data()
{
    QTest::addColumn<QString>("step");   // the edit whose step ends
    QTest::addColumn<QString>("change"); // another tab's edit of the same value, or the panel's and a read
    if (STAGE_EDIT_PART < 7 || STAGE_EDIT_PART > 8)
        QSKIP("run by the seventh and eighth programs");
    // Another tab's edit in the seventh program, a read in the eighth.
    const QList<QPair<const char *, const char *>> shared{
        {"Stage zone 3 volume", "Mixer part 3 volume"},
        {"Mixer part 3 volume", "Stage zone 3 volume"},
        {"Stage zone 3 chorus send", "Mixer part 3 chorus send"},
        {"Mixer part 3 chorus send", "Tone Z3 chorus send"},
        {"Tone Z3 chorus send", "Stage zone 3 chorus send"},
        {"System Setting master volume", "Mixer master volume"},
        {"Mixer master volume", "System Setting master volume"},
        {"Stage zone 3 tone", "Tone Z3 tone"},
    };
    for (const auto &[step, change] : shared)
        if (STAGE_EDIT_PART == 7)
            QTest::addRow("%s, then %s", step, change) << QString::fromLatin1(step) << QString::fromLatin1(change);
    if (STAGE_EDIT_PART != 8)
        return;
    const QList<QPair<const char *, const char *>> read{
        {"Stage zone 3 transpose", "Stage Setting"},
        {"Mixer part 2 volume", "Mixer"},
        {"Tone Z3 level", "Tone Z3"},
        {"Tone Z1 level", "Tone Z1"},
        {"System Setting transpose", "System Setting"},
        {"System Setting master volume", "System Setting"},
        {"Stage zone 3 chorus send", "Tone Z3"},
        {"Mixer part 2 volume", "Stage Setting"},
    };
    for (const auto &[step, tabName] : read)
        QTest::addRow("%s, the panel, %s Receive All", step, tabName)
            << QString::fromLatin1(step) << QStringLiteral("Receive All on %1").arg(QLatin1String(tabName));
    // The panel chose another stage setting, which holds the value as the edit left it: a read
    // that finds it brings other data, and ends the step all the same.
    const QList<QPair<const char *, const char *>> otherStage{
        {"System Setting master volume", "tabMixer"},
        {"Mixer part 2 volume", "tabTone3"},
    };
    for (const auto &[step, tabName] : otherStage)
        QTest::addRow("%s, the panel's other stage setting holding it, %s Reload", step, tabName)
            << QString::fromLatin1(step) << QStringLiteral("Reload on %1").arg(QLatin1String(tabName));
}

// "0-2", zones unlinked, with one edit made on its tab; then the same value changed by another tab's
// edit, or on the instrument's panel and read by a Receive All on that tab or another, or found by
// a Reload in another stage setting the panel chose (one that holds the value as the edit left
// it). The step is no longer offered on its tab, and every Undo and Redo still offered on any tab applies whole:
// Undo then Redo brings every tab, the instrument and the marks back exactly.
void TestParameterMarks::stepEndsWhenItsValueChangesElsewhere()
{
    QFETCH(QString, step);
    QFETCH(QString, change);
    const auto root = session_.rootWithStageSetting(kWarmPadSplit);
    QVERIFY(root && root->isInitialized());
    unlinkZones(*root);
    const TabValue edited = tabValue(step);
    QVERIFY(edited.turn);
    QVERIFY(edited.turn(*root, 9));
    kub::ped::gui::ParameterEditorWidget *stepTab = tab(*root, edited.tab);
    QVERIFY(button(stepTab, "undo")->isEnabled());

    if (change.startsWith(QLatin1String("Receive All on "))) {
        // The panel turns the value the edit has sent.
        takeReceivedMessages(*session_.instrument);
        const InstrumentKey &key = edited.key;
        const int now = session_.instrument->value(PS::Category(key.category), PS::Work, key.area, int(key.psId),
                                                   key.block, 0);
        session_.instrument->setValue(PS::Category(key.category), PS::Work, key.area, int(key.psId), key.block, 0,
                                      stepped(now, 5));
        // A zone's send is its tone's too.
        if (key.psId == kub::skpr::sysex::PsParam::Patch::PATCH_PART_CHO_SEND)
            session_.instrument->setValue(PS::Tone, PS::Work, key.block.first(),
                                          kub::skpr::sysex::PsParam::Tone::TONE_TONE_SYS_FX_SEND_CHO_SEND, {}, 0,
                                          stepped(now, 5));
        const QString reader = change.mid(int(qstrlen("Receive All on ")));
        const char *readerTab = reader == QLatin1String("Stage Setting")    ? "tabPatch"
                                : reader == QLatin1String("Mixer")          ? "tabMixer"
                                : reader == QLatin1String("System Setting") ? "tabSpec"
                                                                            : kToneTabs[reader.back().digitValue() - 1];
        tab(*root, readerTab)->on_receiveAll_clicked();
    } else if (change.startsWith(QLatin1String("Reload on "))) {
        takeReceivedMessages(*session_.instrument);
        const InstrumentKey &key = edited.key;
        const int left = session_.instrument->value(PS::Category(key.category), PS::Work, key.area, int(key.psId),
                                                    key.block, 0);
        session_.instrument->selectStageSetting(kPanelStageSetting);
        session_.instrument->setValue(PS::Category(key.category), PS::Work, key.area, int(key.psId), key.block, 0,
                                      left);
        button(tab(*root, qPrintable(change.mid(int(qstrlen("Reload on "))))), "reloadData")->click();
        QCOMPARE(session_.instrument->value(PS::Category(key.category), PS::Work, key.area, int(key.psId), key.block, 0),
                 left);
    } else {
        const TabValue other = tabValue(change);
        QVERIFY(other.turn);
        QVERIFY(other.turn(*root, 4));
    }
    QCOMPARE(valuesApartFromWork(*root, *session_.instrument), QStringList());
    QVERIFY2(!button(stepTab, "undo")->isEnabled(), edited.tab);
    QVERIFY2(!button(stepTab, "redo")->isEnabled(), edited.tab);

    const RootState changed = rootState(*root, *session_.instrument);
    for (const char *name : kAllTabs) {
        kub::ped::gui::ParameterEditorWidget *onTab = tab(*root, name);
        if (!button(onTab, "undo")->isEnabled()) {
            // As the button would run it.
            QVERIFY(QMetaObject::invokeMethod(onTab, "on_undo_clicked"));
            QVERIFY2(differences(changed, rootState(*root, *session_.instrument)).isEmpty(), name);
            continue;
        }
        button(onTab, "undo")->click();
        QVERIFY2(differences(changed, rootState(*root, *session_.instrument)) != QStringList(), name);
        QVERIFY2(button(onTab, "redo")->isEnabled(), name);
        button(onTab, "redo")->click();
        const RootState redone = rootState(*root, *session_.instrument);
        QVERIFY2(differences(changed, redone).isEmpty(),
                 qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(name), differences(changed, redone).join(u'\n'))));
        QVERIFY2(redone.marks == changed.marks, name);
    }
}

void TestParameterMarks::zoneToneChoiceAndSendUndoneAndRedone_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("stageSetting");
    QTest::addColumn<int>("zone");
    QTest::addColumn<bool>("linked"); // the zones (the parts) linked while the sends are edited
    QTest::addColumn<bool>("send");   // the send edited after the choice
    if (STAGE_EDIT_PART != 7)
        QSKIP("run by the seventh program");
    QTest::newRow("Stage zone 3") << "Stage" << kWarmPadSplit << 2 << false << true;
    QTest::newRow("Mixer part 3") << "Mixer" << kWarmPadSplit << 2 << false << true;
    QTest::newRow("Stage, sends of the linked zones") << "Stage" << kWarmPadSplit << 2 << true << true;
    QTest::newRow("Mixer, sends of linked parts 1 to 4") << "Mixer" << kWarmPadSplit << 2 << true << true;
    // Its layer tone's data, older than its additional values, is completed on the page alone.
    QTest::newRow("Stage zone 2, a layer tone") << "Stage" << kOtherStageSetting << 1 << false << true;
    QTest::newRow("Stage zone 2, a layer tone, the choice alone") << "Stage" << kOtherStageSetting << 1 << false << false;
    QTest::newRow("Stage zone 2, a preset layer tone") << "Stage preset" << kOtherStageSetting << 1 << false << false;
}

// Another tone chosen for a zone on the Stage Setting or Mixer tab, then (or not) the zone's chorus
// send turned to 13 there (with the zones linked, every zone's). Undone twice, every tab and the
// instrument are as before the send, then as before the choice, value for value (the zones' Work
// tones included: nothing the user did not change is sent); redone twice, as after the choice,
// then as after the send: the user's 13 comes back on the tone it was made on.
void TestParameterMarks::zoneToneChoiceAndSendUndoneAndRedone()
{
    using kub::skpr::sysex::PsParam::Patch::PATCH_PART_CHO_SEND;
    QFETCH(QString, page);
    QFETCH(int, stageSetting);
    QFETCH(int, zone);
    QFETCH(bool, linked);
    QFETCH(bool, send);
    const auto root = session_.rootWithStageSetting(stageSetting);
    QVERIFY(root && root->isInitialized());
    unlinkZones(*root);
    const bool onMixer = page == QLatin1String("Mixer");
    const auto unit = [&](int z) -> QWidget * {
        return onMixer ? static_cast<QWidget *>(mixerUnit(*root, z)) : zoneUnit(*root, z);
    };
    const RootState start = rootState(*root, *session_.instrument);

    if (page.endsWith(QLatin1String("preset"))) {
        QVERIFY(chooseZoneTone(*root, QStringLiteral("Stage selector"), zone,
                               kub::ted::gui::toneNumberOfSelection(true, PS::LayerTone, 0, zone)));
    } else {
        QVERIFY(chooseZoneTone(*root, onMixer ? QStringLiteral("Mixer selector") : QStringLiteral("Stage selector"), zone,
                               kub::ted::gui::toneNumberOfSelection(false, PS::Melody, kChosenUserMelody, zone)));
    }
    const RootState chosen = rootState(*root, *session_.instrument);
    kub::ped::gui::ParameterEditorWidget *onTab = tab(*root, onMixer ? "tabMixer" : "tabPatch");
    if (!send) {
        button(onTab, "undo")->click();
        const QStringList undone = differences(start, rootState(*root, *session_.instrument));
        QVERIFY2(undone.isEmpty(), qPrintable(undone.join(u'\n')));
        button(onTab, "redo")->click();
        const QStringList redone = differences(chosen, rootState(*root, *session_.instrument));
        QVERIFY2(redone.isEmpty(), qPrintable(redone.join(u'\n')));
        return;
    }
    if (linked) {
        if (onMixer)
            for (int part = 0; part < 4; ++part)
                mixerUnit(*root, part)->setSyncButtonState(true);
        else
            zoneUnit(*root, 0)->setAllSyncButtonState(true);
    }
    QVERIFY(turnControl(unit(linked ? 0 : zone), PATCH_PART_CHO_SEND, 13));
    takeReceivedMessages(*session_.instrument);
    QCOMPARE(session_.instrument->value(PS::Patch, PS::Work, 0, PATCH_PART_CHO_SEND, {quint16(zone)}, 0), 13);
    const RootState sent = rootState(*root, *session_.instrument);

    const struct {
        const char *button;
        const RootState &expected;
    } steps[] = {{"undo", chosen}, {"undo", start}, {"redo", chosen}, {"redo", sent}};
    for (const auto &step : steps) {
        QVERIFY2(button(onTab, step.button)->isEnabled(), step.button);
        button(onTab, step.button)->click();
        const RootState now = rootState(*root, *session_.instrument);
        QVERIFY2(differences(step.expected, now).isEmpty(),
                 qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(step.button), differences(step.expected, now).join(u'\n'))));
    }
    QCOMPARE(rootState(*root, *session_.instrument).marks, sent.marks);
    QCOMPARE(valuesApartFromWork(*root, *session_.instrument), QStringList());
}

void TestParameterMarks::twoChangesOfOneFaderAreTwoSteps_data()
{
    QTest::addColumn<bool>("dragFirst"); // the change before the drag: a drag, else a key step
    QTest::addColumn<bool>("linked");    // the Mixer's parts linked
    if (STAGE_EDIT_PART != 9)
        QSKIP("run by the ninth program");
    QTest::newRow("two drags") << true << false;
    QTest::newRow("a key step, then a drag") << false << false;
    QTest::newRow("two drags of linked parts") << true << true;
}

// "0-2": the Mixer's part 3 fader changed, then dragged: two steps. The first Undo brings every
// tab and the instrument back to the state after the first change, the second to the start; two
// Redos bring both back, exactly.
void TestParameterMarks::twoChangesOfOneFaderAreTwoSteps()
{
    QFETCH(bool, dragFirst);
    QFETCH(bool, linked);
    const auto root = session_.rootWithStageSetting(kWarmPadSplit);
    QVERIFY(root && root->isInitialized());
    if (!linked)
        unlinkZones(*root);
    auto *fader = mixerUnit(*root, 2)->findChild<kub::ted::gui::EditorPartsSlider *>(QStringLiteral("volume"));
    QVERIFY(fader);
    const auto drag = [fader](int to) {
        fader->setSliderDown(true);
        for (int v = fader->value(); v != to;)
            fader->setValue(v += v < to ? 1 : -1);
        fader->setSliderDown(false);
    };
    kub::ped::gui::ParameterEditorWidget *mixer = tab(*root, "tabMixer");
    const RootState start = rootState(*root, *session_.instrument);

    if (dragFirst)
        drag(stepped(fader->value(), 10));
    else
        fader->triggerAction(QAbstractSlider::SliderSingleStepSub);
    const RootState first = rootState(*root, *session_.instrument);
    QVERIFY(differences(start, first) != QStringList());
    drag(stepped(fader->value(), 7));
    const RootState second = rootState(*root, *session_.instrument);
    QVERIFY(differences(first, second) != QStringList());

    const QList<QPair<const char *, const RootState *>> path{
        {"undo", &first}, {"undo", &start}, {"redo", &first}, {"redo", &second}};
    for (const auto &[click, expected] : path) {
        QVERIFY2(button(mixer, click)->isEnabled(), click);
        button(mixer, click)->click();
        const RootState now = rootState(*root, *session_.instrument);
        QVERIFY2(differences(*expected, now).isEmpty(), qPrintable(differences(*expected, now).join(u'\n')));
    }
    QVERIFY(!button(mixer, "redo")->isEnabled());
}

void TestParameterMarks::firstReadKeepsOtherTabsSteps_data()
{
    QTest::addColumn<QString>("step");   // the edit whose step stays
    QTest::addColumn<QString>("reader"); // the tab whose first read follows it
    QTest::addColumn<bool>("fresh");     // a start with no tab on any data yet, else "0-2" chosen
    if (STAGE_EDIT_PART != 9)
        QSKIP("run by the ninth program");
    QTest::newRow("Stage zone 3 volume, the Mixer's first Reload") << "Stage zone 3 volume" << "tabMixer" << false;
    QTest::newRow("Stage zone 3 chorus send, the Mixer's first Reload")
        << "Stage zone 3 chorus send" << "tabMixer" << false;
    QTest::newRow("Stage zone 3 tone, the Mixer's first Reload") << "Stage zone 3 tone" << "tabMixer" << false;
    QTest::newRow("Tone Z2 Init By Wave, the System Setting's first Reload")
        << "Tone Z2 Init By Wave" << "tabSpec" << false;
    QTest::newRow("Mixer part 3 volume, the Stage Setting's first Reload")
        << "Mixer part 3 volume" << "tabPatch" << true;
}

// A step made on one tab, then another tab's first read (a tab with no data yet reads the item
// the others show, and replaces nothing of theirs): the step stays, and its Undo and Redo bring
// every tab and the instrument exactly back.
void TestParameterMarks::firstReadKeepsOtherTabsSteps()
{
    QFETCH(QString, step);
    QFETCH(QString, reader);
    QFETCH(bool, fresh);
    const auto root = fresh ? startedRoot() : session_.rootWithStageSetting(kWarmPadSplit);
    QVERIFY(root && root->isInitialized());
    unlinkZones(*root);
    kub::ped::gui::ParameterEditorWidget *readerTab = tab(*root, qPrintable(reader));
    QCOMPARE(button(readerTab, "dataSelect")->text(), QStringLiteral("Not Selected"));
    const TabValue edited = tabValue(step);
    QVERIFY(edited.turn);
    // Read once what the program queued has reached the instrument.
    const auto sent = [this, &edited] {
        takeReceivedMessages(*session_.instrument);
        return instrumentValues(*session_.instrument, {edited.key}).constFirst();
    };
    const int before = sent();
    QVERIFY(edited.turn(*root, 9));
    const int after = sent();
    QVERIFY(after != before);
    kub::ped::gui::ParameterEditorWidget *stepTab = tab(*root, edited.tab);

    button(readerTab, "reloadData")->click();
    QVERIFY(button(readerTab, "dataSelect")->text() != QStringLiteral("Not Selected"));
    QVERIFY2(button(stepTab, "undo")->isEnabled(), edited.tab);

    const RootState read = rootState(*root, *session_.instrument);
    button(stepTab, "undo")->click();
    // On a fresh start the edited tab showed its initial data, which the Undo puts back.
    const int undone = sent();
    QVERIFY(undone != after);
    if (!fresh)
        QCOMPARE(undone, before);
    QCOMPARE(valuesApartFromWork(*root, *session_.instrument), QStringList());
    QVERIFY(differences(read, rootState(*root, *session_.instrument)) != QStringList());
    QVERIFY2(button(stepTab, "redo")->isEnabled(), edited.tab);
    button(stepTab, "redo")->click();
    const RootState redone = rootState(*root, *session_.instrument);
    QVERIFY2(differences(read, redone).isEmpty(), qPrintable(differences(read, redone).join(u'\n')));
}

void TestParameterMarks::toneStepStaysThroughAnotherTabsRead_data()
{
    QTest::addColumn<QString>("edit");        // on a zone's tone tab (see makeToneEdit)
    QTest::addColumn<int>("home");            // the stage setting chosen first; -1 none, the tone tab read alone
    QTest::addColumn<QString>("panel");       // after the edit: "value" (the edited value), "stage" (0-4), or nothing
    QTest::addColumn<QStringList>("reads");   // then, each as its button runs it
    QTest::addColumn<bool>("kept");           // the edit's step stays
    if (STAGE_EDIT_PART != 10)
        QSKIP("run by the tenth program");
    const auto row = [](const char *name, const char *edit, int home, const QStringList &reads, bool kept = true,
                        const char *panel = "") {
        QTest::newRow(name) << QString::fromLatin1(edit) << home << QString::fromLatin1(panel) << reads << kept;
    };
    // The same stage setting read again, its zones' tones unchanged: each zone kind.
    row("melody: Stage Setting Reload twice", "Tone Z3 level", kWarmPadSplit, {"tabPatch Reload", "tabPatch Reload"});
    row("melody: Mixer's first Reload, and again", "Tone Z3 level", kWarmPadSplit,
        {"tabMixer Reload", "tabMixer Reload"});
    row("layer tone: Stage Setting Reload, Mixer Reload", "Tone Z2 level", kWarmPadSplit,
        {"tabPatch Reload", "tabMixer Reload"});
    row("drum kit: Stage Setting Reload, Mixer Reload", "Tone Z1 drum volume", kOtherStageSetting,
        {"tabPatch Reload", "tabMixer Reload"});
    row("melody, fresh start: Stage Setting's first Reload", "Tone Z4 level", -1, {"tabPatch Reload"});
    row("melody, fresh start: Mixer's first Reload", "Tone Z3 cutoff", -1, {"tabMixer Reload"});
    row("melody: Stage Setting Store to another area", "Tone Z3 level", kWarmPadSplit, {"tabPatch Store"});
    // Controls: the System Setting's reads; the panel's change of the stepped value, or of the
    // stage setting and the zone's tone, ends the step; the tone tab's own Reload starts anew.
    row("control: System Setting Reload", "Tone Z3 level", kWarmPadSplit, {"tabSpec Reload", "tabSpec Reload"});
    row("control: panel changes the value, Stage Setting Reload", "Tone Z3 level", kWarmPadSplit,
        {"tabPatch Reload"}, false, "value");
    row("control: panel's other stage setting and tone, Stage Setting Reload", "Tone Z3 level", kWarmPadSplit,
        {"tabPatch Reload"}, false, "stage");
    row("control: the tone tab's own Reload", "Tone Z3 level", kWarmPadSplit, {"tabTone3 Reload"}, false);
}

// A step made on a zone's tone tab, then another tab reads the stage setting again (a Reload, the
// first or a later one, a store's read-back), which reads the zone's tone again for the tab: where
// the instrument still holds the stage setting and the tone, the tone tab's step stays, and its
// Undo and Redo bring every tab and the instrument exactly back. Where the read found the stepped
// value changed, or other data, the tab shows what the instrument holds and no Undo writes over it.
void TestParameterMarks::toneStepStaysThroughAnotherTabsRead()
{
    QFETCH(QString, edit);
    QFETCH(int, home);
    QFETCH(QString, panel);
    QFETCH(QStringList, reads);
    QFETCH(bool, kept);
    const auto root = home < 0 ? startedRoot() : session_.rootWithStageSetting(home);
    QVERIFY(root && root->isInitialized());
    const int zone = edit.mid(int(qstrlen("Tone Z")), 1).toInt() - 1;
    kub::ped::gui::ParameterEditorWidget *toneTab = tab(*root, kToneTabs[zone]);
    if (home < 0)
        button(toneTab, "reloadData")->click();
    const RootState unedited = rootState(*root, *session_.instrument);
    QCOMPARE(makeToneEdit(*root, edit), zone);
    QVERIFY(button(toneTab, "undo")->isEnabled());
    // The panel acts once what the edit sent has arrived.
    takeReceivedMessages(*session_.instrument);
    if (panel == QLatin1String("value")) {
        using kub::skpr::sysex::PsParam::Tone::TONE_TONE_LEVEL;
        session_.instrument->setValue(PS::Tone, PS::Work, zone, TONE_TONE_LEVEL, {}, 0, 3);
    } else if (panel == QLatin1String("stage")) {
        const int tone = playedTone(*session_.instrument, zone);
        session_.instrument->selectStageSetting(kPanelStageSetting);
        QVERIFY(playedTone(*session_.instrument, zone) != tone);
    }
    for (const QString &read : std::as_const(reads))
        readOnTab(session_, *root, read);
    QCOMPARE(session_.presenter->texts(), QStringList());
    QCOMPARE(pageApartFromWork(toneTab, *session_.instrument), QStringList());
    const RootState read = rootState(*root, *session_.instrument);
    if (!kept) {
        // Nothing left that could write over what the read brought.
        if (button(toneTab, "undo")->isEnabled())
            button(toneTab, "undo")->click();
        QCOMPARE(differences(read, rootState(*root, *session_.instrument)), QStringList());
        return;
    }
    QVERIFY(button(toneTab, "undo")->isEnabled());
    button(toneTab, "undo")->click();
    const RootState undone = rootState(*root, *session_.instrument);
    QCOMPARE(valuesApartFromWork(*root, *session_.instrument), QStringList());
    QCOMPARE(imagesApart(zoneImages(unedited, zone), zoneImages(undone, zone)), QStringList());
    QVERIFY(button(toneTab, "redo")->isEnabled());
    button(toneTab, "redo")->click();
    const RootState redone = rootState(*root, *session_.instrument);
    QVERIFY2(differences(read, redone).isEmpty(), qPrintable(differences(read, redone).join(u'\n')));
}

void TestParameterMarks::stashedEditsOutlastThePanelsReturn_data()
{
    QTest::addColumn<QStringList>("toneEdits"); // on zones' tone tabs (see makeToneEdit)
    QTest::addColumn<bool>("stageEdit");        // the Stage Setting's zone 1 pan
    // The read that finds the panel's choices; or "lost read-back": "0-4" chosen, then "0-2" chosen
    // with the switch's read-back lost, and the Stage Setting's Reload taking it over
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("then");          // once the panel brought "0-2" back and it was read
    if (STAGE_EDIT_PART != 11 && STAGE_EDIT_PART != 15 && STAGE_EDIT_PART != 19)
        QSKIP("run by the eleventh, fifteenth and nineteenth programs");
    const QStringList tones{"Tone Z3 cutoff", "Tone Z4 level"};
    if (STAGE_EDIT_PART == 15) {
        // Taken back, the new edit changes nothing that was kept.
        QTest::newRow("tone edits, zone pan; Mixer Reload; zone volume undone, away and back")
            << tones << true << "tabMixer Reload" << "new edit undone";
        return;
    }
    if (STAGE_EDIT_PART == 19) {
        // A tone tab's Reset or Store with nothing edited on it leaves the entry that waits as it is.
        const QStringList level{"Tone Z3 level"};
        QTest::newRow("Tone Z3 level, zone pan; lost read-back; Tone Z3 Reset, 0-2 chosen")
            << level << true << "lost read-back" << "tone reset";
        QTest::newRow("Tone Z3 level, zone pan; lost read-back; Tone Z3 Store, 0-2 chosen")
            << level << true << "lost read-back" << "tone store";
        QTest::newRow("control: Tone Z3 level, zone pan; lost read-back; 0-2 chosen")
            << level << true << "lost read-back" << "chosen";
        return;
    }
    QTest::newRow("tone edits; Mixer Reload; 0-2 chosen") << tones << false << "tabMixer Reload" << "chosen";
    QTest::newRow("tone edits; Mixer Reload; away and back") << tones << false << "tabMixer Reload" << "away and back";
    QTest::newRow("zone pan; Mixer Reload; 0-2 chosen") << QStringList() << true << "tabMixer Reload" << "chosen";
    QTest::newRow("Tone Z3 cutoff, zone pan; Stage Setting Reload; 0-2 chosen")
        << QStringList{"Tone Z3 cutoff"} << true << "tabPatch Reload" << "chosen";
    // A Reset of "0-2" throws its edits away (a control); a Store elsewhere keeps them.
    QTest::newRow("control: tone edits; Mixer Reload; Reset, away and back")
        << tones << false << "tabMixer Reload" << "reset";
    QTest::newRow("tone edits; Mixer Reload; Store to 0-5, 0-2 chosen")
        << tones << false << "tabMixer Reload" << "store";
    // A new edit of "0-2" once it showed stored: it joins the kept edits of the parts it leaves
    // alone (the zones' tones), and replaces those of the part it changes.
    QTest::newRow("tone edits; Mixer Reload; zone volume, away and back")
        << tones << false << "tabMixer Reload" << "new edit";
    QTest::newRow("zone pan; Stage Setting Reload; zone volume, its own label chosen")
        << QStringList() << true << "tabPatch Reload" << "new edit, chosen";
}

// "0-2" with edits of the stage setting or its zones' tones; the panel chooses "0-4" and a read
// finds it (the edits kept under "0-2"), then the panel chooses "0-2" again and a read finds that,
// showing it as stored. The edits are still the user's: "0-2" chosen, or left and chosen again,
// brings every edit and mark back exactly, on every tab and in the instrument's Work area. A
// Reset of "0-2" drops them; a Store of the unedited "0-2" elsewhere, or a Reset or Store of an
// unedited tone tab, leaves them kept. A new edit of the stage setting's own values made then
// replaces its own kept values: what comes back is the new edit with the zones' tones as kept.
void TestParameterMarks::stashedEditsOutlastThePanelsReturn()
{
    using enum kub::skpr::sysex::PsParam::Patch::Id;
    QFETCH(QStringList, toneEdits);
    QFETCH(bool, stageEdit);
    QFETCH(QString, read);
    QFETCH(QString, then);
    const auto root = session_.rootWithStageSetting(kWarmPadSplit);
    QVERIFY(root && root->isInitialized());
    kub::ped::gui::ParameterEditorWidget *stage = tab(*root, "tabPatch");
    const auto stageLabel = [](int area) {
        return kub::skpr::data::currentKeyboardInfo->dataNumberText(PS::Patch, PS::User, area);
    };
    const RootState unedited = rootState(*root, *session_.instrument);
    for (const QString &edit : std::as_const(toneEdits))
        QVERIFY(makeToneEdit(*root, edit) >= 0);
    if (stageEdit)
        QVERIFY(turnControl(zoneUnit(*root, 0), PATCH_PART_PAN, controlValue(zoneUnit(*root, 0), PATCH_PART_PAN) + 9));
    // Read once what the edits sent has arrived, before the panel acts.
    const RootState before = rootState(*root, *session_.instrument);
    QVERIFY(!before.marks.isEmpty());

    if (read == QLatin1String("lost read-back")) {
        using kub::skpr::sysex::PsParam::Spec::SPEC_PATCH_NUMBER;
        QVERIFY(selectData(stage, PS::Patch, PS::User, kPanelStageSetting));
        session_.instrument->failRequestsOf(PS::Spec, SPEC_PATCH_NUMBER, 1);
        QVERIFY(!selectData(stage, PS::Patch, PS::User, kWarmPadSplit));
        session_.instrument->failRequestsOf(PS::Spec, SPEC_PATCH_NUMBER, 0);
        QCOMPARE(session_.presenter->texts(), QStringList{"Communication Error"});
        session_.presenter->boxes.clear();
        button(stage, "reloadData")->click();
    } else {
        session_.instrument->selectStageSetting(kPanelStageSetting);
        readOnTab(session_, *root, read);
        QCOMPARE(button(stage, "dataSelect")->text(), stageLabel(kPanelStageSetting));
        session_.instrument->selectStageSetting(kWarmPadSplit);
        readOnTab(session_, *root, read);
    }
    QCOMPARE(button(stage, "dataSelect")->text(), stageLabel(kWarmPadSplit));
    const RootState found = rootState(*root, *session_.instrument);
    QCOMPARE(found.marks, QStringList());
    QCOMPARE(differences(unedited, found), QStringList());

    if (then.startsWith(QLatin1String("new edit"))) {
        QVERIFY(turnControl(zoneUnit(*root, 2), PATCH_PART_VOLUME,
                            stepped(controlValue(zoneUnit(*root, 2), PATCH_PART_VOLUME), 11)));
        const bool undone = then.endsWith(QLatin1String("undone"));
        if (undone)
            button(stage, "undo")->click();
        const RootState newest = undone ? before : rootState(*root, *session_.instrument);
        if (!then.endsWith(QLatin1String("chosen")))
            QVERIFY(selectData(stage, PS::Patch, PS::User, kOtherStageSetting));
        QVERIFY(selectData(stage, PS::Patch, PS::User, kWarmPadSplit));
        RootState expected = newest;
        for (auto it = before.images.cbegin(); it != before.images.cend(); ++it) {
            if (it.value().category != PS::Patch && it.value().category != PS::Spec)
                expected.images.insert(it.key(), it.value());
        }
        expected.marks << before.marks;
        expected.marks.removeDuplicates();
        expected.marks.sort();
        RootState back = rootState(*root, *session_.instrument);
        back.marks.sort();
        QVERIFY2(differences(expected, back).isEmpty(), qPrintable(differences(expected, back).join(u'\n')));
        QCOMPARE(back.marks, expected.marks);
        return;
    }
    kub::ped::gui::ParameterEditorWidget *toneTab = tab(*root, kToneTabs[2]);
    if (then == QLatin1String("reset")) {
        resetAnsweringYes(session_, stage);
    } else if (then == QLatin1String("store")) {
        session_.dialogs->row = kStoreArea;
        button(stage, "saveToMemory")->click();
    } else if (then == QLatin1String("tone reset")) {
        resetAnsweringYes(session_, toneTab);
    } else if (then == QLatin1String("tone store")) {
        session_.dialogs->row = areaOfTone(playedTone(*session_.instrument, 2));
        button(toneTab, "saveToMemory")->click();
    } else if (then == QLatin1String("away and back")) {
        QVERIFY(selectData(stage, PS::Patch, PS::User, kOtherStageSetting));
    }
    if (then == QLatin1String("reset")) {
        QVERIFY(selectData(stage, PS::Patch, PS::User, kOtherStageSetting));
        QVERIFY(selectData(stage, PS::Patch, PS::User, kWarmPadSplit));
        const RootState back = rootState(*root, *session_.instrument);
        QCOMPARE(back.marks, QStringList());
        QCOMPARE(differences(found, back), QStringList());
        return;
    }
    QVERIFY(selectData(stage, PS::Patch, PS::User, kWarmPadSplit));
    const RootState back = rootState(*root, *session_.instrument);
    QVERIFY2(differences(before, back).isEmpty(), qPrintable(differences(before, back).join(u'\n')));
    QCOMPARE(back.marks, before.marks);
}

void TestParameterMarks::toneTabFollowsTheReadsTone_data()
{
    QTest::addColumn<QString>("read"); // the read after the panel gave zone 3 another tone
    QTest::addColumn<bool>("edited");  // Tone Z3 edited before, else the stage setting after
    if (STAGE_EDIT_PART != 12)
        QSKIP("run by the twelfth program");
    // The Stage Setting's and the Mixer's reads made the tab follow before: controls there.
    for (const char *read : {"tabSpec Reload", "tabMixer Reload", "tabPatch Reload"}) {
        const bool control = qstrcmp(read, "tabSpec Reload") != 0;
        QTest::addRow("%s%s, then a stage edit, away and back", control ? "control: " : "", read)
            << QString::fromLatin1(read) << false;
        QTest::addRow("Tone Z3 cutoff edited, %s, the old tone back and read", read)
            << QString::fromLatin1(read) << true;
    }
}

// The panel gives zone 3 another tone and a tab reads the stage setting: Tone Z3 shows the new
// tone, equal to the instrument, so that nothing the tab held of the old tone reaches the new one
// later (a stage edit, away and back). Edits of the old tone stay under its label: the panel gives
// it back and a read finds it, showing it as stored; chosen on the tab, the edits are back.
void TestParameterMarks::toneTabFollowsTheReadsTone()
{
    using enum kub::skpr::sysex::PsParam::Patch::Id;
    QFETCH(QString, read);
    QFETCH(bool, edited);
    constexpr int kZone = 2;
    const auto root = session_.rootWithStageSetting(kWarmPadSplit);
    QVERIFY(root && root->isInitialized());
    kub::ped::gui::ParameterEditorWidget *toneTab = tab(*root, kToneTabs[kZone]);
    const int oldTone = playedTone(*session_.instrument, kZone);
    const int otherTone = kub::ted::gui::toneNumberOfSelection(false, PS::Melody, kChosenUserMelody, kZone);
    if (edited)
        QCOMPARE(makeToneEdit(*root, QStringLiteral("Tone Z3 cutoff")), kZone);
    // Read once what the edit sent has arrived, before the panel acts.
    const RootState editedState = rootState(*root, *session_.instrument);

    session_.instrument->selectZoneTone(kZone, otherTone);
    readOnTab(session_, *root, read);
    QCOMPARE(button(toneTab, "dataSelect")->text(), toneLabel(otherTone));
    QCOMPARE(pageApartFromWork(toneTab, *session_.instrument), QStringList());
    QCOMPARE(valuesApartFromWork(*root, *session_.instrument), QStringList());
    if (!edited) {
        kub::ped::gui::ParameterEditorWidget *stage = tab(*root, "tabPatch");
        QVERIFY(turnControl(zoneUnit(*root, 0), PATCH_PART_PAN, controlValue(zoneUnit(*root, 0), PATCH_PART_PAN) + 9));
        QVERIFY(selectData(stage, PS::Patch, PS::User, kOtherStageSetting));
        QVERIFY(selectData(stage, PS::Patch, PS::User, kWarmPadSplit));
        QCOMPARE(button(toneTab, "dataSelect")->text(), toneLabel(otherTone));
        QCOMPARE(valuesApartFromWork(*root, *session_.instrument), QStringList());
        using kub::skpr::sysex::PsParam::Tone::TONE_TONE_NAME;
        QCOMPARE(session_.instrument->value(PS::Tone, PS::Work, kZone, TONE_TONE_NAME, {}, 0),
                 session_.instrument->value(PS::Tone, PS::User, kChosenUserMelody, TONE_TONE_NAME, {}, 0));
        return;
    }
    session_.instrument->selectZoneTone(kZone, oldTone);
    readOnTab(session_, *root, read);
    QCOMPARE(button(toneTab, "dataSelect")->text(), toneLabel(oldTone));
    QCOMPARE(pageApartFromWork(toneTab, *session_.instrument), QStringList());
    int category = PS::NoCategory;
    bool preset = false;
    int area = 0;
    QVERIFY(kub::skpr::data::ToneAreaSwitchInfo::toneNumberToArea(oldTone, &category, &preset, &area));
    QVERIFY(selectData(toneTab, PS::Tone, preset ? PS::Preset : PS::User, area));
    const RootState back = rootState(*root, *session_.instrument);
    QCOMPARE(button(toneTab, "dataSelect")->text(), u'!' + toneLabel(oldTone));
    QCOMPARE(imagesApart(zoneImages(editedState, kZone), zoneImages(back, kZone)), QStringList());
}

void TestParameterMarks::newestToneEditsAreKept_data()
{
    QTest::addColumn<int>("zone");
    QTest::addColumn<int>("home");     // the stage setting chosen first; -1 none, the tone tab read alone
    QTest::addColumn<QString>("road"); // how the edited tone shows again: "stage <n>" chosen, "reset", "zone list"
    QTest::addColumn<bool>("again");   // the tone chosen again on its tab while the new edit shows
    QTest::addColumn<QString>("back"); // where the tone is left and chosen again (see chooseZoneTone)
    QTest::addColumn<QString>("takenBack"); // the new edit "undone", or turned back "by hand"; "" kept
    if (STAGE_EDIT_PART != 13 && STAGE_EDIT_PART != 14)
        QSKIP("run by the thirteenth and fourteenth programs");
    const QString onTab = QStringLiteral("Tone tab");
    if (STAGE_EDIT_PART == 13) {
        // "0-6" and "1-0" play one tone on zone 3, "0-0" and "0-6" one layer tone on zone 2.
        QTest::newRow("melody: 1-0 chosen, whose zone 3 plays it") << 2 << 6 << "stage 10" << false << onTab << "";
        QTest::newRow("melody: a Stage Setting Reset") << 2 << 6 << "reset" << false << onTab << "";
        QTest::newRow("melody: 1-0 chosen; left and back on the Stage Setting's zone tone list")
            << 2 << 6 << "stage 10" << false << "Stage selector" << "";
        QTest::newRow("melody: 1-0 chosen; left and back on the Mixer's part tone list")
            << 2 << 6 << "stage 10" << false << "Mixer selector" << "";
        QTest::newRow("layer tone: 0-6 chosen, whose zone 2 plays it") << 1 << 0 << "stage 6" << false << onTab << "";
        QTest::newRow("drum kit: a Stage Setting Reset") << 0 << 0 << "reset" << false << onTab << "";
        QTest::newRow("melody, fresh start: the first choice, of the stage setting played")
            << 2 << -1 << "stage 0" << false << onTab << "";
        QTest::newRow("melody: 1-0 chosen, the tone chosen again") << 2 << 6 << "stage 10" << true << onTab << "";
        // The zone tone list brings the kept edits back, and the new edit joins them.
        QTest::newRow("control: the Stage Setting's zone tone list brings the kept edits back")
            << 2 << 6 << "zone list" << false << onTab << "";
        return;
    }
    // A new edit taken back is no edit: the older kept edits wait for the tone, whatever the mark.
    QTest::newRow("melody: a Stage Setting Reset, the new edit undone") << 2 << 6 << "reset" << false << onTab << "undone";
    QTest::newRow("melody: a Stage Setting Reset, the new edit turned back by hand")
        << 2 << 6 << "reset" << false << onTab << "by hand";
    QTest::newRow("melody: 1-0 chosen, the new edit undone") << 2 << 6 << "stage 10" << false << onTab << "undone";
    QTest::newRow("melody, fresh start: the first choice, the new edit undone")
        << 2 << -1 << "stage 0" << false << onTab << "undone";
    QTest::newRow("drum kit: a Stage Setting Reset, the new edit undone") << 0 << 0 << "reset" << false << onTab << "undone";
    QTest::newRow("melody: a Stage Setting Reset, the new edit undone, the tone chosen at once")
        << 2 << 6 << "reset" << true << onTab << "undone";
}

// A zone's tone edited, then left for another tone (its edits kept under it); the tone shows again
// by the row's road, and the user edits it anew. Chosen again while that shows, or left for a third
// tone and chosen again, the tone comes back with the newest edits, exactly on the tab and in the
// instrument's Work area; the older kept ones are gone. Where the new edit was taken back, the
// older kept edits come back.
void TestParameterMarks::newestToneEditsAreKept()
{
    QFETCH(int, zone);
    QFETCH(int, home);
    QFETCH(QString, road);
    QFETCH(bool, again);
    QFETCH(QString, back);
    QFETCH(QString, takenBack);
    const auto root = home < 0 ? startedRoot() : session_.rootWithStageSetting(home);
    QVERIFY(root && root->isInitialized());
    unlinkZones(*root);
    kub::ped::gui::ParameterEditorWidget *toneTab = tab(*root, kToneTabs[zone]);
    if (home < 0)
        button(toneTab, "reloadData")->click();
    const int tone = playedTone(*session_.instrument, zone);
    const int other = toneAfter(tone, zone, 1);
    const QString toneTabRoad = QStringLiteral("Tone tab");
    const QString edit = QStringLiteral("Tone Z%1 ").arg(zone + 1);

    QCOMPARE(makeToneEdit(*root, edit + (shownPage(toneTab)->category == PS::Drum ? "drum volume" : "level")), zone);
    const RootState older = rootState(*root, *session_.instrument);
    QVERIFY(chooseZoneTone(*root, toneTabRoad, zone, other));
    if (road == QLatin1String("reset"))
        resetAnsweringYes(session_, tab(*root, "tabPatch"));
    else if (road == QLatin1String("zone list"))
        QVERIFY(chooseZoneTone(*root, QStringLiteral("Stage selector"), zone, tone));
    else
        QVERIFY(selectData(tab(*root, "tabPatch"), PS::Patch, PS::User, road.section(u' ', 1).toInt()));
    QCOMPARE(button(toneTab, "dataSelect")->text().remove(u'!'), toneLabel(tone));
    using kub::skpr::sysex::PsParam::Tone::TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_CUTOFF;
    EditorWidgetBase *toneEditor = editorOf(shownPage(toneTab), PS::Tone);
    const int cutoff = partValue(toneEditor, TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_CUTOFF);
    QCOMPARE(makeToneEdit(*root, edit + "cutoff"), zone);
    QCOMPARE(button(toneTab, "dataSelect")->text(), u'!' + toneLabel(tone));
    if (takenBack == QLatin1String("undone"))
        button(toneTab, "undo")->click();
    else if (!takenBack.isEmpty())
        QVERIFY(turnPart(toneEditor, TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_CUTOFF, cutoff));
    const RootState newest = takenBack.isEmpty() ? rootState(*root, *session_.instrument) : older;

    if (again) {
        QVERIFY(chooseZoneTone(*root, toneTabRoad, zone, tone));
        QCOMPARE(imagesApart(zoneImages(newest, zone), zoneImages(rootState(*root, *session_.instrument), zone)),
                 QStringList());
    }
    checkToneComesBack(*root, *session_.instrument, back, zone, tone, newest);
}

void TestParameterMarks::freshToneEditOutlastsTheFirstStageSetting_data()
{
    // "read": a fresh start, the tone tab's Reload first; "unread": a fresh start, the tab shows no
    // tone yet ("Not Selected"), "unread, silent" too, edited while the instrument is silent (the
    // edit, which must read the tone first, refused); "stage <n> unread": "0-2", then "0-<n>"
    // chosen, whose own read gets no answer (the tone tabs read theirs)
    QTest::addColumn<QString>("start");
    // On a zone's tone tab (see makeToneEdit); empty: none. Two: the first made on the Tone page
    // while the zone plays a drum kit, refused once the tab read it (no box, nothing sent)
    QTest::addColumn<QString>("edit");
    // "choice <n>", or "panel <n>": the panel's, then the tab's Reload, or "panel <n>, choice <m>":
    // the panel's, then the tab's choice; or "zone tone": another tone
    // chosen for the zone on the Stage Setting tab, then undone there. Led by "stage fails,
    // undone, " or "tone fails, undone, ": first the Stage Setting's choice of "0-2", or the tone
    // tab's own of another tone, failing before its switch goes out, and the edit undone
    QTest::addColumn<QString>("first");
    if (STAGE_EDIT_PART != 13 && STAGE_EDIT_PART != 16 && STAGE_EDIT_PART != 22)
        QSKIP("run by the thirteenth, sixteenth and twenty-second programs");
    const QString level = QStringLiteral("Tone Z3 level");
    if (STAGE_EDIT_PART == 22) {
        QTest::newRow("Not Selected, edited while the instrument is silent, 0-2 chosen")
            << "unread, silent" << level << "choice 2";
        // The panel recalls another tone for zone 3 (0-6's): the edit stays over its own tone's data.
        QTest::newRow("Not Selected, the panel's 0-6, 0-0 chosen") << "unread" << level << "panel 6, choice 0";
        return;
    }
    if (STAGE_EDIT_PART == 13) {
        QTest::newRow("0-2 chosen, another tone on zone 3") << "read" << level << "choice 2";
        QTest::newRow("0-0 chosen, the stage setting played") << "read" << level << "choice 0";
        QTest::newRow("the panel's 0-4, another tone on zone 3, then Reload") << "read" << level << "panel 4";
        // A choice that failed keeps nothing: undone afterwards, the edit is kept nowhere.
        QTest::newRow("the first choice failing before its switch, undone, 0-2 chosen")
            << "read" << level << "stage fails, undone, choice 2";
        QTest::newRow("its own choice failing before its switch, undone, 0-2 chosen")
            << "read" << level << "tone fails, undone, choice 2";
        return;
    }
    // A tab that shows no tone yet: the edit reads the tone its zone plays, and is kept under it.
    QTest::newRow("Not Selected, 0-2 chosen") << "unread" << level << "choice 2";
    QTest::newRow("Not Selected, a drum kit, 0-2 chosen")
        << "unread" << "Tone Z1 cutoff, Tone Z1 drum volume" << "choice 2";
    QTest::newRow("Not Selected, the zone's tone chosen on the Stage Setting and undone")
        << "unread" << level << "zone tone";
    QTest::newRow("control: Not Selected, no edit, 0-2 chosen") << "unread" << "" << "choice 2";
    QTest::newRow("Not Selected, the first choice failing before its switch, undone, 0-2 chosen")
        << "unread" << level << "stage fails, undone, choice 2";
    QTest::newRow("Not Selected, its own choice failing before its switch, undone, 0-2 chosen")
        << "unread" << level << "tone fails, undone, choice 2";
    // The Stage Setting tab's read failed: no entry of it takes the edit, kept under its tone.
    QTest::newRow("0-6 unread, 1-0 chosen, whose zone 3 plays the tone")
        << "stage 6 unread" << level << "choice 10";
    QTest::newRow("0-6 unread, the panel's 1-0, then Reload") << "stage 6 unread" << level << "panel 10";
    QTest::newRow("control: 0-6 unread, 0-0 chosen, another tone on zone 3")
        << "stage 6 unread" << level << "choice 0";
}

// A zone's tone edited where no stage setting's entry can take the edit (a fresh start, the tone
// tab read or showing no tone yet, or the Stage Setting tab's read failed), then the Stage Setting
// tab's next stage setting (which recalls every zone's tone, the same one too; also after the
// panel recalled another), or another tone chosen for the zone on the Stage Setting tab and undone.
// The edit is kept under its tone, marked in the tab's list, and comes back exactly on the
// instrument and the tab when the tone is chosen (the tab that showed no tone read it at the
// edit). Without an edit nothing is kept, nor where the edit was refused (its read unanswered, or
// made on a page of another kind than the zone plays), nor where a choice failed before its switch
// went out and the edit was undone then: the tone comes back as stored.
void TestParameterMarks::freshToneEditOutlastsTheFirstStageSetting()
{
    QFETCH(QString, start);
    QFETCH(QString, edit);
    QFETCH(QString, first);
    const int zone = edit.isEmpty() ? 2 : edit.mid(int(qstrlen("Tone Z")), 1).toInt() - 1;
    const bool stageUnread = start.startsWith(QLatin1String("stage"));
    const auto root = stageUnread ? session_.rootWithStageSetting(kWarmPadSplit) : startedRoot();
    QVERIFY(root && root->isInitialized());
    kub::ped::gui::ParameterEditorWidget *stage = tab(*root, "tabPatch");
    kub::ped::gui::ParameterEditorWidget *toneTab = tab(*root, kToneTabs[zone]);
    if (start == QLatin1String("read"))
        button(toneTab, "reloadData")->click();
    if (stageUnread) {
        const auto broken = breakReadsOf(*session_.instrument, PS::Patch);
        QVERIFY(!selectData(stage, PS::Patch, PS::User, start.section(u' ', 1, 1).toInt()));
        QCOMPARE(session_.presenter->texts(), QStringList{"Communication Error"});
        session_.presenter->boxes.clear();
    }
    const int tone = playedTone(*session_.instrument, zone);
    const bool silent = start.endsWith(QLatin1String("silent"));
    const RootState held = workAreas(*session_.instrument);
    if (silent)
        session_.instrument->setReplyFault(platform::instrument::SimulatedInstrument::ReplyFault::Silent);
    const QStringList edits = edit.isEmpty() ? QStringList() : edit.split(QStringLiteral(", "));
    for (const QString &made : edits) {
        QCOMPARE(makeToneEdit(*root, made), zone);
        if (edits.size() > 1 && made == edits.first()) {
            QCOMPARE(session_.presenter->texts(), QStringList());
            QCOMPARE(button(toneTab, "dataSelect")->text(), toneLabel(tone));
            QCOMPARE(differences(held, workAreas(*session_.instrument)), QStringList());
        }
    }
    if (silent) {
        session_.instrument->setReplyFault(platform::instrument::SimulatedInstrument::ReplyFault::None);
        QCoreApplication::processEvents();
        QCOMPARE(session_.presenter->texts().size(), 1);
        session_.presenter->boxes.clear();
        QCOMPARE(button(toneTab, "dataSelect")->text(), QStringLiteral("Not Selected"));
        QCOMPARE(differences(held, workAreas(*session_.instrument)), QStringList());
    }
    // A tab that showed no tone compares by what the instrument plays, every Work area of the zone.
    const auto shownOf = [this, &root, &start, zone] {
        return zoneImages(start.startsWith(QLatin1String("unread")) ? workAreas(*session_.instrument)
                                                                     : rootState(*root, *session_.instrument),
                          zone);
    };
    const QMap<QString, RootState::Image> edited = shownOf();
    const bool undone = first.contains(QLatin1String(", undone, "));
    if (undone) {
        // The bulk session's check, the last request before the switch, goes unanswered.
        using kub::skpr::sysex::PsParam::System::SYSTEM_BULK_SESSION_ENABLE;
        session_.instrument->failRequestsOf(PS::System, SYSTEM_BULK_SESSION_ENABLE, 1);
        if (first.startsWith(QLatin1String("stage")))
            QVERIFY(!selectData(stage, PS::Patch, PS::User, kWarmPadSplit));
        else
            QVERIFY(!chooseZoneTone(*root, QStringLiteral("Tone tab"), zone, toneAfter(tone, zone, 1)));
        session_.instrument->failRequestsOf(PS::System, SYSTEM_BULK_SESSION_ENABLE, 0);
        QCOMPARE(session_.presenter->texts(), QStringList{"Communication Error"});
        session_.presenter->boxes.clear();
        QCOMPARE(playedTone(*session_.instrument, zone), tone);
        button(toneTab, "undo")->click();
        first = first.section(QStringLiteral(", "), -1);
    }
    const bool kept = !edit.isEmpty() && !undone && !silent;
    const QString expectedLabel = (kept ? QStringLiteral("!") : QString()) + toneLabel(tone);

    if (first == QLatin1String("zone tone")) {
        QVERIFY(chooseZoneTone(*root, QStringLiteral("Stage selector"), zone, toneAfter(tone, zone, 1)));
        button(stage, "undo")->click();
    } else {
        const int area = first.section(u' ', -1).toInt();
        if (first.startsWith(QLatin1String("panel"))) {
            session_.instrument->selectStageSetting(first.section(u' ', 1, 1).remove(u',').toInt());
            if (first.contains(QLatin1String("choice")))
                QVERIFY(selectData(stage, PS::Patch, PS::User, area));
            else
                button(stage, "reloadData")->click();
        } else {
            QVERIFY(selectData(stage, PS::Patch, PS::User, area));
        }
        QCOMPARE(button(stage, "dataSelect")->text(),
                 kub::skpr::data::currentKeyboardInfo->dataNumberText(PS::Patch, PS::User, area));
        QCOMPARE(pageApartFromWork(toneTab, *session_.instrument), QStringList());

        int category = PS::NoCategory;
        bool preset = false;
        int toneArea = 0;
        QVERIFY(kub::skpr::data::ToneAreaSwitchInfo::toneNumberToArea(tone, &category, &preset, &toneArea));
        if (category == PS::Melody) {
            // The tab's list, which opens on the melody tones it shows.
            session_.dialogs->row = toneArea;
            button(toneTab, "dataSelect")->click();
            QCOMPARE(session_.dialogs->marked.contains(toneLabel(tone)), kept);
        } else {
            QVERIFY(chooseZoneTone(*root, QStringLiteral("Tone tab"), zone, tone));
        }
    }
    QCOMPARE(button(toneTab, "dataSelect")->text(), expectedLabel);
    QCOMPARE(pageApartFromWork(toneTab, *session_.instrument), QStringList());
    // Nothing kept, the zone plays the tone with the stage setting's sends.
    if (kept)
        QCOMPARE(imagesApart(edited, shownOf()), QStringList());
    if (undone)
        QCOMPARE(session_.instrument->areaData(PS::Tone, PS::Work, zone),
                 session_.instrument->areaData(PS::Tone, PS::User, areaOfTone(tone)));
}

void TestParameterMarks::newerToneEditsOutlastTheStageSettingsCopy_data()
{
    QTest::addColumn<bool>("copyNewer"); // the stage setting's copy kept after the tone's own entry
    // The tone's own entry brought back on "1-0" and "reset" or "store"d into the tone's area
    // there; empty: neither.
    QTest::addColumn<QString>("then");
    QTest::addColumn<QString>("back"); // where the tone is left and chosen again (see chooseZoneTone)
    if (STAGE_EDIT_PART != 15)
        QSKIP("run by the fifteenth program");
    const QString onTab = QStringLiteral("Tone tab");
    QTest::newRow("the tone's own entry kept later") << false << "" << onTab;
    QTest::newRow("the tone's own entry kept later, then reset") << false << "reset" << onTab;
    QTest::newRow("the tone's own entry kept later, then reset; left and back on the Stage Setting's zone tone list")
        << false << "reset" << "Stage selector";
    QTest::newRow("the tone's own entry kept later, then stored") << false << "store" << onTab;
    QTest::newRow("the tone's own entry kept later, then stored; left and back on the Mixer's part tone list")
        << false << "store" << "Mixer selector";
    QTest::newRow("control: the stage setting's copy kept later") << true << "" << onTab;
}

// "0-6" and "1-0" play one tone on zone 3. Edits of it go with "0-6" when "1-0" is chosen, and
// other edits of it made there wait under the tone; "0-6" chosen again brings its copy back to
// Tone Z3, which then leaves the tone unchanged. Chosen again, the tone comes back with whichever
// of its edits were kept last: the tone's own, or (the control) the copy, kept after them. The
// tone's own edits reset or stored on "1-0" leave the copy in "0-6"'s entry the user's: shown
// marked there, it comes back when the tone is left and chosen again, by any road.
void TestParameterMarks::newerToneEditsOutlastTheStageSettingsCopy()
{
    QFETCH(bool, copyNewer);
    QFETCH(QString, then);
    QFETCH(QString, back);
    constexpr int kZone = 2;
    constexpr int kSharingZone3 = 10;
    constexpr int kHome = 6;
    const auto root = session_.rootWithStageSetting(kHome);
    QVERIFY(root && root->isInitialized());
    unlinkZones(*root);
    kub::ped::gui::ParameterEditorWidget *stage = tab(*root, "tabPatch");
    kub::ped::gui::ParameterEditorWidget *toneTab = tab(*root, kToneTabs[kZone]);
    const int tone = playedTone(*session_.instrument, kZone);
    const int other = toneAfter(tone, kZone, 1);
    const QString onTab = QStringLiteral("Tone tab");

    RootState expected;
    if (copyNewer) {
        // The tone's own entry first; brought back and edited further, it goes with "0-6".
        QCOMPARE(makeToneEdit(*root, QStringLiteral("Tone Z3 cutoff")), kZone);
        QVERIFY(chooseZoneTone(*root, onTab, kZone, other));
        QVERIFY(chooseZoneTone(*root, onTab, kZone, tone));
        QCOMPARE(makeToneEdit(*root, QStringLiteral("Tone Z3 level")), kZone);
        expected = rootState(*root, *session_.instrument);
        QVERIFY(selectData(stage, PS::Patch, PS::User, kSharingZone3));
        QVERIFY(chooseZoneTone(*root, onTab, kZone, other));
    } else {
        QCOMPARE(makeToneEdit(*root, QStringLiteral("Tone Z3 level")), kZone);
        const RootState copy = rootState(*root, *session_.instrument);
        QVERIFY(selectData(stage, PS::Patch, PS::User, kSharingZone3));
        QCOMPARE(button(toneTab, "dataSelect")->text(), toneLabel(tone));
        QCOMPARE(makeToneEdit(*root, QStringLiteral("Tone Z3 cutoff")), kZone);
        expected = then.isEmpty() ? rootState(*root, *session_.instrument) : copy;
        QVERIFY(chooseZoneTone(*root, onTab, kZone, other));
    }
    if (!then.isEmpty()) {
        QVERIFY(chooseZoneTone(*root, onTab, kZone, tone));
        if (then == QLatin1String("reset")) {
            resetAnsweringYes(session_, toneTab);
        } else {
            session_.dialogs->row = areaOfTone(tone);
            button(toneTab, "saveToMemory")->click();
        }
        QCOMPARE(button(toneTab, "dataSelect")->text(), toneLabel(tone));
    }
    QVERIFY(selectData(stage, PS::Patch, PS::User, kHome));
    QCOMPARE(button(toneTab, "dataSelect")->text(), u'!' + toneLabel(tone));
    checkToneComesBack(*root, *session_.instrument, back, kZone, tone, expected);
}

void TestParameterMarks::failedToneReadKeepsNothingUnderItsLabel_data()
{
    // After the failed read: "" the edited tone chosen again; else the level edited on the tab
    // and then "stored" into the new tone's area, after "stage away and back" or not, or "another
    // tone and back" on the tab
    QTest::addColumn<QString>("then");
    if (STAGE_EDIT_PART != 14 && STAGE_EDIT_PART != 17)
        QSKIP("run by the fourteenth and seventeenth programs");
    if (STAGE_EDIT_PART == 14) {
        QTest::newRow("the edited tone chosen again") << "";
        return;
    }
    QTest::newRow("edited, stored") << "stored";
    QTest::newRow("edited, stage away and back, stored") << "stage away and back, stored";
    QTest::newRow("edited, another tone and back") << "another tone and back";
}

// Tone Z3 edited, then another tone chosen: the instrument's zone switches, but the read of the
// new tone fails. The tab holds no tone it read and shows "Not Selected", its edits kept under the
// tone it showed: back on that tone, they come back, and the new tone chosen again shows as the
// instrument stores it, kept nowhere. Edited instead, the tab reads the new tone first and the
// edit is the new tone's: kept under it through the stage setting away and back or another tone
// and back, and a Store into its area stores the edit and none of the old tone's data.
void TestParameterMarks::failedToneReadKeepsNothingUnderItsLabel()
{
    using namespace kub::skpr::sysex::PsParam;
    using Tone::TONE_TONE_LEVEL;
    using Tone::TONE_TONE_NAME;
    QFETCH(QString, then);
    constexpr int kZone = 2;
    const auto root = session_.rootWithStageSetting(kWarmPadSplit);
    QVERIFY(root && root->isInitialized());
    kub::ped::gui::ParameterEditorWidget *toneTab = tab(*root, kToneTabs[kZone]);
    const int tone = playedTone(*session_.instrument, kZone);
    const int other = kub::ted::gui::toneNumberOfSelection(false, PS::Melody, kChosenUserMelody, kZone);
    QVERIFY(tone != other);
    QCOMPARE(makeToneEdit(*root, QStringLiteral("Tone Z3 level")), kZone);
    const RootState edited = rootState(*root, *session_.instrument);

    {
        // No answer; for the rows that edit after it broken packets, which fail at once.
        session_.instrument->bulk().setSilent(then.isEmpty());
        const auto broken = breakReadsOf(*session_.instrument, then.isEmpty() ? PS::NoCategory : PS::Tone);
        QVERIFY(!chooseZoneTone(*root, QStringLiteral("Tone tab"), kZone, other));
        session_.instrument->bulk().setSilent(false);
    }
    QCOMPARE(session_.presenter->texts(), QStringList{"Communication Error"});
    session_.presenter->boxes.clear();
    QCOMPARE(playedTone(*session_.instrument, kZone), other);
    QCOMPARE(button(toneTab, "dataSelect")->text(), QStringLiteral("Not Selected"));

    if (!then.isEmpty()) {
        const InstrumentKey level{PS::Tone, kZone, TONE_TONE_LEVEL, {}};
        const QByteArray stored = session_.instrument->areaData(PS::Tone, PS::User, kChosenUserMelody);
        QCOMPARE(makeToneEdit(*root, QStringLiteral("Tone Z3 level")), kZone);
        QCOMPARE(session_.presenter->texts(), QStringList());
        QCOMPARE(button(toneTab, "dataSelect")->text(), u'!' + toneLabel(other));
        QCOMPARE(pageApartFromWork(toneTab, *session_.instrument), QStringList());
        const QList<int> editedLevel = workValues(*session_.instrument, {level});
        QVERIFY(editedLevel != storedValues(*session_.instrument, {level}, PS::User, kChosenUserMelody));
        if (then.startsWith(QLatin1String("stage away and back"))) {
            // The failed read left the Stage Setting tab "Not Selected" too: the edit, made on no
            // stage setting read, went with no stage setting's entry but stayed with its tone.
            QVERIFY(selectData(tab(*root, "tabPatch"), PS::Patch, PS::User, kOtherStageSetting));
            QVERIFY(selectData(tab(*root, "tabPatch"), PS::Patch, PS::User, kWarmPadSplit));
            QVERIFY(chooseZoneTone(*root, QStringLiteral("Tone tab"), kZone, other));
        } else if (then == QLatin1String("another tone and back")) {
            QVERIFY(chooseZoneTone(*root, QStringLiteral("Tone tab"), kZone, toneAfter(other, kZone, 1)));
            QVERIFY(chooseZoneTone(*root, QStringLiteral("Tone tab"), kZone, other));
        }
        QCOMPARE(button(toneTab, "dataSelect")->text(), u'!' + toneLabel(other));
        QCOMPARE(pageApartFromWork(toneTab, *session_.instrument), QStringList());
        QCOMPARE(workValues(*session_.instrument, {level}), editedLevel);
        // The zone plays the new tone's own data under the edit (its name included).
        takeReceivedMessages(*session_.instrument);
        QStringList played = keysApart(PS::Tone, stored, session_.instrument->areaData(PS::Tone, PS::Work, kZone));
        for (const uint psId : {Tone::TONE_TONE_LEVEL, Tone::TONE_TONE_SYS_FX_SEND_CHO_SEND,
                                Tone::TONE_TONE_SYS_FX_SEND_REV_SEND, Tone::TONE_TONE_SYS_FX_SEND_DEL_SEND})
            played.removeAll(kub::ted::data::PsDataContainer::makeKey(PS::Tone, psId, {}, 0));
        QVERIFY2(played.isEmpty(), qPrintable(played.join(u' ')));
        if (!then.endsWith(QLatin1String("stored")))
            return;
        session_.dialogs->row = kChosenUserMelody;
        button(toneTab, "saveToMemory")->click();
        QCOMPARE(session_.presenter->texts(), QStringList());
        QCOMPARE(storedValues(*session_.instrument, {level}, PS::User, kChosenUserMelody), editedLevel);
        // The edit, and the effect sends the zone plays the tone with; never the old tone's name.
        QStringList apart = keysApart(PS::Tone, stored, session_.instrument->areaData(PS::Tone, PS::User, kChosenUserMelody));
        for (const uint psId : {Tone::TONE_TONE_LEVEL, Tone::TONE_TONE_SYS_FX_SEND_CHO_SEND,
                                Tone::TONE_TONE_SYS_FX_SEND_REV_SEND, Tone::TONE_TONE_SYS_FX_SEND_DEL_SEND})
            apart.removeAll(kub::ted::data::PsDataContainer::makeKey(PS::Tone, psId, {}, 0));
        QVERIFY2(apart.isEmpty(), qPrintable(apart.join(u' ')));
        return;
    }
    QVERIFY(chooseZoneTone(*root, QStringLiteral("Tone tab"), kZone, tone));
    QCOMPARE(button(toneTab, "dataSelect")->text(), u'!' + toneLabel(tone));
    QCOMPARE(imagesApart(zoneImages(edited, kZone), zoneImages(rootState(*root, *session_.instrument), kZone)),
             QStringList());
    session_.dialogs->row = kChosenUserMelody;
    button(toneTab, "dataSelect")->click();
    QVERIFY2(!session_.dialogs->marked.contains(toneLabel(other)), qPrintable(session_.dialogs->marked.join(u' ')));
    QCOMPARE(button(toneTab, "dataSelect")->text(), toneLabel(other));
    QCOMPARE(pageApartFromWork(toneTab, *session_.instrument), QStringList());
    for (const int psId : {int(TONE_TONE_NAME), int(TONE_TONE_LEVEL)})
        QCOMPARE(session_.instrument->value(PS::Tone, PS::Work, kZone, psId, {}, 0),
                 session_.instrument->value(PS::Tone, PS::User, kChosenUserMelody, psId, {}, 0));
}

// A fresh start: Tone Z4 read and edited, then the Stage Setting tab's first stage setting, "0-4",
// whose zone 4 plays the same tone. The switch goes out, but its read-back gets no answer: the
// instrument recalled the stage setting with its zones' tones, so the edit kept under the tone is
// the only copy, and stays kept through a read of the recalled tone.
void TestParameterMarks::lostReadBackKeepsTheToneEdits()
{
    if (STAGE_EDIT_PART != 14)
        QSKIP("run by the fourteenth program");
    constexpr int kZone = 3;
    constexpr int kSameZone4Tone = 4;
    const auto root = startedRoot();
    QVERIFY(root && root->isInitialized());
    kub::ped::gui::ParameterEditorWidget *toneTab = tab(*root, kToneTabs[kZone]);
    button(toneTab, "reloadData")->click();
    const int tone = playedTone(*session_.instrument, kZone);
    QCOMPARE(makeToneEdit(*root, QStringLiteral("Tone Z4 level")), kZone);
    const RootState edited = rootState(*root, *session_.instrument);

    session_.instrument->failRequestsOf(PS::Spec, kub::skpr::sysex::PsParam::Spec::SPEC_PATCH_NUMBER, 1);
    QVERIFY(!selectData(tab(*root, "tabPatch"), PS::Patch, PS::User, kSameZone4Tone));
    session_.instrument->failRequestsOf(PS::Spec, kub::skpr::sysex::PsParam::Spec::SPEC_PATCH_NUMBER, 0);
    QCOMPARE(session_.presenter->texts(), QStringList{"Communication Error"});
    session_.presenter->boxes.clear();
    QCOMPARE(playedTone(*session_.instrument, kZone), tone);

    button(toneTab, "reloadData")->click();
    checkToneComesBack(*root, *session_.instrument, QStringLiteral("Tone tab"), kZone, tone, edited);
}

void TestParameterMarks::unreadStepPutsBackWhatTheInstrumentHeld_data()
{
    // "tone" chosen, "level" turned, "fader" dragged, "bend" range turned (the instrument derives
    // the zone's two ranges from a Mixer part's, the part's from the zone's larger one); "dsp
    // switch" (Enable on, then off: two steps) and "dsp default" (the algorithm's) on a zone
    // tone's DSP of algorithm 5; zone 3 "paste"d onto the zone; a "linked tone": the tone zone 4
    // plays chosen for the zone, the zones linked as the page starts; a zone's "volume" turned
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("page"); // the tab the step is made on
    QTest::addColumn<int>("zone");
    QTest::addColumn<bool>("read");    // the tab read its data before the step
    // Replies lost before the step, the instrument answering again: one, or two (an action's and
    // the question asked in passing as it ended), and then another value changed on the tab
    QTest::addColumn<int>("lost");
    struct Step {
        const char *name;
        const char *step;
        const char *page;
        int zone;
    };
    QList<Step> steps;
    if (STAGE_EDIT_PART == 13)
        steps = {{"Stage Setting zone 4 tone", "tone", "tabPatch", 3},
                 {"Mixer part 2 tone", "tone", "tabMixer", 1},
                 {"Tone Z3 level", "level", "tabTone3", 2},
                 {"Mixer part 3 fader dragged", "fader", "tabMixer", 2},
                 {"Mixer part 1 bend range", "bend", "tabMixer", 0},
                 {"Stage Setting zone 1 bend range up", "bend", "tabPatch", 0}};
    else if (STAGE_EDIT_PART == 18)
        steps = {{"Tone Z3 DSP Enable on and off", "dsp switch", "tabTone3", 2},
                 {"Tone Z3 DSP algorithm Default", "dsp default", "tabTone3", 2},
                 {"Stage Setting zone 3 pasted onto zone 2", "paste", "tabPatch", 1},
                 {"Stage Setting zone 3 given zone 4's tone, zones linked", "linked tone", "tabPatch", 2}};
    else if (STAGE_EDIT_PART == 22) {
        for (const Step &step : {Step{"Tone Z3 level", "level", "tabTone3", 2},
                                 Step{"Mixer part 3 fader dragged", "fader", "tabMixer", 2},
                                 Step{"Stage Setting zone 1 bend range up", "bend", "tabPatch", 0}})
            QTest::addRow("%s, fresh start, one reply lost", step.name)
                << step.step << step.page << step.zone << false << 1;
        for (const Step &step : {Step{"Tone Z3 level", "level", "tabTone3", 2},
                                 Step{"Stage Setting zone 3 volume", "volume", "tabPatch", 2},
                                 Step{"Mixer part 3 fader dragged", "fader", "tabMixer", 2}})
            QTest::addRow("%s, fresh start, two replies lost", step.name)
                << step.step << step.page << step.zone << false << 2;
        return;
    } else
        QSKIP("run by the thirteenth, eighteenth and twenty-second programs");
    for (const Step &step : std::as_const(steps)) {
        QTest::addRow("%s, fresh start", step.name) << step.step << step.page << step.zone << false << 0;
        QTest::addRow("control: %s after the tab's Reload", step.name)
            << step.step << step.page << step.zone << true << 0;
    }
}

// A fresh start, nothing read: on a tab that shows its defaults (or, for control, after its
// Reload), a zone's tone chosen on the Stage Setting or Mixer tab (linked zones too), zone 3's
// tone level turned, a Mixer fader dragged (its first step sent at once), a zone's bend range
// turned, a zone tone's DSP bypassed and back or its algorithm's Default, or a zone's part
// pasted. Undone, the instrument holds exactly what it held before (the stage setting, every
// zone's Work tone) and the tab shows it for every value the step wrote; redone, exactly what
// the step left. After two replies lost, the change before the step (which may keep no step)
// finds the instrument answering again for the step, and no change waits.
void TestParameterMarks::unreadStepPutsBackWhatTheInstrumentHeld()
{
    using namespace kub::skpr::sysex::PsParam;
    QFETCH(QString, step);
    QFETCH(QString, page);
    QFETCH(int, zone);
    QFETCH(bool, read);
    QFETCH(int, lost);
    const auto root = startedRoot();
    QVERIFY(root && root->isInitialized());
    if (step != QLatin1String("linked tone"))
        unlinkZones(*root);
    kub::ped::gui::ParameterEditorWidget *onTab = tab(*root, qPrintable(page));
    const bool dsp = step.startsWith(QLatin1String("dsp"));
    if (step == QLatin1String("bend")) {
        // Ranges the page's defaults are not, the part's the zone's larger one.
        using namespace kub::skpr::sysex::PsParam::Patch;
        const QList<QPair<uint, int>> held{
            {PATCH_ETC_ZONE_BENDRANGE_HI, 7}, {PATCH_ETC_ZONE_BENDRANGE_LOW, 9}, {PATCH_PART_BEND_RANGE, 9}};
        for (const auto &[psId, value] : held)
            session_.instrument->setValue(PS::Patch, PS::Work, 0, int(psId), {quint16(zone)}, 0, value);
    } else if (dsp) {
        // An effect the page's defaults are not: "Through" is.
        session_.instrument->setValue(PS::Tone, PS::Work, zone, Tone::TONE_TONE_DSP_ALGORITHM, {}, 0, 5);
        session_.instrument->setValue(PS::Tone, PS::Work, zone, Tone::TONE_TONE_DSP_PARAMETER7, {}, 0, 40);
    }
    if (read)
        button(onTab, "reloadData")->click();
    if (lost == 1)
        loseOneReply(session_, *root);
    if (lost == 2) {
        session_.instrument->failReplies(2);
        button(tab(*root, kToneTabs[3]), "reloadData")->click();
        QCoreApplication::processEvents();
        QCOMPARE(session_.presenter->texts(), QStringList{"Communication Error"});
        session_.presenter->boxes.clear();
        QTRY_VERIFY_WITH_TIMEOUT(communicatorIdle(*kub::skpr::comm::KeyboardCommunicator::instance()), kCommunicatorSettleMs);
        const TabValue other = tabValue(page == QLatin1String("tabTone3")   ? QStringLiteral("Tone Z3 chorus send")
                                        : page == QLatin1String("tabMixer") ? QStringLiteral("Mixer part 2 volume")
                                                                            : QStringLiteral("Stage zone 3 transpose"));
        QVERIFY(other.turn(*root, 5));
        QTRY_VERIFY(kub::ted::comm::KeyboardCommunicatorTed::isAnswering());
    }
    const auto partKey = [zone](uint psId) {
        return kub::ted::data::PsDataContainer::makeKey(PS::Patch, psId, {quint16(zone)}, 0);
    };
    QStringList written;
    if (step == QLatin1String("tone")) {
        for (const uint psId : {Patch::PATCH_PART_TONE_NUM, Patch::PATCH_PART_REV_SEND, Patch::PATCH_PART_CHO_SEND,
                                Patch::PATCH_PART_DEL_SEND, Patch::PATCH_PART_RESONANCE_RETURN_LEVEL})
            written << partKey(psId);
    } else if (step == QLatin1String("level")) {
        written << kub::ted::data::PsDataContainer::makeKey(PS::Tone, Tone::TONE_TONE_LEVEL, {}, 0);
    } else if (step == QLatin1String("bend")) {
        // The zone's range up and the part's derived from it; a Mixer part's sets both the zone's.
        written << partKey(Patch::PATCH_PART_BEND_RANGE) << partKey(Patch::PATCH_ETC_ZONE_BENDRANGE_HI);
        if (page == QLatin1String("tabMixer"))
            written << partKey(Patch::PATCH_ETC_ZONE_BENDRANGE_LOW);
    } else if (dsp) {
        written << kub::ted::data::PsDataContainer::makeKey(PS::Tone, Tone::TONE_TONE_DSP_ALGORITHM, {}, 0)
                << kub::ted::data::PsDataContainer::makeKey(PS::Tone, Tone::TONE_TONE_DSP_PARAMETER7, {}, 0);
    } else if (step == QLatin1String("paste")) {
        written << partKey(Patch::PATCH_PART_TONE_NUM) << partKey(Patch::PATCH_PART_VOLUME)
                << partKey(Patch::PATCH_PART_REV_SEND);
    } else if (step == QLatin1String("linked tone")) {
        written << partKey(Patch::PATCH_PART_TONE_NUM);
    } else {
        written << partKey(Patch::PATCH_PART_VOLUME);
    }
    const RootState before = workAreas(*session_.instrument);

    int steps = 1;
    if (step == QLatin1String("tone")) {
        QVERIFY(chooseZoneTone(*root, page == QLatin1String("tabMixer") ? QStringLiteral("Mixer selector")
                                                                         : QStringLiteral("Stage selector"),
                               zone, kub::ted::gui::toneNumberOfSelection(false, PS::Melody, kChosenUserMelody, zone)));
    } else if (step == QLatin1String("linked tone")) {
        QVERIFY(chooseZoneTone(*root, QStringLiteral("Stage selector"), zone, playedTone(*session_.instrument, 3)));
    } else if (step == QLatin1String("level")) {
        QCOMPARE(makeToneEdit(*root, QStringLiteral("Tone Z3 level")), zone);
    } else if (step == QLatin1String("bend")) {
        const bool mixer = page == QLatin1String("tabMixer");
        QWidget *unit = mixer ? static_cast<QWidget *>(mixerUnit(*root, zone)) : zoneUnit(*root, zone);
        const uint psId = mixer ? Patch::PATCH_PART_BEND_RANGE : Patch::PATCH_ETC_ZONE_BENDRANGE_HI;
        QVERIFY(turnControl(unit, psId, stepped(controlValue(unit, psId), 3)));
    } else if (dsp) {
        kub::ted::gui::DspEditorWidget *effect = toneDspPage(*root, zone);
        QVERIFY(effect);
        if (step == QLatin1String("dsp switch")) {
            auto *enable = effect->findChild<QPushButton *>(QStringLiteral("enableButton"));
            QVERIFY(enable);
            enable->click();
            enable->click();
            steps = 2;
        } else {
            QVERIFY(triggerDefault(effect->findChild<QWidget *>(QStringLiteral("dspAlgorithm"))));
        }
    } else if (step == QLatin1String("volume")) {
        QVERIFY(turnControl(zoneUnit(*root, zone), Patch::PATCH_PART_VOLUME,
                            stepped(controlValue(zoneUnit(*root, zone), Patch::PATCH_PART_VOLUME), 9)));
    } else if (step == QLatin1String("paste")) {
        QVERIFY(QMetaObject::invokeMethod(zoneUnit(*root, 2), "copyCurrentPart"));
        QVERIFY(QMetaObject::invokeMethod(zoneUnit(*root, zone), "pasteCurrentPart"));
    } else {
        dragMixerFader(*root, zone, 6);
    }
    const RootState done = workAreas(*session_.instrument);
    QVERIFY(!differences(before, done).isEmpty());

    const QList<QPair<const char *, const RootState *>> path{{"undo", &before}, {"redo", &done}};
    for (const auto &[click, expected] : path) {
        for (int i = 0; i < steps; ++i) {
            QVERIFY2(button(onTab, click)->isEnabled(), click);
            button(onTab, click)->click();
        }
        const QStringList apart = differences(*expected, workAreas(*session_.instrument));
        QVERIFY2(apart.isEmpty(), qPrintable(click + (u'\n' + apart.join(u'\n'))));
        QVERIFY2(keysApartFromWork(onTab, *session_.instrument, written).isEmpty(),
                 qPrintable(keysApartFromWork(onTab, *session_.instrument, written).join(u'\n')));
    }
}

// A fresh start: Tone Z4's level edited (sent, the zone playing its tone), then zone 4's tone
// chosen on the Stage Setting tab: the very tone it plays. Written, even the same tone would be
// recalled with its Work edits gone; nothing is written, the edit stays, and no step is kept. The
// zone's sends show what the instrument holds.
void TestParameterMarks::zonesOwnToneIsNotChosenAgain()
{
    using kub::skpr::sysex::PsParam::Patch::PATCH_PART_TONE_NUM;
    if (STAGE_EDIT_PART != 18)
        QSKIP("run by the eighteenth program");
    constexpr int kZone = 3;
    const auto root = startedRoot();
    QVERIFY(root && root->isInitialized());
    unlinkZones(*root);
    QCOMPARE(makeToneEdit(*root, QStringLiteral("Tone Z4 level")), kZone);
    const RootState edited = workAreas(*session_.instrument);

    QVERIFY(chooseZoneTone(*root, QStringLiteral("Stage selector"), kZone, playedTone(*session_.instrument, kZone)));
    const QList<ParameterWrite> writes = takeParameterWrites(*session_.instrument);
    QVERIFY(std::none_of(writes.cbegin(), writes.cend(),
                         [](const ParameterWrite &w) { return w.category == PS::Patch && w.psId == int(PATCH_PART_TONE_NUM); }));
    QCOMPARE(differences(edited, workAreas(*session_.instrument)), QStringList());
    QVERIFY(!button(tab(*root, "tabPatch"), "undo")->isEnabled());
    using kub::skpr::sysex::PsParam::Patch::PATCH_PART_REV_SEND;
    QCOMPARE(controlValue(zoneUnit(*root, kZone), PATCH_PART_REV_SEND),
             instrumentValues(*session_.instrument, {{PS::Patch, 0, PATCH_PART_REV_SEND, {quint16(kZone)}}}).first());
}

// A Stage Setting read gives the Mixer the stage setting's values: its changes ask the
// instrument nothing more, and a step puts back what the Mixer showed, also where the panel has
// changed the value since.
void TestParameterMarks::stageSettingReadGivesTheMixerItsValues()
{
    using kub::skpr::sysex::PsParam::Patch::PATCH_PART_VOLUME;
    if (STAGE_EDIT_PART != 18)
        QSKIP("run by the eighteenth program");
    constexpr int kPart = 2;
    const auto root = session_.rootWithStageSetting(kWarmPadSplit);
    QVERIFY(root && root->isInitialized());
    unlinkZones(*root);
    session_.instrument->clearLog();
    dragMixerFader(*root, kPart, 6);
    QCOMPARE(readsSent(*session_.instrument), 0);

    const int shown = controlValue(mixerUnit(*root, kPart), PATCH_PART_VOLUME);
    session_.instrument->setValue(PS::Patch, PS::Work, 0, int(PATCH_PART_VOLUME), {quint16(kPart)}, 0, stepped(shown, 20));
    QVERIFY(turnControl(mixerUnit(*root, kPart), PATCH_PART_VOLUME, stepped(shown, 10)));
    button(tab(*root, "tabMixer"), "undo")->click();
    QCOMPARE(controlValue(mixerUnit(*root, kPart), PATCH_PART_VOLUME), shown);
    takeReceivedMessages(*session_.instrument);
    QCOMPARE(instrumentValues(*session_.instrument, {{PS::Patch, 0, PATCH_PART_VOLUME, {quint16(kPart)}}}),
             QList<int>{shown});
}

void TestParameterMarks::unansweredChangeWaitsOnce_data()
{
    QTest::addColumn<QString>("step");
    // "silent", "garbled", "late": every reply after the reply time, or "bulk": every bulk read
    // unanswered, the parameter reads answered
    QTest::addColumn<QString>("fault");
    // The change sets off a read that keeps a tab showing what the instrument holds: the zone's
    // tone tab following its new tone, the layer tone's oscillators the instrument fills anew.
    QTest::addColumn<bool>("follows");
    // The tab holds no data it read ("Not Selected": a fresh start, a choice whose read failed):
    // the change must read it first (a stage setting's value on any page, the Stage Setting tab's
    // stage setting). Else the data is read before the fault: a tone tab its tone, the Stage
    // Setting tab its stage setting.
    QTest::addColumn<bool>("unread");
    if (STAGE_EDIT_PART != 18)
        QSKIP("run by the eighteenth program");
    for (const char *step : {"Stage zone 3 volume", "Mixer part 3 fader"})
        QTest::addRow("%s, Not Selected, silent", step) << step << "silent" << false << true;
    for (const char *step : {"Stage zone 4 tone", "Tone Z2 layer split"})
        QTest::addRow("%s, silent", step) << step << "silent" << true << false;
    QTest::newRow("Stage zone 4 tone, garbled") << "Stage zone 4 tone" << "garbled" << true << false;
    for (const char *fault : {"silent", "garbled", "late"})
        QTest::addRow("Tone Z3 level, Not Selected, %s", fault) << "Tone Z3 level" << fault << false << true;
    QTest::newRow("Tone Z2 layer split, its choice's read failed, silent")
        << "Tone Z2 layer split" << "silent" << false << true;
    // The Stage Setting's zones linked: every zone's tone tab follows.
    for (const char *step : {"Stage zone 4 tone", "Mixer part 4 tone"})
        QTest::addRow("%s, bulk", step) << step << "bulk" << true << false;
}

// A fresh start, the zones linked as the page starts (the layer tone's split: on Tone Z2's layer
// tone, chosen and read; a stage setting's zone tone: the stage setting read), and the instrument
// stops answering. A change reaches
// it, one request waits unanswered and one box says so; a second change asks nothing for its undo
// and shows no box, and its undo is exact; only a read that keeps a tab showing what the
// instrument holds is asked again, once, with a box of its own. No undo writes a value the
// instrument never held. On a tab that holds no data it read, the change's read of it waits once
// and one box says so: the change is refused, nothing reaches the instrument, and the
// next is refused at once, asking nothing, without a box. Once a read the user asks for is
// answered, a change asks again and is exact on undo. Where the bulk reads go unanswered, each
// change waits on one of them at most, however many tabs follow.
void TestParameterMarks::unansweredChangeWaitsOnce()
{
    QFETCH(QString, step);
    QFETCH(QString, fault);
    QFETCH(bool, follows);
    QFETCH(bool, unread);
    const auto root = startedRoot();
    QVERIFY(root && root->isInitialized());
    const bool layer = step.startsWith(QLatin1String("Tone Z2"));
    kub::ped::gui::ParameterEditorWidget *onTab = tab(*root, step.startsWith(QLatin1String("Tone Z3")) ? "tabTone3"
                                                             : layer                                    ? "tabTone2"
                                                             : step.startsWith(QLatin1String("Mixer"))  ? "tabMixer"
                                                                                                         : "tabPatch");
    // The tab that names the data the change is made on: the Mixer's values are the Stage
    // Setting tab's stage setting.
    kub::ped::gui::ParameterEditorWidget *naming = step.startsWith(QLatin1String("Mixer")) ? tab(*root, "tabPatch") : onTab;
    int round = 0;
    const auto change = [&] {
        ++round;
        if (step == QLatin1String("Tone Z3 level"))
            return makeToneEdit(*root, step) == 2;
        if (step == QLatin1String("Stage zone 3 volume"))
            return turnControl(zoneUnit(*root, 2), kub::skpr::sysex::PsParam::Patch::PATCH_PART_VOLUME,
                               stepped(controlValue(zoneUnit(*root, 2), kub::skpr::sysex::PsParam::Patch::PATCH_PART_VOLUME), 9));
        if (step == QLatin1String("Mixer part 3 fader")) {
            dragMixerFader(*root, 2, 6);
            return true;
        }
        if (step.endsWith(QLatin1String("4 tone")))
            return chooseZoneTone(*root, step.startsWith(QLatin1String("Mixer")) ? QStringLiteral("Mixer selector") : QStringLiteral("Stage selector"), 3,
                                  kub::ted::gui::toneNumberOfSelection(false, PS::Melody, kChosenUserMelody + round, 3));
        EditorWidgetBase *layerPage = editorOf(shownPage(onTab), PS::LayerTone);
        auto *split = layerPage ? layerPage->editorUnits().first()->findChild<QComboBox *>(QStringLiteral("splitUiNumber"))
                                : nullptr;
        if (split)
            split->setCurrentIndex(split->currentIndex() == 5 ? 6 : 5);
        return split != nullptr;
    };
    const auto boxes = [this] {
        QCoreApplication::processEvents();
        return session_.presenter->texts();
    };
    if (layer && unread) {
        // The tab shows the layer-tone page, which its read could not fill.
        const auto broken = breakReadsOf(*session_.instrument, PS::LayerTone);
        QVERIFY(!selectData(tab(*root, "tabTone2"), PS::LayerTone, PS::User, 0));
        QCOMPARE(boxes(), QStringList{"Communication Error"});
        session_.presenter->boxes.clear();
    } else if (layer) {
        QVERIFY(selectData(tab(*root, "tabTone2"), PS::LayerTone, PS::User, 0));
    } else if (!unread) {
        button(tab(*root, "tabPatch"), "reloadData")->click();
    }
    if (unread)
        QCOMPARE(button(naming, "dataSelect")->text(), QStringLiteral("Not Selected"));
    const RootState held = workAreas(*session_.instrument);

    // A bulk read's waits, its retries included, at a length a test can wait for.
    const bool bulk = fault == QLatin1String("bulk");
    const auto fullStepTime = [] {
        kub::skpr::comm::BulkDumpCommand::setDefaultStepTimeout(kub::skpr::comm::BulkDumpCommand::kDefaultStepTimeoutMs);
    };
    const auto stepTime = qScopeGuard(fullStepTime);
    if (bulk) {
        kub::skpr::comm::BulkDumpCommand::setDefaultStepTimeout(100);
        session_.instrument->bulk().setSilent(true);
    } else if (fault == QLatin1String("late")) {
        session_.instrument->setReplyDelay(kLateReplyMs);
    } else {
        session_.instrument->setReplyFault(fault == QLatin1String("silent") ? platform::instrument::SimulatedInstrument::ReplyFault::Silent
                                                                          : platform::instrument::SimulatedInstrument::ReplyFault::Garbled);
    }
    // The requests that go unanswered: the parameter reads, or the bulk reads.
    const auto asked = [&] { return bulk ? bulkSessionsOpened(*session_.instrument) : readsSent(*session_.instrument); };
    session_.instrument->clearLog();
    QVERIFY(change());
    QVERIFY2(asked() <= 1, qPrintable(tokens(session_.instrument->log()).join(u' ')));
    QVERIFY2(boxes().size() == 1, qPrintable(boxes().join(u'|')));
    QVERIFY2(boxes().first().startsWith(QLatin1String("Communication Error")), qPrintable(boxes().first()));
    const RootState first = workAreas(*session_.instrument);
    if (unread) {
        QCOMPARE(differences(held, first), QStringList());
        const qsizetype asked = readsSent(*session_.instrument);
        QVERIFY(change());
        QCOMPARE(readsSent(*session_.instrument), asked);
        QCOMPARE(boxes().size(), 1);
        QCOMPARE(differences(held, workAreas(*session_.instrument)), QStringList());
        QCOMPARE(button(naming, "dataSelect")->text(), QStringLiteral("Not Selected"));
        QVERIFY(!button(onTab, "undo")->isEnabled());
        session_.presenter->boxes.clear();
        // Answering again: the change reads the tone first, and its Undo puts back what it read.
        session_.instrument->setReplyDelay(0);
        session_.instrument->setReplyFault(platform::instrument::SimulatedInstrument::ReplyFault::None);
        button(tab(*root, "tabSpec"), "reloadData")->click();
        const RootState answered = workAreas(*session_.instrument);
        QVERIFY(change());
        QVERIFY(button(naming, "dataSelect")->text().startsWith(u'!'));
        QVERIFY(!differences(answered, workAreas(*session_.instrument)).isEmpty());
        button(onTab, "undo")->click();
        const QStringList undoneApart = differences(answered, workAreas(*session_.instrument));
        QVERIFY2(undoneApart.isEmpty(), qPrintable(undoneApart.join(u'\n')));
        QCOMPARE(boxes(), QStringList());
        return;
    }
    QVERIFY(!differences(held, first).isEmpty());

    // A zone tone choice whose tone tab's follow failed leaves the Stage Setting tab "Not
    // Selected": the next change must read the stage setting first, which the silent instrument
    // is not asked for (the bulk reads alone unanswered, it is asked, and waits).
    const bool stageUnread = step.endsWith(QLatin1String("4 tone")) && !bulk;
    session_.instrument->clearLog();
    QVERIFY(change());
    QCOMPARE(asked(), follows && !stageUnread ? 1 : 0);
    QCOMPARE(boxes().size(), follows && !stageUnread ? 2 : 1);
    // Undone, the second change gives back the first one's values (those of an oscillator the
    // instrument filled from the split itself, whose read-back got no answer, and the sends a zone
    // took from a tone whose read got none, were the page's); no undo writes a value the
    // instrument never held.
    RootState undone = workAreas(*session_.instrument);
    bool secondUndone = false;
    while (button(onTab, "undo")->isEnabled()) {
        button(onTab, "undo")->click();
        const RootState pre = std::exchange(undone, workAreas(*session_.instrument));
        QCOMPARE(writtenApartFromHeld({held, first}, pre, undone), QStringList());
        if (!std::exchange(secondUndone, true) && !layer && !bulk)
            QCOMPARE(differences(first, undone), QStringList());
    }
    // Nor is a step of the stage setting kept that could write its values.
    QCOMPARE(secondUndone, !step.endsWith(QLatin1String("4 tone")));
    if (!follows)
        QCOMPARE(boxes().size(), 1);
    QCOMPARE(boxes().filter(QStringLiteral("Communication Error")), boxes());
    session_.presenter->boxes.clear();

    // Answering again, heard by a read the user asked for on another tab.
    fullStepTime();
    session_.instrument->bulk().setSilent(false);
    session_.instrument->setReplyDelay(0);
    session_.instrument->setReplyFault(platform::instrument::SimulatedInstrument::ReplyFault::None);
    button(tab(*root, "tabSpec"), "reloadData")->click();
    const RootState answered = workAreas(*session_.instrument);
    QVERIFY(change());
    button(onTab, "undo")->click();
    QCOMPARE(differences(answered, workAreas(*session_.instrument)), QStringList());
    QCOMPARE(boxes(), QStringList());
}

void TestParameterMarks::zoneToneTabFollowsAnAnsweringInstrument_data()
{
    // The road that gives zone 3 another tone: its selector on the "Stage selector" or "Mixer
    // selector", or the Stage Setting tab's "Stage Undo" of a choice made there before
    QTest::addColumn<QString>("road");
    // "lost": one reply lost before, the instrument answering again; "silent" while the zone is
    // given the tone, answering after; "mark lost": only the read of the tone's edited mark
    // unanswered as the tab follows; "none"
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("back"); // Tone Z3 edited before, and its tone chosen back after
    if (STAGE_EDIT_PART != 20 && STAGE_EDIT_PART != 21)
        QSKIP("run by the twentieth and twenty-first programs");
    if (STAGE_EDIT_PART == 20) {
        for (const char *road : {"Stage selector", "Mixer selector"})
            for (const char *fault : {"lost", "silent", "mark lost"})
                QTest::addRow("%s, %s", road, fault) << road << fault << false;
        QTest::newRow("control: Stage selector, answering") << "Stage selector" << "none" << false;
        QTest::newRow("Mixer selector, answering") << "Mixer selector" << "none" << false;
        return;
    }
    for (const char *fault : {"lost", "silent"})
        QTest::addRow("Stage Undo, %s", fault) << "Stage Undo" << fault << false;
    QTest::newRow("control: Stage Undo, answering") << "Stage Undo" << "none" << false;
    for (const char *fault : {"lost", "silent"})
        QTest::addRow("Stage selector and back, %s", fault) << "Stage selector" << fault << true;
    QTest::newRow("control: Stage selector and back, answering") << "Stage selector" << "none" << true;
}

// Stage setting 0-0: zone 3 given another user melody by the road of the row, after one reply was
// lost, with the instrument silent meanwhile, or with only the tone's edited mark unread. The
// zone's tone tab names the zone's tone and shows it as the instrument holds it where it could read
// it (its mark aside), reading it once whichever page chose it, else "Not Selected", and its edit
// then reads the tone first. The edit, the stage setting away and back, is kept under the tone, the
// zone playing the sends it played, and a Store into the tone's own area stores the edit and
// changes nothing else there (never the other tone's data). An edit of the first tone kept before
// comes back with it, on the instrument and into its Store.
void TestParameterMarks::zoneToneTabFollowsAnAnsweringInstrument()
{
    using namespace kub::skpr::sysex::PsParam;
    QFETCH(QString, road);
    QFETCH(QString, fault);
    QFETCH(bool, back);
    constexpr int kZone = 2;
    const auto root = session_.rootWithStageSetting(kOtherStageSetting);
    QVERIFY(root && root->isInitialized());
    unlinkZones(*root);
    kub::ped::gui::ParameterEditorWidget *stage = tab(*root, "tabPatch");
    kub::ped::gui::ParameterEditorWidget *toneTab = tab(*root, kToneTabs[kZone]);
    int from = playedTone(*session_.instrument, kZone);
    int to = kub::ted::gui::toneNumberOfSelection(false, PS::Melody, kChosenUserMelody, kZone);
    QVERIFY(from != to);
    const bool undo = road == QLatin1String("Stage Undo");
    if (undo) {
        QVERIFY(chooseZoneTone(*root, QStringLiteral("Stage selector"), kZone, to));
        std::swap(from, to);
    }
    int category = PS::NoCategory;
    bool preset = true;
    int toArea = 0;
    QVERIFY(kub::skpr::data::ToneAreaSwitchInfo::toneNumberToArea(to, &category, &preset, &toArea));
    QVERIFY2(category == PS::Melody && !preset, "a user melody, stored where its number says");
    const InstrumentKey level{PS::Tone, kZone, Tone::TONE_TONE_LEVEL, {}};
    int editedLevel = -1;
    if (back) {
        QCOMPARE(makeToneEdit(*root, QStringLiteral("Tone Z3 level")), kZone);
        editedLevel = workValues(*session_.instrument, {level}).first();
    }

    if (fault == QLatin1String("lost"))
        loseOneReply(session_, *root);
    const bool silent = fault == QLatin1String("silent");
    if (silent)
        session_.instrument->setReplyFault(platform::instrument::SimulatedInstrument::ReplyFault::Silent);
    const bool markLost = fault == QLatin1String("mark lost");
    using System::SYSTEM_UIM_TONE_EDIT_FLAG;
    if (markLost)
        session_.instrument->failRequestsOf(PS::System, SYSTEM_UIM_TONE_EDIT_FLAG, 1);
    // The tab's read of the zone begins with the zone's tone number.
    const QString zoneToneRead = QStringLiteral("R%1:%2").arg(int(PS::Patch)).arg(int(Patch::PATCH_PART_TONE_NUM));
    session_.instrument->clearLog();
    if (undo)
        button(stage, "undo")->click();
    else
        QVERIFY(chooseZoneTone(*root, road, kZone, to));
    if (!silent)
        QCOMPARE(tokens(session_.instrument->log()).count(zoneToneRead), 1);
    session_.instrument->setReplyFault(platform::instrument::SimulatedInstrument::ReplyFault::None);
    session_.instrument->failRequestsOf(PS::System, SYSTEM_UIM_TONE_EDIT_FLAG, 0);
    QCoreApplication::processEvents();
    QCOMPARE(session_.presenter->texts(), silent || markLost ? QStringList{"Communication Error"} : QStringList());
    session_.presenter->boxes.clear();
    QCOMPARE(playedTone(*session_.instrument, kZone), to);
    QCOMPARE(button(toneTab, "dataSelect")->text(), silent ? QStringLiteral("Not Selected") : toneLabel(to));
    if (!silent)
        QCOMPARE(pageApartFromWork(toneTab, *session_.instrument), QStringList());
    // The instrument heard again, by a read the user asks for on a tab that holds no zone's tone:
    // the question the choice asked in passing as it ended may have gone out while it was silent.
    if (silent)
        button(tab(*root, "tabSpec"), "reloadData")->click();

    if (back) {
        QVERIFY(chooseZoneTone(*root, road, kZone, from));
        QCOMPARE(button(toneTab, "dataSelect")->text(), u'!' + toneLabel(from));
        QCOMPARE(workValues(*session_.instrument, {level}), QList<int>{editedLevel});
        session_.dialogs->row = areaOfTone(from);
        button(toneTab, "saveToMemory")->click();
        QCOMPARE(session_.presenter->texts(), QStringList());
        QCOMPARE(storedValues(*session_.instrument, {level}, PS::User, areaOfTone(from)), QList<int>{editedLevel});
        return;
    }
    const QList<InstrumentKey> sends{{PS::Patch, 0, Patch::PATCH_PART_CHO_SEND, {quint16(kZone)}},
                                     {PS::Patch, 0, Patch::PATCH_PART_REV_SEND, {quint16(kZone)}},
                                     {PS::Patch, 0, Patch::PATCH_PART_DEL_SEND, {quint16(kZone)}}};
    const QList<int> played = workValues(*session_.instrument, sends);
    const QByteArray stored = session_.instrument->areaData(PS::Tone, PS::User, toArea);
    QCOMPARE(makeToneEdit(*root, QStringLiteral("Tone Z3 level")), kZone);
    QCOMPARE(button(toneTab, "dataSelect")->text(), u'!' + toneLabel(to));
    QCOMPARE(pageApartFromWork(toneTab, *session_.instrument), QStringList());
    const QList<int> edited = workValues(*session_.instrument, {level});
    QVERIFY(edited != storedValues(*session_.instrument, {level}, PS::User, toArea));
    // (Silent, the failed follow left the Stage Setting tab "Not Selected" too: the edit, made on
    // no stage setting read, went with no stage setting's entry but stayed with its tone, which
    // brings it back where the stage setting shows the tone again.)
    QVERIFY(selectData(stage, PS::Patch, PS::User, kWarmPadSplit));
    QVERIFY(selectData(stage, PS::Patch, PS::User, kOtherStageSetting));
    QCOMPARE(button(toneTab, "dataSelect")->text(), u'!' + toneLabel(to));
    QCOMPARE(workValues(*session_.instrument, sends), played);
    QCOMPARE(workValues(*session_.instrument, {level}), edited);
    session_.dialogs->row = toArea;
    button(toneTab, "saveToMemory")->click();
    session_.presenter->boxes.clear();
    QCOMPARE(storedValues(*session_.instrument, {level}, PS::User, toArea), edited);
    // The edit, and the effect sends the zone plays the tone with (an undone choice gives it the
    // stage setting's back), and nothing else.
    QStringList apart = keysApart(PS::Tone, stored, session_.instrument->areaData(PS::Tone, PS::User, toArea));
    for (const uint psId : {Tone::TONE_TONE_LEVEL, Tone::TONE_TONE_SYS_FX_SEND_CHO_SEND, Tone::TONE_TONE_SYS_FX_SEND_REV_SEND,
                            Tone::TONE_TONE_SYS_FX_SEND_DEL_SEND})
        apart.removeAll(kub::ted::data::PsDataContainer::makeKey(PS::Tone, psId, {}, 0));
    QVERIFY2(apart.isEmpty(), qPrintable(apart.join(u' ')));
}

void TestParameterMarks::failedStageReadStepPutsBackWhatTheInstrumentHeld_data()
{
    QTest::addColumn<QString>("value"); // see tabValue()
    // How the read after the switch fails: the stage setting's packets "broken", or the switch's
    // "read-back lost"
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("edited"); // Tone Z3's level edited on 0-2 before
    if (STAGE_EDIT_PART != 21)
        QSKIP("run by the twenty-first program");
    QTest::newRow("Mixer part 3 volume") << "Mixer part 3 volume" << "broken" << false;
    QTest::newRow("Stage zone 3 volume") << "Stage zone 3 volume" << "broken" << false;
    // The tone tabs read the tones the switch recalled.
    QTest::newRow("control: Tone Z3 level") << "Tone Z3 level" << "broken" << false;
    QTest::newRow("Tone Z3 level, read-back lost") << "Tone Z3 level" << "read-back lost" << false;
    QTest::newRow("Tone Z3 level, edited on 0-2 before, read-back lost") << "Tone Z3 level" << "read-back lost" << true;
}

// Stage setting 0-2 read, then 0-6 chosen: the switch goes out, its read fails. No tab has read
// what the instrument recalled: the Stage Setting tab and every tone tab show "Not Selected" where
// the read-back was lost. A value of the stage setting turned on a page that showed 0-2 (which
// reads the stage setting played first), or a zone's tone level on its tab (which reads the tone
// its zone plays first), and undone: the instrument holds what it held.
// The tone the tab showed before keeps its edit: 0-2 chosen again brings it back, exactly.
void TestParameterMarks::failedStageReadStepPutsBackWhatTheInstrumentHeld()
{
    QFETCH(QString, value);
    QFETCH(QString, fault);
    QFETCH(bool, edited);
    constexpr int kZone = 2;
    const auto root = session_.rootWithStageSetting(kWarmPadSplit);
    QVERIFY(root && root->isInitialized());
    unlinkZones(*root);
    kub::ped::gui::ParameterEditorWidget *stage = tab(*root, "tabPatch");
    kub::ped::gui::ParameterEditorWidget *toneTab = tab(*root, kToneTabs[kZone]);
    const int shownTone = playedTone(*session_.instrument, kZone);
    if (edited)
        QCOMPARE(makeToneEdit(*root, QStringLiteral("Tone Z3 level")), kZone);
    const RootState before = rootState(*root, *session_.instrument);
    if (fault == QLatin1String("broken")) {
        const auto broken = breakReadsOf(*session_.instrument, PS::Patch);
        QVERIFY(!selectData(stage, PS::Patch, PS::User, 6));
    } else {
        using kub::skpr::sysex::PsParam::Spec::SPEC_PATCH_NUMBER;
        session_.instrument->failRequestsOf(PS::Spec, SPEC_PATCH_NUMBER, 1);
        QVERIFY(!selectData(stage, PS::Patch, PS::User, 6));
        session_.instrument->failRequestsOf(PS::Spec, SPEC_PATCH_NUMBER, 0);
    }
    QCOMPARE(session_.presenter->texts(), QStringList{"Communication Error"});
    session_.presenter->boxes.clear();
    // No tone tab read what the switch recalled where the read-back was lost; each read its zone's
    // tone where only the stage setting's own read failed.
    for (int zone = 0; zone < 4; ++zone) {
        kub::ped::gui::ParameterEditorWidget *onTab = tab(*root, kToneTabs[zone]);
        if (fault == QLatin1String("broken")) {
            QCOMPARE(button(onTab, "dataSelect")->text(), toneLabel(playedTone(*session_.instrument, zone)));
            QCOMPARE(pageApartFromWork(onTab, *session_.instrument), QStringList());
        } else {
            QCOMPARE(button(onTab, "dataSelect")->text(), QStringLiteral("Not Selected"));
        }
    }
    // The instrument heard again, by a read the user asks for on a tab that holds no zone's tone.
    if (fault != QLatin1String("broken"))
        button(tab(*root, "tabSpec"), "reloadData")->click();
    const int played = playedTone(*session_.instrument, kZone);
    QVERIFY(played != shownTone);
    const RootState held = workAreas(*session_.instrument);
    const TabValue turned = tabValue(value);
    QVERIFY(turned.turn(*root, 7));
    QVERIFY(!differences(held, workAreas(*session_.instrument)).isEmpty());
    if (turned.key.category == PS::Tone) {
        QCOMPARE(button(toneTab, "dataSelect")->text(), u'!' + toneLabel(played));
        QCOMPARE(pageApartFromWork(toneTab, *session_.instrument), QStringList());
    }
    button(tab(*root, turned.tab), "undo")->click();
    QCOMPARE(differences(held, workAreas(*session_.instrument)), QStringList());
    QCOMPARE(session_.presenter->texts(), QStringList());
    if (!edited)
        return;
    QVERIFY(selectData(stage, PS::Patch, PS::User, kWarmPadSplit));
    QCOMPARE(button(toneTab, "dataSelect")->text(), u'!' + toneLabel(shownTone));
    QCOMPARE(imagesApart(zoneImages(before, kZone), zoneImages(rootState(*root, *session_.instrument), kZone)),
             QStringList());
}

void TestParameterMarks::failedFollowLeavesTheZoneSendsUnread_data()
{
    QTest::addColumn<QString>("page");   // where zone 4's chorus send is stepped: "Stage" or "Mixer"
    QTest::addColumn<int>("answered");   // the follow's replies answered before the instrument falls silent
    if (STAGE_EDIT_PART != 23)
        QSKIP("run by the twenty-third program");
    for (const int answered : {0, 1, 3, 6})
        QTest::addRow("Mixer, silent after %d replies", answered) << "Mixer" << answered;
    QTest::newRow("Stage, silent after 1 reply") << "Stage" << 1;
}

// "0-2", zone 4 given another tone on the Stage Setting tab while the instrument falls silent
// during its tone tab's follow, then answers again (heard by another tone tab's Reload). The zone's
// sends reach the Stage Setting and Mixer pages only with the tone read: the failed follow leaves
// the Stage Setting tab "Not Selected", and a step of zone 4's chorus send on either page (which
// reads the stage setting first) and its Undo leave the instrument holding what it held.
void TestParameterMarks::failedFollowLeavesTheZoneSendsUnread()
{
    using kub::skpr::sysex::PsParam::Patch::PATCH_PART_CHO_SEND;
    using Fault = platform::instrument::SimulatedInstrument::ReplyFault;
    QFETCH(QString, page);
    QFETCH(int, answered);
    constexpr int kZone = 3;
    const auto root = session_.rootWithStageSetting(kWarmPadSplit);
    QVERIFY(root && root->isInitialized());
    unlinkZones(*root);
    const int to = kub::ted::gui::toneNumberOfSelection(false, PS::Melody, kChosenUserMelody, kZone);
    QVERIFY(to != playedTone(*session_.instrument, kZone));
    session_.instrument->setReplyFault(Fault::Silent, answered);
    chooseZoneTone(*root, QStringLiteral("Stage selector"), kZone, to);
    session_.instrument->setReplyFault(Fault::None);
    QCoreApplication::processEvents();
    QVERIFY(!session_.presenter->texts().isEmpty());
    QCOMPARE(session_.presenter->texts().filter(QStringLiteral("Communication Error")), session_.presenter->texts());
    session_.presenter->boxes.clear();
    QCOMPARE(playedTone(*session_.instrument, kZone), to);
    button(tab(*root, kToneTabs[2]), "reloadData")->click();

    const RootState held = workAreas(*session_.instrument);
    const bool mixer = page == QLatin1String("Mixer");
    QWidget *unit = mixer ? static_cast<QWidget *>(mixerUnit(*root, kZone)) : zoneUnit(*root, kZone);
    QVERIFY(turnControl(unit, PATCH_PART_CHO_SEND, stepped(controlValue(unit, PATCH_PART_CHO_SEND), 5)));
    QVERIFY(!differences(held, workAreas(*session_.instrument)).isEmpty());
    button(tab(*root, mixer ? "tabMixer" : "tabPatch"), "undo")->click();
    QCOMPARE(differences(held, workAreas(*session_.instrument)), QStringList());
    QCOMPARE(session_.presenter->texts(), QStringList());
}

void TestParameterMarks::firstChangeReadsTheZonesTone_data()
{
    QTest::addColumn<QString>("road"); // where zone 3 is given another tone after the change (see chooseZoneTone)
    // The change's read: "answered", its reply "lost", or the instrument "silent" at the change
    // and answering after it
    QTest::addColumn<QString>("reads");
    QTest::addColumn<QString>("edit"); // see makeToneEdit
    if (STAGE_EDIT_PART != 23)
        QSKIP("run by the twenty-third program");
    for (const char *road : {"Stage selector", "Mixer selector"})
        for (const char *reads : {"answered", "lost", "silent"})
            QTest::addRow("%s, %s", road, reads) << road << reads << "Tone Z3 level";
    // A value of one of the tone's key splits.
    QTest::newRow("Stage selector, answered, the cutoff") << "Stage selector" << "answered" << "Tone Z3 cutoff";
}

// A fresh start, Tone Z3 showing "Not Selected": its level (or a key split's cutoff) changed. The
// change reads the zone's tone first: the tab names it with the instrument's values and the
// user's value over them, the instrument's Work tone differs only by it; Undo puts back what was
// read, Redo the change. The
// tone left for another and chosen again, or left with a stage setting and chosen again, comes
// back marked, exactly; a Store into its area stores that change and nothing else of the tab.
// Where the read gets no answer the change is refused with one box: the control shows the value
// again, nothing reaches the instrument, and the next choices of a tone and a stage setting go
// through without a box, nothing kept.
void TestParameterMarks::firstChangeReadsTheZonesTone()
{
    using namespace kub::skpr::sysex::PsParam;
    using Fault = platform::instrument::SimulatedInstrument::ReplyFault;
    QFETCH(QString, road);
    QFETCH(QString, reads);
    QFETCH(QString, edit);
    constexpr int kZone = 2;
    const auto root = startedRoot();
    QVERIFY(root && root->isInitialized());
    unlinkZones(*root);
    kub::ped::gui::ParameterEditorWidget *toneTab = tab(*root, kToneTabs[kZone]);
    QCOMPARE(button(toneTab, "dataSelect")->text(), QStringLiteral("Not Selected"));
    EditorWidgetBase *editor = editorOf(shownPage(toneTab), PS::Tone);
    QVERIFY(editor);
    const uint psId = edit.endsWith(QLatin1String("cutoff")) ? uint(Tone::TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_CUTOFF)
                                                              : uint(Tone::TONE_TONE_LEVEL);
    const int shownValue = partValue(editor, psId);
    const int tone = playedTone(*session_.instrument, kZone);
    const RootState held = workAreas(*session_.instrument);
    const InstrumentKey changedKey{PS::Tone, kZone, psId, {}};

    if (reads == QLatin1String("lost"))
        session_.instrument->failReplies(1);
    if (reads == QLatin1String("silent"))
        session_.instrument->setReplyFault(Fault::Silent);
    QCOMPARE(makeToneEdit(*root, edit), kZone);
    session_.instrument->setReplyFault(Fault::None);
    session_.instrument->failReplies(0);
    QCoreApplication::processEvents();
    if (reads != QLatin1String("answered")) {
        QCOMPARE(session_.presenter->texts(), QStringList{"Communication Error"});
        session_.presenter->boxes.clear();
        QCOMPARE(button(toneTab, "dataSelect")->text(), QStringLiteral("Not Selected"));
        QCOMPARE(partValue(editor, psId), shownValue);
        QCOMPARE(differences(held, workAreas(*session_.instrument)), QStringList());
        QVERIFY(chooseZoneTone(*root, road, kZone,
                               kub::ted::gui::toneNumberOfSelection(false, PS::Melody, kChosenUserMelody, kZone)));
        QVERIFY(selectData(tab(*root, "tabPatch"), PS::Patch, PS::User, kWarmPadSplit));
        QVERIFY(chooseZoneTone(*root, QStringLiteral("Tone tab"), kZone, tone));
        QCOMPARE(session_.presenter->texts(), QStringList());
        QCOMPARE(button(toneTab, "dataSelect")->text(), toneLabel(tone));
        QCOMPARE(pageApartFromWork(toneTab, *session_.instrument), QStringList());
        return;
    }
    QCOMPARE(session_.presenter->texts(), QStringList());
    QCOMPARE(button(toneTab, "dataSelect")->text(), u'!' + toneLabel(tone));
    QCOMPARE(pageApartFromWork(toneTab, *session_.instrument), QStringList());
    const RootState edited = rootState(*root, *session_.instrument);
    const QStringList changed = differences(held, workAreas(*session_.instrument));
    const QString key = kub::ted::data::PsDataContainer::makeKey(PS::Tone, psId, {}, 0);
    QVERIFY2(changed.size() == 1 && changed.first().startsWith(QStringLiteral("Work Tone %1 %2:").arg(kZone).arg(key)),
             qPrintable(changed.join(u'\n')));
    const int editedValue = workValues(*session_.instrument, {changedKey}).first();

    button(toneTab, "undo")->click();
    QCOMPARE(differences(held, workAreas(*session_.instrument)), QStringList());
    QCOMPARE(pageApartFromWork(toneTab, *session_.instrument), QStringList());
    button(toneTab, "redo")->click();
    QCOMPARE(differences(edited, rootState(*root, *session_.instrument)), QStringList());

    checkToneComesBack(*root, *session_.instrument, road, kZone, tone, edited);
    QVERIFY(selectData(tab(*root, "tabPatch"), PS::Patch, PS::User, kWarmPadSplit));
    QVERIFY(chooseZoneTone(*root, QStringLiteral("Tone tab"), kZone, tone));
    QCOMPARE(button(toneTab, "dataSelect")->text(), u'!' + toneLabel(tone));
    QCOMPARE(workValues(*session_.instrument, {changedKey}), QList<int>{editedValue});

    const QByteArray stored = session_.instrument->areaData(PS::Tone, PS::User, areaOfTone(tone));
    session_.dialogs->row = areaOfTone(tone);
    button(toneTab, "saveToMemory")->click();
    QCOMPARE(session_.presenter->texts(), QStringList());
    QCOMPARE(storedValues(*session_.instrument, {changedKey}, PS::User, areaOfTone(tone)), QList<int>{editedValue});
    // The change, and the effect sends the zone plays the tone with.
    QStringList apart = keysApart(PS::Tone, stored, session_.instrument->areaData(PS::Tone, PS::User, areaOfTone(tone)));
    apart.removeAll(key);
    for (const uint send : {Tone::TONE_TONE_SYS_FX_SEND_CHO_SEND, Tone::TONE_TONE_SYS_FX_SEND_REV_SEND,
                            Tone::TONE_TONE_SYS_FX_SEND_DEL_SEND})
        apart.removeAll(kub::ted::data::PsDataContainer::makeKey(PS::Tone, send, {}, 0));
    QVERIFY2(apart.isEmpty(), qPrintable(apart.join(u' ')));
}

void TestParameterMarks::changesStayWithTheToneTheyWereMadeOn_data()
{
    // How zone 3's tones are read when the Stage Setting tab gives it another: "answered", or
    // "broken" (every tone read fails at once); "broken twice": given the other tone and then its
    // first again, with a change after each
    QTest::addColumn<QString>("reads");
    if (STAGE_EDIT_PART != 22)
        QSKIP("run by the twenty-second program");
    QTest::newRow("answered") << "answered";
    QTest::newRow("broken") << "broken";
    QTest::newRow("broken twice") << "broken twice";
}

// A fresh start, Tone Z3 showing no tone: its level changed (read first, on the tone zone 3
// plays), the zone given another tone on the Stage Setting tab, the level changed again; where the
// tones' reads fail, the tab shows "Not Selected" after one box, and the change reads the tone
// first. Given its first tone back that way, the tone's kept change comes back with the read, and
// a change is made over it. Then another stage setting chosen. Every change the user saw applied
// is kept under the tone it was made on, and comes back with it, exactly on the instrument and the
// tab: chosen on the tone tab, or, where the Stage Setting tab had read the stage setting it was
// made on (the choice read it first), with that stage setting.
void TestParameterMarks::changesStayWithTheToneTheyWereMadeOn()
{
    QFETCH(QString, reads);
    constexpr int kZone = 2;
    const auto root = startedRoot();
    QVERIFY(root && root->isInitialized());
    unlinkZones(*root);
    kub::ped::gui::ParameterEditorWidget *toneTab = tab(*root, kToneTabs[kZone]);
    const int first = playedTone(*session_.instrument, kZone);
    const int second = kub::ted::gui::toneNumberOfSelection(false, PS::Melody, kChosenUserMelody, kZone);
    QVERIFY(first != second);
    const bool broken = reads != QLatin1String("answered");
    QMap<int, QMap<QString, RootState::Image>> kept;
    int last = -1;
    const auto change = [&](const QString &edit, int tone) {
        QCOMPARE(makeToneEdit(*root, edit), kZone);
        QCOMPARE(button(toneTab, "dataSelect")->text(), u'!' + toneLabel(tone));
        QCOMPARE(pageApartFromWork(toneTab, *session_.instrument), QStringList());
        kept.insert(tone, zoneImages(workAreas(*session_.instrument), kZone));
        last = tone;
    };
    const auto give = [&](int tone) {
        {
            const auto guard = breakReadsOf(*session_.instrument, broken ? PS::Tone : PS::NoCategory);
            QVERIFY(chooseZoneTone(*root, QStringLiteral("Stage selector"), kZone, tone));
        }
        QCoreApplication::processEvents();
        QCOMPARE(session_.presenter->texts().size(), int(broken));
        session_.presenter->boxes.clear();
        QCOMPARE(button(toneTab, "dataSelect")->text(), broken ? QStringLiteral("Not Selected") : toneLabel(tone));
    };
    change(QStringLiteral("Tone Z3 level"), first);
    if (QTest::currentTestFailed())
        return;
    give(second);
    if (QTest::currentTestFailed())
        return;
    change(QStringLiteral("Tone Z3 level"), second);
    if (reads == QLatin1String("broken twice")) {
        give(first);
        if (QTest::currentTestFailed())
            return;
        // Read first, the tone's kept level comes back, and the change steps on from it.
        change(QStringLiteral("Tone Z3 level"), first);
    }
    if (QTest::currentTestFailed())
        return;
    QVERIFY(selectData(tab(*root, "tabPatch"), PS::Patch, PS::User, kWarmPadSplit));
    QCoreApplication::processEvents();
    QCOMPARE(session_.presenter->texts(), QStringList());

    // Where the tones' reads failed, the Stage Setting tab showed no stage setting read when the
    // last change was made: the change stayed with its tone alone.
    for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
        if (it.key() == last && !broken)
            continue;
        QVERIFY(chooseZoneTone(*root, QStringLiteral("Tone tab"), kZone, it.key()));
        QCOMPARE(button(toneTab, "dataSelect")->text(), u'!' + toneLabel(it.key()));
        QCOMPARE(imagesApart(it.value(), zoneImages(workAreas(*session_.instrument), kZone)), QStringList());
        QCOMPARE(pageApartFromWork(toneTab, *session_.instrument), QStringList());
    }
    if (broken)
        return;
    QVERIFY(selectData(tab(*root, "tabPatch"), PS::Patch, PS::User, kOtherStageSetting));
    QCOMPARE(button(toneTab, "dataSelect")->text(), u'!' + toneLabel(last));
    QCOMPARE(imagesApart(kept.value(last), zoneImages(workAreas(*session_.instrument), kZone)), QStringList());
    QCOMPARE(pageApartFromWork(toneTab, *session_.instrument), QStringList());
}

// "0-2" read again by a Stage Reload whose second reply is lost, the instrument answering again
// after it, and zone 4 given another tone on the Stage Setting tab while the Reload waits: the
// choice comes once the Reload is over, as an action of its own (given once the instrument is
// heard again), reads the stage setting the Reload left unread first, and zone 4's tone tab
// follows it, asked and answered, with no box of its own. Then zone 4's tone
// stored into its own area, a step of zone 4's chorus send on the Mixer and its Undo, and the
// stage setting stored into its own area: after each, every tab (the Stage Setting's and Mixer's
// sends included) shows what the instrument holds.
void TestParameterMarks::choiceWaitingOutAReloadIsAnActionOfItsOwn()
{
    using kub::skpr::sysex::PsParam::Patch::PATCH_PART_CHO_SEND;
    using Fault = platform::instrument::SimulatedInstrument::ReplyFault;
    if (STAGE_EDIT_PART != 23)
        QSKIP("run by the twenty-third program");
    constexpr int kZone = 3;
    const auto root = session_.rootWithStageSetting(kWarmPadSplit);
    QVERIFY(root && root->isInitialized());
    unlinkZones(*root);
    kub::ped::gui::ParameterEditorWidget *stage = tab(*root, "tabPatch");
    kub::ped::gui::ParameterEditorWidget *toneTab = tab(*root, kToneTabs[kZone]);
    const int to = kub::ted::gui::toneNumberOfSelection(false, PS::Melody, kChosenUserMelody, kZone);
    QVERIFY(to != playedTone(*session_.instrument, kZone));
    // What any tab shows apart from the instrument, and any box.
    const auto apartFromTheInstrument = [&] {
        QStringList apart = session_.presenter->texts();
        for (const char *name : {"tabPatch", "tabTone1", "tabTone2", "tabTone3", "tabTone4", "tabMixer", "tabSpec"}) {
            for (const QString &line : pageApartFromWork(tab(*root, name), *session_.instrument))
                apart << QLatin1String(name) + u' ' + line;
        }
        return apart;
    };

    qsizetype readsBeforeTheChoice = 0;
    bool chosen = false;
    // Queued as input is while the program is busy: the Reload's waits deliver none of it.
    QMetaObject::invokeMethod(
        root.get(),
        [&] {
            readsBeforeTheChoice = readsSent(*session_.instrument);
            session_.instrument->setReplyFault(Fault::None);
            chosen = QTest::qWaitFor([] { return kub::ted::comm::KeyboardCommunicatorTed::isAnswering(); })
                     && chooseZoneTone(*root, QStringLiteral("Stage selector"), kZone, to);
        },
        Qt::QueuedConnection);
    session_.instrument->clearLog();
    session_.instrument->setReplyFault(Fault::Silent, 1);
    button(stage, "reloadData")->click();
    QVERIFY(chosen);
    // The Reload's first read answered, its second lost, and nothing more asked before the choice.
    QCOMPARE(readsBeforeTheChoice, 2);
    QCOMPARE(session_.presenter->texts(), QStringList{"Communication Error"});
    session_.presenter->boxes.clear();
    QCOMPARE(playedTone(*session_.instrument, kZone), to);
    QCOMPARE(button(toneTab, "dataSelect")->text(), toneLabel(to));
    QCOMPARE(apartFromTheInstrument(), QStringList());

    session_.dialogs->row = areaOfTone(to);
    button(toneTab, "saveToMemory")->click();
    QCOMPARE(apartFromTheInstrument(), QStringList());
    const RootState held = workAreas(*session_.instrument);
    QWidget *part = mixerUnit(*root, kZone);
    QVERIFY(turnControl(part, PATCH_PART_CHO_SEND, stepped(controlValue(part, PATCH_PART_CHO_SEND), 5)));
    QVERIFY(!differences(held, workAreas(*session_.instrument)).isEmpty());
    QCOMPARE(apartFromTheInstrument(), QStringList());
    button(tab(*root, "tabMixer"), "undo")->click();
    QCOMPARE(differences(held, workAreas(*session_.instrument)), QStringList());
    QCOMPARE(apartFromTheInstrument(), QStringList());
    session_.dialogs->row = kWarmPadSplit;
    button(stage, "saveToMemory")->click();
    QCOMPARE(apartFromTheInstrument(), QStringList());
    QCOMPARE(session_.instrument->areaData(PS::Patch, PS::User, kWarmPadSplit),
             session_.instrument->areaData(PS::Patch, PS::Work, 0));
}

void TestParameterMarks::inputDuringAFirstChangesReadComesAfterIt_data()
{
    // What the user does while the read runs: zone 3 given "another tone" on the Stage Setting
    // page, "a second turn" of the level, or, the change being the press of a drag of the level
    // dial, the drag's "moves"
    QTest::addColumn<QString>("input");
    if (STAGE_EDIT_PART != 24)
        QSKIP("run by the twenty-fourth program");
    for (const char *input : {"another tone", "a second turn", "moves"})
        QTest::newRow(input) << input;
}

// A fresh start, replies 20 ms late, Tone Z3 showing "Not Selected": its level changed, the change
// reading the zone's tone first, and input given while that read runs. The input comes after the
// change is written, as an action of its own: the change lands on the tone it read, kept with it
// when the zone is given another tone (which plays its own level); a second turn is a step after
// the first; a drag's moves are part of the drag, one step back to the level the instrument held.
// Undo puts back what the instrument held before the change; the tab shows what it holds.
void TestParameterMarks::inputDuringAFirstChangesReadComesAfterIt()
{
    using kub::skpr::sysex::PsParam::Tone::TONE_TONE_LEVEL;
    QFETCH(QString, input);
    constexpr int kZone = 2;
    const auto root = startedRoot();
    QVERIFY(root && root->isInitialized());
    unlinkZones(*root);
    kub::ped::gui::ParameterEditorWidget *toneTab = tab(*root, kToneTabs[kZone]);
    QCOMPARE(button(toneTab, "dataSelect")->text(), QStringLiteral("Not Selected"));
    auto *dial = qobject_cast<QAbstractSlider *>(partWidget(editorOf(shownPage(toneTab), PS::Tone), TONE_TONE_LEVEL));
    QVERIFY(dial);
    const int tone = playedTone(*session_.instrument, kZone);
    const int other = toneAfter(tone, kZone, 5);
    const InstrumentKey level{PS::Tone, kZone, TONE_TONE_LEVEL, {}};
    const int heldLevel = workValues(*session_.instrument, {level}).first();
    const int changed = stepped(heldLevel, 4);
    const int turnedAgain = stepped(heldLevel, 8);
    const RootState held = workAreas(*session_.instrument);
    // The instrument apart from what it held only by the level.
    const auto levelApart = [&](int value) {
        const RootState now = workAreas(*session_.instrument);
        const QString key = kub::ted::data::PsDataContainer::makeKey(PS::Tone, TONE_TONE_LEVEL, {}, 0);
        QCOMPARE(differences(held, now),
                 QStringList{QStringLiteral("Work Tone %1 %2: %3 -> %4").arg(kZone).arg(key).arg(heldLevel).arg(value)});
    };
    session_.instrument->setReplyDelay(20);
    const auto inTime = qScopeGuard([this] { session_.instrument->setReplyDelay(0); });

    bool given = false;
    // Queued as input is while the program is busy: only a wait's end delivers it.
    QMetaObject::invokeMethod(
        root.get(),
        [&] {
            if (input == QLatin1String("another tone")) {
                given = chooseZoneTone(*root, QStringLiteral("Stage selector"), kZone, other);
            } else if (input == QLatin1String("a second turn")) {
                given = turnWidget(dial, turnedAgain);
            } else {
                for (int v = dial->value(); v != changed;)
                    dial->setValue(v += v < changed ? 1 : -1);
                given = true;
            }
        },
        Qt::QueuedConnection);
    if (input == QLatin1String("moves")) {
        dial->setSliderDown(true);
        dial->setSliderDown(false);
    } else {
        QVERIFY(turnWidget(dial, changed));
    }
    QCoreApplication::processEvents();
    QVERIFY(given);
    QCOMPARE(session_.presenter->texts(), QStringList());

    if (input == QLatin1String("another tone")) {
        // The zone plays the other tone as stored; the change is kept under the tone it was made on.
        QCOMPARE(playedTone(*session_.instrument, kZone), other);
        QCOMPARE(button(toneTab, "dataSelect")->text(), toneLabel(other));
        QCOMPARE(workValues(*session_.instrument, {level}),
                 storedValues(*session_.instrument, {level}, PS::User, areaOfTone(other)));
        QCOMPARE(pageApartFromWork(toneTab, *session_.instrument), QStringList());
        QVERIFY(chooseZoneTone(*root, QStringLiteral("Tone tab"), kZone, tone));
        QCOMPARE(button(toneTab, "dataSelect")->text(), u'!' + toneLabel(tone));
        QCOMPARE(workValues(*session_.instrument, {level}), QList<int>{changed});
        QCOMPARE(pageApartFromWork(toneTab, *session_.instrument), QStringList());
        return;
    }
    QCOMPARE(button(toneTab, "dataSelect")->text(), u'!' + toneLabel(tone));
    const bool twoSteps = input == QLatin1String("a second turn");
    levelApart(twoSteps ? turnedAgain : changed);
    QCOMPARE(pageApartFromWork(toneTab, *session_.instrument), QStringList());
    if (twoSteps) {
        button(toneTab, "undo")->click();
        levelApart(changed);
    }
    button(toneTab, "undo")->click();
    QCOMPARE(differences(held, workAreas(*session_.instrument)), QStringList());
    QCOMPARE(pageApartFromWork(toneTab, *session_.instrument), QStringList());
    QVERIFY(!button(toneTab, "undo")->isEnabled());
}

void TestParameterMarks::refusedChangeWritesNothing_data()
{
    QTest::addColumn<int>("zone");
    // On the page the tab shows at the start (a melody's): the level dial "dragged", its
    // "Default", or a "DSP click" on the effect's Enable
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("garbled"); // the replies to the change's read garbled
    if (STAGE_EDIT_PART != 24)
        QSKIP("run by the twenty-fourth program");
    for (const char *change : {"dragged", "DSP click"}) {
        QTest::addRow("Tone Z1, a drum kit: %s", change) << 0 << change << false;
        QTest::addRow("Tone Z2, a layer tone: %s", change) << 1 << change << false;
    }
    QTest::newRow("control: Tone Z1, a drum kit: Default") << 0 << "Default" << false;
    QTest::newRow("control: Tone Z3, its read garbled: dragged") << 2 << "dragged" << true;
    QTest::newRow("Tone Z3, its read garbled: DSP click") << 2 << "DSP click" << true;
}

// A fresh start on the demo's first stage setting, a tone tab showing "Not Selected" on a melody's
// page: a change there reads the zone's tone first. Where the zone plays a drum kit or a layer
// tone, the tab then shows that page and the change is refused without a box; where the read fails,
// with one. Either way nothing is written at any step, the tab keeps no step, every page shows what
// the instrument holds, and the Enable button the bypass the instrument runs: none.
void TestParameterMarks::refusedChangeWritesNothing()
{
    using kub::skpr::sysex::PsParam::Tone::TONE_TONE_LEVEL;
    QFETCH(int, zone);
    QFETCH(QString, change);
    QFETCH(bool, garbled);
    const auto root = startedRoot();
    QVERIFY(root && root->isInitialized());
    unlinkZones(*root);
    kub::ped::gui::ParameterEditorWidget *toneTab = tab(*root, kToneTabs[zone]);
    QCOMPARE(button(toneTab, "dataSelect")->text(), QStringLiteral("Not Selected"));
    QCOMPARE(shownPage(toneTab)->category, PS::Tone);
    auto *dial = qobject_cast<QAbstractSlider *>(partWidget(editorOf(shownPage(toneTab), PS::Tone), TONE_TONE_LEVEL));
    kub::ted::gui::DspEditorWidget *effect = toneDspPage(*root, zone);
    auto *enable = effect ? effect->findChild<QPushButton *>(QStringLiteral("enableButton")) : nullptr;
    QVERIFY(dial && enable);
    const RootState held = workAreas(*session_.instrument);

    if (garbled)
        session_.instrument->setReplyFault(platform::instrument::SimulatedInstrument::ReplyFault::Garbled);
    if (change == QLatin1String("dragged")) {
        dial->setSliderDown(true);
        for (int step = 0; step < 6; ++step)
            dial->setValue(dial->value() + (dial->value() < dial->maximum() ? 1 : -1));
        dial->setSliderDown(false);
    } else if (change == QLatin1String("Default")) {
        QVERIFY(triggerDefault(dial));
    } else {
        enable->click();
    }
    session_.instrument->setReplyFault(platform::instrument::SimulatedInstrument::ReplyFault::None);
    QCoreApplication::processEvents();
    QCOMPARE(session_.presenter->texts(), garbled ? QStringList{"Communication Error"} : QStringList());
    session_.presenter->boxes.clear();
    QCOMPARE(differences(held, workAreas(*session_.instrument)), QStringList());
    QVERIFY(!enable->isChecked());
    QVERIFY(!button(toneTab, "undo")->isEnabled());
    if (garbled) {
        QCOMPARE(button(toneTab, "dataSelect")->text(), QStringLiteral("Not Selected"));
        return;
    }
    QCOMPARE(shownPage(toneTab)->category, zone == 0 ? PS::Drum : PS::LayerTone);
    QCOMPARE(button(toneTab, "dataSelect")->text(), toneLabel(playedTone(*session_.instrument, zone)));
    QCOMPARE(pageApartFromWork(toneTab, *session_.instrument), QStringList());
}

// A fresh start, the instrument silent: a change on Tone Z3, which shows "Not Selected", is
// refused with one box, its question asked in passing lost to the silence. The instrument answers
// again, which the question asked again hears: the next change reads the zone's tone and is
// applied, one step back to what the instrument held.
void TestParameterMarks::changeAfterARefusedOneReads()
{
    using Fault = platform::instrument::SimulatedInstrument::ReplyFault;
    if (STAGE_EDIT_PART != 25)
        QSKIP("run by the twenty-fifth program");
    constexpr int kZone = 2;
    const auto root = startedRoot();
    QVERIFY(root && root->isInitialized());
    unlinkZones(*root);
    kub::ped::gui::ParameterEditorWidget *toneTab = tab(*root, kToneTabs[kZone]);
    const RootState held = workAreas(*session_.instrument);
    session_.instrument->setReplyFault(Fault::Silent);
    QCOMPARE(makeToneEdit(*root, QStringLiteral("Tone Z3 level")), kZone);
    QCoreApplication::processEvents();
    QCOMPARE(session_.presenter->texts(), QStringList{"Communication Error"});
    session_.presenter->boxes.clear();
    QCOMPARE(button(toneTab, "dataSelect")->text(), QStringLiteral("Not Selected"));
    QCOMPARE(differences(held, workAreas(*session_.instrument)), QStringList());

    // Answering again: the question asked in passing hears it, however long the instrument was
    // silent after the refused change ended.
    session_.instrument->setReplyFault(Fault::None);
    QTRY_VERIFY(kub::ted::comm::KeyboardCommunicatorTed::isAnswering());
    QCOMPARE(makeToneEdit(*root, QStringLiteral("Tone Z3 level")), kZone);
    QCoreApplication::processEvents();
    QCOMPARE(session_.presenter->texts(), QStringList());
    QCOMPARE(button(toneTab, "dataSelect")->text(), u'!' + toneLabel(playedTone(*session_.instrument, kZone)));
    QCOMPARE(differences(held, workAreas(*session_.instrument)).size(), 1);
    QCOMPARE(pageApartFromWork(toneTab, *session_.instrument), QStringList());
    button(toneTab, "undo")->click();
    QCOMPARE(differences(held, workAreas(*session_.instrument)), QStringList());
}

// Stage setting 0-6, an edit on Tone Z3, then 0-2 chosen with every tone read failing: the tone
// tabs each show "Not Selected" after one box for the one click, the edit kept under its tone.
void TestParameterMarks::choiceWhoseToneReadsFailShowsOneBox()
{
    if (STAGE_EDIT_PART != 25)
        QSKIP("run by the twenty-fifth program");
    constexpr int kZone = 2;
    const auto root = session_.rootWithStageSetting(6);
    QVERIFY(root && root->isInitialized());
    QCOMPARE(makeToneEdit(*root, QStringLiteral("Tone Z3 level")), kZone);
    {
        const auto broken = breakReadsOf(*session_.instrument, PS::Tone);
        QVERIFY(selectData(tab(*root, "tabPatch"), PS::Patch, PS::User, kWarmPadSplit));
    }
    QCoreApplication::processEvents();
    QCOMPARE(session_.presenter->texts(), QStringList{"Communication Error"});
    session_.presenter->boxes.clear();
    for (const char *toneTab : kToneTabs)
        QCOMPARE(button(tab(*root, toneTab), "dataSelect")->text(), QStringLiteral("Not Selected"));
}

// Every tab apart from the instrument, line by line ("tabMixer 1|PATCH_PART_VOLUME|0: 60, Work 98").
QStringList tabsApartFromWork(kub::ped::gui::ParameterEditorRootWidget &root, platform::instrument::SimulatedInstrument &instrument)
{
    QStringList apart;
    for (const char *name : kAllTabs)
        for (const QString &line : pageApartFromWork(tab(root, name), instrument))
            apart << QLatin1String(name) + u' ' + line;
    return apart;
}

// The keys of a stage setting's image that differ from another's, its copies of the zones' tones
// and their saved flags left out: a store writes them afresh from the tone tabs.
QStringList stageKeysApart(const QByteArray &a, const QByteArray &b)
{
    static const QRegularExpression copy(QStringLiteral("\\|PATCH_(TONE|LAYERTONE|DRUM)_|\\|PATCH_ETC_ZONE_(TONE|ARP)DATA_SAVED\\|"));
    QStringList apart = keysApart(PS::Patch, a, b);
    apart.removeIf([](const QString &key) { return copy.match(key).hasMatch(); });
    return apart;
}

void TestParameterMarks::firstStageChangeReadsTheStageSetting_data()
{
    QTest::addColumn<QString>("value"); // see tabValue()
    // The read before the change: "answered", its first reply "lost", or the instrument "silent"
    QTest::addColumn<QString>("reads");
    if (STAGE_EDIT_PART != 26)
        QSKIP("run by the twenty-sixth program");
    for (const char *value : {"Stage zone 1 pan", "Mixer part 2 volume", "System Setting master volume"})
        for (const char *reads : {"answered", "lost", "silent"})
            QTest::addRow("%s, %s", value, reads) << value << reads;
}

// A fresh start, the Stage Setting tab "Not Selected" (the Mixer and the System Setting tab show
// their first data, not the instrument's): a value of the stage setting changed first on the
// Stage Setting, Mixer or System Setting page. The change reads the stage setting the instrument
// plays first: the Stage Setting tab names it, marked, every page shows what the instrument holds
// with the user's value over it, and the instrument's Work areas differ only by that value; Undo
// puts back what was read, Redo the change; away and back the stage setting comes back marked with
// it, and a Stage Store into its own area stores that change alone. Where the read gets no answer
// the change is refused with one box: the tabs and the instrument as they were, nothing sent.
void TestParameterMarks::firstStageChangeReadsTheStageSetting()
{
    using Fault = platform::instrument::SimulatedInstrument::ReplyFault;
    QFETCH(QString, value);
    QFETCH(QString, reads);
    const auto root = startedRoot();
    QVERIFY(root && root->isInitialized());
    unlinkZones(*root);
    kub::ped::gui::ParameterEditorWidget *stage = tab(*root, "tabPatch");
    QCOMPARE(button(stage, "dataSelect")->text(), QStringLiteral("Not Selected"));
    const int played = session_.instrument->value(PS::Spec, PS::Work, 0, kub::skpr::sysex::PsParam::Spec::SPEC_PATCH_NUMBER, {}, 0);
    const TabValue turned = tabValue(value);
    const QString key = kub::ted::data::PsDataContainer::makeKey(turned.key.category, turned.key.psId, turned.key.block, 0);
    const RootState before = rootState(*root, *session_.instrument);
    const RootState held = workAreas(*session_.instrument);

    if (reads == QLatin1String("lost"))
        session_.instrument->failReplies(1);
    if (reads == QLatin1String("silent"))
        session_.instrument->setReplyFault(Fault::Silent);
    session_.instrument->clearLog();
    QVERIFY(turned.turn(*root, 9));
    session_.instrument->setReplyFault(Fault::None);
    session_.instrument->failReplies(0);
    QCoreApplication::processEvents();
    if (reads != QLatin1String("answered")) {
        QCOMPARE(session_.presenter->texts(), QStringList{"Communication Error"});
        session_.presenter->boxes.clear();
        QCOMPARE(button(stage, "dataSelect")->text(), QStringLiteral("Not Selected"));
        QCOMPARE(differences(before, rootState(*root, *session_.instrument)), QStringList());
        return;
    }
    QCOMPARE(session_.presenter->texts(), QStringList());
    // Each zone's tone tab followed the stage setting read once (its read begins with the zone's
    // timbre; the zone's tone number came with the stage setting), and the change asked the
    // instrument no value twice.
    const QString zoneTimbreRead = QStringLiteral("R%1:%2").arg(int(PS::Tone)).arg(
        int(kub::skpr::sysex::PsParam::Tone::TONE_TONE_KEYON_TIMBRE_TYPE));
    QCOMPARE(tokens(session_.instrument->log()).count(zoneTimbreRead), 4);
    QCOMPARE(repeatedRequests(session_.instrument->log()), QStringList());
    const QString label = u'!' + kub::skpr::data::currentKeyboardInfo->dataNumberText(PS::Patch, PS::User, played);
    QCOMPARE(button(stage, "dataSelect")->text(), label);
    QCOMPARE(tabsApartFromWork(*root, *session_.instrument), QStringList());
    const QStringList changed = differences(held, workAreas(*session_.instrument));
    QVERIFY2(changed.size() == 1 && changed.first().startsWith(QStringLiteral("Work Patch ") + key + u':'),
             qPrintable(changed.join(u'\n')));
    const RootState edited = rootState(*root, *session_.instrument);
    const RootState editedWork = workAreas(*session_.instrument);

    button(tab(*root, turned.tab), "undo")->click();
    QCOMPARE(differences(held, workAreas(*session_.instrument)), QStringList());
    QCOMPARE(tabsApartFromWork(*root, *session_.instrument), QStringList());
    button(tab(*root, turned.tab), "redo")->click();
    QCOMPARE(differences(edited, rootState(*root, *session_.instrument)), QStringList());

    QVERIFY(selectData(stage, PS::Patch, PS::User, kWarmPadSplit));
    QVERIFY(selectData(stage, PS::Patch, PS::User, played));
    QCOMPARE(button(stage, "dataSelect")->text(), label);
    QCOMPARE(differences(editedWork, workAreas(*session_.instrument)), QStringList());
    QCOMPARE(tabsApartFromWork(*root, *session_.instrument), QStringList());

    const QByteArray stored = session_.instrument->areaData(PS::Patch, PS::User, played);
    session_.dialogs->row = played;
    button(stage, "saveToMemory")->click();
    QCOMPARE(session_.presenter->texts(), QStringList());
    QCOMPARE(stageKeysApart(stored, session_.instrument->areaData(PS::Patch, PS::User, played)), QStringList{key});
}

void TestParameterMarks::lostReadBackFilesNothingUnderTheStageSettingLeft_data()
{
    QTest::addColumn<QString>("stageEdit"); // a value of the stage setting edited first (see tabValue()), or none
    QTest::addColumn<QString>("toneEdit");  // see makeToneEdit()
    if (STAGE_EDIT_PART != 27 && STAGE_EDIT_PART != 31)
        QSKIP("run by the twenty-seventh and thirty-first programs");
    if (STAGE_EDIT_PART == 27)
        QTest::newRow("Tone Z3 level") << QString() << "Tone Z3 level";
    else
        QTest::newRow("Mixer part 2 volume and Tone Z3 cutoff") << "Mixer part 2 volume" << "Tone Z3 cutoff";
}

// "0-2" read, Tone Z3's level (or a key split's cutoff) edited, and a value of the stage setting
// where the row says; "0-6" chosen, its read-back lost: one box, the Stage Setting tab and every
// tone tab "Not Selected" (the instrument plays 0-6, which no tab read). A Tone Z3 change reads the
// tone 0-6 gives zone 3 and lands on it, announced to no page that shows no stage setting read.
// 0-4, then 0-2 again: every tab and the instrument's Work areas are those 0-2 was left with (zone
// 3 its tone with the edit, every zone its sends), a Stage Store into 0-2 stores them, and the
// change on 0-6's tone stays with that tone.
void TestParameterMarks::lostReadBackFilesNothingUnderTheStageSettingLeft()
{
    using kub::skpr::sysex::PsParam::Spec::SPEC_PATCH_NUMBER;
    QFETCH(QString, stageEdit);
    QFETCH(QString, toneEdit);
    constexpr int kZone = 2;
    constexpr int kLeftFor = 6;
    const auto root = session_.rootWithStageSetting(kWarmPadSplit);
    QVERIFY(root && root->isInitialized());
    unlinkZones(*root);
    kub::ped::gui::ParameterEditorWidget *stage = tab(*root, "tabPatch");
    kub::ped::gui::ParameterEditorWidget *toneTab = tab(*root, kToneTabs[kZone]);
    if (!stageEdit.isEmpty())
        QVERIFY(tabValue(stageEdit).turn(*root, 7));
    QCOMPARE(makeToneEdit(*root, toneEdit), kZone);
    const int warmPadTone = playedTone(*session_.instrument, kZone);
    const RootState left = rootState(*root, *session_.instrument);

    session_.instrument->failRequestsOf(PS::Spec, SPEC_PATCH_NUMBER, 1);
    QVERIFY(!selectData(stage, PS::Patch, PS::User, kLeftFor));
    session_.instrument->failRequestsOf(PS::Spec, SPEC_PATCH_NUMBER, 0);
    QCOMPARE(session_.presenter->texts(), QStringList{"Communication Error"});
    session_.presenter->boxes.clear();
    for (const char *name : {"tabPatch", "tabTone1", "tabTone2", "tabTone3", "tabTone4"})
        QCOMPARE(button(tab(*root, name), "dataSelect")->text(), QStringLiteral("Not Selected"));
    // The instrument heard again, by a read the user asks for on a tab that holds no zone's tone.
    button(tab(*root, "tabSpec"), "reloadData")->click();

    const int otherTone = playedTone(*session_.instrument, kZone);
    QVERIFY(otherTone != warmPadTone);
    session_.instrument->clearLog();
    QCOMPARE(makeToneEdit(*root, QStringLiteral("Tone Z3 level")), kZone);
    QCOMPARE(button(toneTab, "dataSelect")->text(), u'!' + toneLabel(otherTone));
    QCOMPARE(button(stage, "dataSelect")->text(), QStringLiteral("Not Selected"));
    // Only the tone, its stage setting and its mark are read: nothing of the zone's units.
    const QStringList asked = tokens(session_.instrument->log()).filter(QRegularExpression(QStringLiteral("^R")));
    QVERIFY2(asked.filter(QStringLiteral("R2:")).size() == 1, qPrintable(asked.join(u' ')));
    const QMap<QString, RootState::Image> otherToneEdited = zoneImages(workAreas(*session_.instrument), kZone);

    QVERIFY(selectData(stage, PS::Patch, PS::User, 4));
    QVERIFY(selectData(stage, PS::Patch, PS::User, kWarmPadSplit));
    QCOMPARE(session_.presenter->texts(), QStringList());
    QCOMPARE(button(toneTab, "dataSelect")->text(), u'!' + toneLabel(warmPadTone));
    // (The System Setting tab shows the number of the stage setting played as it last read it.)
    QStringList apart = differences(left, rootState(*root, *session_.instrument));
    apart.removeIf([](const QString &line) { return line.startsWith(QLatin1String("tabSpec Spec 0 |SPEC_PATCH_NUMBER|")); });
    QVERIFY2(apart.isEmpty(), qPrintable(apart.join(u'\n')));

    const RootState comeBack = workAreas(*session_.instrument);
    session_.dialogs->row = kWarmPadSplit;
    button(stage, "saveToMemory")->click();
    QCOMPARE(session_.presenter->texts(), QStringList());
    QCOMPARE(differences(comeBack, workAreas(*session_.instrument)), QStringList());
    QCOMPARE(session_.instrument->areaData(PS::Patch, PS::User, kWarmPadSplit),
             session_.instrument->areaData(PS::Patch, PS::Work, 0));

    QVERIFY(chooseZoneTone(*root, QStringLiteral("Tone tab"), kZone, otherTone));
    QCOMPARE(button(toneTab, "dataSelect")->text(), u'!' + toneLabel(otherTone));
    QCOMPARE(imagesApart(otherToneEdited, zoneImages(workAreas(*session_.instrument), kZone)), QStringList());
}

void TestParameterMarks::zoneCopiesStayAsTheStageSettingHoldsThem_data()
{
    // How the tone tabs come to show no tone: "Tone Z4 Reload" with its bulk read "garbled" or
    // "silent", or a "Stage Reload" of the stage setting the panel chose with every tone read
    // garbled
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("fault");
    // What writes the stage setting, a pan edited and 0-0 chosen and 0-2 again before: a "store",
    // or a "save and load" of a file
    QTest::addColumn<QString>("written");
    if (STAGE_EDIT_PART != 28 && STAGE_EDIT_PART != 29)
        QSKIP("run by the twenty-eighth and twenty-ninth programs");
    const char *written = STAGE_EDIT_PART == 28 ? "store" : "save and load";
    for (const char *fault : {"garbled", "silent"})
        QTest::addRow("Tone Z4 Reload, %s, %s", fault, written) << "Tone Z4 Reload" << fault << written;
    QTest::addRow("Stage Reload, garbled, %s", written) << "Stage Reload" << "garbled" << written;
    if (STAGE_EDIT_PART == 28)
        QTest::newRow("control: no fault, store") << "none" << "none" << "store";
}

// "0-2" stored with a copy of each zone's tone, zone 4's edited (its level apart from the stored
// tone's). A tone tab's read of its zone then fails ("Not Selected"), or every tone tab's. What the
// stage setting holds of those zones stays as stored: with a pan edited, the stage setting's entry
// taken away and brought back plays each zone's copy, and a Stage Store over 0-2 (or a Stage Save,
// its file loaded) keeps every zone's saved flag and copy, only the pan apart.
void TestParameterMarks::zoneCopiesStayAsTheStageSettingHoldsThem()
{
    using namespace kub::skpr::sysex::PsParam;
    QFETCH(QString, road);
    QFETCH(QString, fault);
    QFETCH(QString, written);
    constexpr int kZone = 3;
    const auto root = session_.rootWithStageSetting(kWarmPadSplit);
    QVERIFY(root && root->isInitialized());
    unlinkZones(*root);
    kub::ped::gui::ParameterEditorWidget *stage = tab(*root, "tabPatch");
    QCOMPARE(makeToneEdit(*root, QStringLiteral("Tone Z4 level")), kZone);
    session_.dialogs->row = kWarmPadSplit;
    button(stage, "saveToMemory")->click();
    QCOMPARE(session_.presenter->texts(), QStringList());
    const QByteArray stored = session_.instrument->areaData(PS::Patch, PS::User, kWarmPadSplit);
    const InstrumentKey copiedLevel{PS::Patch, 0, Patch::PATCH_TONE_LEVEL, {quint16(kZone)}};
    const InstrumentKey toneLevel{PS::Tone, 0, Tone::TONE_TONE_LEVEL, {}};
    const int copied = storedValues(*session_.instrument, {copiedLevel}, PS::User, kWarmPadSplit).first();
    QVERIFY(copied != storedValues(*session_.instrument, {toneLevel}, PS::User, areaOfTone(playedTone(*session_.instrument, kZone))).first());

    if (road == QLatin1String("Tone Z4 Reload")) {
        if (fault == QLatin1String("garbled")) {
            const auto broken = breakReadsOf(*session_.instrument, PS::Tone);
            button(tab(*root, kToneTabs[kZone]), "reloadData")->click();
        } else {
            session_.instrument->bulk().setSilent(true);
            kub::skpr::comm::BulkDumpCommand::setDefaultStepTimeout(100);
            button(tab(*root, kToneTabs[kZone]), "reloadData")->click();
            session_.instrument->bulk().setSilent(false);
            kub::skpr::comm::BulkDumpCommand::setDefaultStepTimeout(kub::skpr::comm::BulkDumpCommand::kDefaultStepTimeoutMs);
        }
    } else if (road == QLatin1String("Stage Reload")) {
        QVERIFY(selectData(stage, PS::Patch, PS::User, kOtherStageSetting));
        session_.instrument->selectStageSetting(kWarmPadSplit);
        const auto broken = breakReadsOf(*session_.instrument, PS::Tone);
        button(stage, "reloadData")->click();
    }
    QCoreApplication::processEvents();
    QCOMPARE(session_.presenter->texts().size(), road == QLatin1String("none") ? 0 : 1);
    session_.presenter->boxes.clear();
    if (road != QLatin1String("none"))
        QCOMPARE(button(tab(*root, kToneTabs[kZone]), "dataSelect")->text(), QStringLiteral("Not Selected"));
    QCOMPARE(button(stage, "dataSelect")->text(),
             kub::skpr::data::currentKeyboardInfo->dataNumberText(PS::Patch, PS::User, kWarmPadSplit));

    QVERIFY(turnZonePan(*root));
    QVERIFY(selectData(stage, PS::Patch, PS::User, kOtherStageSetting));
    QVERIFY(selectData(stage, PS::Patch, PS::User, kWarmPadSplit));
    QCOMPARE(session_.presenter->texts(), QStringList());
    QCOMPARE(workValues(*session_.instrument, {{PS::Tone, kZone, Tone::TONE_TONE_LEVEL, {}}}), QList<int>{copied});
    const QStringList panned{kub::ted::data::PsDataContainer::makeKey(PS::Patch, Patch::PATCH_PART_PAN, {0}, 0)};
    if (written == QLatin1String("store")) {
        button(stage, "saveToMemory")->click();
        QCOMPARE(session_.presenter->texts(), QStringList());
        QCOMPARE(keysApart(PS::Patch, stored, session_.instrument->areaData(PS::Patch, PS::User, kWarmPadSplit)), panned);
        return;
    }
    button(stage, "saveToFile")->click();
    QCOMPARE(session_.presenter->texts(), QStringList());
    auto file = kub::skpr::data::DataCategory::fromCategoryId(PS::Patch)->createFile().dynamicCast<kub::skpr::file::KtFile>();
    QVERIFY(file && file->load(session_.dialogs->savePath) == 0);
    QByteArray body;
    for (const kub::skpr::file::KtFile::Entry &entry : file->entries())
        if (entry.id == PS::Patch)
            body = entry.body;
    QCOMPARE(keysApart(PS::Patch, stored, body), panned);
    QVERIFY(selectData(stage, PS::Patch, PS::User, kOtherStageSetting));
    button(stage, "loadFromFile")->click();
    QCOMPARE(session_.presenter->texts(), QStringList());
    QCOMPARE(workValues(*session_.instrument, {{PS::Tone, kZone, Tone::TONE_TONE_LEVEL, {}}}), QList<int>{copied});
}

void TestParameterMarks::unknownZoneCopyRefusesTheStoreAndSave_data()
{
    QTest::addColumn<QString>("written"); // "store" or "save"
    if (STAGE_EDIT_PART != 27)
        QSKIP("run by the twenty-seventh program");
    QTest::newRow("store") << "store";
    QTest::newRow("save") << "save";
}

// "0-2" read; Tone Z3 given another tone on its own tab, every read of a tone failing from then
// on: the tab and the Stage Setting tab show "Not Selected", and zone 3 plays a tone of which 0-2
// holds no copy, whose data no tab read. The stage setting read again, a Stage Store or Save would
// write some other tone's data as the zone's copy, or none: it is refused with one box, nothing
// sent, no file written.
void TestParameterMarks::unknownZoneCopyRefusesTheStoreAndSave()
{
    QFETCH(QString, written);
    constexpr int kZone = 2;
    const auto root = session_.rootWithStageSetting(kWarmPadSplit);
    QVERIFY(root && root->isInitialized());
    kub::ped::gui::ParameterEditorWidget *stage = tab(*root, "tabPatch");
    const auto broken = breakReadsOf(*session_.instrument, PS::Tone);
    QVERIFY(!selectData(tab(*root, kToneTabs[kZone]), PS::Tone, PS::User, kStoredUserMelody));
    QCOMPARE(session_.presenter->texts(), QStringList{"Communication Error"});
    session_.presenter->boxes.clear();
    QCOMPARE(button(tab(*root, kToneTabs[kZone]), "dataSelect")->text(), QStringLiteral("Not Selected"));
    // The zone's sends on the stage setting's pages are unknown with its tone: the Stage Setting
    // tab reads the stage setting again, its zones' tones still unreadable (one box for the
    // Reload).
    QCOMPARE(button(stage, "dataSelect")->text(), QStringLiteral("Not Selected"));
    button(stage, "reloadData")->click();
    QCOMPARE(session_.presenter->texts(), QStringList{"Communication Error"});
    session_.presenter->boxes.clear();
    QVERIFY(button(stage, "dataSelect")->text().endsWith(QLatin1String("0-2")));
    const QByteArray stored = session_.instrument->areaData(PS::Patch, PS::User, kStoreArea);
    session_.dialogs->row = kStoreArea;
    session_.instrument->clearLog();
    button(stage, written == QLatin1String("store") ? "saveToMemory" : "saveToFile")->click();
    QCOMPARE(session_.presenter->texts(), QStringList{"Communication Error"});
    session_.presenter->boxes.clear();
    QCOMPARE(session_.instrument->areaData(PS::Patch, PS::User, kStoreArea), stored);
    QVERIFY(!QFile::exists(session_.dialogs->savePath));
}

// "0-2" read, a Mixer volume edited (kept in 0-2's entry when the stage setting's Reload then
// fails: "Not Selected"). Tone Z3, which still shows the tone it read, edited meanwhile; then a
// Mixer change reads the stage setting first and brings 0-2's entry back, its zone 3 copy from
// before the tone's edit. The tone's newer edit stays kept under the tone: chosen on its tab, it
// comes back whole.
void TestParameterMarks::toneEditWhileTheStageSettingIsUnreadOutlastsItsEntry()
{
    if (STAGE_EDIT_PART != 27)
        QSKIP("run by the twenty-seventh program");
    constexpr int kZone = 2;
    const auto root = session_.rootWithStageSetting(kWarmPadSplit);
    QVERIFY(root && root->isInitialized());
    unlinkZones(*root);
    kub::ped::gui::ParameterEditorWidget *stage = tab(*root, "tabPatch");
    kub::ped::gui::ParameterEditorWidget *toneTab = tab(*root, kToneTabs[kZone]);
    QVERIFY(tabValue(QStringLiteral("Mixer part 2 volume")).turn(*root, 7));
    {
        const auto broken = breakReadsOf(*session_.instrument, PS::Patch);
        button(stage, "reloadData")->click();
    }
    QCOMPARE(session_.presenter->texts(), QStringList{"Communication Error"});
    session_.presenter->boxes.clear();
    QCOMPARE(button(stage, "dataSelect")->text(), QStringLiteral("Not Selected"));
    const int tone = playedTone(*session_.instrument, kZone);
    QCOMPARE(makeToneEdit(*root, QStringLiteral("Tone Z3 level")), kZone);
    QCOMPARE(button(toneTab, "dataSelect")->text(), u'!' + toneLabel(tone));
    const QMap<QString, RootState::Image> toneEdited = zoneImages(workAreas(*session_.instrument), kZone);

    QVERIFY(tabValue(QStringLiteral("Mixer part 3 volume")).turn(*root, 5));
    QCOMPARE(session_.presenter->texts(), QStringList());
    QCOMPARE(button(stage, "dataSelect")->text(), QStringLiteral("!0-2"));
    QCOMPARE(tabsApartFromWork(*root, *session_.instrument), QStringList());

    QVERIFY(selectData(stage, PS::Patch, PS::User, kOtherStageSetting));
    QVERIFY(chooseZoneTone(*root, QStringLiteral("Tone tab"), kZone, tone));
    QCOMPARE(button(toneTab, "dataSelect")->text(), u'!' + toneLabel(tone));
    QCOMPARE(imagesApart(toneEdited, zoneImages(workAreas(*session_.instrument), kZone)), QStringList());
}

void TestParameterMarks::lostFollowStoresNoUnreadCopy_data()
{
    QTest::addColumn<QString>("road"); // where zone 3 is given its tone (see chooseZoneTone)
    // What reads the stage setting again once the instrument answers: a "Stage Reload", or the
    // first change of a "Stage" or "Mixer" value
    QTest::addColumn<QString>("read");
    QTest::addColumn<bool>("lost"); // one reply of Tone Z3's follow lost
    if (STAGE_EDIT_PART != 30)
        QSKIP("run by the thirtieth program");
    for (const char *read : {"Stage Reload", "Stage", "Mixer", "0-2 chosen"})
        QTest::addRow("Stage selector, %s", read) << "Stage selector" << read << true;
    QTest::newRow("Mixer selector, Stage Reload") << "Mixer selector" << "Stage Reload" << true;
    QTest::newRow("control: Stage selector, Stage Reload, answered") << "Stage selector" << "Stage Reload" << false;
}

// "0-2" read; zone 3 given another user melody, one reply of its tone tab's follow lost: one box,
// Tone Z3 and the Stage Setting tab "Not Selected". Once the instrument answers, the stage setting
// is read again (its Reload, or a change that reads it first), a pan changed, 0-4 chosen and 0-2
// again: zone 3 plays what it played, and a Stage Store into 0-2 either stores a copy of the
// zone that plays it when recalled, or is refused with one box, nothing stored.
void TestParameterMarks::lostFollowStoresNoUnreadCopy()
{
    using namespace kub::skpr::sysex::PsParam;
    QFETCH(QString, road);
    QFETCH(QString, read);
    QFETCH(bool, lost);
    constexpr int kZone = 2;
    const auto root = session_.rootWithStageSetting(kWarmPadSplit);
    QVERIFY(root && root->isInitialized());
    unlinkZones(*root);
    kub::ped::gui::ParameterEditorWidget *stage = tab(*root, "tabPatch");
    kub::ped::gui::ParameterEditorWidget *toneTab = tab(*root, kToneTabs[kZone]);
    const int to = kub::ted::gui::toneNumberOfSelection(false, PS::Melody, kChosenUserMelody, kZone);
    QVERIFY(to != playedTone(*session_.instrument, kZone));
    if (lost)
        session_.instrument->failRequestsOf(PS::Patch, Patch::PATCH_PART_TONE_NUM, 1);
    QVERIFY(chooseZoneTone(*root, road, kZone, to));
    session_.instrument->failRequestsOf(PS::Patch, Patch::PATCH_PART_TONE_NUM, 0);
    QCoreApplication::processEvents();
    QCOMPARE(session_.presenter->texts(), lost ? QStringList{"Communication Error"} : QStringList());
    session_.presenter->boxes.clear();
    QCOMPARE(button(toneTab, "dataSelect")->text(), lost ? QStringLiteral("Not Selected") : toneLabel(to));

    QTRY_VERIFY(kub::ted::comm::KeyboardCommunicatorTed::isAnswering());
    if (read == QLatin1String("Stage Reload"))
        button(stage, "reloadData")->click();
    else if (read == QLatin1String("0-2 chosen"))
        QVERIFY(selectData(stage, PS::Patch, PS::User, kWarmPadSplit));
    else
        QVERIFY(tabValue(read == QLatin1String("Stage") ? QStringLiteral("Stage zone 3 transpose")
                                                         : QStringLiteral("Mixer part 2 volume"))
                    .turn(*root, 3));
    QCOMPARE(session_.presenter->texts(), QStringList());
    const QMap<QString, RootState::Image> played = zoneImages(workAreas(*session_.instrument), kZone);
    QVERIFY(turnZonePan(*root));
    QVERIFY(selectData(stage, PS::Patch, PS::User, kPanelStageSetting));
    QVERIFY(selectData(stage, PS::Patch, PS::User, kWarmPadSplit));
    QCOMPARE(session_.presenter->texts(), QStringList());
    QCOMPARE(playedTone(*session_.instrument, kZone), to);
    QCOMPARE(imagesApart(played, zoneImages(workAreas(*session_.instrument), kZone)), QStringList());

    const QByteArray before = session_.instrument->areaData(PS::Patch, PS::User, kWarmPadSplit);
    session_.dialogs->row = kWarmPadSplit;
    button(stage, "saveToMemory")->click();
    const QStringList boxes = session_.presenter->texts();
    session_.presenter->boxes.clear();
    if (!boxes.isEmpty()) {
        QCOMPARE(boxes, QStringList{"Communication Error"});
        QCOMPARE(session_.instrument->areaData(PS::Patch, PS::User, kWarmPadSplit), before);
        return;
    }
    // Recalled, the stored stage setting plays what the zone played.
    session_.instrument->selectStageSetting(kWarmPadSplit);
    QCOMPARE(imagesApart(played, zoneImages(workAreas(*session_.instrument), kZone)), QStringList());
}

void TestParameterMarks::changeWaitingOutAReloadReadsFirst_data()
{
    QTest::addColumn<QString>("reload"); // the tab whose Reload runs: "tabPatch" or "tabMixer"
    QTest::addColumn<int>("lostReply");  // the Reload's reply lost, counted from 1; 0 for none
    QTest::addColumn<QString>("value");  // changed while the Reload waits (see tabValue())
    if (STAGE_EDIT_PART != 31)
        QSKIP("run by the thirty-first program");
    QTest::newRow("Stage Reload, 2nd reply lost") << "tabPatch" << 2 << "Stage zone 1 pan";
    QTest::newRow("Mixer Reload, 3rd reply lost") << "tabMixer" << 3 << "Mixer part 2 volume";
    QTest::newRow("Mixer Reload, 4th reply lost") << "tabMixer" << 4 << "Mixer part 2 volume";
    QTest::newRow("control: Stage Reload, answered") << "tabPatch" << 0 << "Stage zone 1 pan";
}

// "0-2" read, replies 20 ms late: a Reload that loses one reply (one box, the Stage Setting tab
// "Not Selected"), and a value of the stage setting changed while it waits, given once the
// instrument answers again. The change comes after the Reload, as an action of its own: it reads
// the stage setting first and is kept with "!", its Undo putting back what the instrument held,
// its Redo the change, and 0-0 and 0-2 again bring it back.
void TestParameterMarks::changeWaitingOutAReloadReadsFirst()
{
    using Fault = platform::instrument::SimulatedInstrument::ReplyFault;
    QFETCH(QString, reload);
    QFETCH(int, lostReply);
    QFETCH(QString, value);
    const auto root = session_.rootWithStageSetting(kWarmPadSplit);
    QVERIFY(root && root->isInitialized());
    unlinkZones(*root);
    kub::ped::gui::ParameterEditorWidget *stage = tab(*root, "tabPatch");
    const TabValue turned = tabValue(value);
    const RootState held = workAreas(*session_.instrument);
    session_.instrument->setReplyDelay(20);
    const auto inTime = qScopeGuard([this] { session_.instrument->setReplyDelay(0); });

    bool heard = false;
    bool given = false;
    // Queued as input is while the program is busy: only the end of a wait delivers it.
    QMetaObject::invokeMethod(
        root.get(),
        [&] {
            session_.instrument->setReplyDelay(0);
            session_.instrument->failReplies(0);
            heard = QTest::qWaitFor([] { return kub::ted::comm::KeyboardCommunicatorTed::isAnswering(); });
            given = turned.turn(*root, 9);
        },
        Qt::QueuedConnection);
    if (lostReply > 0)
        session_.instrument->setReplyFault(Fault::None, lostReply - 1, [this] { session_.instrument->failReplies(1); });
    button(tab(*root, qPrintable(reload)), "reloadData")->click();
    session_.instrument->setReplyFault(Fault::None);
    QCoreApplication::processEvents();
    QVERIFY(heard && given);
    QCOMPARE(session_.presenter->texts(), lostReply > 0 ? QStringList{"Communication Error"} : QStringList());
    session_.presenter->boxes.clear();

    const RootState changed = workAreas(*session_.instrument);
    QCOMPARE(differences(held, changed).size(), 1);
    QCOMPARE(button(stage, "dataSelect")->text(), QStringLiteral("!0-2"));
    QCOMPARE(tabsApartFromWork(*root, *session_.instrument), QStringList());
    button(tab(*root, turned.tab), "undo")->click();
    QCOMPARE(differences(held, workAreas(*session_.instrument)), QStringList());
    button(tab(*root, turned.tab), "redo")->click();
    QCOMPARE(differences(changed, workAreas(*session_.instrument)), QStringList());
    QVERIFY(selectData(stage, PS::Patch, PS::User, kOtherStageSetting));
    QVERIFY(selectData(stage, PS::Patch, PS::User, kWarmPadSplit));
    QCOMPARE(button(stage, "dataSelect")->text(), QStringLiteral("!0-2"));
    QCOMPARE(differences(changed, workAreas(*session_.instrument)), QStringList());
    QCOMPARE(session_.presenter->texts(), QStringList());
}

void TestParameterMarks::failedToneChoiceLeavesNoPageApart_data()
{
    // The reply of the choice that comes late, counted from 1: the switch's read-back (2), or the
    // first after it (3); 0 for none
    QTest::addColumn<int>("lateReply");
    QTest::addColumn<bool>("kept"); // Tone Z4 keeps edits of the tone chosen
    if (STAGE_EDIT_PART != 32)
        QSKIP("run by the thirty-second program");
    for (const bool kept : {false, true}) {
        const char *edits = kept ? ", its edits kept" : "";
        QTest::addRow("read-back late%s", edits) << 2 << kept;
        QTest::addRow("reply after the read-back late%s", edits) << 3 << kept;
    }
    QTest::newRow("control: answered, its edits kept") << 0 << true;
}

// "0-0": zone 3's part copied and pasted on zone 4 (Tone Z4 "!" on zone 3's tone, with zone 3's
// sends), then, where the row says, kept under that tone by another tone chosen on Tone Z4. "0-2";
// Tone Z4 given zone 3's tone on its tab, one reply late: one box. Every page shows what the
// instrument holds, or "Not Selected" (the Mixer's values go with the Stage Setting tab's), and
// the tone's kept edits stay kept: chosen again, they come back.
void TestParameterMarks::failedToneChoiceLeavesNoPageApart()
{
    using Fault = platform::instrument::SimulatedInstrument::ReplyFault;
    QFETCH(int, lateReply);
    QFETCH(bool, kept);
    constexpr int kZone = 3;
    const auto root = session_.rootWithStageSetting(kOtherStageSetting);
    QVERIFY(root && root->isInitialized());
    unlinkZones(*root);
    kub::ped::gui::ParameterEditorWidget *stage = tab(*root, "tabPatch");
    kub::ped::gui::ParameterEditorWidget *toneTab = tab(*root, kToneTabs[kZone]);
    const int tone = playedTone(*session_.instrument, 2);
    QVERIFY(QMetaObject::invokeMethod(zoneUnit(*root, 2), "copyCurrentPart"));
    QVERIFY(QMetaObject::invokeMethod(zoneUnit(*root, kZone), "pasteCurrentPart"));
    QCoreApplication::processEvents();
    QCOMPARE(button(toneTab, "dataSelect")->text(), u'!' + toneLabel(tone));
    if (kept)
        QVERIFY(chooseZoneTone(*root, QStringLiteral("Tone tab"), kZone, toneAfter(tone, kZone, 1)));
    QVERIFY(selectData(stage, PS::Patch, PS::User, kWarmPadSplit));
    QCOMPARE(session_.presenter->texts(), QStringList());

    if (lateReply > 0)
        session_.instrument->setReplyFault(Fault::None, lateReply - 1,
                                           [this] { session_.instrument->setReplyDelay(kLateReplyMs); });
    const bool chosen = chooseZoneTone(*root, QStringLiteral("Tone tab"), kZone, tone);
    session_.instrument->setReplyDelay(0);
    session_.instrument->setReplyFault(Fault::None);
    QCOMPARE(chosen, lateReply == 0);
    // The late replies in.
    QTest::qWait(2 * kLateReplyMs);
    QCOMPARE(session_.presenter->texts(), lateReply > 0 ? QStringList{"Communication Error"} : QStringList());
    session_.presenter->boxes.clear();
    QCOMPARE(playedTone(*session_.instrument, kZone), tone);
    const QList<QPair<const char *, const char *>> pages{
        {"tabPatch", "tabPatch"}, {"tabMixer", "tabPatch"}, {kToneTabs[kZone], kToneTabs[kZone]}};
    for (const auto &[page, labelled] : pages) {
        if (button(tab(*root, labelled), "dataSelect")->text() != QLatin1String("Not Selected"))
            QCOMPARE(pageApartFromWork(tab(*root, page), *session_.instrument), QStringList());
    }
    if (!kept)
        return;
    QTRY_VERIFY(kub::ted::comm::KeyboardCommunicatorTed::isAnswering());
    if (lateReply > 0)
        QVERIFY(chooseZoneTone(*root, QStringLiteral("Tone tab"), kZone, tone));
    QCOMPARE(button(toneTab, "dataSelect")->text(), u'!' + toneLabel(tone));
    QCOMPARE(pageApartFromWork(toneTab, *session_.instrument), QStringList());
    QCOMPARE(session_.presenter->texts(), QStringList());
}

void TestParameterMarks::firstStepCountsFromTheValueRead_data()
{
    QTest::addColumn<QString>("value"); // see tabValue(): the Mixer's fader, the Stage Setting's knob, Tone Z3's dial
    // "drag": pressed, moved and let go as the read before the drag ends ("after a pause": later);
    // "wheel", "Up" or "Page Up": one step
    QTest::addColumn<QString>("input");
    if (STAGE_EDIT_PART != 33)
        QSKIP("run by the thirty-third program");
    for (const char *value : {"Mixer part 2 volume", "Stage zone 1 pan", "Tone Z3 level"})
        for (const char *input : {"drag", "drag after a pause"})
            QTest::addRow("%s, %s", value, input) << value << input;
    for (const char *input : {"wheel", "Up", "Page Up"})
        QTest::addRow("Mixer part 2 volume, %s", input) << "Mixer part 2 volume" << input;
}

// A fresh start, every tab that holds the value showing data it did not read, the program on
// screen with its waiting windows, the input given through the window system. The first drag of
// a fader, knob or dial reads the value's data at its press: the waiting window shows, and the
// drag goes on once the read is over (the input given meanwhile waits for it, as the window
// system keeps it): the value it is let go at is written, marked, one Undo back to what the
// instrument held. A step (the wheel, an arrow key, Page Up) reads first and steps from the value
// read.
void TestParameterMarks::firstStepCountsFromTheValueRead()
{
    QFETCH(QString, value);
    QFETCH(QString, input);
    const auto root = startedRoot();
    QVERIFY(root && root->isInitialized());
    unlinkZones(*root);
    const TabValue turned = tabValue(value);
    kub::ped::gui::ParameterEditorWidget *holder = holderTab(*root, turned.key);
    QCOMPARE(button(holder, "dataSelect")->text(), QStringLiteral("Not Selected"));
    using namespace kub::skpr::sysex::PsParam;
    EditorWidgetBase *editor = turned.key.category == PS::Tone ? editorOf(shownPage(holder), PS::Tone)
                               : value.startsWith(QLatin1String("Mixer")) ? static_cast<EditorWidgetBase *>(mixerUnit(*root, 1))
                                                                          : zoneUnit(*root, 0);
    auto *control = qobject_cast<QAbstractSlider *>(partWidget(editor, turned.key.psId));
    QVERIFY(control && showWith(*root, control));
    const int read = workValues(*session_.instrument, {turned.key}).first();
    const RootState held = workAreas(*session_.instrument);
    QWindow *window = root->windowHandle();
    int expected = 0;
    {
        const ShownWaitingWindows waiting;
        if (input.startsWith(QLatin1String("drag"))) {
            const QPoint at = grabPoint(*root, control);
            QTest::mousePress(window, Qt::LeftButton, {}, at);
            if (input.endsWith(QLatin1String("pause")))
                QTest::qWait(100);
            for (int up = 3; up <= 30; up += 3)
                QTest::mouseMove(window, at - QPoint(0, up));
            QTest::mouseRelease(window, Qt::LeftButton, {}, at - QPoint(0, 30));
            expected = control->value();
            QVERIFY(!control->isSliderDown());
        } else if (input == QLatin1String("wheel")) {
            // Over the fader first, so that its wheel turns it.
            QTest::mouseMove(window, control->mapTo(root.get(), control->rect().center()));
            QWheelEvent wheel(control->rect().center(), control->mapToGlobal(control->rect().center()), {}, {0, 120},
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(control, &wheel);
            expected = read + 1;
        } else {
            control->setFocus();
            QTest::keyClick(window, input == QLatin1String("Up") ? Qt::Key_Up : Qt::Key_PageUp);
            expected = read + (input == QLatin1String("Up") ? 1 : control->pageStep());
        }
        QVERIFY(waiting.shown > 0);
    }
    QCOMPARE(session_.presenter->texts(), QStringList());
    QVERIFY(expected != read);
    QCOMPARE(workValues(*session_.instrument, {turned.key}), QList<int>{expected});
    QCOMPARE(control->value(), expected);
    QVERIFY(button(holder, "dataSelect")->text().startsWith(u'!'));
    QCOMPARE(differences(held, workAreas(*session_.instrument)).size(), 1);
    // A tone's read reaches no page of the stage setting, which none read.
    const auto pagesApart = [&] {
        return turned.key.category == PS::Patch ? tabsApartFromWork(*root, *session_.instrument)
                                                : pageApartFromWork(holder, *session_.instrument);
    };
    QCOMPARE(pagesApart(), QStringList());
    button(tab(*root, turned.tab), "undo")->click();
    QCOMPARE(differences(held, workAreas(*session_.instrument)), QStringList());
    QVERIFY(!button(tab(*root, turned.tab), "undo")->isEnabled());
    QCOMPARE(pagesApart(), QStringList());
}

void TestParameterMarks::keyRangeDragWritesTheEndDragged_data()
{
    QTest::addColumn<bool>("lowEnd"); // the low end dragged to key 12, else the high end to key 100
    if (STAGE_EDIT_PART != 33)
        QSKIP("run by the thirty-third program");
    QTest::newRow("low end") << true;
    QTest::newRow("control: high end") << false;
}

// The panel plays "0-2", zone 1 on keys 0 to 72; a fresh start, the Stage Setting tab "Not
// Selected" and its keyboard showing every zone over all keys. An end of zone 1's bar dragged:
// the release reads the stage setting first, then only the end dragged moves, over the range read;
// one Undo gives back the range read.
void TestParameterMarks::keyRangeDragWritesTheEndDragged()
{
    using namespace kub::skpr::sysex::PsParam::Patch;
    QFETCH(bool, lowEnd);
    session_.instrument->setValue(PS::Patch, PS::User, kWarmPadSplit, PATCH_ETC_ZONE_KEYRANGE_HI, {0}, 0, 72);
    session_.instrument->selectStageSetting(kWarmPadSplit);
    const auto root = startedRoot();
    QVERIFY(root && root->isInitialized());
    unlinkZones(*root);
    kub::ped::gui::ParameterEditorWidget *stage = tab(*root, "tabPatch");
    QCOMPARE(button(stage, "dataSelect")->text(), QStringLiteral("Not Selected"));
    const QList<InstrumentKey> range{{PS::Patch, 0, PATCH_ETC_ZONE_KEYRANGE_LOW, {0}},
                                     {PS::Patch, 0, PATCH_ETC_ZONE_KEYRANGE_HI, {0}}};
    QCOMPARE(workValues(*session_.instrument, range), (QList<int>{0, 72}));
    auto *keys = stageEditor(*root)->findChild<kub::ted::gui::PatchZoneUnitKeyWidget *>();
    QVERIFY(keys);
    const int y = keys->barY(0);
    const QPoint from(keys->endX(lowEnd ? keys->lowKey(0) : keys->highKey(0)), y);
    const QPoint to(keys->endX(lowEnd ? 12 : 100), y);
    QTest::mousePress(keys, Qt::LeftButton, {}, from);
    QTest::mouseMove(keys, to);
    QTest::mouseRelease(keys, Qt::LeftButton, {}, to);
    QCOMPARE(session_.presenter->texts(), QStringList());
    QCOMPARE(workValues(*session_.instrument, range), (lowEnd ? QList<int>{12, 72} : QList<int>{0, 100}));
    QCOMPARE(button(stage, "dataSelect")->text(), QStringLiteral("!0-2"));
    QCOMPARE(tabsApartFromWork(*root, *session_.instrument), QStringList());
    button(stage, "undo")->click();
    QCOMPARE(workValues(*session_.instrument, range), (QList<int>{0, 72}));
    QVERIFY(!button(stage, "undo")->isEnabled());
}

void TestParameterMarks::zoneCopyTakesWhatTheZonePlays_data()
{
    // "paste at once", "a Stage change between" the copy and the paste, "Tone Z3 edited first"
    // (zone 3 copied, pasted on zone 4), or the copy's read "garbled"
    QTest::addColumn<QString>("road");
    if (STAGE_EDIT_PART != 33)
        QSKIP("run by the thirty-third program");
    for (const char *road : {"paste at once", "a Stage change between", "Tone Z3 edited first", "garbled"})
        QTest::newRow(road) << road;
}

// A fresh start on the demo's first stage setting, the Stage Setting tab "Not Selected": a zone
// copied on its page reads the stage setting first, so that the copy holds the tone and the values
// the zone plays; pasted on another zone, that zone plays them exactly, and a Stage Store stores
// them. A copy whose read fails is refused with one box, the clipboard as it was: the paste after
// it writes nothing.
void TestParameterMarks::zoneCopyTakesWhatTheZonePlays()
{
    QFETCH(QString, road);
    const bool toneFirst = road == QLatin1String("Tone Z3 edited first");
    const int from = toneFirst ? 2 : 3;
    const int to = toneFirst ? 3 : 2;
    const auto root = startedRoot();
    QVERIFY(root && root->isInitialized());
    unlinkZones(*root);
    kub::ped::gui::ParameterEditorWidget *stage = tab(*root, "tabPatch");
    const int played = session_.instrument->value(PS::Spec, PS::Work, 0, kub::skpr::sysex::PsParam::Spec::SPEC_PATCH_NUMBER, {}, 0);
    if (toneFirst)
        QCOMPARE(makeToneEdit(*root, QStringLiteral("Tone Z3 level")), from);
    const QHash<QString, quint32> copied = workPartValues(*session_.instrument, from);
    const RootState held = workAreas(*session_.instrument);
    if (road == QLatin1String("garbled")) {
        {
            const auto broken = breakReadsOf(*session_.instrument, PS::Patch);
            QVERIFY(QMetaObject::invokeMethod(zoneUnit(*root, from), "copyCurrentPart"));
        }
        QCOMPARE(session_.presenter->texts(), QStringList{"Communication Error"});
        session_.presenter->boxes.clear();
        QCOMPARE(button(stage, "dataSelect")->text(), QStringLiteral("Not Selected"));
        QVERIFY(QMetaObject::invokeMethod(zoneUnit(*root, to), "pasteCurrentPart"));
        QCOMPARE(session_.presenter->texts(), QStringList());
        QCOMPARE(differences(held, workAreas(*session_.instrument)), QStringList());
        QCOMPARE(tabsApartFromWork(*root, *session_.instrument), QStringList());
        return;
    }
    QVERIFY(QMetaObject::invokeMethod(zoneUnit(*root, from), "copyCurrentPart"));
    if (road == QLatin1String("a Stage change between"))
        QVERIFY(turnZonePan(*root));
    QVERIFY(QMetaObject::invokeMethod(zoneUnit(*root, to), "pasteCurrentPart"));
    QCOMPARE(session_.presenter->texts(), QStringList());
    QCOMPARE(workPartValues(*session_.instrument, to), inZone(copied, to));
    QCOMPARE(tabsApartFromWork(*root, *session_.instrument), QStringList());

    session_.dialogs->row = played;
    button(stage, "saveToMemory")->click();
    QCOMPARE(session_.presenter->texts(), QStringList());
    QHash<QString, quint32> stored = kub::ted::data::PsUnpackByteImageToHash(PS::Patch, session_.instrument->areaData(PS::Patch, PS::User, played));
    for (auto it = copied.cbegin(); it != copied.cend(); ++it) {
        const QString key = inZone({{it.key(), it.value()}}, to).cbegin().key();
        QCOMPARE(stored.value(key), it.value());
    }
}

// "0-0", its zones linked, zone 1 given a user tone that every zone then plays; Tone Z3's cutoff
// edited. Zone 4 copied and pasted on zone 3, which plays the same tone: the instrument recalls no
// tone, so zone 3 goes on playing the edit, and its tab equals the instrument, still marked.
void TestParameterMarks::pasteOfTheZonesOwnToneRecallsNothing()
{
    using kub::skpr::sysex::PsParam::Tone::TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_CUTOFF;
    if (STAGE_EDIT_PART != 33)
        QSKIP("run by the thirty-third program");
    constexpr int kZone = 2;
    const auto root = session_.rootWithStageSetting(kOtherStageSetting);
    QVERIFY(root && root->isInitialized());
    const int shared = kub::ted::gui::toneNumberOfSelection(false, PS::Melody, 24, 0);
    QVERIFY(chooseZoneTone(*root, QStringLiteral("Stage selector"), 0, shared));
    for (int zone = 0; zone < 4; ++zone)
        QCOMPARE(playedTone(*session_.instrument, zone), shared);
    kub::ped::gui::ParameterEditorWidget *toneTab = tab(*root, kToneTabs[kZone]);
    QCOMPARE(makeToneEdit(*root, QStringLiteral("Tone Z3 cutoff")), kZone);
    const InstrumentKey cutoff{PS::Tone, kZone, TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_CUTOFF, {}};
    const QList<int> edited = workValues(*session_.instrument, {cutoff});
    QVERIFY(QMetaObject::invokeMethod(zoneUnit(*root, 3), "copyCurrentPart"));
    QVERIFY(QMetaObject::invokeMethod(zoneUnit(*root, kZone), "pasteCurrentPart"));
    QCOMPARE(session_.presenter->texts(), QStringList());
    QCOMPARE(workValues(*session_.instrument, {cutoff}), edited);
    QCOMPARE(button(toneTab, "dataSelect")->text(), u'!' + toneLabel(shared));
    QCOMPARE(tabsApartFromWork(*root, *session_.instrument), QStringList());
}

void TestParameterMarks::keptToneEditsComeBackWithTheStageSetting_data()
{
    // A fresh start, Tone Z3's cutoff edited (kept under its tone when the first stage setting is
    // chosen), then "0-2, then 0-0", or "0-0 at once"; or "a failed follow": 0-0 read, a pan
    // edited, the instrument silent while zone 3 is given another tone on the Stage Setting page,
    // then Tone Z3's level changed twice on the instrument answering again, and 0-2, then 0-0
    QTest::addColumn<QString>("road");
    if (STAGE_EDIT_PART != 34)
        QSKIP("run by the thirty-fourth program");
    for (const char *road : {"0-2, then 0-0", "0-0 at once", "a failed follow"})
        QTest::newRow(road) << road;
}

// A tone's edits kept with the tone come back wherever the stage setting chosen shows the tone
// again: marked, on the tab and on the instrument. An edit made then joins them: the tone left for
// another one and chosen again brings back both. A Store of the tone stores them.
void TestParameterMarks::keptToneEditsComeBackWithTheStageSetting()
{
    QFETCH(QString, road);
    constexpr int kZone = 2;
    const bool failedFollow = road == QLatin1String("a failed follow");
    const auto root = failedFollow ? session_.rootWithStageSetting(kOtherStageSetting) : startedRoot();
    QVERIFY(root && root->isInitialized());
    unlinkZones(*root);
    kub::ped::gui::ParameterEditorWidget *stage = tab(*root, "tabPatch");
    kub::ped::gui::ParameterEditorWidget *toneTab = tab(*root, kToneTabs[kZone]);
    int tone = playedTone(*session_.instrument, kZone);
    if (failedFollow) {
        QVERIFY(turnZonePan(*root));
        tone = toneAfter(tone, kZone, 5);
        session_.instrument->setReplyFault(platform::instrument::SimulatedInstrument::ReplyFault::Silent);
        chooseZoneTone(*root, QStringLiteral("Stage selector"), kZone, tone);
        session_.instrument->setReplyFault(platform::instrument::SimulatedInstrument::ReplyFault::None);
        QCoreApplication::processEvents();
        QCOMPARE(session_.presenter->texts(), QStringList{"Communication Error"});
        session_.presenter->boxes.clear();
        QCOMPARE(button(stage, "dataSelect")->text(), QStringLiteral("Not Selected"));
        QTRY_VERIFY(kub::ted::comm::KeyboardCommunicatorTed::isAnswering());
        QCOMPARE(makeToneEdit(*root, QStringLiteral("Tone Z3 level")), kZone);
        QCOMPARE(makeToneEdit(*root, QStringLiteral("Tone Z3 level")), kZone);
    } else {
        QCOMPARE(makeToneEdit(*root, QStringLiteral("Tone Z3 cutoff")), kZone);
    }
    QCOMPARE(playedTone(*session_.instrument, kZone), tone);
    QCOMPARE(button(toneTab, "dataSelect")->text(), u'!' + toneLabel(tone));
    const QMap<QString, RootState::Image> edited = zoneImages(workAreas(*session_.instrument), kZone);

    if (road != QLatin1String("0-0 at once"))
        QVERIFY(selectData(stage, PS::Patch, PS::User, kWarmPadSplit));
    QVERIFY(selectData(stage, PS::Patch, PS::User, kOtherStageSetting));
    QCOMPARE(session_.presenter->texts(), QStringList());
    QCOMPARE(button(toneTab, "dataSelect")->text(), u'!' + toneLabel(tone));
    QCOMPARE(imagesApart(edited, zoneImages(workAreas(*session_.instrument), kZone)), QStringList());
    QCOMPARE(pageApartFromWork(toneTab, *session_.instrument), QStringList());

    QCOMPARE(makeToneEdit(*root, QStringLiteral("Tone Z3 level")), kZone);
    const QMap<QString, RootState::Image> both = zoneImages(workAreas(*session_.instrument), kZone);
    QVERIFY(chooseZoneTone(*root, QStringLiteral("Tone tab"), kZone, toneAfter(tone, kZone, 1)));
    QVERIFY(chooseZoneTone(*root, QStringLiteral("Tone tab"), kZone, tone));
    QCOMPARE(button(toneTab, "dataSelect")->text(), u'!' + toneLabel(tone));
    QCOMPARE(imagesApart(both, zoneImages(workAreas(*session_.instrument), kZone)), QStringList());

    using kub::skpr::sysex::PsParam::Tone::TONE_TONE_LEVEL;
    const InstrumentKey level{PS::Tone, kZone, TONE_TONE_LEVEL, {}};
    const QList<int> levelShown = workValues(*session_.instrument, {level});
    // The demo memory filled again for the next case writes only some of the tone's values.
    const QByteArray storedTone = session_.instrument->areaData(PS::Tone, PS::User, areaOfTone(tone));
    const auto demoTone = qScopeGuard([&] { session_.instrument->setAreaData(PS::Tone, PS::User, areaOfTone(tone), storedTone); });
    session_.dialogs->row = areaOfTone(tone);
    button(toneTab, "saveToMemory")->click();
    QCOMPARE(session_.presenter->texts(), QStringList());
    QCOMPARE(storedValues(*session_.instrument, {level}, PS::User, areaOfTone(tone)), levelShown);
}

TONALIS_TEST_MAIN(TestParameterMarks)

#include "tst_parametermarks.moc"
