/*
 * Captures what the tabs' shown pages and the instrument's Work areas hold, so that a test can
 * compare two moments or compare a page with the instrument. rootState takes the snapshot and
 * differences turns two of them into readable lines, while pageApartFromWork checks one tab
 * directly without a snapshot. Both comparisons leave out a stage setting's copies of its zones'
 * tones. The remaining functions find a control by its parameter id and read or turn it.
 */
#include <tests/support/parameterroot/RootState.h>

#include <tests/support/ParameterWrites.h>
#include <tests/support/parameterroot/ParameterRoot.h>
#include <tests/support/parameterroot/ZoneValues.h>

#include <ped/gui/ParameterEditorPage.h>
#include <ped/gui/ParameterEditorWidget.h>
#include <simulator/SimulatedInstrument.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsDataContainerImage.h>
#include <ted/data/byteimage/PsByteImage.h>
#include <ted/gui/framework/page/EditorPartsMixin.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <QRegularExpression>
#include <QToolButton>

namespace fixture {

namespace PS = kub::skpr::sysex::PS;
namespace PsParam = kub::skpr::sysex::PsParam;
using kub::ted::data::PsDataContainer;
using kub::ted::gui::EditorWidgetBase;

namespace {

// Object names for the look-up in rootState, which uses each result directly, so each name must
// belong to a tab of the root.
const char *const kTabs[] = {"tabPatch", "tabTone1", "tabTone2", "tabTone3", "tabTone4", "tabMixer", "tabSpec"};
constexpr int kZones = 4;

QString categoryName(int category)
{
    switch (category) {
    case PS::Patch: return QStringLiteral("Patch");
    case PS::Tone: return QStringLiteral("Tone");
    case PS::Drum: return QStringLiteral("Drum");
    case PS::LayerTone: return QStringLiteral("LayerTone");
    case PS::Spec: return QStringLiteral("Spec");
    default: return QString::number(category);
    }
}

// A stage setting's copy of its zones' tones, or a flag that it holds one.
bool isZoneCopyKey(int category, const QString &key)
{
    // The first alternative matches any field that begins with one of the three prefixes; the
    // second ends in a bar and so matches that one field name only.
    static const QRegularExpression copy(QStringLiteral("\\|PATCH_(TONE|LAYERTONE|DRUM)_|\\|PATCH_ETC_ZONE_TONEDATA_SAVED\\|"));
    return category == PS::Patch && copy.match(key).hasMatch();
}

} // namespace

RootState rootState(kub::ped::gui::ParameterEditorRootWidget &root, platform::instrument::SimulatedInstrument &instrument)
{
    takeReceivedMessages(instrument);
    RootState state;
    for (const char *name : kTabs) {
        kub::ped::gui::ParameterEditorWidget *shown = tab(root, name);
        for (EditorWidgetBase *editor : shownPage(shown)->editors) {
            PsDataContainer *set = editor->psDataContainer();
            const QString area = QStringLiteral(" %1 %2").arg(categoryName(set->category())).arg(set->number);
            // Two images are stored per editor: one on tabTone3 holding Tone area 2 gives
            // "tabTone3 Tone 2" for the page and "Work Tone 2" for the instrument. Tabs that show
            // the same area share the Work entry. Only the shown page is visited, so changing
            // pages between snapshots changes the names.
            state.images.insert(QLatin1String(name) + area, {set->category(), kub::ted::data::PsToByteImage(set)});
            state.images.insert(QStringLiteral("Work") + area,
                                {set->category(), instrument.areaData(PS::Category(set->category()), PS::Work, set->number)});
        }
    }
    state.marks = markedTabs(root);
    if (button(tab(root, "tabMixer"), "dataSelect")->text().startsWith(u'!'))
        state.marks << QStringLiteral("tabMixer");
    using namespace PsParam::System;
    if (instrument.value(PS::System, PS::Work, 0, SYSTEM_UIM_PATCH_EDIT_FLAG, {}, 0) != 0)
        state.marks << QStringLiteral("instrument Patch");
    // Zones count from 0 here, so a flag set for the third zone adds "instrument Tone 2".
    for (int zone = 0; zone < kZones; ++zone)
        if (instrument.value(PS::System, PS::Work, 0, SYSTEM_UIM_TONE_EDIT_FLAG, {}, zone) != 0)
            state.marks << QStringLiteral("instrument Tone %1").arg(zone);
    return state;
}

// Compares the images only; a caller interested in the marks has to compare those itself. An empty
// list can also mean that nothing but zone copies changed.
QStringList differences(const RootState &before, const RootState &after)
{
    QStringList lines;
    QStringList names = before.images.keys();
    for (const QString &name : after.images.keys())
        if (!before.images.contains(name))
            names << name;
    for (const QString &name : names) {
        // A name found on one side only gets a single line, as there is no second image to compare
        // its values with.
        if (!before.images.contains(name) || !after.images.contains(name)) {
            lines << name + (before.images.contains(name) ? QStringLiteral(" gone") : QStringLiteral(" new"));
            continue;
        }
        const RootState::Image &was = before.images.value(name);
        const RootState::Image &now = after.images.value(name);
        // Equal bytes need no unpacking, which spares the work for images that did not change.
        if (was.bytes == now.bytes)
            continue;
        const QHash<QString, quint32> old = kub::ted::data::PsUnpackByteImageToHash(was.category, was.bytes);
        const QHash<QString, quint32> current = kub::ted::data::PsUnpackByteImageToHash(now.category, now.bytes);
        // QHash has no fixed order, so sorting keeps the lines in the same order from run to run.
        // A value going from 64 to 70 ends its line with "64 -> 70"; a key absent from the later
        // image reads as 0.
        QStringList keys = old.keys();
        keys.sort();
        for (const QString &key : std::as_const(keys)) {
            if (old.value(key) != current.value(key) && !isZoneCopyKey(was.category, key))
                lines << QStringLiteral("%1 %2: %3 -> %4").arg(name, key).arg(old.value(key)).arg(current.value(key));
        }
    }
    return lines;
}

QStringList pageApartFromWork(kub::ped::gui::ParameterEditorWidget *tab,
                              platform::instrument::SimulatedInstrument &instrument)
{
    takeReceivedMessages(instrument);
    QStringList lines;
    for (EditorWidgetBase *editor : shownPage(tab)->editors) {
        PsDataContainer *set = editor->psDataContainer();
        const QMap<QString, QString> held = set->data();
        for (auto it = held.cbegin(); it != held.cend(); ++it) {
            kub::ted::data::PsDataKey k;
            if (isZoneCopyKey(set->category(), it.key()) || !set->splitKey(it.key(), k))
                continue;
            const uint shown = set->valueByKey(it.key());
            const int work = instrument.value(PS::Category(set->category()), PS::Work, set->number, int(k.psId),
                                              k.block, int(k.index));
            // The instrument's value is signed and the container's is not, so the cast brings both
            // to one type: a Work value of -1 equals a held 4294967295.
            if (shown != uint(work))
                lines << QStringLiteral("%1: %2, Work %3").arg(it.key()).arg(shown).arg(work);
        }
    }
    return lines;
}

bool turnPart(EditorWidgetBase *editor, uint psId, int value)
{
    return turnWidget(partWidget(editor, psId), value);
}

int partValue(EditorWidgetBase *editor, uint psId)
{
    return widgetValue(partWidget(editor, psId));
}

// The first part with this id wins if several carry it. Without a match the result is null, which
// turnPart and partValue pass on as it is.
QWidget *partWidget(EditorWidgetBase *editor, uint psId)
{
    for (kub::ted::gui::EditorPartsMixin *part : editor->allParts())
        if (EditorWidgetBase::partPsId(part->widget()) == psId)
            return part->widget();
    return nullptr;
}

} // namespace fixture
