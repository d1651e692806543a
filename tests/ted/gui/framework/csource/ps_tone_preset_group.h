//==============================================================================
// Tone Parameter Set Preset Group Indices.
// This file is auto-generated. Don't edit!
//==============================================================================

enum {
    PS_TONE_PRESET_GROUP_PIANO_BEGIN = 0,
    PS_TONE_PRESET_GROUP_PIANO_END = 11,
    PS_TONE_PRESET_GROUP_EPIANO_BEGIN = 12,
    PS_TONE_PRESET_GROUP_EPIANO_END = 19
};

