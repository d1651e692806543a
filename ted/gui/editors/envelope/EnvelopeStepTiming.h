#pragma once

// Estimates of how long one step of a rate/level envelope lasts on the instrument's envelope
// generator (42819 updates per second). A 10-bit rate carries a 4-bit exponent in its top bits
// and a 4-bit mantissa below it; its two lowest bits do not change the speed. Rising steps add
// a fixed increment per update, falling steps shrink by a fixed fraction.

namespace kub::ted::gui {

// Seconds from the start to the target amplitude (both 0..32767). A rate that never moves gives
// infinity.
double envelopeStepSeconds(int startAmplitude, int targetAmplitude, int rate);

// The amplitude (0..31744) of a stored level (0..12287): a 3-bit exponent and a 4-bit mantissa
// taken from the level's upper bits.
int envelopeLevelAmplitude(int level);

} // namespace kub::ted::gui
