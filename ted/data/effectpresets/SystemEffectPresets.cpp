/*
 * Looks up the values that go with a system chorus or reverb type. Each effect has a parameter
 * list and a table with one row per type; the lookup picks a row by type and presetOf pairs it
 * with the parameters, column by column. The order of a parameter list and the columns of its
 * table must therefore change together.
 */
#include <ted/data/effectpresets/SystemEffectPresets.h>

#include <sk/source/ps/PsParameterNames.h>

#include <array>

namespace kub::ted::data {

namespace {

using enum skpr::sysex::PsParam::Patch::Id;

constexpr int kPresetTypes = 4;

constexpr std::array<uint, 8> kChorusParameters{PATCH_SYS_CHO_RATE,   PATCH_SYS_CHO_DEPTH,   PATCH_SYS_CHO_FEEDBACK,
                                                PATCH_SYS_CHO_TONE,   PATCH_SYS_CHO_DELAY,   PATCH_CHORUS_TO_DELAY,
                                                PATCH_CHORUS_TO_REVERB, PATCH_CHORUS_RETURN};
constexpr std::array<std::array<int, 8>, kPresetTypes> kChorusPresets{{
    {3, 5, 0, 79, 117, 0, 0, 64},
    {3, 19, 8, 79, 117, 0, 0, 64},
    {2, 24, 64, 79, 117, 0, 0, 64},
    {1, 5, 112, 127, 0, 0, 0, 64},
}};
constexpr uint kChorusFallback = 1;

constexpr std::array<uint, 5> kReverbParameters{PATCH_SYS_REV_FEEDBACK, PATCH_SYS_REV_ER_LEVEL, PATCH_SYS_REV_DAMP,
                                                PATCH_SYS_REV_TONE, PATCH_REVERB_RETURN};
constexpr std::array<std::array<int, 5>, kPresetTypes> kReverbPresets{{
    {44, 79, 111, 110, 64},
    {64, 64, 80, 41, 64},
    {64, 64, 103, 101, 64},
    {50, 64, 102, 58, 64},
}};
constexpr uint kReverbFallback = 2;

// The shared N makes a parameter list and a row of another length fail to compile.
template <std::size_t N>
QList<PresetValue> presetOf(const std::array<uint, N> &parameters, const std::array<int, N> &values)
{
    QList<PresetValue> preset;
    for (std::size_t i = 0; i < N; ++i)
        preset.append({parameters[i], values[i]});
    return preset;
}

} // namespace

QList<PresetValue> systemEffectTypePreset(uint typePsId, uint type)
{
    // Types 0 to 3 pick their own row; chorus type 4 takes row 1, so its depth is 19.
    if (typePsId == PATCH_SYS_CHO_TYPE)
        return presetOf(kChorusParameters, kChorusPresets[type < kPresetTypes ? type : kChorusFallback]);
    if (typePsId == PATCH_SYS_REV_TYPE)
        return presetOf(kReverbParameters, kReverbPresets[type < kPresetTypes ? type : kReverbFallback]);
    return {};
}

} // namespace kub::ted::data
