#pragma once

// A signed level of full scale ±12288 shown on a dial of 0..511 centred on 256 (48 levels a
// step). The top dial value stands for the full scale alone: 511 gives 12288, 510 gives 12192.

#include <QtGlobal>

namespace kub::ted::gui {

class LevelDialConverter
{
public:
    // The level read as a signed 16-bit number, limited to the full scale.
    int toDialValue(int level) const;
    // The level of a dial value, as a 16-bit number.
    quint16 toLevel(int dial) const;
};

} // namespace kub::ted::gui
