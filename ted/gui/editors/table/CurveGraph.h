#pragma once

// The graph of the curve-table pages: the user places a few nodes with the mouse, the nodes define
// a Bezier curve, and every computation of the curve writes the sampled table into the owning
// page's parameter set. ExtTblGraph and TableGraph differ only in the hooks below: where their
// end nodes lie, how densely they sample and which page they write to. The node count (the
// curve's degree) is one value per class, shared by every graph of that class. GUI thread only.

#include <QList>
#include <QPoint>
#include <QWidget>

namespace kub::ted::gui {

class CurveGraph : public QWidget
{
    Q_OBJECT

public:
    ~CurveGraph() override;

    // The class's node count n: a complete node list holds n + 1 nodes.
    int nodeCount() const { return classNodeCount(); }
    void setNodeCount(int n) { classNodeCount() = n; }

    // Node i, except the last node of the list; (-1, -1) outside.
    QPoint nodeAt(int i) const;
    // Ignored for an index outside the list; no repaint. Both keep a node's x on the graph
    // (0 to its width), typed or loaded: a node beyond the right edge would sample the curve past
    // the end of the table.
    void setNode(int x, int y, int i);
    void appendNode(const QPoint &node);
    void appendCurvePoint(const QPoint &point);
    void setCurveComputed(bool computed) { curveComputed_ = computed; }
    bool isCurveComputed() const { return curveComputed_; }

    const QList<QPoint> &nodes() const { return nodes_; }
    const QList<QPoint> &curve() const { return curve_; }
    int selectedNode() const { return selected_; }

    void clearGraph();
    // With n nodes appends the last-value node and computes; with n + 1 computes; else nothing.
    void execute();
    // Appends n + 1 nodes on the straight line between the end values and computes.
    void makeStraight();
    // Computes the curve again from the nodes as they stand, when there are nodes and a curve.
    void recomputeCurve();

protected:
    explicit CurveGraph(QWidget *parent);

    struct LineEnds {
        int first;
        int last;
    };
    virtual int &classNodeCount() const = 0;
    // The y of the first-value node the first click adds.
    virtual int firstClickY() const = 0;
    // The y of the last-value node execute appends.
    virtual int executeLastY() const = 0;
    virtual LineEnds straightLineEnds() const = 0;
    virtual int samplePointCount() const = 0;
    // The owning page writes the sampled table and the node data and shows the chosen node again.
    virtual void writeToOwner(const QList<QPoint> &points, const QList<QPoint> &nodes) = 0;

    // Samples the nodes, has the owner write them and marks the curve computed. Skipped (false)
    // when the node list does not reach the node count or the degree is beyond the curve's table.
    bool recompute();

    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPoint onGraph(QPoint node) const;
    // The node list reaches the node count and the degree lies within the curve's table.
    bool isComputable() const;

    QList<QPoint> nodes_;
    QList<QPoint> curve_;
    int selected_ = -1;
    bool curveComputed_ = false;
};

} // namespace kub::ted::gui
