#pragma once

#include <QtGlobal>

#include <vector>

namespace kub::skpr::etc {

struct TimeSignatureEntry;

// The song's measures laid out from time 0 in source ticks: 4/4 until the first time signature,
// and every time signature begins a new measure at its own time.
class PhraseMeasureGrid
{
public:
    struct Segment
    {
        quint64 start;
        qint64 firstMeasure;
        quint32 measureLength; // never 0: the reader refuses such time signatures
        int numerator;
    };

    PhraseMeasureGrid(quint32 division, const TimeSignatureEntry *entries, int count);

    // The segment in effect at time t; at equal times the later time signature wins.
    const Segment &segmentAt(quint64 t) const;
    // Start of the 0-based measure index (a measure number k is index k - 1).
    quint64 measureStart(qint64 index) const;
    // t itself when a measure begins there, else the end of the measure holding t.
    quint64 measureEndFrom(quint64 t) const;

private:
    std::vector<Segment> m_segments;
};

} // namespace kub::skpr::etc
