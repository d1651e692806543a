/*
 * Four windows made of constant answers that their base windows read. The three rate/level windows
 * differ in title, parameter ids and level shift, and keep the base answers for step names and
 * hold step. Since envelopeCount() stays 1, their selector is hidden, yet their blocks still carry
 * envelope 0 before the step.
 */
#pragma once

// The inst page's envelope windows: the rate/level windows (one envelope per set, levels shifted to the
// faders, rates up to 1023) and the pitch window.

#include <ted/gui/editors/envelope/EnvelopeEditorWidget.h>
#include <ted/gui/editors/envelope/PitchEnvelopeEditorWidget.h>

#include <sk/source/ps/PsParameterNames.h>

namespace kub::ted::gui {

// Uses a level shift of 6, one less than the two windows below, so a fader unit is worth 64 stored
// units: a stored 640 shows as 10.
class InstKffEnvelopeEditorWidget : public EnvelopeEditorWidget {
    using enum skpr::sysex::PsParam::Inst::Id;

public:
    using EnvelopeEditorWidget::EnvelopeEditorWidget;
    int category() const override { return skpr::sysex::PS::Inst; }
    QString title() const override { return QStringLiteral("InstKffEnvelopeEditor"); }
    uint levelPsId() const override { return INST_KFF_ENV_STEP_RATE_GAIN_LEVEL; }
    int levelShift() const override { return 6; }
    uint ratePsId() const override { return INST_KFF_ENV_STEP_RATE_GAIN_RATE; }
    // Replaces the top from the parameter's attributes. rateShift() stays 0, so the fader shows
    // and writes the stored rate itself.
    uint rateMaximum() const override { return 1023; }
    uint loopStepPsId() const override { return INST_LOOP_ENV_CONTROL_KFF_STEP_NUMBER; }
    uint stepCount() const override { return 7; }
};

class InstTvaEnvelopeEditorWidget : public EnvelopeEditorWidget {
    using enum skpr::sysex::PsParam::Inst::Id;

public:
    using EnvelopeEditorWidget::EnvelopeEditorWidget;
    int category() const override { return skpr::sysex::PS::Inst; }
    QString title() const override { return QStringLiteral("InstTvaEnvelopeEditor"); }
    uint levelPsId() const override { return INST_TVA_ENV_STEP_RATE_LEVEL_LEVEL; }
    // One fader unit is worth 128 stored units, so a stored 1280 shows as 10. The shift drops the
    // same seven low bits that envelopeLevelAmplitude ignores.
    int levelShift() const override { return 7; }
    uint ratePsId() const override { return INST_TVA_ENV_STEP_RATE_LEVEL_RATE; }
    uint rateMaximum() const override { return 1023; }
    uint loopStepPsId() const override { return INST_LOOP_ENV_CONTROL_TVA_STEP_NUMBER; }
    uint stepCount() const override { return 7; }
};

class InstTvfEnvelopeEditorWidget : public EnvelopeEditorWidget {
    using enum skpr::sysex::PsParam::Inst::Id;

public:
    using EnvelopeEditorWidget::EnvelopeEditorWidget;
    int category() const override { return skpr::sysex::PS::Inst; }
    QString title() const override { return QStringLiteral("InstTvfEnvelopeEditor"); }
    uint levelPsId() const override { return INST_TVF_ENV_STEP_RATE_LEVEL_LEVEL; }
    int levelShift() const override { return 7; }
    uint ratePsId() const override { return INST_TVF_ENV_STEP_RATE_LEVEL_RATE; }
    uint rateMaximum() const override { return 1023; }
    uint loopStepPsId() const override { return INST_LOOP_ENV_CONTROL_TVF_STEP_NUMBER; }
    // Matches the seven names of the base stepNames(); a step beyond them would get an empty
    // label.
    uint stepCount() const override { return 7; }
};

// Has three steps and gives no level shift or loop parameter here; those answers are left to its
// base class.
class InstPitchEnvelopeEditorWidget : public PitchEnvelopeEditorWidget {
    using enum skpr::sysex::PsParam::Inst::Id;

public:
    using PitchEnvelopeEditorWidget::PitchEnvelopeEditorWidget;
    int category() const override { return skpr::sysex::PS::Inst; }
    QString title() const override { return QStringLiteral("InstPitchEnvelopeEditor"); }
    uint levelPsId() const override { return INST_PITCH_ENV_LEVEL; }
    uint ratePsId() const override { return INST_PITCH_ENV_RATE; }
    uint stepCount() const override { return 3; }
};

} // namespace kub::ted::gui
