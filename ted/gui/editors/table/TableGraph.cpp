/*
 * Plugs the table page into CurveGraph: the page's first and last values set the end heights, and
 * the computed points and nodes go back to the page to be stored.
 */
#include <ted/gui/editors/table/TableGraph.h>

#include <ted/gui/editors/table/TableEditorWidget.h>

#include <algorithm>

namespace kub::ted::gui {

namespace {

// One count shared by every TableGraph, handed out by reference through classNodeCount.
int tableNodeCountOfClass = 2;

} // namespace

TableGraph::TableGraph(QWidget *parent) : CurveGraph(parent), owner_(qobject_cast<TableEditorWidget *>(parent)) {}

void TableGraph::reloadCurveFromNodes()
{
    if (nodes().isEmpty())
        return;
    // Five loaded nodes give a count of 4.
    setNodeCount(int(nodes().size()) - 1);
    recompute();
}

int &TableGraph::classNodeCount() const
{
    return tableNodeCountOfClass;
}

int TableGraph::firstClickY() const
{
    return TableEditorWidget::firstValueY();
}

int TableGraph::executeLastY() const
{
    return std::clamp(TableEditorWidget::lastValueY(), 0, 512);
}

CurveGraph::LineEnds TableGraph::straightLineEnds() const
{
    return {TableEditorWidget::firstValueY(), TableEditorWidget::lastValueY()};
}

int TableGraph::samplePointCount() const
{
    return 512;
}

void TableGraph::writeToOwner(const QList<QPoint> &points, const QList<QPoint> &nodes)
{
    if (!owner_)
        return;
    // Stores first, so that the node fields are refreshed after the write.
    owner_->writeCurveToPsData(points, nodes);
    owner_->refreshNodeEdit();
}

} // namespace kub::ted::gui

#include "moc_TableGraph.cpp"
