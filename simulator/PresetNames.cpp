/*
 * Loads the preset name lists once at construction and looks names up in them by category and
 * number.
 */
#include <simulator/PresetNames.h>

#include <simulator/ToneNumbers.h>
#include <sk/source/data/DataCategory.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/ps/PsCatalog.h>

namespace platform::instrument {

namespace {

namespace PS = kub::skpr::sysex::PS;

// The simulated instrument is a QN-4T: its lists are those of model 451.
const QString kModelNumber = QStringLiteral("451");

} // namespace

PresetNames::PresetNames()
{
    using kub::skpr::data::DataCategory;
    using kub::skpr::data::KeyboardInfo;
    // Tone is left out because its names are borrowed from these lists.
    for (const int category : {PS::Melody, PS::Drum, PS::LayerTone, PS::ArpeggioDir})
        lists_.insert(category, KeyboardInfo::presetNameListOf(kModelNumber, DataCategory::fromCategoryId(category)));
}

QString PresetNames::name(int category, int number) const
{
    if (category == PS::Tone) {
        // A tone number is turned into the preset it plays and looked up again there; a user tone
        // gives an empty name.
        const std::optional<TonePlace> place = placeOfTone(number);
        return place && place->memType == PS::Preset ? name(place->timbreCategory, place->timbreArea) : QString();
    }
    // Both value() calls fall back to an empty result.
    return lists_.value(category).value(number);
}

} // namespace platform::instrument
