#include "EditorSettings.h"

#include <PsCatalog.h>

namespace kub::ted::data {

EditorSettings *EditorSettings::instance()
{
    static EditorSettings settings;
    return &settings;
}

QString EditorSettings::categoryKey(int category, int item)
{
    static const char *const itemNames[] = {"Directory",     "PresetList",   "WorkList",       "Preset2List",
                                            "PresetNumber",  "WorkNumber",   "Preset2Number",  "GenerateSource",
                                            "ConstPresetData", "WindowGeometry"};
    const QString name = skpr::sysex::PsGetCategoryInfo(skpr::sysex::PS::Category(category)).name;
    const bool named = item >= 0 && item < int(std::size(itemNames));
    return name + u'_' + (named ? QLatin1String(itemNames[item]) : QLatin1String());
}

} // namespace kub::ted::data
