#pragma once

// A horizontal ruler strip for an envelope graph: a tick every 50 pixels, labelled with its
// distance divided by the graph's ruler scale and shifted left by its ruler offset.

#include <QList>
#include <QString>
#include <QWidget>

namespace kub::ted::gui {

class TvaEnvelopeGraph;

class TvaEnvelopeGraphHRuler : public QWidget {
    Q_OBJECT

public:
    struct Tick {
        int x;
        QString label;
    };

    explicit TvaEnvelopeGraphHRuler(QWidget *parent = nullptr);

    static QList<Tick> ticks(int width, int offset, double scale);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TvaEnvelopeGraph *graph;
};

} // namespace kub::ted::gui
