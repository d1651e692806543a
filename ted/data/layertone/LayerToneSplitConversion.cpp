/*
 * Converts a split's sound into the values of a layer-tone oscillator and parses the two text
 * tables behind it. A row of the wave-initialisation table becomes a SplitSound, which
 * oscillatorFromSplit turns into a list of parameter values, scaling rates and levels through
 * RateToTime and layerTonePitchLevel. The functions keep no state of their own.
 */
#include <ted/data/layertone/LayerToneSplitConversion.h>

#include <sk/source/ps/PsParameterNames.h>

#include <QtGlobal>

namespace kub::ted::data {

namespace {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::LayerTone::Id;

// Five single values, three pitch rates and levels, then seven rates and levels each for filter
// and amplifier: 5 + 6 + 28 = 39.
constexpr int kInitByWaveColumns = 39;

int defaultOf(uint psId)
{
    return skpr::sysex::PsGetParameterAttrib(PS::LayerTone, psId).defaultValue;
}

} // namespace

int RateToTime(int rate)
{
    // Piecewise straight lines fitted to the instrument's rate curve; neighbouring pieces meet
    // without a gap.
    if (rate <= 41)
        return 127;
    // The time drops by exactly one at each border: rate 41 gives 127 and 42 gives 126, 95 gives
    // 109 and 96 gives 108. A changed constant must keep this, or the curve jumps or rises.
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
    // Sixteen split steps make one oscillator step around the centre: 8192 gives 256 and 8208
    // gives 257. The ends are cut off, so 4096 and below give 0, and 16383, which works out at
    // 767, gives 511.
    return qBound(0, ((splitLevel - 8192) >> 4) + 256, 511);
}

QList<OscillatorValue> oscillatorFromSplit(const SplitSound &split, int oscillator)
{
    const quint16 osc = quint16(oscillator);
    QList<OscillatorValue> values;
    const auto add = [&](uint psId, int point, int value) {
        // A negative point marks a value the oscillator has once, addressed by the oscillator
        // number alone.
        values.append({psId, point < 0 ? skpr::sysex::BlockNumber{osc} : skpr::sysex::BlockNumber{osc, quint16(point)},
                       uint(value)});
    };

    add(LAYERTONE_LAYERTONE_OSC_FILTER_CUTOFF, -1, split.cutoff);
    add(LAYERTONE_LAYERTONE_OSC_FILTER_RESONANCE, -1, split.resonance >> 7);
    add(LAYERTONE_LAYERTONE_OSC_FILTER_TYPE, -1, split.filterType);
    add(LAYERTONE_LAYERTONE_OSC_PITCH_PITCH_KEYCENT_PITCH_KEY, -1, split.key);
    add(LAYERTONE_LAYERTONE_OSC_PITCH_PITCH_KEYCENT_PITCH_CENT, -1, split.cent);
    add(LAYERTONE_LAYERTONE_OSC_AMP_PAN, -1, defaultOf(LAYERTONE_LAYERTONE_OSC_AMP_PAN));
    add(LAYERTONE_LAYERTONE_OSC_AMP_VOLUME, -1, defaultOf(LAYERTONE_LAYERTONE_OSC_AMP_VOLUME));

    // The split's three pitch steps become points 0, 1 and 3.
    constexpr uint pitchTime = LAYERTONE_LAYERTONE_OSC_PITCH_PITCH_ENVELOPE_TIME;
    constexpr uint pitchLevel = LAYERTONE_LAYERTONE_OSC_PITCH_PITCH_ENVELOPE_LEVEL;
    const int pitchPoints[SplitSound::PitchSteps] = {0, 1, 3};
    for (int i = 0; i < SplitSound::PitchSteps; ++i) {
        // value(i) yields 0 for a step the list lacks, which becomes the longest time, 127.
        add(pitchTime, pitchPoints[i], RateToTime(split.pitchRates.value(i)));
        add(pitchLevel, pitchPoints[i], layerTonePitchLevel(split.pitchLevels.value(i)));
    }
    // Point 2 holds point 1 when the split's pitch stays there, else it is neutral.
    const bool holds = split.pitchLevels.value(1) == split.pitchLevels.value(2);
    // The split's own levels are compared, before scaling, so two levels that differ by less than
    // 16 do not count as held.
    add(pitchLevel, 2, holds ? layerTonePitchLevel(split.pitchLevels.value(1)) : defaultOf(pitchLevel));
    add(pitchTime, 2, holds ? RateToTime(split.pitchRates.value(1)) : defaultOf(pitchTime));

    for (int s = 0; s < SplitSound::EnvelopeSteps; ++s) {
        add(LAYERTONE_LAYERTONE_OSC_FILTER_FILTER_ENVELOPE_TIME, s, RateToTime(split.filterRates.value(s)));
        add(LAYERTONE_LAYERTONE_OSC_FILTER_FILTER_ENVELOPE_LEVEL, s, split.filterLevels.value(s) >> 7);
        add(LAYERTONE_LAYERTONE_OSC_AMP_AMP_ENVELOPE_TIME, s, RateToTime(split.ampRates.value(s)));
        add(LAYERTONE_LAYERTONE_OSC_AMP_AMP_ENVELOPE_LEVEL, s, split.ampLevels.value(s) >> 7);
    }
    return values;
}

QList<LayerToneSplit> parseLayerToneSplits(const QByteArray &text)
{
    QList<LayerToneSplit> splits;
    for (const QByteArray &line : text.split('\n')) {
        // Trimming also drops a tab at the end, so a line whose third field is empty has two
        // fields and is skipped.
        const QList<QByteArray> fields = line.trimmed().split('\t');
        if (fields.size() < 3)
            continue;
        splits.append({fields[0].toUInt(), QString::fromLatin1(fields[1]), fields[2].toUInt()});
    }
    return splits;
}

QList<SplitSound> parseInitByWaveTable(const QByteArray &text)
{
    QList<SplitSound> rows;
    for (const QByteArray &rawLine : text.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        // Stopping, rather than skipping the line, keeps each row's index equal to its split
        // number.
        if (line.isEmpty())
            break;
        QList<int> n;
        for (const QByteArray &part : line.split(','))
            if (!part.isEmpty())
                n.append(part.trimmed().toInt());
        SplitSound row;
        // Taken before the resize, which pads a short line with zeros and cuts a long one to 39
        // numbers.
        row.complete = n.size() >= kInitByWaveColumns;
        n.resize(kInitByWaveColumns, 0);
        row.cutoff = n[0];
        row.resonance = n[1];
        row.filterType = n[2];
        row.key = n[3];
        row.cent = n[4];
        row.pitchRates = n.mid(5, 3);
        row.pitchLevels = n.mid(8, 3);
        row.filterRates = n.mid(11, 7);
        row.filterLevels = n.mid(18, 7);
        row.ampRates = n.mid(25, 7);
        row.ampLevels = n.mid(32, 7);
        rows.append(row);
    }
    return rows;
}

} // namespace kub::ted::data
