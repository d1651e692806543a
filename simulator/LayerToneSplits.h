#pragma once

// The instrument's layer-tone split tables: which split a split-list position chooses, and the
// sound a split gives an oscillator when the instrument initialises it by wave. Read once from
// the program's model files; without them a position chooses nothing.

#include <ted/data/layertone/LayerToneSplitConversion.h>

#include <optional>

namespace platform::instrument {

// The split number at a place of the split list; none for a place the list does not hold.
std::optional<int> splitNumberAt(int uiNumber);
// The sound of a split number; none beyond the table or for a line short of numbers.
std::optional<kub::ted::data::SplitSound> soundOfSplit(int splitNumber);

} // namespace platform::instrument
