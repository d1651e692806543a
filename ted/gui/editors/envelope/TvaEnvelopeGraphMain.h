#pragma once

// Paints its parent graph's envelope; keeps nothing between paints.

#include <QWidget>

namespace kub::ted::gui {

class TvaEnvelopeGraph;

class TvaEnvelopeGraphMain : public QWidget {
    Q_OBJECT

public:
    explicit TvaEnvelopeGraphMain(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TvaEnvelopeGraph *graph;
};

} // namespace kub::ted::gui
