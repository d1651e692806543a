#pragma once

// The figures the generated resources must meet, as the instrument's firmware has them: the byte
// size of each category's stored structure, and for each bit-placement file how many fields it
// places and the highest image bit it uses. Everything else is derived from the catalog.

#include <sk/source/ps/PsCatalog.h>

#include <array>
#include <optional>

namespace resgen {

namespace PS = kub::skpr::sysex::PS;

// Categories 0..48, one line each in AllPsStructSizes.txt.
inline constexpr int kStructSizeLines = 49;

struct StructSize {
    PS::Category category;
    int bytes;
};

inline constexpr std::array<StructSize, 28> kStructSizes{{
    {PS::System, 596},      {PS::Setup, 14},           {PS::Patch, 11612},     {PS::Tone, 412},
    {PS::Piano, 6182},      {PS::Melody, 70},          {PS::Drum, 6936},       {PS::LMPiano, 16416},
    {PS::LMMelody, 358},    {PS::LayerTone, 536},      {PS::Split, 546},       {PS::Inst, 118},
    {PS::WaveParam, 180},   {PS::WaveData, 8},         {PS::Dsp, 116},         {PS::Keyscanner, 3032},
    {PS::ScaleTune, 52},    {PS::StretchTune, 1408},   {PS::ExtTbl, 512},      {PS::Table, 128},
    {PS::ToneStretchTune, 176}, {PS::SMF, 20},         {PS::ArpeggioDir, 24},  {PS::PhraseDir, 24},
    {PS::SongDir, 24},      {PS::LcdController, 385},  {PS::Spec, 80},         {PS::Resonator, 1804},
}};

// The byte size of a category's stored structure; 0 for a category without one.
constexpr int structBytes(PS::Category category)
{
    for (const StructSize &size : kStructSizes) {
        if (size.category == category)
            return size.bytes;
    }
    return 0;
}

// One bit-placement file: the first `fields` keys of the category's template order, laid out so
// that the last of them ends on highestBit. A file with sharedFirstBit puts every key on the same
// bits, sharedFirstBit..highestBit, as the firmware's files for these categories do.
struct PlacementFigures {
    PS::Category category;
    int fields;
    quint32 highestBit;
    std::optional<quint32> sharedFirstBit = std::nullopt;
};

inline const std::array<PlacementFigures, 10> kPlacements{{
    {PS::Patch, 8615, 92879},
    {PS::Drum, 5012, 55471},
    {PS::LayerTone, 463, 4263},
    {PS::Tone, 259, 3287},
    {PS::Spec, 77, 612},
    {PS::Melody, 63, 545},
    {PS::Dsp, 34, 295},
    {PS::Inst, 71, 4263, 4256},
    {PS::WaveParam, 49, 4263, 4256},
    {PS::WaveData, 2, 4263, 4256},
}};

// The stage setting holds a whole image of each zone's tone, layer tone and drum at these byte
// offsets, where the parameter edit mode cuts them out as images of their own category. A copy's
// keys are its category's keys with the prefix swapped and, where there is more than one copy,
// the zone as an extra outermost block.
struct ZoneCopyFigures {
    PS::Category category;
    const char *copyPrefix;     // in the stage setting: "PATCH_TONE_"
    const char *categoryPrefix; // in the copied category: "TONE_TONE_"
    int zones;
    std::array<int, 4> offsets; // of zone 0, 1, ...
};

inline constexpr std::array<ZoneCopyFigures, 3> kStageSettingZoneCopies{{
    {PS::Tone, "PATCH_TONE_", "TONE_TONE_", 4, {1940, 2352, 2764, 3176}},
    {PS::LayerTone, "PATCH_LAYERTONE_", "LAYERTONE_LAYERTONE_", 2, {3588, 4124}},
    {PS::Drum, "PATCH_DRUM_", "DRUM_DRUM_", 1, {4660}},
}};

// Everything of the stage setting that is no zone copy lies before the copies (the head), except
// its additional fields (the arpeggio hold and ids 600-604): they lie after the drum copy from this
// byte on (the tail), the last of them ending on the placement's highest bit.
inline constexpr int kStageSettingTailByte = 11596;
inline constexpr char kStageSettingTailPrefix[] = "PATCH_ETC_ADDITIONAL_";

} // namespace resgen

namespace resgen {

// The empty data files: one set per template folder, whose files carry that folder's owner id.
struct TemplateFolder {
    const char *name;
    quint32 ownerId;
};

inline constexpr std::array<TemplateFolder, 2> kTemplateFolders{{{"451", 3}, {"451v0110", 4}}};

// One melody template per tone group, the same empty tone in each.
inline constexpr std::array<const char *, 6> kToneGroupNames{"Piano", "EPiano", "Organ", "Strings", "Guitar", "Various"};

// Bodies that are no parameter structure: the arpeggio and song data of an empty area, all zero.
inline constexpr int kEmptyArpeggioBytes = 200;
inline constexpr int kEmptySongBytes = 32134;

// The empty phrase: one empty 4/4 measure at 96 ticks a beat named "Untitled", then a long delta
// of 384 ticks and the end record.
inline constexpr char kEmptyPhrase[] = "PVOR"
                                       "\x2C\x00\x00\x00"
                                       "\x01\x00\x00\x00"
                                       "\x80\x01\x00\x00"
                                       "\x00\x60\x04\x00\x00\x00"
                                       "Untitled    "
                                       "\x80\xFF\x01\x00\x00"
                                       "\x00\xFC\x00\x00\x00";
inline constexpr int kEmptyPhraseBytes = sizeof(kEmptyPhrase) - 1;
static_assert(kEmptyPhraseBytes == 44);

} // namespace resgen
