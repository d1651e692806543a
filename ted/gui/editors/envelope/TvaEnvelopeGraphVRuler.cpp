/*
 * Paints a plain strip with ten short, unlabelled ticks whose spacing depends only on the strip's
 * height.
 */
#include <ted/gui/editors/envelope/TvaEnvelopeGraphVRuler.h>

#include <ted/gui/editors/envelope/TvaEnvelopeGraph.h>

#include <QPainter>

namespace kub::ted::gui {

TvaEnvelopeGraphVRuler::TvaEnvelopeGraphVRuler(QWidget *parent)
    : QWidget(parent), graph(qobject_cast<TvaEnvelopeGraph *>(parent))
{
}

void TvaEnvelopeGraphVRuler::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.fillRect(rect(), Qt::darkGray);
    painter.setPen(QPen(Qt::white, 2));
    const int w = width();
    for (int i = 0; i < 10; ++i) {
        // Ticks lie at tenths of the height from the top: for 200 pixels at 0, 20 and so on to
        // 180, with none at the bottom edge.
        const int y = int(double(height()) * i / 10);
        painter.drawLine(w, y, w - 5, y);
    }
}

} // namespace kub::ted::gui

#include "moc_TvaEnvelopeGraphVRuler.cpp"
