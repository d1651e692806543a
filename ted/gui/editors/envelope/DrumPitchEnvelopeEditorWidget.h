/*
 * Describes a three-step envelope through constant overrides, which the base window reads during
 * setup and on graph reloads.
 */
#pragma once

// The drum page's pitch envelope window, addressed by the selected drum instrument.

#include <ted/gui/editors/envelope/EnvelopeEditorWidget.h>

#include <sk/source/ps/PsParameterNames.h>

namespace kub::ted::gui {

class DrumPitchEnvelopeEditorWidget : public EnvelopeEditorWidget {
    using enum skpr::sysex::PsParam::Drum::Id;

public:
    using EnvelopeEditorWidget::EnvelopeEditorWidget;
    int category() const override { return skpr::sysex::PS::Drum; }
    QString title() const override { return QStringLiteral("DrumPitchEnvelopeEditor"); }
    uint levelPsId() const override { return DRUM_DRUM_INSTRUMENTS_PITCH_ENVELOPE_LEVEL; }
    uint ratePsId() const override { return DRUM_DRUM_INSTRUMENTS_PITCH_ENVELOPE_RATE; }
    // NoLoopStep makes setupEditor hide and disable the loop control instead of binding it to a
    // parameter.
    uint loopStepPsId() const override { return NoLoopStep; }
    uint stepCount() const override { return 3; }
    // Levels are offsets here, so setupEditor turns on the graph's centre line.
    bool isOffset() const override { return true; }
    QStringList stepNames() const override { return {"Initial", "Attack", "Release"}; }
    uint holdStep() const override { return NoHold; }
};

} // namespace kub::ted::gui
