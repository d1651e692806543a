/*
 * Fits the shared envelope graph to drums through overrides that return constants. The kind
 * numbers 0, 1 and 2 must match the cases in DrumEditorUnitWidgetForPublish::envelopePointPart,
 * and the point counts match the points it has values for.
 */
#pragma once

// The envelope graphs of a drum instrument in the parameter edit mode: pitch (2 points), filter
// and amplifier (4 points each), around a centre line and without a hold segment.

#include <ted/gui/editors/envelope/ToneEnvGraphWidgetSub.h>

#include <sk/source/ps/PsCatalog.h>

namespace kub::ted::gui {

class DrumPitchEnvGraphWidgetSub : public ToneEnvGraphWidgetSub {
    Q_OBJECT

public:
    using ToneEnvGraphWidgetSub::ToneEnvGraphWidgetSub;
    int category() const override { return skpr::sysex::PS::Drum; }
    uint envelopeKind() const override { return 0; }
    // Point 0 is the start level, point 1 the attack time with its level on the middle line.
    uint pointCount() const override { return 2; }
    uint holdStep() const override { return kNoHold; }
    bool isBipolar() const override { return true; }

    // Larger than the point indexes used here, 0 to 3, so it names none of them.
    static constexpr uint kNoHold = 255;
};

class DrumFilterEnvGraphWidgetSub : public ToneEnvGraphWidgetSub {
    Q_OBJECT

public:
    using ToneEnvGraphWidgetSub::ToneEnvGraphWidgetSub;
    int category() const override { return skpr::sysex::PS::Drum; }
    uint envelopeKind() const override { return 1; }
    // Points 0 to 3 are start, attack, decay and an end without parameters.
    uint pointCount() const override { return 4; }
    uint holdStep() const override { return DrumPitchEnvGraphWidgetSub::kNoHold; }
    bool isBipolar() const override { return true; }
};

class DrumAmpEnvGraphWidgetSub : public ToneEnvGraphWidgetSub {
    Q_OBJECT

public:
    using ToneEnvGraphWidgetSub::ToneEnvGraphWidgetSub;
    int category() const override { return skpr::sysex::PS::Drum; }
    uint envelopeKind() const override { return 2; }
    uint pointCount() const override { return 4; }
    uint holdStep() const override { return DrumPitchEnvGraphWidgetSub::kNoHold; }
    bool isBipolar() const override { return true; }
};

} // namespace kub::ted::gui
