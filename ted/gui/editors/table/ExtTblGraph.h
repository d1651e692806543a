#pragma once

// The external table page's graph: 256 samples, 2 pixels apart; the end nodes follow the page's
// first and last values (0..65535, 128 a pixel).

#include <ted/gui/editors/table/CurveGraph.h>

namespace kub::ted::gui {

class ExtTblEditorWidget;

class ExtTblGraph : public CurveGraph
{
    Q_OBJECT

public:
    explicit ExtTblGraph(QWidget *parent = nullptr);

protected:
    int &classNodeCount() const override;
    int firstClickY() const override;
    int executeLastY() const override;
    LineEnds straightLineEnds() const override;
    int samplePointCount() const override;
    void writeToOwner(const QList<QPoint> &points, const QList<QPoint> &nodes) override;

private:
    // Null when the graph's parent is not an external table page.
    ExtTblEditorWidget *owner_;
};

} // namespace kub::ted::gui
