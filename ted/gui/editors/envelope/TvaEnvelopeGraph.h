#pragma once

// The envelope graph the envelope windows and graph pages create: it keeps what its owner hands
// over and lets its child "main" paint it.

#include <ted/gui/editors/envelope/TvaEnvelopeGraphBase.h>

namespace Ui {
class TvaEnvelopeGraph;
}

namespace kub::ted::gui {

class TvaEnvelopeGraph : public TvaEnvelopeGraphBase {
    Q_OBJECT

public:
    explicit TvaEnvelopeGraph(QWidget *parent = nullptr);
    ~TvaEnvelopeGraph() override;

    void setPoints(const QList<QPair<uint, uint>> &points) override;
    void setRulerScale(uint scale) override;
    void setRulerOffset(int offset) override;
    void setLevelMaximum(uint maximum) override;
    void setHoldStep(uint step) override;

    const QList<QPair<uint, uint>> &points() const { return points_; }
    uint rulerScale() const { return rulerScale_; }
    int rulerOffset() const { return rulerOffset_; }
    uint levelMaximum() const { return levelMaximum_; }
    uint holdStep() const { return holdStep_; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    Ui::TvaEnvelopeGraph *ui;
    QList<QPair<uint, uint>> points_;
    uint rulerScale_ = 10000;
    int rulerOffset_ = 0;
    // Owners set it before their first points; until then the graph draws its background only.
    uint levelMaximum_ = 0;
    uint holdStep_ = 5;
};

} // namespace kub::ted::gui
