#include "BiquadLowPass.h"

#include "DoubleWindow.h"

#include <cmath>
#include <numbers>

namespace kub::skpr::audio {

void BiquadLowPass::design(double sampleRate, double cutoff, double quality)
{
    const double w0 = 2 * std::numbers::pi * cutoff / sampleRate;
    const double alpha = std::sin(w0) / (2 * quality);
    const double cosW0 = std::cos(w0);
    b0 = b2 = (1 - cosW0) / 2;
    b1 = 1 - cosW0;
    a0 = 1 + alpha;
    a1 = -2 * cosW0;
    a2 = 1 - alpha;
}

qint64 BiquadLowPass::filter(DoubleWindow &in, DoubleWindow &out, qint64 count) const
{
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (qint64 i = 0; i < count; ++i) {
        const double x = in.at(i);
        const double y = (b0 / a0) * x + (b1 / a0) * x1 + (b2 / a0) * x2 - (a1 / a0) * y1 - (a2 / a0) * y2;
        out.at(i) = y;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
    }
    return count;
}

} // namespace kub::skpr::audio
