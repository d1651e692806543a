/*
 * Doubles dial positions for storage and halves them back.
 */
#include <ted/gui/framework/converters/HalvedDialConverter.h>

namespace kub::ted::gui {

uint HalvedDialConverter::toStored(int position, int positionMaximum, uint storedMaximum)
{
    if (position >= positionMaximum)
        return storedMaximum;
    return uint(qMax(0, position)) * 2;
}

int HalvedDialConverter::toPosition(uint stored)
{
    // Odd values share a position: 253 shows 126, which stores 252.
    return int(stored >> 1);
}

} // namespace kub::ted::gui
