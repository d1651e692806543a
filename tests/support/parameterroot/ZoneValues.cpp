/*
 * Gathers what the tabs and the simulated instrument hold of the same values, so that a test can
 * compare them. zoneValues fills parallel lists, which compareWithInstrument then checks pair by
 * pair; valuesApartFromWork covers more parameters through keys and returns text instead of
 * failing. Both call takeReceivedMessages before they read. The pages are reached through the
 * tab's shown page and its editors, so the root must already have them built. The remaining
 * functions find a control by its parameter id, set or read it, and turn a tone number into its
 * label.
 */
#include <tests/support/parameterroot/ZoneValues.h>

#include <tests/support/ParameterWrites.h>
#include <tests/support/parameterroot/ParameterRoot.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/AreaSwitchInfo.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/gui/editors/patch/MixerPartUnitWidget.h>
#include <ted/gui/editors/zone/PatchZoneUnitWidget.h>
#include <ted/gui/framework/page/EditorPartsMixin.h>

#include <QAbstractSlider>
#include <QComboBox>
#include <QTest>
#include <QToolButton>

#include <utility>

namespace fixture {

using namespace kub::ped::gui;
using kub::ted::data::PsDataContainer;
using kub::ted::gui::EditorWidgetBase;
namespace PS = kub::skpr::sysex::PS;
namespace PsParam = kub::skpr::sysex::PsParam;

namespace {

constexpr int kZones = 4;
// One part more than there are zones: the mixer is compared for parts 0 to 4, the zones for 0 to
// 3.
constexpr int kCheckedParts = 5;
// The order matters: the stage setting's tab comes first and the tone tabs follow by zone, so zone
// 2 is found at index 3.
const char *const kMarkedTabs[] = {"tabPatch", "tabTone1", "tabTone2", "tabTone3", "tabTone4"};
// The same array from its second entry on, so that a zone indexes it directly: kToneTabs[0] is
// "tabTone1".
const char *const *const kToneTabs = kMarkedTabs + 1;

// The shown page needs at least one editor: value(0) of an empty list is null, and the callers use
// the result unchecked.
EditorWidgetBase *mixerEditor(ParameterEditorRootWidget &root)
{
    return shownPage(tab(root, "tabMixer"))->editors.value(0);
}

// The keys to compare for one page; the page's name only labels the lines of the result, and the
// container stays the editor's.
struct PageKeys {
    QString page;
    PsDataContainer *container;
    QList<InstrumentKey> keys;
};

// Keys of the Work stage setting that exist once per part, with the part as block: parts 0 and 1
// with ids A and B give 0A, 0B, 1A, 1B.
QList<InstrumentKey> partKeys(int parts, const QList<uint> &ids)
{
    QList<InstrumentKey> keys;
    for (int part = 0; part < parts; ++part)
        for (uint psId : ids)
            keys.append({PS::Patch, 0, psId, {quint16(part)}});
    return keys;
}

// Keys of the stage setting's values that belong to no part, hence the empty block.
QList<InstrumentKey> commonKeys(const QList<uint> &ids)
{
    QList<InstrumentKey> keys;
    for (uint psId : ids)
        keys.append({PS::Patch, 0, psId, {}});
    return keys;
}

// Matches the parameter id alone. A widget without the property is skipped by isValid, as its id
// would otherwise convert to 0.
QWidget *controlOf(QWidget *within, uint psId)
{
    for (QWidget *widget : within->findChildren<QWidget *>()) {
        const QVariant id = widget->property(kub::ted::gui::kPsIdProperty);
        if (id.isValid() && id.toUInt() == psId)
            return widget;
    }
    return nullptr;
}

} // namespace

EditorWidgetBase *stageEditor(ParameterEditorRootWidget &root)
{
    return shownPage(tab(root, "tabPatch"))->editors.value(0);
}

// Units are matched by the zone they report, not by their place among the children. Null when no
// unit has that zone; zones count from 0.
kub::ted::gui::PatchZoneUnitWidget *zoneUnit(ParameterEditorRootWidget &root, int zone)
{
    for (auto *unit : stageEditor(root)->findChildren<kub::ted::gui::PatchZoneUnitWidget *>())
        if (unit->zone() == zone)
            return unit;
    return nullptr;
}

// Parts count from 0, as in the instrument's blocks; null when no unit has that part.
kub::ted::gui::MixerPartUnitWidget *mixerUnit(ParameterEditorRootWidget &root, int part)
{
    for (auto *unit : mixerEditor(root)->findChildren<kub::ted::gui::MixerPartUnitWidget *>())
        if (unit->part() == part)
            return unit;
    return nullptr;
}

// The tone lists run by part, with 5, 4 and 5 entries. The send lists hold two entries per zone,
// chorus then reverb, so zone 2's reverb is at index 2 * 2 + 1 = 5 in each of them.
// compareWithInstrument relies on this shared order.
ZoneValues zoneValues(ParameterEditorRootWidget &root, platform::instrument::SimulatedInstrument &instrument)
{
    using enum PsParam::Patch::Id;
    takeReceivedMessages(instrument);
    ZoneValues v;
    PsDataContainer *stage = stageEditor(root)->psDataContainer();
    PsDataContainer *mixer = mixerEditor(root)->psDataContainer();
    for (int part = 0; part < kCheckedParts; ++part) {
        v.instrumentTones << instrument.value(PS::Patch, PS::Work, 0, PATCH_PART_TONE_NUM, {quint16(part)}, 0);
        // Part 4 has no zone unit, so the stage list ends after the zones. Tones are read from the
        // controls themselves, which makes the list's row stand for the tone number.
        if (part < kZones)
            v.stageTones << zoneUnit(root, part)->findChild<QComboBox *>(QStringLiteral("toneNum"))->currentIndex();
        v.mixerTones << mixerUnit(root, part)->findChild<QComboBox *>(QStringLiteral("tone"))->currentIndex();
    }
    // The same zone number is a block within the one Work stage setting, but an area number among
    // the Work tones.
    for (int zone = 0; zone < kZones; ++zone) {
        const quint16 block = quint16(zone);
        PsDataContainer *tone = editorOf(shownPage(tab(root, kMarkedTabs[zone + 1])), PS::Tone)->psDataContainer();
        // Each pair names one send twice: as the part's parameter in the stage setting and as the
        // tone's own parameter.
        for (const auto &[partSend, toneSend] :
             {std::pair{PATCH_PART_CHO_SEND, PsParam::Tone::TONE_TONE_SYS_FX_SEND_CHO_SEND},
              std::pair{PATCH_PART_REV_SEND, PsParam::Tone::TONE_TONE_SYS_FX_SEND_REV_SEND}}) {
            v.instrumentSends << instrument.value(PS::Patch, PS::Work, 0, partSend, {block}, 0);
            v.stageSends << int(stage->value(partSend, {block}, 0));
            v.mixerSends << int(mixer->value(partSend, {block}, 0));
            v.instrumentToneSends << instrument.value(PS::Tone, PS::Work, zone, toneSend, {}, 0);
            v.toneTabSends << int(tone->value(toneSend, {}, 0));
        }
    }
    return v;
}

// QCOMPARE returns from this function at the first mismatch, so later pairs go unchecked then,
// while the caller runs on.
void compareWithInstrument(const ZoneValues &v)
{
    // The instrument's list has five parts and the stage's four, so the fifth is cut off before
    // comparing.
    QCOMPARE(v.stageTones, v.instrumentTones.mid(0, kZones));
    QCOMPARE(v.mixerTones, v.instrumentTones);
    QCOMPARE(v.stageSends, v.instrumentSends);
    QCOMPARE(v.mixerSends, v.instrumentSends);
    QCOMPARE(v.toneTabSends, v.instrumentToneSends);
    // A zone's tone and its part play one send.
    QCOMPARE(v.instrumentToneSends, v.instrumentSends);
}

// The names come in the order of kMarkedTabs, whatever order the tabs were edited in, so a test
// can compare with a fixed list.
QStringList markedTabs(ParameterEditorRootWidget &root)
{
    QStringList marked;
    for (const char *name : kMarkedTabs)
        if (button(tab(root, name), "dataSelect")->text().startsWith(u'!'))
            marked << QLatin1String(name);
    return marked;
}


EditorWidgetBase *masterHolder(ParameterEditorRootWidget &root)
{
    return editorOf(shownPage(tab(root, "tabSpec")), PS::Patch);
}

QStringList valuesApartFromWork(ParameterEditorRootWidget &root, platform::instrument::SimulatedInstrument &instrument)
{
    using enum PsParam::Patch::Id;
    takeReceivedMessages(instrument);
    const QList<uint> sends{PATCH_PART_CHO_SEND, PATCH_PART_REV_SEND, PATCH_PART_DEL_SEND};
    const QList<uint> master{PATCH_MASTER_VOLUME, PATCH_MASTER_PAN};
    // For the stage setting this makes 4 zones * 9 ids + 6 common values = 42 keys, for the mixer
    // 5 parts * 6 ids + 2 = 32. The master volume and pan are in three lists because three pages
    // keep a copy of them.
    QList<PageKeys> pages{
        {QStringLiteral("Stage Setting"), stageEditor(root)->psDataContainer(),
         partKeys(kZones, QList<uint>{PATCH_PART_TONE_NUM, PATCH_PART_VOLUME, PATCH_PART_PAN, PATCH_PART_BEND_RANGE,
                                      PATCH_ETC_ZONE_BENDRANGE_HI, PATCH_ETC_ZONE_BENDRANGE_LOW}
                                + sends)
             + commonKeys(QList<uint>{PATCH_SYS_CHO_TYPE, PATCH_SYS_CHO_RATE, PATCH_SYS_CHO_DEPTH, PATCH_SYS_CHO_FEEDBACK}
                          + master)},
        {QStringLiteral("Mixer"), mixerEditor(root)->psDataContainer(),
         partKeys(kCheckedParts, QList<uint>{PATCH_PART_TONE_NUM, PATCH_PART_VOLUME, PATCH_PART_BEND_RANGE} + sends)
             + commonKeys(master)},
        {QStringLiteral("System Setting"), masterHolder(root)->psDataContainer(), commonKeys(master)},
    };
    // Each tone tab has its own container, so the zone selects the tab on the page's side and the
    // area on the instrument's.
    for (int zone = 0; zone < kZones; ++zone) {
        using enum PsParam::Tone::Id;
        QList<InstrumentKey> keys;
        for (uint psId : {TONE_TONE_LEVEL, TONE_TONE_SYS_FX_SEND_CHO_SEND, TONE_TONE_SYS_FX_SEND_REV_SEND,
                          TONE_TONE_SYS_FX_SEND_DEL_SEND})
            keys.append({PS::Tone, zone, psId, {}});
        pages.append({QLatin1String(kToneTabs[zone]),
                      editorOf(shownPage(tab(root, kToneTabs[zone])), PS::Tone)->psDataContainer(), keys});
    }
    QStringList apart;
    for (const PageKeys &page : pages) {
        const QList<int> work = instrumentValues(instrument, page.keys);
        for (qsizetype i = 0; i < page.keys.size(); ++i) {
            const InstrumentKey &k = page.keys.at(i);
            // No area is passed here: the container holds the page's own data, and only block and
            // parameter pick the value.
            const int shown = int(page.container->value(k.psId, k.block, 0));
            if (shown != work.at(i))
                apart << QStringLiteral("%1 %2: shown %3, Work %4")
                             .arg(page.page, page.container->key(k.psId, k.block, 0))
                             .arg(shown)
                             .arg(work.at(i));
        }
    }
    return apart;
}

QList<int> instrumentValues(platform::instrument::SimulatedInstrument &instrument, const QList<InstrumentKey> &keys)
{
    // The negative area means that the tone keys keep their zone as area; a fixed one would read
    // the same tone for all zones.
    return storedValues(instrument, keys, PS::Work, -1);
}

// Returns one value per key, in the keys' order. Area 0 is a real area, so only a negative number
// leaves the choice to the key.
QList<int> storedValues(platform::instrument::SimulatedInstrument &instrument, const QList<InstrumentKey> &keys,
                        int memType, int area)
{
    QList<int> values;
    for (const InstrumentKey &k : keys)
        values << instrument.value(PS::Category(k.category), PS::MemType(memType), area < 0 ? k.area : area,
                                   int(k.psId), k.block, 0);
    return values;
}

// Qt signals a change only when the value differs from the present one, so setting a control to
// what it already shows triggers nothing in the program.
bool turnWidget(QWidget *control, int value)
{
    if (auto *list = qobject_cast<QComboBox *>(control)) {
        list->setCurrentIndex(value);
        return true;
    }
    if (auto *dial = qobject_cast<QAbstractSlider *>(control)) {
        dial->setValue(value);
        return true;
    }
    return false;
}

// The result -1 is ambiguous for a list, which also reports it while no row is chosen.
int widgetValue(QWidget *control)
{
    if (auto *list = qobject_cast<QComboBox *>(control))
        return list->currentIndex();
    if (auto *dial = qobject_cast<QAbstractSlider *>(control))
        return dial->value();
    return -1;
}

bool turnControl(QWidget *within, uint psId, int value)
{
    // When nothing is bound to the parameter, controlOf gives null, which turnWidget answers with
    // false.
    return turnWidget(controlOf(within, psId), value);
}

int controlValue(QWidget *within, uint psId)
{
    return widgetValue(controlOf(within, psId));
}

QString toneLabel(int toneNumber)
{
    int category = PS::NoCategory;
    bool preset = false;
    int number = 0;
    // The order of the tests matters: without keyboard info the conversion is not tried, and the
    // pointer is not used below. The three variables count only once the conversion has succeeded.
    if (!kub::skpr::data::currentKeyboardInfo
        || !kub::skpr::data::ToneAreaSwitchInfo::toneNumberToArea(toneNumber, &category, &preset, &number))
        return QString::number(toneNumber);
    // A melody tone is labelled under the Tone category; other categories pass unchanged.
    return kub::skpr::data::currentKeyboardInfo->dataNumberText(category == PS::Melody ? PS::Tone : category,
                                                                preset ? PS::Preset : PS::User, number);
}

} // namespace fixture
