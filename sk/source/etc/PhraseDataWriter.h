#pragma once

namespace kub::skpr::etc {

struct PhraseEngineState;

// Second phase of a conversion: chooses the range, rescales the times to 96 ticks per quarter
// note and writes the phrase data to the state's output path. Returns a PhraseResult code; on
// any failure the output file is left as it was.
int writePhraseData(PhraseEngineState &state);

} // namespace kub::skpr::etc
