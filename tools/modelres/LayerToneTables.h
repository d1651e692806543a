#pragma once

// The layer-tone editor's two tables of the instrument's splits, as placeholders of the
// instrument's shape: the real split names and wave data are not available to this program.

#include <QByteArray>

namespace modelres {

// "451/LayerToneSplits.txt": one split a line, CR LF, five tab-separated fields: the split's
// position in the list (0..439), a name of at most 12 ASCII characters, the instrument's split
// number (distinct, 4..707), 0, 0.
QByteArray layerToneSplits();

// "451/InitByWave.csv": one line per split number 0..799, CR LF, 39 integers each followed by
// ",": cutoff, resonance, filter type, key, cent (16-bit two's complement), then the pitch
// envelope's 3 rates and 3 levels, the filter envelope's 7 rates and 7 levels and the amplifier
// envelope's 7 rates and 7 levels.
QByteArray initByWaveTable();

} // namespace modelres
