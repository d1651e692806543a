/*
 * Configures the shared level/time envelope window for each of an oscillator's three envelopes.
 * The overrides supply the window title, the two parameters that hold levels and times, and the
 * number and names of the steps. Pitch differs from the other two: it has four steps, reports
 * itself as an offset envelope and sets its own hold step.
 */
#pragma once

// The layer-tone oscillators' level/time envelope windows: amp, filter and pitch.

#include <ted/gui/editors/envelope/LevelTimeEnvelopeEditorWidget.h>

#include <sk/source/ps/PsCatalog.h>
#include <sk/source/ps/PsParameterNames.h>

namespace kub::ted::gui {

class LayerToneAmpEnvelopeEditorWidget : public LevelTimeEnvelopeEditorWidget {
    Q_OBJECT
    using enum skpr::sysex::PsParam::LayerTone::Id;

public:
    using LevelTimeEnvelopeEditorWidget::LevelTimeEnvelopeEditorWidget;
    int category() const override { return skpr::sysex::PS::LayerTone; }
    QString title() const override { return QStringLiteral("OSC%1 Amp Envelope").arg(oscillatorNumberText()); }
    uint levelPsId() const override { return LAYERTONE_LAYERTONE_OSC_AMP_AMP_ENVELOPE_LEVEL; }
    uint timePsId() const override { return LAYERTONE_LAYERTONE_OSC_AMP_AMP_ENVELOPE_TIME; }
    uint stepCount() const override { return 7; }
    // One name per step, in step order, so the list must keep as many entries as stepCount()
    // reports. Step 6, "Release 2", has a time dial but no level dial in LayerToneOscUnitWidget.
    QStringList stepNames() const override
    {
        return {"Initial", "Attack", "Decay 1", "Decay 2", "Decay 3", "Release 1", "Release 2"};
    }
};

class LayerToneFilterEnvelopeEditorWidget : public LevelTimeEnvelopeEditorWidget {
    Q_OBJECT
    using enum skpr::sysex::PsParam::LayerTone::Id;

public:
    using LevelTimeEnvelopeEditorWidget::LevelTimeEnvelopeEditorWidget;
    int category() const override { return skpr::sysex::PS::LayerTone; }
    QString title() const override { return QStringLiteral("OSC%1 Filter Envelope").arg(oscillatorNumberText()); }
    uint levelPsId() const override { return LAYERTONE_LAYERTONE_OSC_FILTER_FILTER_ENVELOPE_LEVEL; }
    uint timePsId() const override { return LAYERTONE_LAYERTONE_OSC_FILTER_FILTER_ENVELOPE_TIME; }
    uint stepCount() const override { return 7; }
    // Seven names for the seven steps; the position in the list is the step number.
    QStringList stepNames() const override
    {
        return {"Initial", "Attack", "Decay 1", "Decay 2", "Decay 3", "Release 1", "Release 2"};
    }
};

class LayerTonePitchEnvelopeEditorWidget : public LevelTimeEnvelopeEditorWidget {
    Q_OBJECT
    using enum skpr::sysex::PsParam::LayerTone::Id;

public:
    using LevelTimeEnvelopeEditorWidget::LevelTimeEnvelopeEditorWidget;
    int category() const override { return skpr::sysex::PS::LayerTone; }
    QString title() const override { return QStringLiteral("OSC%1 Pitch Envelope").arg(oscillatorNumberText()); }
    uint levelPsId() const override { return LAYERTONE_LAYERTONE_OSC_PITCH_PITCH_ENVELOPE_LEVEL; }
    uint timePsId() const override { return LAYERTONE_LAYERTONE_OSC_PITCH_PITCH_ENVELOPE_TIME; }
    uint stepCount() const override { return 4; }
    bool isOffset() const override { return true; }
    QStringList stepNames() const override { return {"Initial", "Attack", "Decay", "Release"}; }
    // Step 3 is "Release" in the list above, so the value has to move if a step is added before
    // it.
    uint holdStep() const override { return 3; }
};

} // namespace kub::ted::gui
