#pragma once

// A vertical ruler strip for an envelope graph: ten ticks on its right edge.

#include <QWidget>

namespace kub::ted::gui {

class TvaEnvelopeGraph;

class TvaEnvelopeGraphVRuler : public QWidget {
    Q_OBJECT

public:
    explicit TvaEnvelopeGraphVRuler(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TvaEnvelopeGraph *graph;
};

} // namespace kub::ted::gui
