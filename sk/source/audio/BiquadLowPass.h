#pragma once

#include <QtGlobal>

namespace kub::skpr::audio {

class DoubleWindow;

// Second-order low-pass filter (the audio-EQ cookbook's), run in direct form I.
struct BiquadLowPass
{
    static constexpr double ButterworthQ = 0.7071067811865475;

    double a0 = 0, a1 = 0, a2 = 0, b0 = 0, b1 = 0, b2 = 0;

    void design(double sampleRate, double cutoff, double quality);
    // Filters count elements of in into out, from a resting state; returns count.
    qint64 filter(DoubleWindow &in, DoubleWindow &out, qint64 count) const;
};

} // namespace kub::skpr::audio
