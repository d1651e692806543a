#pragma once

#include <QtGlobal>

namespace kub::skpr::audio {

// Second-order low-pass filter (the audio-EQ cookbook's), run in direct form I.
struct BiquadLowPass
{
    static constexpr double ButterworthQ = 0.7071067811865475;

    // The two past inputs and outputs; a signal filtered block by block carries them along.
    struct State
    {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    };

    double a0 = 0, a1 = 0, a2 = 0, b0 = 0, b1 = 0, b2 = 0;

    void design(double sampleRate, double cutoff, double quality);
    // Filters count samples in place, going on from state.
    void filter(double *samples, qint64 count, State &state) const;
};

} // namespace kub::skpr::audio
