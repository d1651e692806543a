#pragma once

// System parameters that reach one word of a larger memory: an address register selects the
// word, a data register reads or writes it. The DSP RAMs (MPRAM 2048 words, the others 256;
// VARAM in two 16-bit halves), the four FIR tables of 512 words each (target, then address) and
// the resonator values kept per key (SYSTEM_RESO_KEY, 92 keys) work this way.

#include <functional>
#include <optional>

namespace platform::instrument {

// For a data register, the word the address registers select, read through registerValue (a
// System parameter's element 0); nullopt for any other parameter. A selection past the end of the
// memory selects nothing: the word is then none of the memory's (-1).
std::optional<int> selectedWord(int parameterId, const std::function<int(int)> &registerValue);

} // namespace platform::instrument
