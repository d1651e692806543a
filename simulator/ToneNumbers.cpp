/*
 * Converts between the single range of tone numbers and the areas that hold the tones. Both
 * directions walk one table in the same order, adding up the counts of the ranges they pass, so
 * reordering its rows or changing a count renumbers the tones that come after.
 */
#include <simulator/ToneNumbers.h>

#include <sk/source/ps/PsCatalog.h>

#include <array>

namespace platform::instrument {

namespace PS = kub::skpr::sysex::PS;

namespace {

struct TimbreRange {
    int category;
    int timbreType;
    int presets;
    int users;
};

// In tone-number order within each memory.
constexpr std::array<TimbreRange, 3> kRanges{{
    {PS::Melody, 0, 300, 180},
    {PS::Drum, 2, 20, 20},
    {PS::LayerTone, 5, 50, 150},
}};

constexpr int presetCount()
{
    int n = 0;
    for (const TimbreRange &r : kRanges)
        n += r.presets;
    return n;
}

constexpr int kFirstUserTone = presetCount(); // 370

} // namespace

std::optional<TonePlace> placeOfTone(int toneNumber)
{
    if (toneNumber < 0)
        return std::nullopt;
    const bool preset = toneNumber < kFirstUserTone;
    int first = preset ? 0 : kFirstUserTone;
    for (const TimbreRange &r : kRanges) {
        const int count = preset ? r.presets : r.users;
        if (toneNumber < first + count) {
            // Tone 560 is a user tone: past the 180 melodies first is 550, so it is drum 10, in
            // Tone area 560 - 370 = 190.
            const int toneArea = preset ? toneNumber : toneNumber - kFirstUserTone;
            const int index = toneNumber - first;
            return TonePlace{preset ? PS::Preset : PS::User, toneArea, r.category,
                             r.category == PS::Melody ? toneArea : index, r.timbreType};
        }
        first += count;
    }
    return std::nullopt;
}

// index is added unchecked, so it must lie below the category's user count; a category outside the
// table gives -1.
int userToneNumber(int timbreCategory, int index)
{
    int first = kFirstUserTone;
    for (const TimbreRange &r : kRanges) {
        if (r.category == timbreCategory)
            return first + index;
        first += r.users;
    }
    return -1;
}

int userToneArea(int timbreCategory, int index)
{
    return userToneNumber(timbreCategory, index) - kFirstUserTone;
}

} // namespace platform::instrument
