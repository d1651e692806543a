#pragma once

namespace platform::instrument {

class SimulatedInstrument;

// An instrument in use, as the program meets it when no real QN-4T answers: named user stage
// settings whose zones play named user tones, drum kits and layer tones, named phrases, and the
// first stage setting (a drum kit on zone 1) recalled into the Work areas. Its values differ from
// the empty template's, so what an editor shows is plainly read from the instrument.
void fillDemoMemory(SimulatedInstrument &instrument);

} // namespace platform::instrument
