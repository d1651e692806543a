/*
 * Checks the values that the pages' data containers hold against the instrument's Work data, and
 * sets or reads a page control found by its parameter id. valuesApartFromWork builds one list of
 * keys per page and reads each key twice, from the instrument and from that page's container; a
 * pair that differs becomes a line of the result. A key's area counts on the instrument's side
 * only, since the container is already chosen by the page.
 */
#include <tests/support/parameterroot/StageValues.h>

#include <tests/support/ParameterWrites.h>
#include <tests/support/parameterroot/ParameterRoot.h>
#include <tests/support/parameterroot/ZoneValues.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/gui/framework/page/EditorPartsMixin.h>

#include <QAbstractSlider>
#include <QComboBox>

namespace fixture {

using namespace kub::ped::gui;
using kub::ted::data::PsDataContainer;
using kub::ted::gui::EditorWidgetBase;
namespace PS = kub::skpr::sysex::PS;
namespace PsParam = kub::skpr::sysex::PsParam;

namespace {

// Also the length of kToneTabs, which is indexed by zone 0 to 3: change the two together.
constexpr int kZones = 4;
constexpr int kCheckedParts = 5;
const char *const kToneTabs[] = {"tabTone1", "tabTone2", "tabTone3", "tabTone4"};

// The container is borrowed from the page's editor, so a PageKeys must not outlive the root it was
// made from.
struct PageKeys {
    QString page;
    PsDataContainer *container;
    QList<InstrumentKey> keys;
};

// The part number travels as the key's block and the area stays 0: 4 parts with 9 ids give 36
// keys, part by part.
QList<InstrumentKey> partKeys(int parts, const QList<uint> &ids)
{
    QList<InstrumentKey> keys;
    for (int part = 0; part < parts; ++part)
        for (uint psId : ids)
            keys.append({PS::Patch, 0, psId, {quint16(part)}});
    return keys;
}

QList<InstrumentKey> commonKeys(const QList<uint> &ids)
{
    QList<InstrumentKey> keys;
    for (uint psId : ids)
        keys.append({PS::Patch, 0, psId, {}});
    return keys;
}

// Looks at the descendants of the widget, not at the widget itself, which must not be null.
// Without the isValid test a widget that lacks the property would read as id 0 and could match a
// psId of 0.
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

EditorWidgetBase *masterHolder(ParameterEditorRootWidget &root)
{
    return editorOf(shownPage(tab(root, "tabSpec")), PS::Patch);
}

QStringList valuesApartFromWork(ParameterEditorRootWidget &root, platform::instrument::SimulatedInstrument &instrument)
{
    using enum PsParam::Patch::Id;
    // Before the first read, so that neither side is taken while messages are still under way.
    takeReceivedMessages(instrument);
    const QList<uint> sends{PATCH_PART_CHO_SEND, PATCH_PART_REV_SEND, PATCH_PART_DEL_SEND};
    const QList<uint> master{PATCH_MASTER_VOLUME, PATCH_MASTER_PAN};
    QList<PageKeys> pages{
        {QStringLiteral("Stage Setting"), stageEditor(root)->psDataContainer(),
         partKeys(kZones, QList<uint>{PATCH_PART_TONE_NUM, PATCH_PART_VOLUME, PATCH_PART_PAN, PATCH_PART_BEND_RANGE,
                                      PATCH_ETC_ZONE_BENDRANGE_HI, PATCH_ETC_ZONE_BENDRANGE_LOW}
                                + sends)
             + commonKeys(QList<uint>{PATCH_SYS_CHO_TYPE, PATCH_SYS_CHO_RATE, PATCH_SYS_CHO_DEPTH, PATCH_SYS_CHO_FEEDBACK}
                          + master)},
        {QStringLiteral("Mixer"), shownPage(tab(root, "tabMixer"))->editors.value(0)->psDataContainer(),
         partKeys(kCheckedParts, QList<uint>{PATCH_PART_TONE_NUM, PATCH_PART_VOLUME, PATCH_PART_BEND_RANGE} + sends)
             + commonKeys(master)},
        {QStringLiteral("System Setting"), masterHolder(root)->psDataContainer(), commonKeys(master)},
    };
    // A zone's tone is the Work tone whose area number is the zone, so the key carries the zone as
    // area and no block.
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
        // The values come back in the order of the keys, so one index serves both lists.
        const QList<int> work = instrumentValues(instrument, page.keys);
        for (qsizetype i = 0; i < page.keys.size(); ++i) {
            const InstrumentKey &k = page.keys.at(i);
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
    // An area of -1 leaves each key its own area.
    return storedValues(instrument, keys, PS::Work, -1);
}

QList<int> storedValues(platform::instrument::SimulatedInstrument &instrument, const QList<InstrumentKey> &keys,
                        int memType, int area)
{
    // An area of 0 or more replaces that of every key: with area 12, a key of area 2 is read from
    // area 12.
    QList<int> values;
    for (const InstrumentKey &k : keys)
        values << instrument.value(PS::Category(k.category), PS::MemType(memType), area < 0 ? k.area : area,
                                   int(k.psId), k.block, 0);
    return values;
}

bool turnControl(QWidget *within, uint psId, int value)
{
    // A null control fails both casts and so ends in false. True says that a control was found,
    // not that it took the value: a slider holds the value within its range.
    QWidget *control = controlOf(within, psId);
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

int controlValue(QWidget *within, uint psId)
{
    // A list with no row chosen gives -1 as well, the same as no control.
    QWidget *control = controlOf(within, psId);
    if (auto *list = qobject_cast<QComboBox *>(control))
        return list->currentIndex();
    if (auto *dial = qobject_cast<QAbstractSlider *>(control))
        return dial->value();
    return -1;
}

} // namespace fixture
