#pragma once

// A pitch envelope level (centre 8192, 128 steps a semitone) shown on a coarse fader (the
// semitone + 64) and a fine fader (the remainder + 128, within half a semitone either way).
// Levels 16321..16383 give coarse 128, one above the coarse range.

#include <QtGlobal>

namespace kub::ted::gui {

class PitchLevelConverter
{
public:
    void toCoarseAndFine(int level, qint64 &coarse, qint64 &fine) const;
    qint64 fromCoarseAndFine(qint64 coarse, qint64 fine) const;

    int fineSteps() const { return steps_; }
    static int coarseMaximum() { return 63; }
    static int coarseMinimum() { return -64; }
    static int centerLevel() { return 8192; }

private:
    int steps_ = 128;
};

} // namespace kub::ted::gui
