#include <ted/gui/framework/converters/LevelDialConverter.h>

#include <algorithm>

namespace kub::ted::gui {

namespace {

constexpr int kFullScale = 12288;
constexpr int kDialCentre = 256;
constexpr int kStep = kFullScale / kDialCentre;

} // namespace

int LevelDialConverter::toDialValue(int level) const
{
    int l = qint16(level);
    if (l < 0) {
        l = std::max(l, -kFullScale);
        return kDialCentre - (-l) / kStep;
    }
    l = std::min(l, kFullScale);
    // The top dial value stands for the full scale alone; the levels just below it share the step
    // under it, whose level (dial 510) is two steps below the full scale.
    if (l >= kFullScale - 2 * kStep && l < kFullScale)
        l = kFullScale - 2 * kStep;
    return std::min(l / kStep + kDialCentre, 2 * kDialCentre - 1);
}

quint16 LevelDialConverter::toLevel(int dial) const
{
    int a = std::max(dial - kDialCentre, -kDialCentre);
    if (a >= kDialCentre - 1)
        a = kDialCentre;
    return quint16(kStep * a);
}

} // namespace kub::ted::gui
