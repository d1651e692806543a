/*
 * Builds a small unit from its form and ties each control to one tone parameter, so that the base
 * class can handle them as parts.
 */
#include <tools/editorhost/FixtureAcousticUnit.h>
#include "ui_FixtureAcousticUnit.h"

#include <tools/editorhost/ToneBindings.h>

namespace kub::ted::gui {

using enum skpr::sysex::PsParam::Tone::Id;

FixtureAcousticUnit::FixtureAcousticUnit(QWidget *parent) : EditorWidgetBase(parent) {}

// Defined here because unique_ptr needs the complete Ui class to delete it, and the header only
// declares that class.
FixtureAcousticUnit::~FixtureAcousticUnit() = default;

int FixtureAcousticUnit::category() const
{
    return skpr::sysex::PS::Tone;
}

void FixtureAcousticUnit::setupEditor()
{
    ui_ = std::make_unique<Ui::FixtureAcousticUnit>();
    ui_->setupUi(this);
    // The controls exist only once setupUi has run, so the binding has to follow it.
    registerToneParts(this, {
        {ui_->hammerResponse, TONE_TONE_ACOUSTIC_SIM_HAMMER_RESPONSE_ENABLE},
        {ui_->hammerTouchTable, TONE_TONE_ACOUSTIC_SIM_HAMMER_TOUCH_TABLE},
        {ui_->lidSimulator, TONE_TONE_ACOUSTIC_SIM_LID_SIMULATOR_ENABLE},
        {ui_->damperResonance, TONE_TONE_ACOUSTIC_SIM_DAMPER_RESO_ENABLE},
        {ui_->stringResonance, TONE_TONE_ACOUSTIC_SIM_STRING_RESO_ENABLE},
        {ui_->damperNoise, TONE_TONE_ACOUSTIC_SIM_DAMPER_RESO_NOISE_ENABLE},
    });
}

} // namespace kub::ted::gui

#include "moc_FixtureAcousticUnit.cpp"
