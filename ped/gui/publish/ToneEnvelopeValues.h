#pragma once

// The scales of the parameter edit mode's tone page. The tone stores its envelope points as
// offsets around a neutral middle (levels 0..255 around 128, rates 0..1023 around 512) and its
// cutoff and resonance as 0..255; the page shows the envelope points on dials of -64..63 and the
// two filter values on dials of 0..127.

#include <QList>
#include <QString>

#include <array>
#include <cstdint>

namespace kub::ted::gui {

// The rate magnitudes of the 128 time steps, from the longest (1023) down to the shortest (39).
const std::array<std::uint16_t, 128> &envelopeTimeTable();

// A Time dial's value (-64..63) of a stored rate offset; offsets below 48 give 64, which the
// dial shows as its maximum.
int timeFromRateOffset(int rate);
// The stored rate offset of a Time dial's value; timeFromRateOffset gives the value back.
int rateOffsetFromTime(int time);

// A Level dial's value of a stored level (toward zero: 127 and 128 both show 0) and back.
int levelFromStoredLevel(int stored);
int storedLevelFromLevel(int level);

// The halved filter dials: the stored value of a position (the top position stores the
// parameter's own maximum, so the top of the range stays reachable) and the position of a value.
uint storedFromHalvedPosition(int position, int positionMaximum, uint storedMaximum);
int halvedPositionFromStored(uint stored);

// The blocks an envelope dial writes, told by its object name: a Decay dial writes the three
// decay blocks, a filter or amp Release dial the two release blocks; no block for another name.
QList<quint16> envelopePointBlocks(const QString &objectName);

} // namespace kub::ted::gui
