#include <tools/editorhost/FixtureFaderEditorWidget.h>
#include "ui_FixtureFaderEditorWidget.h"

#include <tools/editorhost/ToneBindings.h>

namespace kub::ted::gui {

using enum skpr::sysex::PsParam::Tone::Id;

namespace {
// The DSP word's offset: the stored word 0 is shown in the middle of the fader's range.
constexpr qint64 kDspOffset = 0x80000;
constexpr quint64 kDspWordMax = 0xFFFFF;
} // namespace

FixtureFaderEditorWidget::FixtureFaderEditorWidget(QWidget *parent) : EditorWidgetBase(parent) {}

FixtureFaderEditorWidget::~FixtureFaderEditorWidget() = default;

int FixtureFaderEditorWidget::category() const
{
    return skpr::sysex::PS::Tone;
}

void FixtureFaderEditorWidget::setupEditor()
{
    ui_ = std::make_unique<Ui::FixtureFaderEditorWidget>();
    ui_->setupUi(this);
    registerToneParts(this, {
        {ui_->level, TONE_TONE_LEVEL},
        {ui_->vibratoRate, TONE_TONE_LFO_VIB_RATE},
        {ui_->tvfEnvelopeDepth, TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_ENVELOPE_DEPTH},
        {ui_->dspParameter, TONE_TONE_DSP_PARAMETER16},
    });
    ui_->tvfEnvelopeDepth->setDisplayBase(SimpleFader::Hexadecimal);
    // As the DSP units set up their wide parameters.
    ui_->dspParameter->setMinimum(0);
    ui_->dspParameter->setMaximum(kDspWordMax);
    ui_->dspParameter->setDefaultValue(0);
    ui_->dspParameter->setOffset(kDspOffset);
    ui_->dspParameter->updateDragStep();
}

void FixtureFaderEditorWidget::reloadWidget(EditorPartsMixin *part)
{
    if (part != ui_->dspParameter) {
        EditorWidgetBase::reloadWidget(part);
        return;
    }
    // The container holds the word; the fader holds the word less the offset. With the offset
    // half the word's range, adding it modulo 2^20 takes it off as well.
    const quint32 word = partValueOrDefault(part).toUInt();
    ui_->dspParameter->setValue(QVariant(int((word + quint32(kDspOffset)) & kDspWordMax)));
}

} // namespace kub::ted::gui

#include "moc_FixtureFaderEditorWidget.cpp"
