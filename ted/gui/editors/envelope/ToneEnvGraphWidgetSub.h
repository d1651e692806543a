#pragma once

#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace Ui {
class ToneEnvGraphWidgetSub;
}

namespace kub::ted::gui {

class TvaEnvelopeGraph;

// A read-only graph of one envelope of the sound its owner edits. The owner answers the level
// and time of every point (envelopePointPart, on a 0..128 scale); the holder says how many points
// there are, where the hold is and whether a centre line is drawn, and redraws after changes of
// the owner's container (once for a run of changes) and at every reload.
class ToneEnvGraphWidgetSub : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit ToneEnvGraphWidgetSub(EditorWidgetBase *owner);
    ~ToneEnvGraphWidgetSub() override;

    void setupEditor() override;
    void reloadAllParts() override;

    virtual uint pointCount() const = 0;
    virtual bool isBipolar() const;
    // 255: no hold.
    virtual uint holdStep() const;
    // 0 pitch, 1 filter, 2 amplifier.
    virtual uint envelopeKind() const = 0;
    virtual uint valueMaximum() const;
    // A time of 0 draws a vertical edge (1023), the maximum a whole step (0).
    virtual uint rateFromTime(uint time) const;

    TvaEnvelopeGraph *graph() const { return graph_; }

private slots:
    void scheduleGraphUpdate();
    void updateGraph();

private:
    Ui::ToneEnvGraphWidgetSub *ui;
    TvaEnvelopeGraph *graph_;
    EditorWidgetBase *owner_;
    bool graphUpdatePending_ = false;
};

} // namespace kub::ted::gui
