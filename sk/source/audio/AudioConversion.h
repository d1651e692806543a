#pragma once

#include <atomic>

namespace kub::skpr::audio {

// What a WAV conversion ends with; the card commands map these to their error codes.
namespace ConversionResult {
enum T : int {
    Converted = 0,
    NothingToDo = 1,
    Cancelled = 2,
    NotAccepted = 3,      // the source is not a WAV file the reader accepts
    SourceNotOpened = 4,
    OutputNotOpened = 5,  // also: the output or a working file could not be written
    Unsupported = 6,
};
} // namespace ConversionResult

// A header read result (WaveFormatInfo::ReadResult) as a conversion result.
int converterResultOfRead(int readResult);

// A suspended conversion looks again after this many milliseconds.
constexpr unsigned long SuspendPollMs = 100;
void waitWhileSuspended(const std::atomic<bool> &suspended);

} // namespace kub::skpr::audio
