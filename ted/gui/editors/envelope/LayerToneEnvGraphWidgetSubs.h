/*
 * Describes each oscillator envelope to the shared graph base class through constant overrides:
 * the set category, envelope kind, point count and hold step. The kinds 0, 1 and 2 are the same
 * numbers LayerToneOscUnitWidget::envelopePointPart uses to pick the pitch, filter or amplifier
 * dials, so the two must be changed together.
 */
#pragma once

// The envelope graphs of a layer-tone oscillator: pitch (4 points around a centre line), filter
// and amplifier (7 points each).

#include <ted/gui/editors/envelope/ToneEnvGraphWidgetSub.h>

#include <sk/source/ps/PsCatalog.h>

namespace kub::ted::gui {

class LayerTonePitchEnvGraphWidgetSub : public ToneEnvGraphWidgetSub {
    Q_OBJECT

public:
    using ToneEnvGraphWidgetSub::ToneEnvGraphWidgetSub;
    int category() const override { return skpr::sysex::PS::LayerTone; }
    uint envelopeKind() const override { return 0; }
    uint pointCount() const override { return 4; }
    // Point 3 is the pitch envelope's release, as in LayerTonePitchEnvelopeEditorWidget::holdStep;
    // the two answers must agree.
    uint holdStep() const override { return 3; }
    bool isBipolar() const override { return true; }
};

class LayerToneFilterEnvGraphWidgetSub : public ToneEnvGraphWidgetSub {
    Q_OBJECT

public:
    using ToneEnvGraphWidgetSub::ToneEnvGraphWidgetSub;
    int category() const override { return skpr::sysex::PS::LayerTone; }
    uint envelopeKind() const override { return 1; }
    uint pointCount() const override { return 7; }
    // Point 5 is the first of the two release points.
    uint holdStep() const override { return 5; }
};

class LayerToneAmpEnvGraphWidgetSub : public ToneEnvGraphWidgetSub {
    Q_OBJECT

public:
    using ToneEnvGraphWidgetSub::ToneEnvGraphWidgetSub;
    int category() const override { return skpr::sysex::PS::LayerTone; }
    uint envelopeKind() const override { return 2; }
    uint pointCount() const override { return 7; }
    uint holdStep() const override { return 5; }
};

} // namespace kub::ted::gui
