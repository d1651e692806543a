#pragma once

// An 8-bit value shown on a dial of half its range, one dial step for two stored steps. The top
// position stands for the parameter's own maximum, so the top of the range stays reachable:
// with a maximum of 255, position 127 stores 255 and position 126 stores 252.

#include <QtGlobal>

namespace kub::ted::gui {

class HalvedDialConverter
{
public:
    static uint toStored(int position, int positionMaximum, uint storedMaximum);
    static int toPosition(uint stored);
};

} // namespace kub::ted::gui
