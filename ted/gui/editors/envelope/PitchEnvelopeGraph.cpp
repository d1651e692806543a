/*
 * Turns the stored level and rate pairs in points into a polyline and paints it. The window
 * supplies the category and parameter ids from which paintEvent looks up the two maxima, and
 * positions does the geometry from its arguments alone.
 */
#include <ted/gui/editors/envelope/PitchEnvelopeGraph.h>

#include <ted/gui/editors/envelope/EnvelopeAttributes.h>
#include <ted/gui/editors/envelope/PitchEnvelopeEditorWidget.h>

#include <QPainter>

namespace kub::ted::gui {

namespace {
const Qt::GlobalColor segmentColours[] = {Qt::black, Qt::red, Qt::black};
} // namespace

// A parent of another type leaves window null, and paintEvent then draws nothing of its own.
PitchEnvelopeGraph::PitchEnvelopeGraph(QWidget *parent)
    : QWidget(parent), window(qobject_cast<PitchEnvelopeEditorWidget *>(parent))
{
    setMinimumSize(100, 100);
}

QList<QPointF> PitchEnvelopeGraph::positions(const QList<QPair<double, double>> &points, double levelMaximum,
                                             double rateMaximum, double width, double height)
{
    QList<QPointF> result;
    if (levelMaximum == 0.0 || rateMaximum == 0.0)
        return result;
    const double steps = double(points.size() - 1);
    double fraction = 0.0;
    for (qsizetype i = 0; i < points.size(); ++i) {
        // A higher rate gives a shorter segment. With three points, width 200 and rate 50 of 100,
        // the step is (1 - 0.5) / 2 = 0.25, or 50 pixels. The first point's rate is unused, and a
        // single point never divides by steps, which is 0 then.
        if (i > 0)
            fraction += (1.0 - points.at(i).second / rateMaximum) / steps;
        result.append(QPointF(fraction * width, (1.0 - points.at(i).first / levelMaximum) * height));
    }
    return result;
}

void PitchEnvelopeGraph::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (points.isEmpty() || !window)
        return;
    const double levelMaximum = envelopeAttributeMaximum(window->category(), window->levelPsId());
    const double rateMaximum = envelopeAttributeMaximum(window->category(), window->ratePsId());
    const QList<QPointF> nodes = positions(points, levelMaximum, rateMaximum, width(), height());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Qt::white);
    for (qsizetype i = 0; i + 1 < nodes.size(); ++i) {
        painter.setPen(QPen(segmentColours[i % 3], 4));
        painter.drawLine(nodes.at(i), nodes.at(i + 1));
    }
}

} // namespace kub::ted::gui

#include "moc_PitchEnvelopeGraph.cpp"
