/*
 * Points the general DSP page at the Tone set by answering the base class's virtual questions with
 * Tone parameter ids, and holds no state of its own.
 */
#include <ted/gui/editors/dsp/ToneDspEditorWidget.h>

#include <ted/gui/editors/dsp/DspParameterDelegate.h>

#include <sk/source/ps/PsParameterNames.h>

namespace kub::ted::gui {

using enum skpr::sysex::PsParam::Tone::Id;

ToneDspEditorWidget::ToneDspEditorWidget(QWidget *parent) : DspEditorWidget(parent)
{
}

int ToneDspEditorWidget::category() const
{
    return skpr::sysex::PS::Tone;
}

// Each call makes a new delegate without keeping it, so ownership passes to the caller.
DspParameterDelegate *ToneDspEditorWidget::createParameterDelegate() const
{
    return new ToneDspParameterDelegate;
}

uint ToneDspEditorWidget::namePsId() const
{
    return TONE_TONE_DSP_NAME;
}

uint ToneDspEditorWidget::algorithmPsId() const
{
    return TONE_TONE_DSP_ALGORITHM;
}

uint ToneDspEditorWidget::parameter7PsId() const
{
    return TONE_TONE_DSP_PARAMETER7;
}

uint ToneDspEditorWidget::parameter16PsId() const
{
    return TONE_TONE_DSP_PARAMETER16;
}

} // namespace kub::ted::gui
