/*
 * Computes the curve afresh from the parent graph's current values at each paint, fitted to this
 * widget's own size, so new values show at the next repaint.
 */
#include <ted/gui/editors/envelope/TvaEnvelopeGraphMain.h>

#include <ted/gui/editors/envelope/TvaEnvelopeCurve.h>
#include <ted/gui/editors/envelope/TvaEnvelopeGraph.h>

#include <QPainter>

namespace kub::ted::gui {

TvaEnvelopeGraphMain::TvaEnvelopeGraphMain(QWidget *parent)
    : QWidget(parent), graph(qobject_cast<TvaEnvelopeGraph *>(parent))
{
}

void TvaEnvelopeGraphMain::paintEvent(QPaintEvent *)
{
    // The cast in the constructor gives null for a parent of another type; nothing is drawn then.
    if (!graph)
        return;
    const TvaEnvelopeCurve curve =
        TvaEnvelopeCurve::fitted(graph->points(), graph->levelMaximum(), graph->holdStep(), size());
    QPainter painter(this);
    paintTvaEnvelopeCurve(painter, size(), curve, graph->drawCenterLine);
}

} // namespace kub::ted::gui

#include "moc_TvaEnvelopeGraphMain.cpp"
