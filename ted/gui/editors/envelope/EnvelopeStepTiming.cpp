/*
 * Turns stored rates and levels into amplitudes and estimated times by arithmetic alone, without
 * any state. A rising step is timed as a straight line, a falling one as a geometric decay.
 */
#include <ted/gui/editors/envelope/EnvelopeStepTiming.h>

#include <cmath>
#include <limits>

namespace kub::ted::gui {

namespace {
constexpr double updatesPerSecond = 42819.0;
constexpr int maximumAmplitude = 32767;
constexpr double fractionUnit = 1.0 / (1 << 21);

int rateExponent(int rate) { return (rate >> 6) & 0xF; }
int rateMantissa(int rate) { return (rate >> 2) & 0xF; }

double risingIncrement(int rate)
{
    const int e = rateExponent(rate), m = rateMantissa(rate);
    if (e == 0)
        return m;
    const double p = std::ldexp(1.0, e - 1);
    // Rate 128 has e = 2 and m = 0, so p = 2 and the increment is 2 * 16 + 2 - 1 = 33.
    return p * (16 + m) + p - 1;
}

double fallingFraction(int rate)
{
    const int e = rateExponent(rate), m = rateMantissa(rate);
    return e == 0 ? 4.0 * m * fractionUnit : std::ldexp(1.0, e + 1) * (16 + m) * fractionUnit;
}
} // namespace

double envelopeStepSeconds(int startAmplitude, int targetAmplitude, int rate)
{
    if (targetAmplitude == startAmplitude)
        return 0.0;
    if (targetAmplitude > startAmplitude) {
        const double perSecond = risingIncrement(rate) * updatesPerSecond / 256.0;
        return perSecond > 0.0 ? (targetAmplitude - startAmplitude) / perSecond
                               : std::numeric_limits<double>::infinity();
    }
    // A decay never reaches 0, so a zero target gets a finite ratio: 1/4096 from amplitude 32767.
    const double ratio = targetAmplitude == 0 ? (maximumAmplitude / startAmplitude) / 4096.0
                                              : double(targetAmplitude) / startAmplitude;
    const double perUpdate = std::log(1.0 - fallingFraction(rate) / 16.0);
    return perUpdate < 0.0 ? std::log(ratio) / perUpdate / updatesPerSecond
                           : std::numeric_limits<double>::infinity();
}

int envelopeLevelAmplitude(int level)
{
    const int e = (level >> 11) & 0x7, m = (level >> 7) & 0xF;
    // Level 6144 has e = 3 and m = 0, which gives 16 << 8 = 4096.
    return e == 0 ? m << 6 : (16 + m) << (e + 5);
}

} // namespace kub::ted::gui
