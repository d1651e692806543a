#pragma once

// How a split's sound becomes that of a layer-tone oscillator. The editor's oscillator unit and
// the simulated instrument both convert through here, so that what the editor shows after a split
// change is what the instrument holds.
//
// A split's segments are rates (0 slowest, 1023 fastest), an oscillator's are times (127 longest,
// 0 shortest); a split's pitch levels are 14-bit around 8192, an oscillator's 9-bit around 256.

#include <sk/source/ps/PsCatalog.h>

#include <QByteArray>
#include <QList>
#include <QString>

namespace kub::ted::data {

// The oscillator time of a split envelope rate; never rises as the rate rises.
int RateToTime(int rate);
// The oscillator pitch-envelope level (0..511) of a split pitch-envelope level.
int layerTonePitchLevel(int splitLevel);

// What an oscillator takes over from a split: the Split set's filter and key centre, its pitch
// envelope and its first filter and amplifier envelopes, as the Split set stores them.
struct SplitSound {
    static constexpr int PitchSteps = 3;
    static constexpr int EnvelopeSteps = 7;

    int cutoff = 0;
    int resonance = 0; // a multiple of 128
    int filterType = 0;
    int key = 64;
    int cent = 0; // 16 bits, two's complement
    QList<int> pitchRates, pitchLevels;   // PitchSteps each
    QList<int> filterRates, filterLevels; // EnvelopeSteps each
    QList<int> ampRates, ampLevels;       // EnvelopeSteps each
    bool complete = true; // false for a table line short of numbers, which initialises nothing
};

// One LayerTone value of an oscillator.
struct OscillatorValue {
    uint psId = 0;
    skpr::sysex::BlockNumber blocks;
    uint value = 0;
    bool operator==(const OscillatorValue &) const = default;
};

// The oscillator's values for a split's sound, in the order they are written. Volume and pan
// return to their defaults. Both filter-type parameters share one item list, so the type carries
// over as it is.
QList<OscillatorValue> oscillatorFromSplit(const SplitSound &split, int oscillator);

// One line of the layer-tone split list: its place in the list (the UI number), its name and the
// instrument's split number.
struct LayerToneSplit {
    uint uiNumber = 0;
    QString name;
    uint splitNumber = 0;
};

// The split list's file, ":/<model>/LayerToneSplits.txt": a split a line, tab-separated fields;
// lines with fewer than three fields are skipped.
QList<LayerToneSplit> parseLayerToneSplits(const QByteArray &text);

// The wave-initialisation table, ":/<model>/InitByWave.csv": line r holds the sound of split
// number r as 39 numbers, each followed by ",". Reading stops at the first empty line; a part
// that is no number counts as 0, and so does a missing one; a line short of numbers is marked
// incomplete.
QList<SplitSound> parseInitByWaveTable(const QByteArray &text);

} // namespace kub::ted::data
