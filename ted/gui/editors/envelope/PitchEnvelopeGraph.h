#pragma once

// The pitch envelope window's graph: a polyline on white, the segments black, red (the held
// attack level) and black, scaled by the level and rate parameters' attribute maxima.

#include <QList>
#include <QPair>
#include <QPointF>
#include <QWidget>

namespace kub::ted::gui {

class PitchEnvelopeEditorWidget;

class PitchEnvelopeGraph : public QWidget {
    Q_OBJECT

public:
    explicit PitchEnvelopeGraph(QWidget *parent = nullptr);

    // (level, rate) per point, written by the window.
    QList<QPair<double, double>> points;

    // Where the points land in a w x h widget. A level or rate maximum of 0 places nothing.
    static QList<QPointF> positions(const QList<QPair<double, double>> &points, double levelMaximum,
                                    double rateMaximum, double width, double height);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PitchEnvelopeEditorWidget *window;
};

} // namespace kub::ted::gui
