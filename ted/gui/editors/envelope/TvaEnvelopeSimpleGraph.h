#pragma once

// A self-painting envelope graph of fixed layout: five step widths, level 12287 at the top and a
// hold before step 3. Abstract: a subclass says what to do with a hold step.

#include <ted/gui/editors/envelope/TvaEnvelopeGraphBase.h>

namespace kub::ted::gui {

class TvaEnvelopeSimpleGraph : public TvaEnvelopeGraphBase {
    Q_OBJECT

public:
    static constexpr int StepWidths = 5;
    static constexpr uint LevelMaximum = 12287;
    static constexpr uint HoldStep = 3;

    explicit TvaEnvelopeSimpleGraph(QWidget *parent = nullptr);

    void setPoints(const QList<QPair<uint, uint>> &points) override;
    void setRulerScale(uint) override {}
    void setRulerOffset(int) override {}
    void setLevelMaximum(uint) override {}

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QList<QPair<uint, uint>> points;
};

} // namespace kub::ted::gui
