/*
 * Builds the memory rules per category from the model's area records, found by the simulated
 * instrument's own name and revision; an unknown model gives an empty table.
 */
#include <simulator/UserMemory.h>

#include <simulator/SimulatedInstrument.h>

#include <sk/source/data/DataCategory.h>
#include <sk/source/data/KeyboardInfo.h>

namespace platform::instrument {

QHash<int, UserMemoryRule> userMemoryRules()
{
    using kub::skpr::data::KeyboardInfo;
    // The instrument's own model, not the program's current one: it may not be chosen yet.
    QString model = QString::fromLatin1(SimulatedInstrument::kModelName);
    const KeyboardInfo *info = KeyboardInfo::find(model, SimulatedInstrument::kRevision);
    QHash<int, UserMemoryRule> rules;
    if (!info)
        return rules;
    for (const KeyboardInfo::AreaRecord &record : info->areaRecords) {
        if (!record.category)
            continue;
        // A negative empty size becomes 0, so emptyBytesOf never returns less than that.
        const UserMemoryRule rule{info->memoryCapacity(record.category), qMax(record.category->emptyAreaSize(), 0),
                                  record.areaCount};
        // The area count alone does not keep a category in the table.
        if (rule.capacity > 0 || rule.emptyAreaBytes > 0)
            rules.insert(record.category->areaCategoryId(), rule);
    }
    return rules;
}

} // namespace platform::instrument
