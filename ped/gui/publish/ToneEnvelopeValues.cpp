/*
 * Converts between the values the tone stores and those the dials show, and maps a dial's object
 * name to the blocks it writes. Times go through a 128-step table on the way to storage and
 * through piecewise divisions on the way back, so the two must change together or a time no longer
 * reads back as itself.
 */
#include <ped/gui/publish/ToneEnvelopeValues.h>

#include <cstdlib>

namespace kub::ted::gui {

namespace {

std::array<std::uint16_t, 128> makeToneEnvelopeTimeTable()
{
    std::array<std::uint16_t, 128> t{};
    t[0] = 1023;
    for (int i = 1; i < 128; ++i) {
        int v = 0;
        if (i <= 4)
            v = 992 - 64 * i;
        else if (i <= 8)
            v = 864 - 32 * i;
        else if (i <= 16)
            v = 736 - 16 * i;
        else if (i <= 20)
            v = 608 - 8 * i;
        else if (i <= 108)
            v = 528 - 4 * i;
        else
            v = 420 - 3 * i;
        t[std::size_t(i)] = std::uint16_t(v);
    }
    return t;
}

constexpr int kToneNeutralRate = 512;
constexpr int kToneNeutralLevel = 128;

} // namespace

const std::array<std::uint16_t, 128> &envelopeTimeTable()
{
    static const std::array<std::uint16_t, 128> table = makeToneEnvelopeTimeTable();
    return table;
}

int timeFromRateOffset(int rate)
{
    // Distance from neutral, doubled to the table's scale: rate 80 gives -864, so d is 15 - 13 = 2
    // and the result is 126 >> 1 = 63.
    const int x = 2 * rate - 2 * kToneNeutralRate;
    if (x == 0)
        return 0;
    const int m = std::abs(x);
    int d = 0;
    if (m <= 41)
        d = 127;
    else if (m <= 95)
        d = 140 - m / 3;
    else if (m <= 447)
        d = 132 - m / 4;
    else if (m <= 479)
        d = 76 - m / 8;
    else if (m <= 607)
        d = 46 - m / 16;
    else if (m <= 735)
        d = 27 - m / 32;
    else if (m <= 864)
        d = 15 - m / 64;
    else if (m <= 928)
        d = 1;
    // Arithmetic shifts: the odd differences round toward minus infinity on both sides.
    return x < 0 ? (128 - d) >> 1 : (d - 128) >> 1;
}

int rateOffsetFromTime(int time)
{
    const auto &t = envelopeTimeTable();
    // Zero needs its own exit: its index 128 would clamp to 127 and store 531, which reads back as
    // -1. Time 63 takes entry 2 (864) and stores 512 - 432 = 80.
    if (time == 0)
        return kToneNeutralRate;
    if (time > 0)
        return kToneNeutralRate - (t[std::size_t(qBound(0, 128 - 2 * time, 127))] + 1) / 2;
    return kToneNeutralRate + t[std::size_t(qBound(0, 128 + 2 * time, 127))] / 2;
}

int levelFromStoredLevel(int stored)
{
    return (stored - kToneNeutralLevel) / 2;
}

int storedLevelFromLevel(int level)
{
    return 2 * level + kToneNeutralLevel;
}

uint storedFromHalvedPosition(int position, int positionMaximum, uint storedMaximum)
{
    // With maxima of 127 and 255, position 127 stores 255, where doubling would stop at 254.
    if (position >= positionMaximum)
        return storedMaximum;
    return uint(qMax(0, position)) * 2;
}

int halvedPositionFromStored(uint stored)
{
    return int(stored >> 1);
}

QList<quint16> envelopePointBlocks(const QString &objectName)
{
    const auto has = [&](const char *part) { return objectName.contains(QLatin1String(part), Qt::CaseSensitive); };
    // Tested first because block 2 is the release here but a decay block in the other envelopes.
    if (has("pitch")) {
        if (has("Init"))
            return {0};
        if (has("Attack"))
            return {1};
        if (has("Release"))
            return {2};
        return {};
    }
    if (has("Init"))
        return {0};
    if (has("Attack"))
        return {1};
    if (has("Decay"))
        return {2, 3, 4};
    if (has("Release"))
        return {5, 6};
    return {};
}

} // namespace kub::ted::gui
