/*
 * Turns the timbre type stored in a container into the matching list of timbre names. The lists of
 * all types are built once, at construction; update() then only moves currentCategory_, and
 * items() and values() look up the cached lists under it. Both therefore answer for the last
 * container that update() evaluated.
 */
#include <ted/gui/editors/tone/ToneParameterNameDelegate.h>

#include <ted/data/EditorSettings.h>
#include <ted/data/PsDataContainer.h>

namespace kub::ted::gui {

namespace PS = skpr::sysex::PS;

const QList<TimbreTypeEntry> &timbreTypeTable()
{
    // Position and stored value differ: Drum is second but stored as 2, Piano third but stored as
    // 1. Look entries up by their value field, not by index. The first entry is also the fallback
    // type.
    static const QList<TimbreTypeEntry> table{
        {PS::Melody, QStringLiteral("Melody"), 0},     {PS::Drum, QStringLiteral("Drum"), 2},
        {PS::Piano, QStringLiteral("Piano"), 1},       {PS::LMMelody, QStringLiteral("LMMelody"), 3},
        {PS::LMPiano, QStringLiteral("LMPiano"), 4},   {PS::LayerTone, QStringLiteral("LayerTone"), 5},
    };
    return table;
}

ToneParameterNameDelegate::ToneParameterNameDelegate() : currentCategory_(timbreTypeTable().first().category)
{
    loadNameLists();
}

QStringList ToneParameterNameDelegate::items() const
{
    return nameLists_.value(currentCategory_);
}

QList<uint> ToneParameterNameDelegate::values() const
{
    return valueLists_.value(currentCategory_);
}

void ToneParameterNameDelegate::update(data::PsDataContainer *container, const data::BlockNumber &, uint)
{
    // Returning here leaves the previously selected category in force.
    if (typePsId() == NoTypeParameter || !container)
        return;
    selectTimbreType(container->valueString(typePsId(), {}, 0).toLower());
}

void ToneParameterNameDelegate::selectTimbreType(const QString &text)
{
    currentCategory_ = timbreTypeTable().first().category;
    for (const TimbreTypeEntry &entry : timbreTypeTable()) {
        // Only the category name is lowered here, so text must arrive in lower case, as update()
        // passes it.
        if (skpr::sysex::PsGetCategoryInfo(PS::Category(entry.category)).name.toLower() == text) {
            currentCategory_ = entry.category;
            return;
        }
    }
}

QStringList ToneParameterNameDelegate::timbreNumberNames(int category)
{
    const auto &info = skpr::sysex::PsGetCategoryInfo(PS::Category(category));
    QStringList names = data::psNameItems(data::loadPsList(category, data::EditorSettings::PresetList).names);
    for (int i = 0; i < info.preset.count; ++i)
        names << QStringLiteral("%1PresetData%2").arg(info.name).arg(i);
    // The count so far is passed along, so the order of the three groups matters.
    names << data::psNameItems(data::loadPsList(category, data::EditorSettings::Preset2List).names, int(names.size()));
    return names;
}

void ToneParameterNameDelegate::loadNameLists()
{
    for (const TimbreTypeEntry &entry : timbreTypeTable()) {
        const QStringList names = timbreNumberNames(entry.category);
        QList<uint> values;
        values.reserve(names.size());
        // A timbre number is the position in the joined list: after 10 Preset items and 5
        // generated names, the first Preset2 name has number 15.
        for (int i = 0; i < names.size(); ++i)
            values << uint(i);
        nameLists_.insert(entry.category, names);
        valueLists_.insert(entry.category, values);
    }
}

} // namespace kub::ted::gui
