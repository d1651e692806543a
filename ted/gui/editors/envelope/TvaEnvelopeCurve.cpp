/*
 * Turns (level, rate) pairs into node positions and paints them. compute places the nodes for a
 * given step width and height, fitted derives both from a widget's size and shifts the result
 * inside a margin, and paintTvaEnvelopeCurve draws whichever curve it is handed.
 */
#include <ted/gui/editors/envelope/TvaEnvelopeCurve.h>

#include <ted/gui/editors/envelope/TvaEnvelopeGraphBase.h>

#include <QPainter>

#include <algorithm>

namespace kub::ted::gui {

namespace {
const QColor background(32, 32, 48);
const QColor curveColour(128, 128, 255);
const QColor centreLineColour(96, 96, 208);
constexpr double maximumRate = 1023.0;

// Shared by compute and fitted, so that the width set aside for a hold and the hold really
// inserted cannot disagree.
bool drawsHold(uint holdStep, qsizetype pointCount)
{
    return holdStep != TvaEnvelopeGraphBase::NoHold && holdStep >= 1 && holdStep <= pointCount;
}
} // namespace

TvaEnvelopeCurve TvaEnvelopeCurve::compute(const QList<QPair<uint, uint>> &points, double stepWidth,
                                           uint levelMaximum, uint holdStep, double height)
{
    TvaEnvelopeCurve curve;
    if (levelMaximum == 0)
        return curve;
    const double m = levelMaximum;
    QList<double> lengths;
    for (const auto &[level, rate] : points) {
        // A higher rate gives a shorter segment: with a step width of 100, rate 1023 is 0 long and
        // rate 0 is 100 long.
        lengths.append((maximumRate - double(rate)) * stepWidth / maximumRate);
        // y grows downwards, so the maximum level lands at 0 and level 0 at the full height. x is
        // filled in once all lengths are known.
        curve.nodes.append(QPointF(0.0, (m - double(level)) * height / m));
    }
    const qsizetype n = points.size();
    const qsizetype hold = drawsHold(holdStep, n) ? qsizetype(holdStep) : -1;
    if (hold > 0) {
        // With hold step 3, node 2 is copied to index 3 at the same level and segment 2 becomes
        // the dotted one. Nodes and lengths must grow at the same index, as the loop below reads
        // them in parallel.
        curve.nodes.insert(hold, curve.nodes.at(hold - 1));
        lengths.insert(hold, stepWidth);
        curve.dottedSegment = int(hold - 1);
    }
    double x = 0.0;
    for (qsizetype i = 0; i < curve.nodes.size(); ++i) {
        // Lengths add up, so the first node already stands one segment length from the left.
        x += lengths.at(i);
        curve.nodes[i].setX(x);
    }
    return curve;
}

TvaEnvelopeCurve TvaEnvelopeCurve::fitted(const QList<QPair<uint, uint>> &points, uint levelMaximum, uint holdStep,
                                          const QSize &size)
{
    const double margin = nodeDiameter / 2.0;
    const qsizetype steps = points.size() + (drawsHold(holdStep, points.size()) ? 1 : 0);
    // A width of 612 with five points and a hold gives (612 - 12) / 6 = 100 per step. The guards
    // cover an empty list and a widget narrower than the margins.
    const double stepWidth = steps == 0 ? 0.0 : std::max(0.0, size.width() - 2 * margin) / double(steps);
    TvaEnvelopeCurve curve =
        compute(points, stepWidth, levelMaximum, holdStep, std::max(0.0, size.height() - 2 * margin));
    for (QPointF &node : curve.nodes)
        node += QPointF(margin, margin);
    return curve;
}

void paintTvaEnvelopeCurve(QPainter &painter, const QSize &size, const TvaEnvelopeCurve &curve,
                           bool drawCenterLine)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(QRect(QPoint(0, 0), size), background);
    if (drawCenterLine) {
        painter.setPen(QPen(centreLineColour, 1));
        painter.drawLine(0, size.height() / 2, size.width(), size.height() / 2);
    }
    QPen pen(curveColour, 4);
    // Fewer than two nodes give no line, and a dottedSegment of -1 matches no index.
    for (qsizetype i = 0; i + 1 < curve.nodes.size(); ++i) {
        pen.setStyle(i == curve.dottedSegment ? Qt::DotLine : Qt::SolidLine);
        painter.setPen(pen);
        painter.drawLine(curve.nodes.at(i), curve.nodes.at(i + 1));
    }
    painter.setBrush(QBrush(curveColour, Qt::SolidPattern));
    painter.setPen(QPen(curveColour));
    constexpr int d = TvaEnvelopeCurve::nodeDiameter;
    const double r = d / 2.0;
    // Nodes come after the lines so that the discs cover the line ends.
    for (const QPointF &node : curve.nodes)
        painter.drawEllipse(QRectF(node.x() - r, node.y() - r, d, d));
}

} // namespace kub::ted::gui
