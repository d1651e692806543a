#pragma once

// The curve of the table editors: a Bezier curve through the first and last of a few nodes,
// sampled at fixed horizontal steps in widget pixels (y grows downwards).

#include <QList>
#include <QPoint>

namespace kub::ted::gui {

// The highest degree the binomial table holds: a curve uses at most twelve nodes.
constexpr int kMaxCurveDegree = 11;

// Ascending x; among equal x the point lower on the screen (larger y) first.
bool nodeLessThan(const QPoint &a, const QPoint &b);

// The curve of degree through nodes 0..degree (taken in nodeLessThan order) on a graph of the given
// height, sampled at x = step, 2 step, ... with step = pointCount / 128; at most pointCount points,
// fewer when the curve ends left of a target. Empty when the nodes or the binomial table do not
// reach the degree, or when the step would be 0.
QList<QPoint> sampleNodeCurve(const QList<QPoint> &nodes, int height, int degree, int pointCount);

} // namespace kub::ted::gui
