/*
 * Converts between source ticks and measure indexes by keeping one segment per time signature.
 * Each segment knows its start time, the index of its first measure and its measure length, so a
 * lookup is a binary search followed by simple arithmetic.
 */
#include <sk/source/etc/PhraseMeasureGrid.h>

#include <sk/source/etc/PhraseEngineState.h>

#include <algorithm>

namespace kub::skpr::etc {

PhraseMeasureGrid::PhraseMeasureGrid(quint32 division, const TimeSignatureEntry *entries, int count)
{
    m_segments.reserve(size_t(count) + 1);
    m_segments.push_back({0, 0, division * 4, 4});
    for (int i = 0; i < count; ++i) {
        const Segment &previous = m_segments.back();
        const TimeSignatureEntry &e = entries[i];
        // The entries must be in time order, or the subtraction would wrap. In 4/4 at division
        // 480, a change at 3840 gives index 2.
        const qint64 first = previous.firstMeasure + qint64((e.time - previous.start) / previous.measureLength);
        m_segments.push_back({e.time, first, e.measureLength, e.numerator});
    }
}

const PhraseMeasureGrid::Segment &PhraseMeasureGrid::segmentAt(quint64 t) const
{
    const auto after = std::upper_bound(m_segments.begin(), m_segments.end(), t,
                                        [](quint64 time, const Segment &s) { return time < s.start; });
    // Stepping back is always possible, because the first segment starts at time 0.
    return *(after - 1);
}

quint64 PhraseMeasureGrid::measureStart(qint64 index) const
{
    // Measure numbers below 1 (only from a damaged settings file) mean the first measure.
    index = std::max<qint64>(index, 0);
    const auto after = std::upper_bound(m_segments.begin(), m_segments.end(), index,
                                        [](qint64 m, const Segment &s) { return m < s.firstMeasure; });
    const Segment &s = *(after - 1);
    return s.start + quint64(index - s.firstMeasure) * s.measureLength;
}

quint64 PhraseMeasureGrid::measureEndFrom(quint64 t) const
{
    const Segment &s = segmentAt(t);
    // With 1920 ticks a measure, 2000 lies 80 ticks into one, so the result is 3840.
    const quint64 offset = (t - s.start) % s.measureLength;
    return offset == 0 ? t : t - offset + s.measureLength;
}

} // namespace kub::skpr::etc
