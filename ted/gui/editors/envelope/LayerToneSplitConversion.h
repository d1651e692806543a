#pragma once

// How a split's envelope and pitch values become those of a layer-tone oscillator: a split's
// segments are rates (0 slowest, 1023 fastest), an oscillator's are times (127 longest, 0
// shortest); a split's pitch levels are 14-bit around 8192, an oscillator's 9-bit around 256.

namespace kub::ted::gui {

// The oscillator time of a split envelope rate; never rises as the rate rises.
int RateToTime(int rate);
// The oscillator pitch-envelope level (0..511) of a split pitch-envelope level.
int layerTonePitchLevel(int splitLevel);

} // namespace kub::ted::gui
