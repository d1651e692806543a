#pragma once

namespace kub::skpr::etc {

struct PhraseEngineState;

// First phase of a conversion: reads the standard MIDI file named by the state's input path into
// its event table (kept events of all tracks in time order) and time-signature table.
// Returns a PhraseResult code.
int readSmf(PhraseEngineState &state);

} // namespace kub::skpr::etc
