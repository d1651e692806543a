/*
 * Keeps a list of nodes and the curve sampled from them, lets the mouse place and drag nodes, and
 * paints both. Clicks fill the list up to the node count, execute adds the closing node, and
 * recompute samples the curve and hands it to the owning page together with the nodes. A drag
 * moves its node at once, while the curve and the page's data follow on release. Coordinates are
 * widget pixels with y downwards, and nothing here rescales them after a resize.
 */
#include <ted/gui/editors/table/CurveGraph.h>

#include <ted/gui/editors/table/NodeCurveSampler.h>

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace kub::ted::gui {

namespace {

const QColor kBackground(48, 48, 64);
const QColor kNodeColour(128, 128, 255);
const QColor kDotFill(255, 255, 0);

// A press picks a node this close, counted as |dx| + |dy|.
constexpr int kPickDistance = 9;
// The tick marks end at the bottom of the 512-pixel graph the pages give.
constexpr int kTickBottom = 512;

} // namespace

CurveGraph::CurveGraph(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(100, 100);
}

CurveGraph::~CurveGraph() = default;

QPoint CurveGraph::nodeAt(int i) const
{
    if (i >= 0 && i < nodes_.size() - 1)
        return nodes_[i];
    return {-1, -1};
}

void CurveGraph::setNode(int x, int y, int i)
{
    if (i >= 0 && i < nodes_.size())
        nodes_[i] = onGraph(QPoint(x, y));
}

void CurveGraph::appendNode(const QPoint &node)
{
    nodes_ << onGraph(node);
}

QPoint CurveGraph::onGraph(QPoint node) const
{
    node.setX(std::clamp(node.x(), 0, width()));
    return node;
}

void CurveGraph::appendCurvePoint(const QPoint &point)
{
    curve_ << point;
}

void CurveGraph::clearGraph()
{
    nodes_.clear();
    curve_.clear();
    update();
    // With the flag down, dragging newly placed nodes writes nothing to the page until a curve is
    // computed again.
    curveComputed_ = false;
}

bool CurveGraph::isComputable() const
{
    const int n = nodeCount();
    return n >= 0 && n <= kMaxCurveDegree && nodes_.size() >= n + 1;
}

bool CurveGraph::recompute()
{
    if (!isComputable())
        return false;
    curve_ = sampleNodeCurve(nodes_, height(), nodeCount(), samplePointCount());
    writeToOwner(curve_, nodes_);
    curveComputed_ = true;
    return true;
}

void CurveGraph::execute()
{
    const int n = nodeCount();
    // With a count of 3, the first click gives two nodes and the second a third; the node appended
    // here at the right edge completes the four. On a second run the list already holds four and
    // is just sampled again.
    if (nodes_.size() == n)
        nodes_ << QPoint(width(), executeLastY());
    else if (nodes_.size() != n + 1)
        return;
    recompute();
    update();
}

// Nodes are appended, so the caller clears the graph first. At width 512 and n = 4, x runs 0, 128,
// 256, 384, 512; multiplying before dividing puts the last node exactly on the right edge.
void CurveGraph::makeStraight()
{
    const int n = nodeCount();
    const LineEnds ends = straightLineEnds();
    const int dy = ends.last - ends.first;
    // A node count of 0 is a single node at the left edge, not a division by zero.
    for (int i = 0; i <= n; ++i)
        nodes_ << (n ? QPoint(i * width() / n, ends.first + (i * dy) / n) : QPoint(0, ends.first));
    recompute();
    update();
}

void CurveGraph::recomputeCurve()
{
    if (nodes_.isEmpty() || curve_.isEmpty() || !isComputable())
        return;
    curveComputed_ = false;
    curve_.clear();
    recompute();
    update();
}

void CurveGraph::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    // With n nodes the list lacks just the last-value node, so a press now selects instead of
    // adding. Of several nodes within reach the later one in the list wins.
    if (nodes_.size() >= nodeCount()) {
        for (const QPoint &node : std::as_const(nodes_)) {
            if (std::abs(node.x() - p.x()) + std::abs(node.y() - p.y()) <= kPickDistance)
                selected_ = int(nodes_.indexOf(node));
        }
        return;
    }
    if (nodes_.isEmpty())
        nodes_ << QPoint(0, firstClickY());
    nodes_ << p;
    update();
}

void CurveGraph::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    // Moves outside the graph are ignored: the node waits at its last inside position until the
    // pointer returns or the release clamps it to the edge.
    if (selected_ < 0 || p.x() < 0 || p.x() > width() || p.y() < 0 || p.y() > height())
        return;
    nodes_[selected_] = p;
    setCursor(Qt::ClosedHandCursor);
    update();
}

void CurveGraph::mouseReleaseEvent(QMouseEvent *event)
{
    if (selected_ < 0)
        return;
    const QPoint p = event->position().toPoint();
    nodes_[selected_] = QPoint(std::clamp(p.x(), 0, width()), std::clamp(p.y(), 0, height()));
    setCursor(Qt::ArrowCursor);
    selected_ = -1;
    if (curveComputed_)
        recompute();
    update();
}

void CurveGraph::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), kBackground);

    for (int i = 0; i < 8; ++i) {
        // Marks 0 and 4 are the longest and widest, 2 and 6 the middle size, odd ones the
        // shortest.
        const int top = i % 4 == 0 ? 490 : i % 2 == 0 ? 496 : 500;
        const int width = i % 4 == 0 ? 4 : i % 2 == 0 ? 2 : 1;
        painter.setPen(QPen(Qt::darkYellow, width));
        painter.drawLine(64 * i, top, 64 * i, kTickBottom);
    }
    const int n = nodeCount();
    // While nodes are still being placed, nodes_[n] does not exist yet.
    if (n >= 0 && nodes_.size() > n) {
        painter.setPen(QPen(Qt::darkYellow, 1));
        painter.drawLine(nodes_[0], nodes_[n]);
    }

    painter.setPen(QPen(kNodeColour));
    painter.setBrush(kNodeColour);
    for (const QPoint &node : std::as_const(nodes_))
        painter.drawEllipse(QRectF(node.x() - 6.0, node.y() - 6.0, 12.0, 12.0));
    painter.setBrush(kDotFill);
    for (const QPoint &point : std::as_const(curve_))
        painter.drawEllipse(QRectF(point.x() - 2.0, point.y() - 2.0, 4.0, 4.0));
}

} // namespace kub::ted::gui

#include "moc_CurveGraph.cpp"
