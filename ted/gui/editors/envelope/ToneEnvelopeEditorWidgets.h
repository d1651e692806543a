/*
 * Describes eight envelope windows to the shared EnvelopeEditorWidget through constant overrides;
 * the classes add no state and no drawing or editing code of their own. Each one answers which
 * category, level id and rate id to use, how many steps there are and that the values are offsets.
 * Four classes name key-on parameters and four the matching key-off parameters, and the two
 * windows of such a pair differ only in title and ids. The pitch pair has three named steps and no
 * hold; the other six have seven steps and inherit the base's step names and hold.
 */
#pragma once

// The tone page's envelope windows, key-on and key-off: offsets around a middle value, one
// envelope per set, no loop step.

#include <ted/gui/editors/envelope/EnvelopeEditorWidget.h>

#include <sk/source/ps/PsParameterNames.h>

namespace kub::ted::gui {

// The using enum line brings every Tone::Id enumerator into the class, so the ids need no prefix.
// It also means that an id of another envelope compiles here without complaint, so a copied class
// needs its ids checked by eye.
class ToneKffEnvelopeEditorWidget : public EnvelopeEditorWidget {
    using enum skpr::sysex::PsParam::Tone::Id;

public:
    using EnvelopeEditorWidget::EnvelopeEditorWidget;
    // The ids below are Tone::Id enumerators, so the category and the ids have to change together.
    int category() const override { return skpr::sysex::PS::Tone; }
    QString title() const override { return QStringLiteral("ToneKffEnvelopeEditor"); }
    // The level and rate ids must name the same envelope of the same key-on or key-off set, or one
    // envelope's levels would be paired with another's rates.
    uint levelPsId() const override { return TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_KFF_ENV_LEVEL; }
    uint ratePsId() const override { return TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_KFF_ENV_RATE; }
    // A marker in place of a parameter id: there is no loop step parameter to name for this
    // envelope.
    uint loopStepPsId() const override { return NoLoopStep; }
    uint stepCount() const override { return 7; }
    bool isOffset() const override { return true; }
};

// Has the same layout as the window above, and only the title and the two ids tell them apart.
class ToneTvaEnvelopeEditorWidget : public EnvelopeEditorWidget {
    using enum skpr::sysex::PsParam::Tone::Id;

public:
    using EnvelopeEditorWidget::EnvelopeEditorWidget;
    int category() const override { return skpr::sysex::PS::Tone; }
    QString title() const override { return QStringLiteral("ToneTvaEnvelopeEditor"); }
    uint levelPsId() const override { return TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVA_ENV_LEVEL; }
    uint ratePsId() const override { return TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVA_ENV_RATE; }
    uint loopStepPsId() const override { return NoLoopStep; }
    uint stepCount() const override { return 7; }
    bool isOffset() const override { return true; }
};

// Neither stepNames nor holdStep is overridden here, so a change of the base's defaults reaches
// this window and the other seven-step ones, but not the two pitch windows.
class ToneTvfEnvelopeEditorWidget : public EnvelopeEditorWidget {
    using enum skpr::sysex::PsParam::Tone::Id;

public:
    using EnvelopeEditorWidget::EnvelopeEditorWidget;
    int category() const override { return skpr::sysex::PS::Tone; }
    QString title() const override { return QStringLiteral("ToneTvfEnvelopeEditor"); }
    uint levelPsId() const override { return TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_ENV_LEVEL; }
    uint ratePsId() const override { return TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_ENV_RATE; }
    uint loopStepPsId() const override { return NoLoopStep; }
    uint stepCount() const override { return 7; }
    bool isOffset() const override { return true; }
};

// The key-on envelope with a layout of its own: it replaces the step count, the step names and the
// hold together, and the three have to stay in agreement.
class TonePitchEnvelopeEditorWidget : public EnvelopeEditorWidget {
    using enum skpr::sysex::PsParam::Tone::Id;

public:
    using EnvelopeEditorWidget::EnvelopeEditorWidget;
    int category() const override { return skpr::sysex::PS::Tone; }
    QString title() const override { return QStringLiteral("TonePitchEnvelopeEditor"); }
    uint levelPsId() const override { return TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_PITCH_ENV_LEVEL; }
    uint ratePsId() const override { return TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_PITCH_ENV_RATE; }
    uint loopStepPsId() const override { return NoLoopStep; }
    // Must match the length of the list in stepNames: three steps, three names.
    uint stepCount() const override { return 3; }
    bool isOffset() const override { return true; }
    QStringList stepNames() const override { return {"Initial", "Attack", "Release"}; }
    // Without this override the window would take the base's hold step, as the seven-step windows
    // do.
    uint holdStep() const override { return NoHold; }
};

// Key-off counterpart of ToneKffEnvelopeEditorWidget: the ids come from the KEYOFF split, and a
// layout change in one is normally needed in the other.
class ToneKeyOffKffEnvelopeEditorWidget : public EnvelopeEditorWidget {
    using enum skpr::sysex::PsParam::Tone::Id;

public:
    using EnvelopeEditorWidget::EnvelopeEditorWidget;
    int category() const override { return skpr::sysex::PS::Tone; }
    QString title() const override { return QStringLiteral("ToneKeyOffKffEnvelopeEditor"); }
    uint levelPsId() const override { return TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_KFF_ENV_LEVEL; }
    uint ratePsId() const override { return TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_KFF_ENV_RATE; }
    uint loopStepPsId() const override { return NoLoopStep; }
    uint stepCount() const override { return 7; }
    bool isOffset() const override { return true; }
};

// Key-off counterpart of ToneTvaEnvelopeEditorWidget, with the same seven steps.
class ToneKeyOffTvaEnvelopeEditorWidget : public EnvelopeEditorWidget {
    using enum skpr::sysex::PsParam::Tone::Id;

public:
    using EnvelopeEditorWidget::EnvelopeEditorWidget;
    int category() const override { return skpr::sysex::PS::Tone; }
    QString title() const override { return QStringLiteral("ToneKeyOffTvaEnvelopeEditor"); }
    uint levelPsId() const override { return TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_TVA_ENV_LEVEL; }
    uint ratePsId() const override { return TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_TVA_ENV_RATE; }
    uint loopStepPsId() const override { return NoLoopStep; }
    uint stepCount() const override { return 7; }
    bool isOffset() const override { return true; }
};

// Key-off counterpart of ToneTvfEnvelopeEditorWidget, with the same seven steps.
class ToneKeyOffTvfEnvelopeEditorWidget : public EnvelopeEditorWidget {
    using enum skpr::sysex::PsParam::Tone::Id;

public:
    using EnvelopeEditorWidget::EnvelopeEditorWidget;
    int category() const override { return skpr::sysex::PS::Tone; }
    QString title() const override { return QStringLiteral("ToneKeyOffTvfEnvelopeEditor"); }
    uint levelPsId() const override { return TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_TVF_ENV_LEVEL; }
    uint ratePsId() const override { return TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_TVF_ENV_RATE; }
    uint loopStepPsId() const override { return NoLoopStep; }
    uint stepCount() const override { return 7; }
    bool isOffset() const override { return true; }
};

// Key-off counterpart of TonePitchEnvelopeEditorWidget. It repeats the three-step layout rather
// than sharing it, so the count, names and hold must be edited in both classes.
class ToneKeyOffPitchEnvelopeEditorWidget : public EnvelopeEditorWidget {
    using enum skpr::sysex::PsParam::Tone::Id;

public:
    using EnvelopeEditorWidget::EnvelopeEditorWidget;
    int category() const override { return skpr::sysex::PS::Tone; }
    QString title() const override { return QStringLiteral("ToneKeyOffPitchEnvelopeEditor"); }
    uint levelPsId() const override { return TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_PITCH_ENV_LEVEL; }
    uint ratePsId() const override { return TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_PITCH_ENV_RATE; }
    uint loopStepPsId() const override { return NoLoopStep; }
    uint stepCount() const override { return 3; }
    bool isOffset() const override { return true; }
    QStringList stepNames() const override { return {"Initial", "Attack", "Release"}; }
    uint holdStep() const override { return NoHold; }
};

} // namespace kub::ted::gui
