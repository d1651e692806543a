#pragma once

// The tone page's envelope windows, key-on and key-off: offsets around a middle value, one
// envelope per set, no loop step.

#include <ted/gui/editors/envelope/EnvelopeEditorWidget.h>

namespace kub::ted::gui {

class ToneKffEnvelopeEditorWidget : public EnvelopeEditorWidget {
public:
    using EnvelopeEditorWidget::EnvelopeEditorWidget;
    int category() const override { return skpr::sysex::PS::Tone; }
    QString title() const override { return QStringLiteral("ToneKffEnvelopeEditor"); }
    uint levelPsId() const override { return 10; } // TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_KFF_ENV_LEVEL
    uint ratePsId() const override { return 11; } // TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_KFF_ENV_RATE
    uint loopStepPsId() const override { return NoLoopStep; }
    uint stepCount() const override { return 7; }
    bool isOffset() const override { return true; }
};

class ToneTvaEnvelopeEditorWidget : public EnvelopeEditorWidget {
public:
    using EnvelopeEditorWidget::EnvelopeEditorWidget;
    int category() const override { return skpr::sysex::PS::Tone; }
    QString title() const override { return QStringLiteral("ToneTvaEnvelopeEditor"); }
    uint levelPsId() const override { return 17; } // TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVA_ENV_LEVEL
    uint ratePsId() const override { return 18; } // TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVA_ENV_RATE
    uint loopStepPsId() const override { return NoLoopStep; }
    uint stepCount() const override { return 7; }
    bool isOffset() const override { return true; }
};

class ToneTvfEnvelopeEditorWidget : public EnvelopeEditorWidget {
public:
    using EnvelopeEditorWidget::EnvelopeEditorWidget;
    int category() const override { return skpr::sysex::PS::Tone; }
    QString title() const override { return QStringLiteral("ToneTvfEnvelopeEditor"); }
    uint levelPsId() const override { return 15; } // TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_ENV_LEVEL
    uint ratePsId() const override { return 16; } // TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_ENV_RATE
    uint loopStepPsId() const override { return NoLoopStep; }
    uint stepCount() const override { return 7; }
    bool isOffset() const override { return true; }
};

class TonePitchEnvelopeEditorWidget : public EnvelopeEditorWidget {
public:
    using EnvelopeEditorWidget::EnvelopeEditorWidget;
    int category() const override { return skpr::sysex::PS::Tone; }
    QString title() const override { return QStringLiteral("TonePitchEnvelopeEditor"); }
    uint levelPsId() const override { return 6; } // TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_PITCH_ENV_LEVEL
    uint ratePsId() const override { return 7; } // TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_PITCH_ENV_RATE
    uint loopStepPsId() const override { return NoLoopStep; }
    uint stepCount() const override { return 3; }
    bool isOffset() const override { return true; }
    QStringList stepNames() const override { return {"Initial", "Attack", "Release"}; }
    uint holdStep() const override { return NoHold; }
};

class ToneKeyOffKffEnvelopeEditorWidget : public EnvelopeEditorWidget {
public:
    using EnvelopeEditorWidget::EnvelopeEditorWidget;
    int category() const override { return skpr::sysex::PS::Tone; }
    QString title() const override { return QStringLiteral("ToneKeyOffKffEnvelopeEditor"); }
    uint levelPsId() const override { return 28; } // TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_KFF_ENV_LEVEL
    uint ratePsId() const override { return 29; } // TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_KFF_ENV_RATE
    uint loopStepPsId() const override { return NoLoopStep; }
    uint stepCount() const override { return 7; }
    bool isOffset() const override { return true; }
};

class ToneKeyOffTvaEnvelopeEditorWidget : public EnvelopeEditorWidget {
public:
    using EnvelopeEditorWidget::EnvelopeEditorWidget;
    int category() const override { return skpr::sysex::PS::Tone; }
    QString title() const override { return QStringLiteral("ToneKeyOffTvaEnvelopeEditor"); }
    uint levelPsId() const override { return 35; } // TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_TVA_ENV_LEVEL
    uint ratePsId() const override { return 36; } // TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_TVA_ENV_RATE
    uint loopStepPsId() const override { return NoLoopStep; }
    uint stepCount() const override { return 7; }
    bool isOffset() const override { return true; }
};

class ToneKeyOffTvfEnvelopeEditorWidget : public EnvelopeEditorWidget {
public:
    using EnvelopeEditorWidget::EnvelopeEditorWidget;
    int category() const override { return skpr::sysex::PS::Tone; }
    QString title() const override { return QStringLiteral("ToneKeyOffTvfEnvelopeEditor"); }
    uint levelPsId() const override { return 33; } // TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_TVF_ENV_LEVEL
    uint ratePsId() const override { return 34; } // TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_TVF_ENV_RATE
    uint loopStepPsId() const override { return NoLoopStep; }
    uint stepCount() const override { return 7; }
    bool isOffset() const override { return true; }
};

class ToneKeyOffPitchEnvelopeEditorWidget : public EnvelopeEditorWidget {
public:
    using EnvelopeEditorWidget::EnvelopeEditorWidget;
    int category() const override { return skpr::sysex::PS::Tone; }
    QString title() const override { return QStringLiteral("ToneKeyOffPitchEnvelopeEditor"); }
    uint levelPsId() const override { return 24; } // TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_PITCH_ENV_LEVEL
    uint ratePsId() const override { return 25; } // TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_PITCH_ENV_RATE
    uint loopStepPsId() const override { return NoLoopStep; }
    uint stepCount() const override { return 3; }
    bool isOffset() const override { return true; }
    QStringList stepNames() const override { return {"Initial", "Attack", "Release"}; }
    uint holdStep() const override { return NoHold; }
};

} // namespace kub::ted::gui
