/*
 * Translates between a parameter's numbers and the item texts an editor shows for them. A shared
 * table holds one delegate per pair of category and parameter id; the lookups go through find()
 * and give an empty or zero result when the pair has no delegate. The add methods fill the table
 * from fixed rows, list files or parameter-set name lists, and adding a pair again replaces its
 * delegate. A delegate without numbers uses an item's position as its number. The functions at the
 * end read the name lists and give empty slots a text.
 */
#include <ted/data/PsItemStringTable.h>

#include <ted/data/EditorSettings.h>
#include <ted/data/PsListFile.h>
#include <ted/data/TextLines.h>

namespace kub::ted::data {

namespace PS = skpr::sysex::PS;
using skpr::sysex::PsGetCategoryInfo;
using skpr::sysex::PsGetParameterId;

void PsItemStringTable::NormalDelegate::setItems(const QStringList &items, const QList<uint> &values)
{
    // The two lists belong together by position; an empty values list makes the position itself
    // the number.
    items_ = items;
    values_ = values;
}

PsItemStringTable &PsItemStringTable::instance()
{
    static PsItemStringTable table;
    return table;
}

const PsItemStringTable::Delegate *PsItemStringTable::find(int category, int psId) const
{
    // The table keeps ownership: the plain pointer is good until the pair's delegate is replaced,
    // so callers use it at once and don't store it.
    return delegates_.value({category, psId}).get();
}

bool PsItemStringTable::contains(int category, int psId) const
{
    return find(category, psId) != nullptr;
}

bool PsItemStringTable::hasValues(int category, int psId) const
{
    // False also for a pair that has items but numbers them by position, so this does not tell
    // whether the pair is in the table; contains() does.
    const Delegate *d = find(category, psId);
    return d && !d->values().isEmpty();
}

QStringList PsItemStringTable::items(int category, int psId) const
{
    const Delegate *d = find(category, psId);
    return d ? d->items() : QStringList();
}

QList<uint> PsItemStringTable::values(int category, int psId) const
{
    const Delegate *d = find(category, psId);
    return d ? d->values() : QList<uint>();
}

QList<QPair<uint, uint>> PsItemStringTable::ranges(int category, int psId) const
{
    const Delegate *d = find(category, psId);
    return d ? d->ranges() : QList<QPair<uint, uint>>();
}

bool PsItemStringTable::hasDefaultValue(int category, int psId) const
{
    const Delegate *d = find(category, psId);
    return d && d->hasDefaultValue();
}

uint PsItemStringTable::defaultValue(int category, int psId) const
{
    const Delegate *d = find(category, psId);
    // The 0 for a pair without a delegate looks like a real default, so hasDefaultValue() has to
    // be asked first.
    return d ? d->defaultValue() : 0;
}

uint PsItemStringTable::valueOf(int category, int psId, const QString &text, bool *ok) const
{
    if (ok)
        *ok = true;
    if (const Delegate *d = find(category, psId)) {
        const QStringList items = d->items();
        // A delegate without items leaves the text to be read as a decimal number; text that is
        // not one gives 0 with ok still true.
        if (items.isEmpty())
            return text.toUInt();
        // The match is exact, including case, and the first of equal items wins. Item texts are
        // tried before the delegate's other names, so an item keeps its meaning when both know the
        // text.
        const qsizetype i = items.indexOf(text);
        if (i >= 0) {
            const QList<uint> values = d->values();
            // With the filter types, "BPF" is at position 3 and gives the number 2; without
            // numbers it would give 3. An item beyond the end of a shorter values list gives 0.
            return values.isEmpty() ? uint(i) : values.value(i);
        }
        if (const std::optional<uint> value = d->valueOfOtherName(text))
            return *value;
    }
    // Reached without a delegate or with a text it does not know; ok is what tells this 0 from an
    // item whose number is 0.
    if (ok)
        *ok = false;
    return 0;
}

QString PsItemStringTable::itemString(int category, int psId, uint value, bool *ok) const
{
    if (ok)
        *ok = true;
    if (const Delegate *d = find(category, psId)) {
        const QList<uint> values = d->values();
        // Ranges count only beside a values list; with positional numbering they are not asked
        // for.
        const QList<QPair<uint, uint>> ranges = values.isEmpty() ? QList<QPair<uint, uint>>() : d->ranges();
        qsizetype i = -1;
        if (values.isEmpty()) {
            // Larger numbers cannot be a position, so i stays -1 and the lookup ends as not found.
            if (value < 0x80000000u)
                i = qsizetype(value);
        } else if (ranges.isEmpty()) {
            // The reverse of valueOf: filter number 0 is at position 2 and reads as "LPF3".
            i = values.indexOf(value);
        } else {
            // Both bounds belong to a range, and the first range that holds the value wins. The
            // range's position picks the item, so ranges and items must be in the same order.
            const auto holds = [value](const QPair<uint, uint> &r) { return r.first <= value && value <= r.second; };
            i = std::find_if(ranges.cbegin(), ranges.cend(), holds) - ranges.cbegin();
            // A search without a match ends one past the last range, which could still be a valid
            // item position if there are more items than ranges.
            if (i == ranges.size())
                i = -1;
        }
        const QStringList items = d->items();
        if (i >= 0 && i < items.size())
            return items[i];
    }
    if (ok)
        *ok = false;
    return {};
}

void PsItemStringTable::updateDelegate(int category, int psId, PsDataContainer *container, const BlockNumber &block,
                                       uint index)
{
    // The local shared pointer keeps the delegate alive through update(), even if its table entry
    // is replaced meanwhile.
    if (const QSharedPointer<Delegate> d = delegates_.value({category, psId}))
        d->update(container, block, index);
}

void PsItemStringTable::addDelegate(int category, int psId, Delegate *delegate)
{
    // The table takes ownership and deletes the delegate later, so it must come from new and
    // belong to nobody else.
    delegates_.insert({category, psId}, QSharedPointer<Delegate>(delegate));
}

void PsItemStringTable::addItemsWithValues(int category, int psId, const QStringList &items,
                                           const QList<uint> &values)
{
    addDelegate(category, psId, new NormalDelegate(items, values));
}

void PsItemStringTable::addItems(int category, int psId, const QStringList &items)
{
    addItemsWithValues(category, psId, items, {});
}

void PsItemStringTable::addBuiltInItems()
{
    const QStringList kffTypes{"KFF 05 Type", "KFF 10 Type", "KFF Peak1 (4Q)", "KFF Peak2 (4Q)"};
    const QStringList filterTypes{"LPF1", "LPF2", "LPF3", "BPF", "HPF"};
    // Goes with filterTypes by position: LPF1 is 3, LPF2 is 4, LPF3 is 0, BPF is 2 and HPF is 1.
    // Reordering one list without the other changes what stored numbers mean.
    const QList<uint> filterValues{3, 4, 0, 2, 1};
    const QStringList fourNumbers{"0", "1", "2", "3"};
    const QStringList twoNumbers{"0", "1"};
    // The texts count from 1 but the numbers are positions, so the item "1" stands for the number
    // 0.
    const QStringList dcoNumbers{"1", "2"};
    const struct {
        PS::Category category;
        const char *parameter;
        QStringList items;
        QList<uint> values; // empty: an item's number is its position
    } rows[] = {
        {PS::WaveParam, "WAVEPARAM_WAVE_FORMAT", {"EDPCM", "Lossless", "PCM", "Store"}, {1, 2, 3, 4}},
        {PS::Split, "SPLIT_KFF_FILTER_TYPE", kffTypes, {}},
        {PS::Inst, "INST_KFF_FILTER_TYPE", kffTypes, {}},
        {PS::Drum, "DRUM_DRUM_INSTRUMENTS_LINE_SELECT", {"Thru", "DSP", "Common"}, {}},
        {PS::Split, "SPLIT_WAVE_SPLITS_WAVE_START_TYPE", fourNumbers, {}},
        {PS::Inst, "INST_WAVE_START_TYPE", fourNumbers, {}},
        {PS::Split, "SPLIT_WAVE_SPLITS_WAVE_LOOP_TYPE", twoNumbers, {}},
        {PS::Inst, "INST_WAVE_LOOP_TYPE", twoNumbers, {}},
        {PS::Split, "SPLIT_WAVE_SPLITS_TVA_ENV_NUMBER", fourNumbers, {}},
        {PS::Split, "SPLIT_WAVE_SPLITS_TVF_ENV_NUMBER", fourNumbers, {}},
        {PS::Split, "SPLIT_WAVE_SPLITS_KFF_ENV_NUMBER", fourNumbers, {}},
        {PS::Melody, "MELODY_DCO_NUMBER", dcoNumbers, {}},
        {PS::LMMelody, "LMMELODY_DCO_NUMBER", dcoNumbers, {}},
        {PS::Tone, "TONE_TONE_ACOUSTIC_SIM_HAMMER_TOUCH_TABLE", {"Normal", "Bright"}, {}},
        {PS::Tone, "TONE_TONE_DSPPAN", {"Pre DSP", "Post DSP"}, {}},
        {PS::Tone,
         "TONE_TONE_STRETCH_TUNING",
         {"OFF", "Piano1", "Piano2", "Piano3", "Piano4", "Piano5", "E.Piano1", "E.Piano2"},
         {}},
        {PS::Split, "SPLIT_TVF_FILTER_TYPE", filterTypes, filterValues},
        {PS::Inst, "INST_TVF_FILTER_TYPE", filterTypes, filterValues},
        {PS::LayerTone, "LAYERTONE_LAYERTONE_OSC_FILTER_TYPE", filterTypes, filterValues},
        {PS::Tone, "TONE_TONE_KEYOFF_VELOCITY_SELECTOR", {"Key Off", "Key On", "Both"}, {}},
        {PS::LayerTone, "LAYERTONE_LAYERTONE_OSC_PRONOUNCIATION_KEYOFF", {"Key On", "Key Off"}, {}},
    };
    for (const auto &row : rows)
        addItemsWithValues(row.category, PsGetParameterId(row.category, QLatin1String(row.parameter)), row.items,
                           row.values);
}

void PsItemStringTable::addListFile(int category, int psId, const char *setting, const QString &builtIn,
                                    bool numbered)
{
    // A path in the settings goes before the built-in list; it is not checked here, and a file
    // that cannot be read leads to the plain numbers below.
    QString path = EditorSettings::instance()->values[QLatin1String(setting)].toString();
    if (path.isEmpty())
        path = builtIn;
    // Without its list a box offers the parameter's numbers, so a stored value stays shown.
    const QStringList items = readTextLines(path).value_or(numberItems(category, psId));
    // The numbers equal the positions, so lookups come out the same, but hasValues() is then true
    // for the parameter.
    QList<uint> values;
    if (numbered)
        for (qsizetype i = 0; i < items.size(); ++i)
            values << uint(i);
    addItemsWithValues(category, psId, items, values);
}

QStringList PsItemStringTable::numberItems(int category, int psId)
{
    constexpr uint kMostItems = 1024; // a box longer than this helps nobody
    // A maximum of 127 gives the 128 items "0" to "127"; a maximum of 5000 is cut to 1023 and
    // gives 1024 items.
    const uint max = std::min(uint(skpr::sysex::PsGetParameterAttrib(PS::Category(category), quint32(psId)).max), kMostItems - 1);
    QStringList items;
    for (uint v = 0; v <= max; ++v)
        items << QString::number(v);
    return items;
}

void PsItemStringTable::addLfoWaveList(int category, int psId)
{
    addListFile(category, psId, "LfoWaveListPath", QStringLiteral(":/list/lfowave.lst"), true);
}

void PsItemStringTable::addFilterTableList(int category, int psId)
{
    addListFile(category, psId, "FilterTableListPath", QStringLiteral(":/list/filter_table.lst"), false);
}

void PsItemStringTable::addTableList(int category, int psId)
{
    addListFile(category, psId, "TableListPath", QStringLiteral(":/list/table.lst"), false);
}

void PsItemStringTable::addStretchTuneList(int category, int psId)
{
    // No stretch-tune list is built in: without the setting's file the box offers numbers.
    addListFile(category, psId, "StretchTuneListPath", QStringLiteral(":/list/StretchTune.lst"), false);
}

void PsItemStringTable::addPresetPsNames(int category, int psId, int sourceCategory)
{
    // The names are copied now; a list that changes later shows up here after another call.
    addItems(category, psId, psNameItems(loadPresetPsNameList(sourceCategory).names));
}

void PsItemStringTable::addUserPsNames(int category, int psId, int sourceCategory)
{
    addItems(category, psId, psNameItems(loadWorkPsNameList(sourceCategory).names));
}

void PsItemStringTable::addPsNamesOfCategories(int category, int psId, const QList<int> &sourceCategories)
{
    QStringList items;
    QList<uint> values;
    for (const int source : sourceCategories) {
        // The suffix tells equal names of different sources apart, as in "Grand.tone" for a
        // category named Tone.
        const QString suffix = u'.' + PsGetCategoryInfo(PS::Category(source)).name.toLower();
        const QStringList names = psNameItems(loadPresetPsNameList(source).names);
        for (qsizetype i = 0; i < names.size(); ++i) {
            items << names[i] + suffix;
            // Numbering starts again at 0 for each source: two sources of three names give 0, 1,
            // 2, 0, 1, 2. The number alone therefore does not tell the source; the item's text
            // does.
            values << uint(i);
        }
    }
    addItemsWithValues(category, psId, items, values);
}

PsListFile loadPsList(int category, int listKind)
{
    const QString path = EditorSettings::categoryValue(category, listKind).toString();
    PsListFile list;
    // A failed read is not passed on: the caller gets a list of empty slots instead of an
    // exception.
    try {
        list.read(path);
    } catch (int) {
        // One empty slot per area, so that every number keeps an item of its own: the tone
        // editor's timbre numbers count on each list's full length. Only read here: the editor
        // form's list reload is what makes a missing list file.
        padPsNameList(list.names, EditorSettings::categoryValue(category, listKind + 3).toInt());
    }
    return list;
}

// An empty slot gets its number as text: the slot at position 3 becomes "3", or "4" with a
// firstValue of 1. Left alone, the empty slots would share one text, and valueOf would find the
// first of them for all.
QStringList psNameItems(const QStringList &names, int firstValue)
{
    QStringList items = names;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i] == kEmptyPsName)
            items[i] = QString::number(firstValue + i);
    }
    return items;
}

PsListFile loadPresetPsNameList(int category)
{
    // The loaders differ in the list kind alone. loadPsList reads the slot count from the setting
    // three places after the kind, so the settings' order must keep that distance for the kinds
    // passed here.
    return loadPsList(category, EditorSettings::PresetList);
}

PsListFile loadWorkPsNameList(int category)
{
    return loadPsList(category, EditorSettings::WorkList);
}

PsListFile loadPreset2PsNameList(int category)
{
    return loadPsList(category, EditorSettings::Preset2List);
}

} // namespace kub::ted::data
