/*
 * Paints a ruler whose tick positions and labels are worked out in ticks, apart from any painter,
 * from the width and the parent graph's ruler offset and scale.
 */
#include <ted/gui/editors/envelope/TvaEnvelopeGraphHRuler.h>

#include <ted/gui/editors/envelope/TvaEnvelopeGraph.h>

#include <QPainter>
#include <QTextOption>

namespace kub::ted::gui {

namespace {
constexpr int tickSpacing = 50;
// Labels are drawn to the right of their tick, so a tick a little left of the edge can still have
// its label in view.
constexpr int firstVisible = -100;
} // namespace

TvaEnvelopeGraphHRuler::TvaEnvelopeGraphHRuler(QWidget *parent)
    : QWidget(parent), graph(qobject_cast<TvaEnvelopeGraph *>(parent))
{
}

// For width 100 and offset 120, v = 0 falls at -120 and is skipped, 50 to 200 give x = -70, -20,
// 30 and 80, and 250 ends the loop at 130. At scale 10000 the first label is 50 / 10000 = "0.005".
QList<TvaEnvelopeGraphHRuler::Tick> TvaEnvelopeGraphHRuler::ticks(int width, int offset, double scale)
{
    QList<Tick> result;
    for (int v = 0;; v += tickSpacing) {
        const int x = v - offset;
        if (x > width)
            break;
        if (x < firstVisible)
            continue;
        result.append({x, QString::number(v / scale, 'f', 3)});
    }
    return result;
}

void TvaEnvelopeGraphHRuler::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (!graph)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Qt::darkGray);
    painter.setPen(QPen(Qt::white, 2));
    for (const Tick &tick : ticks(width(), graph->rulerOffset(), double(graph->rulerScale()))) {
        painter.drawLine(tick.x, 0, tick.x, 5);
        painter.drawText(QRectF(tick.x + 4, 0, width(), height()), tick.label, QTextOption());
    }
}

} // namespace kub::ted::gui

#include "moc_TvaEnvelopeGraphHRuler.cpp"
