/*
 * Supplies the curve graph with its sample count, with end heights taken from the page's shared
 * first and last values, and with the way to hand a finished curve to the owning page; without an
 * owner the curve is dropped.
 */
#include <ted/gui/editors/table/ExtTblGraph.h>

#include <ted/gui/editors/table/ExtTblEditorWidget.h>

#include <algorithm>

namespace kub::ted::gui {

namespace {

int nodeCountOfClass = 3;

} // namespace

ExtTblGraph::ExtTblGraph(QWidget *parent) : CurveGraph(parent), owner_(qobject_cast<ExtTblEditorWidget *>(parent)) {}

int &ExtTblGraph::classNodeCount() const
{
    return nodeCountOfClass;
}

int ExtTblGraph::firstClickY() const
{
    return height() + 1 - ((ExtTblEditorWidget::firstValue() - 1) >> 7);
}

int ExtTblGraph::executeLastY() const
{
    return height() - ((ExtTblEditorWidget::lastValue() + 1) >> 7);
}

CurveGraph::LineEnds ExtTblGraph::straightLineEnds() const
{
    // At a height of 512, value 65535 gives 513 - 511 = 2 and snaps to 0, while value 0 gives 514
    // and is cut to 512.
    int first = firstClickY();
    if (first > 512)
        first = 512;
    else if (first <= 2)
        first = 0;
    return {first, std::clamp(executeLastY(), 0, 512)};
}

int ExtTblGraph::samplePointCount() const
{
    return 256;
}

void ExtTblGraph::writeToOwner(const QList<QPoint> &points, const QList<QPoint> &nodes)
{
    if (!owner_)
        return;
    owner_->writeCurveToPsData(points, nodes);
    owner_->refreshNodeEdit();
}

} // namespace kub::ted::gui

#include "moc_ExtTblGraph.cpp"
