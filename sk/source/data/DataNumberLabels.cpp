/*
 * Builds display labels for data numbers and maps melody user numbers to their tone groups.
 * dataNumberLabel is the entry point: it formats the categories that are not tones itself, and
 * sends Tone and Melody numbers through melodyLabel, which looks up the group in toneGroups. The
 * tone labels all end in toneLabel. ToneGroupOfNumber and ToneGroupName share that table, so a
 * group index is a position in it and reordering the rows changes both.
 */
#include <sk/source/data/DataNumberLabels.h>

#include <sk/source/data/DataCategory.h>
#include <sk/source/ps/PsCatalog.h>

#include <array>

namespace kub::skpr::data {

namespace PS = sysex::PS;

namespace {

// The melody groups. A group's user tones are shown after its presets, so the label of a user
// tone counts on from the group's preset count.
struct ToneGroup {
    const char *name;
    const char *label;
    int userFirst, userLast;
    int presetFirst, presetLast;
    // Minimum width of a user number, padded with zeros. Longer numbers are not cut: EPiano user
    // tone 69 becomes 69 - 20 + 60 = 109 despite a width of 2.
    int userDigits;
};

constexpr std::array<ToneGroup, 6> toneGroups{{
    {"Piano", "PNO", 0, 19, 0, 19, 2},
    {"EPiano", "EPN", 20, 69, 20, 79, 2},
    {"Organ", "ORG", 70, 89, 80, 109, 2},
    {"Strings", "STR", 90, 109, 110, 179, 2},
    {"Guitar", "GTR", 110, 129, 180, 219, 2},
    {"Various", "VAR", 130, 179, 220, 299, 3},
}};

constexpr int ArpeggioUserOffset = 100;
constexpr int DrumPresetCount = 20;
constexpr int LayerTonePresetCount = 50;

QString toneLabel(const char *prefix, int memoryType, int shown, int digits = 2)
{
    return QStringLiteral("%1:%2:%3")
        .arg(QLatin1String(prefix), memoryType == PS::Preset ? QLatin1String("P") : QLatin1String("U"))
        .arg(shown, digits, 10, QLatin1Char('0'));
}

QString melodyLabel(int memoryType, int number)
{
    for (const ToneGroup &group : toneGroups) {
        if (memoryType == PS::Preset && number >= group.presetFirst && number <= group.presetLast)
            return toneLabel(group.label, memoryType, number - group.presetFirst);
        if (memoryType == PS::User && number >= group.userFirst && number <= group.userLast) {
            // EPiano has 79 - 20 + 1 = 60 presets, so its first user tone, number 20, reads
            // "EPN:U:60".
            const int presets = group.presetLast - group.presetFirst + 1;
            return toneLabel(group.label, memoryType, number - group.userFirst + presets, group.userDigits);
        }
    }
    return toneLabel("---", memoryType, number);
}

} // namespace

// Takes user numbers only. The preset ranges differ: 100 is Strings as a user number but Organ as
// a preset number.
int ToneGroupOfNumber(int number)
{
    for (int group = 0; group < int(toneGroups.size()); ++group) {
        if (number >= toneGroups[group].userFirst && number <= toneGroups[group].userLast)
            return group;
    }
    return -1;
}

QString ToneGroupName(int group)
{
    if (group == -1)
        return QStringLiteral("Unknown");
    return group >= 0 && group < int(toneGroups.size()) ? QLatin1String(toneGroups[group].name) : QString();
}

QString dataNumberLabel(int categoryId, int memoryType, int number)
{
    if (!DataCategory::isToneCategoryId(categoryId)) {
        switch (categoryId) {
        case PS::ArpeggioDir:
            // User items count on from the 100 presets, so user number 5 reads "105".
            return QStringLiteral("%1").arg(number + (memoryType == PS::User ? ArpeggioUserOffset : 0), 3, 10, QLatin1Char('0'));
        case PS::Patch:
            return QStringLiteral("%1-%2").arg(number / 10).arg(number % 10);
        case PS::PhraseDir:
            return memoryType == PS::User ? QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0')) : QString::number(number);
        default:
            return QString::number(number);
        }
    }
    switch (categoryId) {
    case PS::Tone:
    case PS::Melody:
        return melodyLabel(memoryType, number);
    case PS::Drum:
        return toneLabel("DRM", memoryType, number + (memoryType == PS::User ? DrumPresetCount : 0));
    case PS::LayerTone:
        return toneLabel("STK", memoryType, number + (memoryType == PS::User ? LayerTonePresetCount : 0));
    default:
        return toneLabel("---", memoryType, number);
    }
}

} // namespace kub::skpr::data
