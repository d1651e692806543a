/*
 * Samples a Bezier curve at even x steps by walking t upwards and interpolating between
 * neighbouring curve points. Heights count from the bottom of the graph while computing and become
 * screen y again on output. Two counters drive the single loop: j picks the target x, k the curve
 * point, and each pass advances one of them.
 */
#include <ted/gui/editors/table/NodeCurveSampler.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace kub::ted::gui {

namespace {

constexpr double kBinomial[kMaxCurveDegree + 1][kMaxCurveDegree + 1] = {
    {1},
    {1, 1},
    {1, 2, 1},
    {1, 3, 3, 1},
    {1, 4, 6, 4, 1},
    {1, 5, 10, 10, 5, 1},
    {1, 6, 15, 20, 15, 6, 1},
    {1, 7, 21, 35, 35, 21, 7, 1},
    {1, 8, 28, 56, 70, 56, 28, 8, 1},
    {1, 9, 36, 84, 126, 126, 84, 36, 9, 1},
    {1, 10, 45, 120, 210, 252, 210, 120, 45, 10, 1},
    {1, 11, 55, 165, 330, 462, 462, 330, 165, 55, 11, 1},
};

// The parameter t runs in hundredths.
constexpr int kParameterSteps = 100;

} // namespace

bool nodeLessThan(const QPoint &a, const QPoint &b)
{
    return a.x() < b.x() || (a.x() == b.x() && a.y() > b.y());
}

QList<QPoint> sampleNodeCurve(const QList<QPoint> &nodes, int height, int degree, int pointCount)
{
    // A pointCount of 512 gives step 4; one from 0 to 127 gives 0 and so an empty list.
    const int step = pointCount >> 7;
    if (step <= 0 || degree < 0 || degree > kMaxCurveDegree || nodes.size() < degree + 1)
        return {};
    QList<QPoint> sorted = nodes;
    std::stable_sort(sorted.begin(), sorted.end(), nodeLessThan);

    QList<QPoint> points;
    double prevX = 0;
    double prevY = 0;
    int j = 1;
    int k = 0;
    while (j <= pointCount && k <= kParameterSteps) {
        const double target = double(j) * step;
        const double t = double(k) / kParameterSteps;
        double x = 0;
        double y = 0;
        for (int i = 0; i <= degree; ++i) {
            // std::pow(0, 0) is 1, so t = 0 lands on the first node used.
            const double weight = kBinomial[degree][i] * std::pow(1 - t, degree - i) * std::pow(t, i);
            x += weight * sorted[i].x();
            y += weight * (height - sorted[i].y());
        }
        // From (2, 10) to (6, 20) a target of 4 gives rise 15. k stays, because the same span may
        // cover the next target too.
        if (x >= target) {
            // prevX < target <= x, so the span is never empty.
            const double rise = std::trunc(prevY + (y - prevY) * (target - prevX) / (x - prevX));
            points << QPoint(j * step, int(std::clamp(height - rise, double(INT_MIN), double(INT_MAX))));
            ++j;
        } else {
            prevX = x;
            prevY = y;
            ++k;
        }
    }
    return points;
}

} // namespace kub::ted::gui
