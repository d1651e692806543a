/*
 * Draws an envelope itself, without child widgets, using the constants of its class for scale and
 * hold. New points schedule a repaint at once, so here the owner need not call update.
 */
#include <ted/gui/editors/envelope/TvaEnvelopeSimpleGraph.h>

#include <ted/gui/editors/envelope/TvaEnvelopeCurve.h>

#include <QPainter>

namespace kub::ted::gui {

namespace {
// The fixed layout has five steps; fewer points than that are not drawn at all.
constexpr qsizetype fewestPoints = 5;
} // namespace

TvaEnvelopeSimpleGraph::TvaEnvelopeSimpleGraph(QWidget *parent) : TvaEnvelopeGraphBase(parent) {}

void TvaEnvelopeSimpleGraph::setPoints(const QList<QPair<uint, uint>> &newPoints)
{
    points = newPoints;
    update();
}

void TvaEnvelopeSimpleGraph::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // Returning before the painter is made leaves out the background as well as the curve.
    if (points.size() < fewestPoints)
        return;
    // Calls compute directly, so no margin is taken off: a width of 500 gives steps of 100.
    const TvaEnvelopeCurve curve = TvaEnvelopeCurve::compute(points, double(width()) / StepWidths,
                                                             LevelMaximum, HoldStep, height());
    QPainter painter(this);
    paintTvaEnvelopeCurve(painter, size(), curve, drawCenterLine);
}

void TvaEnvelopeSimpleGraph::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    update();
}

void TvaEnvelopeSimpleGraph::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    update();
}

} // namespace kub::ted::gui

#include "moc_TvaEnvelopeSimpleGraph.cpp"
