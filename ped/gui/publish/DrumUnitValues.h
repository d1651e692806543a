#pragma once

// The pitch attack time of a drum instrument in the parameter edit mode: the instrument stores a
// rate of 0..1023 around 512, the unit shows a signed time of -64..63 on a curve over it, a
// higher rate (a faster attack) as a lower time.

#include <array>
#include <cstdint>

namespace kub::ted::gui {

// The rate distances from 512 of the dial's 64 steps to either side, m(1)..m(64): each side
// moves by half of one.
const std::array<std::uint16_t, 64> &pitchRateMagnitudes();

// The stored rate of a dial value (-64..63); values beyond are taken at the nearer end.
int pitchDialValueToRate(int value);
// The dial value of a stored rate: -64..64, where 64 (rates below 48) is past the dial's top.
// pitchDialValueToRate gives every dial value back.
int pitchRateToDialValue(int rate);

} // namespace kub::ted::gui
