#pragma once

// The table page's graph: 512 sample targets 4 pixels apart, of which a 512-pixel graph reaches
// 128; the end nodes lie where the page's first and last values put them.

#include <ted/gui/editors/table/CurveGraph.h>

namespace kub::ted::gui {

class TableEditorWidget;

class TableGraph : public CurveGraph
{
    Q_OBJECT

public:
    explicit TableGraph(QWidget *parent = nullptr);

    // After the page loaded nodes: the node count becomes their number - 1 and the curve is
    // computed (and so written) from them. Nothing without nodes.
    void reloadCurveFromNodes();

protected:
    int &classNodeCount() const override;
    int firstClickY() const override;
    int executeLastY() const override;
    LineEnds straightLineEnds() const override;
    int samplePointCount() const override;
    void writeToOwner(const QList<QPoint> &points, const QList<QPoint> &nodes) override;

private:
    // Null when the graph's parent is not a table page.
    TableEditorWidget *owner_;
};

} // namespace kub::ted::gui
