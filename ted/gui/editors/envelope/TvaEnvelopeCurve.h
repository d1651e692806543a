#pragma once

// The geometry and painting shared by the envelope graphs: one node per step, each step's
// segment (1023 - rate) / 1023 of a step width long, its height scaled by the level maximum,
// and an optional hold that repeats a node one full step width later with a dotted segment.

#include <QList>
#include <QPair>
#include <QPointF>
#include <QSize>

class QPainter;

namespace kub::ted::gui {

struct TvaEnvelopeCurve {
    QList<QPointF> nodes;
    // Index of the segment (from node i to node i + 1) drawn dotted; -1 for none.
    int dottedSegment = -1;

    // A hold step of 0 or beyond the point count draws no hold; a level maximum of 0 gives no
    // nodes at all rather than a division by zero.
    static TvaEnvelopeCurve compute(const QList<QPair<uint, uint>> &points, double stepWidth,
                                    uint levelMaximum, uint holdStep, double height);
    // The curve fitted into a widget of the size: the steps and the hold share its width, and a
    // margin of a node's radius all round keeps the slowest last node and the nodes at level 0
    // and at the maximum whole inside.
    static TvaEnvelopeCurve fitted(const QList<QPair<uint, uint>> &points, uint levelMaximum, uint holdStep,
                                   const QSize &size);

    static constexpr int nodeDiameter = 12;
};

// Fills the background, draws the centre line when asked, then the curve and its nodes.
void paintTvaEnvelopeCurve(QPainter &painter, const QSize &size, const TvaEnvelopeCurve &curve,
                           bool drawCenterLine);

} // namespace kub::ted::gui
