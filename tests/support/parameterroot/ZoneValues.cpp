#include <tests/support/parameterroot/ZoneValues.h>

#include <tests/support/ParameterWrites.h>
#include <tests/support/parameterroot/ParameterRoot.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/gui/editors/patch/MixerPartUnitWidget.h>
#include <ted/gui/editors/zone/PatchZoneUnitWidget.h>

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
constexpr int kCheckedParts = 5;
const char *const kMarkedTabs[] = {"tabPatch", "tabTone1", "tabTone2", "tabTone3", "tabTone4"};

EditorWidgetBase *mixerEditor(ParameterEditorRootWidget &root)
{
    return shownPage(tab(root, "tabMixer"))->editors.value(0);
}

} // namespace

EditorWidgetBase *stageEditor(ParameterEditorRootWidget &root)
{
    return shownPage(tab(root, "tabPatch"))->editors.value(0);
}

kub::ted::gui::PatchZoneUnitWidget *zoneUnit(ParameterEditorRootWidget &root, int zone)
{
    for (auto *unit : stageEditor(root)->findChildren<kub::ted::gui::PatchZoneUnitWidget *>())
        if (unit->zone() == zone)
            return unit;
    return nullptr;
}

kub::ted::gui::MixerPartUnitWidget *mixerUnit(ParameterEditorRootWidget &root, int part)
{
    for (auto *unit : mixerEditor(root)->findChildren<kub::ted::gui::MixerPartUnitWidget *>())
        if (unit->part() == part)
            return unit;
    return nullptr;
}

ZoneValues zoneValues(ParameterEditorRootWidget &root, platform::instrument::SimulatedInstrument &instrument)
{
    using enum PsParam::Patch::Id;
    takeReceivedMessages(instrument);
    ZoneValues v;
    PsDataContainer *stage = stageEditor(root)->psDataContainer();
    PsDataContainer *mixer = mixerEditor(root)->psDataContainer();
    for (int part = 0; part < kCheckedParts; ++part) {
        v.instrumentTones << instrument.value(PS::Patch, PS::Work, 0, PATCH_PART_TONE_NUM, {quint16(part)}, 0);
        if (part < kZones)
            v.stageTones << zoneUnit(root, part)->findChild<QComboBox *>(QStringLiteral("toneNum"))->currentIndex();
        v.mixerTones << mixerUnit(root, part)->findChild<QComboBox *>(QStringLiteral("tone"))->currentIndex();
    }
    for (int zone = 0; zone < kZones; ++zone) {
        const quint16 block = quint16(zone);
        PsDataContainer *tone = editorOf(shownPage(tab(root, kMarkedTabs[zone + 1])), PS::Tone)->psDataContainer();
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

void compareWithInstrument(const ZoneValues &v)
{
    QCOMPARE(v.stageTones, v.instrumentTones.mid(0, kZones));
    QCOMPARE(v.mixerTones, v.instrumentTones);
    QCOMPARE(v.stageSends, v.instrumentSends);
    QCOMPARE(v.mixerSends, v.instrumentSends);
    QCOMPARE(v.toneTabSends, v.instrumentToneSends);
    // A zone's tone and its part play one send.
    QCOMPARE(v.instrumentToneSends, v.instrumentSends);
}

QStringList markedTabs(ParameterEditorRootWidget &root)
{
    QStringList marked;
    for (const char *name : kMarkedTabs)
        if (button(tab(root, name), "dataSelect")->text().startsWith(u'!'))
            marked << QLatin1String(name);
    return marked;
}

} // namespace fixture
