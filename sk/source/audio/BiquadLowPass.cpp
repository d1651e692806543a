/*
 * Computes low-pass coefficients and runs the recursion over blocks of samples; design has to come
 * first, as filter divides by a0, which starts as zero.
 */
#include <sk/source/audio/BiquadLowPass.h>

#include <cmath>
#include <numbers>

namespace kub::skpr::audio {

void BiquadLowPass::design(double sampleRate, double cutoff, double quality)
{
    const double w0 = 2 * std::numbers::pi * cutoff / sampleRate;
    const double alpha = std::sin(w0) / (2 * quality);
    const double cosW0 = std::cos(w0);
    // The gain at zero frequency is 1: the b values and the a values both add up to 2 - 2 cos w0.
    b0 = b2 = (1 - cosW0) / 2;
    b1 = 1 - cosW0;
    a0 = 1 + alpha;
    a1 = -2 * cosW0;
    a2 = 1 - alpha;
}

void BiquadLowPass::filter(double *samples, qint64 count, State &state) const
{
    const double c0 = b0 / a0, c1 = b1 / a0, c2 = b2 / a0, d1 = a1 / a0, d2 = a2 / a0;
    auto [x1, x2, y1, y2] = state;
    for (qint64 i = 0; i < count; ++i) {
        const double x = samples[i];
        const double y = c0 * x + c1 * x1 + c2 * x2 - d1 * y1 - d2 * y2;
        samples[i] = y;
        // The older value is replaced first, or both would hold the same sample.
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
    }
    state = {x1, x2, y1, y2};
}

} // namespace kub::skpr::audio
