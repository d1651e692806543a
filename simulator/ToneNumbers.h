#pragma once

// How the instrument numbers its tones in one range (Patch 225, PATCH_PART_TONE_NUM): the melody,
// drum and layer-tone presets, then the user melody, drum and layer tones. A tone lives in a Tone
// area; a drum or a layer tone also has an area of its own category.

#include <optional>

namespace platform::instrument {

struct TonePlace {
    int memType = 0;        // Preset or User
    int toneArea = 0;       // in the Tone category
    int timbreCategory = 0; // Melody, Drum or LayerTone
    int timbreArea = 0;     // in the timbre category (the tone area again for a melody)
    int timbreType = 0;     // what TONE_TONE_KEYON_TIMBRE_TYPE holds for it: 0 melody, 2 drum, 5 layer tone
};

// The place of a tone number; none for a number beyond the last user tone.
std::optional<TonePlace> placeOfTone(int toneNumber);
// The tone number of a user tone area of a timbre category (user melody k, drum k, layer tone k).
int userToneNumber(int timbreCategory, int index);

// The Tone user areas of the user drum and layer tones: drum k is Tone area 180 + k, layer tone k
// Tone area 200 + k.
int userToneArea(int timbreCategory, int index);

} // namespace platform::instrument
