#pragma once

// The envelope graphs of the parameter edit mode's tone page: pitch (3 points), filter and
// amplifier (4 points each), all drawn around a centre line, as the page's dials offset them.

#include <ted/gui/editors/envelope/ToneEnvGraphWidgetSub.h>

#include <sk/source/ps/PsCatalog.h>

namespace kub::ted::gui {

class TonePitchEnvGraphWidgetSub : public ToneEnvGraphWidgetSub {
    Q_OBJECT

public:
    using ToneEnvGraphWidgetSub::ToneEnvGraphWidgetSub;
    int category() const override { return skpr::sysex::PS::Tone; }
    uint envelopeKind() const override { return 0; }
    uint pointCount() const override { return 3; }
    uint holdStep() const override { return 2; }
    bool isBipolar() const override { return true; }
};

class ToneFilterEnvGraphWidgetSub : public ToneEnvGraphWidgetSub {
    Q_OBJECT

public:
    using ToneEnvGraphWidgetSub::ToneEnvGraphWidgetSub;
    int category() const override { return skpr::sysex::PS::Tone; }
    uint envelopeKind() const override { return 1; }
    uint pointCount() const override { return 4; }
    bool isBipolar() const override { return true; }
};

class ToneAmpEnvGraphWidgetSub : public ToneEnvGraphWidgetSub {
    Q_OBJECT

public:
    using ToneEnvGraphWidgetSub::ToneEnvGraphWidgetSub;
    int category() const override { return skpr::sysex::PS::Tone; }
    uint envelopeKind() const override { return 2; }
    uint pointCount() const override { return 4; }
    bool isBipolar() const override { return true; }
};

} // namespace kub::ted::gui
