#pragma once

// What every envelope graph takes from its owner: the steps' (level, rate) pairs, the level drawn
// at the top edge and the step before which a one-step hold is drawn. Setters only store; the
// owner repaints once it has handed over everything.

#include <QList>
#include <QPair>
#include <QWidget>

namespace kub::ted::gui {

class TvaEnvelopeGraphBase : public QWidget {
    Q_OBJECT

public:
    static constexpr uint NoHold = 255;

    explicit TvaEnvelopeGraphBase(QWidget *parent = nullptr) : QWidget(parent) {}

    // The owner writes it once when it builds its window.
    bool drawCenterLine = false;

    // (level, rate) per step, in step order.
    virtual void setPoints(const QList<QPair<uint, uint>> &points) = 0;
    virtual void setRulerScale(uint scale) = 0;
    virtual void setRulerOffset(int offset) = 0;
    virtual void setLevelMaximum(uint maximum) = 0;
    virtual void setHoldStep(uint step) = 0;
};

} // namespace kub::ted::gui
