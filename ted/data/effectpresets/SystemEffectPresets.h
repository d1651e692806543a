#pragma once

// The instrument sets a stage setting's chorus or reverb to its type's preset whenever the type
// changes; the system effect page shows the same values without sending them.

#include <QList>

namespace kub::ted::data {

struct PresetValue {
    uint psId; // a Patch parameter without blocks
    int value;
};

// The preset of a chorus type (PATCH_SYS_CHO_TYPE) or reverb type (PATCH_SYS_REV_TYPE): rate,
// depth, feedback, tone, delay time, delay send, reverb send and return of the chorus; time,
// early reflections, high damp, tone and return of the reverb. A type beyond the table takes a
// fallback type's; any other parameter has none.
QList<PresetValue> systemEffectTypePreset(uint typePsId, uint type);

} // namespace kub::ted::data
