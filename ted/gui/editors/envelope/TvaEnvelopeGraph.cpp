/*
 * Stores the points, level maximum, hold step and ruler settings for child widgets that read them
 * back while painting. The setters do not repaint, so an owner calls update after its last one;
 * showing or resizing the graph schedules a repaint by itself.
 */
#include <ted/gui/editors/envelope/TvaEnvelopeGraph.h>

#include "ui_TvaEnvelopeGraph.h"

namespace kub::ted::gui {

TvaEnvelopeGraph::TvaEnvelopeGraph(QWidget *parent)
    : TvaEnvelopeGraphBase(parent), ui(new Ui::TvaEnvelopeGraph)
{
    ui->setupUi(this);
    setMinimumSize(100, 100);
}

TvaEnvelopeGraph::~TvaEnvelopeGraph()
{
    // Frees only the struct of pointers; the child widgets belong to their Qt parent.
    delete ui;
}

void TvaEnvelopeGraph::setPoints(const QList<QPair<uint, uint>> &points)
{
    points_ = points;
}

void TvaEnvelopeGraph::setRulerScale(uint scale)
{
    rulerScale_ = scale;
}

void TvaEnvelopeGraph::setRulerOffset(int offset)
{
    rulerOffset_ = offset;
}

void TvaEnvelopeGraph::setLevelMaximum(uint maximum)
{
    levelMaximum_ = maximum;
}

void TvaEnvelopeGraph::setHoldStep(uint step)
{
    holdStep_ = step;
}

void TvaEnvelopeGraph::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    update();
}

void TvaEnvelopeGraph::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    update();
}

} // namespace kub::ted::gui

#include "moc_TvaEnvelopeGraph.cpp"
