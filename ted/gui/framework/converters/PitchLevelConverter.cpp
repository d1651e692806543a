/*
 * Splits a level into whole semitones and a signed remainder, and joins them again without loss.
 */
#include <ted/gui/framework/converters/PitchLevelConverter.h>

namespace kub::ted::gui {

void PitchLevelConverter::toCoarseAndFine(int level, qint64 &coarse, qint64 &fine) const
{
    const qint64 half = steps_ / 2;
    const qint64 a = qint64(level) - centerLevel();
    // Division truncates toward zero: level 8100 leaves n 0, r -92, corrected to -1 and 36, so
    // coarse 63, fine 164.
    qint64 n = a / steps_;
    qint64 r = a - n * steps_;
    // A remainder of exactly half a semitone stays on this side.
    if (r < -half) {
        n -= 1;
        r += steps_;
    } else if (r > half) {
        n += 1;
        r -= steps_;
    }
    coarse = n + 64;
    fine = r + steps_;
}

qint64 PitchLevelConverter::fromCoarseAndFine(qint64 coarse, qint64 fine) const
{
    return centerLevel() + steps_ * (coarse - 64) + (fine - steps_);
}

} // namespace kub::ted::gui
