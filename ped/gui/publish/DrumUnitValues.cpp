/*
 * Converts the pitch attack time between a dial position, -64 to 63, and the stored rate around
 * 512, where a longer time is a lower rate. Both directions measure by twice the distance from
 * 512, and every dial position survives the round trip.
 */
#include <ped/gui/publish/DrumUnitValues.h>

#include <QtGlobal>

namespace kub::ted::gui {

namespace {

constexpr int kDrumRateMiddle = 512;
constexpr int kDrumDialSteps = 64;

// Rounds toward minus infinity, where / rounds toward zero.
int drumFloorHalf(int value)
{
    return value >= 0 ? value / 2 : -((-value + 1) / 2);
}

} // namespace

// Index k - 1 holds twice the distance from 512 for k dial steps.
const std::array<std::uint16_t, 64> &pitchRateMagnitudes()
{
    static const std::array<std::uint16_t, 64> table = [] {
        std::array<std::uint16_t, 64> m{};
        for (int k = 1; k <= 10; ++k)
            m[size_t(k - 1)] = std::uint16_t(36 + 6 * k);
        for (int k = 11; k <= 54; ++k)
            m[size_t(k - 1)] = std::uint16_t(8 * k + 16);
        constexpr std::array<std::uint16_t, 10> top{464, 480, 512, 544, 576, 608, 672, 736, 864, 1023};
        for (size_t i = 0; i < top.size(); ++i)
            m[54 + i] = top[i];
        return m;
    }();
    return table;
}

// Input outside the dial is clamped. Dial 1 takes 42 from the table and gives 512 - 21 = 491; -64
// takes 1023 and gives 1023.
int pitchDialValueToRate(int value)
{
    const int d = qBound(-kDrumDialSteps, value, kDrumDialSteps - 1);
    if (d == 0)
        return kDrumRateMiddle;
    const int m = pitchRateMagnitudes()[size_t(qAbs(d) - 1)];
    return d < 0 ? kDrumRateMiddle + m / 2 : kDrumRateMiddle - (m + 1) / 2;
}

// Rate 491 gives m = 42, b = 140 - 14 = 126 and (128 - 126) / 2 = 1.
int pitchRateToDialValue(int rate)
{
    const int x = 2 * rate - 2 * kDrumRateMiddle;
    if (x == 0)
        return 0;
    const int m = qAbs(x);
    int b = 0;
    if (m <= 41)
        b = 127;
    else if (m <= 95)
        b = 140 - m / 3;
    else if (m <= 447)
        b = 132 - m / 4;
    else if (m <= 479)
        b = 76 - m / 8;
    else if (m <= 607)
        b = 46 - m / 16;
    else if (m <= 735)
        b = 27 - m / 32;
    else if (m <= 864)
        b = 15 - m / 64;
    else if (m <= 928)
        b = 1;
    // Flooring makes a rate just above the middle, such as 513, read as -1, while 511 reads as 0.
    return x < 0 ? drumFloorHalf(128 - b) : drumFloorHalf(b - 128);
}

} // namespace kub::ted::gui
