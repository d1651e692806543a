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
    if (!graph)
        return;
    const QList<QPair<uint, uint>> points = graph->points();
    const double stepWidth = points.isEmpty() ? 0.0 : double(width()) / points.size();
    const TvaEnvelopeCurve curve = TvaEnvelopeCurve::compute(points, stepWidth, graph->levelMaximum(),
                                                             graph->holdStep(), height());
    QPainter painter(this);
    paintTvaEnvelopeCurve(painter, size(), curve, graph->drawCenterLine);
}

} // namespace kub::ted::gui
