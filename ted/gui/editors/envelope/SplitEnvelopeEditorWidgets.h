/*
 * Supplies the Split category's settings to the general envelope windows through small overrides,
 * without any behaviour of its own. The base classes ask these virtual methods for parameter ids,
 * ranges and counts. Each parameter id has meaning only together with the category, so the two
 * must be changed together. None of the classes declares Q_OBJECT, so they share their base's
 * meta-object.
 */
#pragma once

// The split page's envelope windows: the rate/level windows (four envelopes per set, levels shifted to the
// faders, rates up to 1023) and the pitch window.

#include <ted/gui/editors/envelope/EnvelopeEditorWidget.h>
#include <ted/gui/editors/envelope/PitchEnvelopeEditorWidget.h>

#include <sk/source/ps/PsParameterNames.h>

namespace kub::ted::gui {

// The overrides take effect once the base constructor has finished; a call made during that
// constructor still reaches the base's version.
class SplitKffEnvelopeEditorWidget : public EnvelopeEditorWidget {
    using enum skpr::sysex::PsParam::Split::Id;

public:
    using EnvelopeEditorWidget::EnvelopeEditorWidget;
    int category() const override { return skpr::sysex::PS::Split; }
    QString title() const override { return QStringLiteral("SplitKffEnvelopeEditor"); }
    uint levelPsId() const override { return SPLIT_KFF_ENV_STEP_RATE_GAIN_LEVEL; }
    // A shift of 6 is a factor of 64, half the factor of 128 that the TVA and TVF windows use, so
    // this value can't be copied between the classes.
    int levelShift() const override { return 6; }
    uint ratePsId() const override { return SPLIT_KFF_ENV_STEP_RATE_GAIN_RATE; }
    uint rateMaximum() const override { return 1023; }
    uint loopStepPsId() const override { return SPLIT_LOOP_ENV_CONTROL_KFF_STEP_NUMBER; }
    uint envelopeCount() const override { return 4; }
    uint stepCount() const override { return 7; }
};

// Differs from the KFF window in its title, its three parameter ids and its level shift; the rate
// limit, the four envelopes and the seven steps are the same.
class SplitTvaEnvelopeEditorWidget : public EnvelopeEditorWidget {
    using enum skpr::sysex::PsParam::Split::Id;

public:
    using EnvelopeEditorWidget::EnvelopeEditorWidget;
    int category() const override { return skpr::sysex::PS::Split; }
    QString title() const override { return QStringLiteral("SplitTvaEnvelopeEditor"); }
    uint levelPsId() const override { return SPLIT_TVA_ENV_STEP_RATE_LEVEL_LEVEL; }
    int levelShift() const override { return 7; }
    uint ratePsId() const override { return SPLIT_TVA_ENV_STEP_RATE_LEVEL_RATE; }
    uint rateMaximum() const override { return 1023; }
    uint loopStepPsId() const override { return SPLIT_LOOP_ENV_CONTROL_TVA_STEP_NUMBER; }
    uint envelopeCount() const override { return 4; }
    uint stepCount() const override { return 7; }
};

// Has the same numbers as the TVA window and differs in title and ids. The level, rate and loop
// ids must all name the TVF parameters, or the window would mix two envelopes.
class SplitTvfEnvelopeEditorWidget : public EnvelopeEditorWidget {
    using enum skpr::sysex::PsParam::Split::Id;

public:
    using EnvelopeEditorWidget::EnvelopeEditorWidget;
    int category() const override { return skpr::sysex::PS::Split; }
    QString title() const override { return QStringLiteral("SplitTvfEnvelopeEditor"); }
    uint levelPsId() const override { return SPLIT_TVF_ENV_STEP_RATE_LEVEL_LEVEL; }
    int levelShift() const override { return 7; }
    uint ratePsId() const override { return SPLIT_TVF_ENV_STEP_RATE_LEVEL_RATE; }
    uint rateMaximum() const override { return 1023; }
    uint loopStepPsId() const override { return SPLIT_LOOP_ENV_CONTROL_TVF_STEP_NUMBER; }
    uint envelopeCount() const override { return 4; }
    uint stepCount() const override { return 7; }
};

// PitchEnvelopeGraph finds its window by a qobject_cast to the base class, which this class passes
// too.
class SplitPitchEnvelopeEditorWidget : public PitchEnvelopeEditorWidget {
    using enum skpr::sysex::PsParam::Split::Id;

public:
    using PitchEnvelopeEditorWidget::PitchEnvelopeEditorWidget;
    int category() const override { return skpr::sysex::PS::Split; }
    QString title() const override { return QStringLiteral("SplitPitchEnvelopeEditor"); }
    uint levelPsId() const override { return SPLIT_PITCH_ENV_LEVEL; }
    uint ratePsId() const override { return SPLIT_PITCH_ENV_RATE; }
    // The step widgets have three names, Initial, Attack and Release, for the steps 0 to 2; a
    // further step would have an empty label.
    uint stepCount() const override { return 3; }
};

} // namespace kub::ted::gui
