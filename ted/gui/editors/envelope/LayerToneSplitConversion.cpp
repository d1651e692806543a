#include <ted/gui/editors/envelope/LayerToneSplitConversion.h>

#include <QtGlobal>

namespace kub::ted::gui {

int RateToTime(int rate)
{
    // Piecewise straight lines fitted to the instrument's rate curve; neighbouring pieces meet
    // without a gap.
    if (rate <= 41)
        return 127;
    if (rate <= 95)
        return 140 - rate / 3;
    if (rate <= 447)
        return 132 - (rate >> 2);
    if (rate <= 479)
        return 76 - (rate >> 3);
    if (rate <= 607)
        return 46 - (rate >> 4);
    if (rate <= 735)
        return 27 - (rate >> 5);
    if (rate <= 864)
        return 15 - (rate >> 6);
    if (rate <= 928)
        return 1;
    return 0;
}

int layerTonePitchLevel(int splitLevel)
{
    return qBound(0, ((splitLevel - 8192) >> 4) + 256, 511);
}

} // namespace kub::ted::gui
