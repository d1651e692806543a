/*
 * Binds the form's own controls to tone parameters, then places a second editor, the acoustic
 * unit, inside the form and registers it as a child, which makes this page an example of nested
 * editors.
 */
#include <tools/editorhost/FixtureEditorWidget.h>
#include "ui_FixtureEditorWidget.h"

#include <tools/editorhost/FixtureAcousticUnit.h>
#include <tools/editorhost/ToneBindings.h>

#include <QVBoxLayout>

namespace kub::ted::gui {

using enum skpr::sysex::PsParam::Tone::Id;

FixtureEditorWidget::FixtureEditorWidget(QWidget *parent) : EditorWidgetBase(parent) {}

// Kept out of the header, where the Ui class is still incomplete and unique_ptr could not delete
// it.
FixtureEditorWidget::~FixtureEditorWidget() = default;

int FixtureEditorWidget::category() const
{
    return skpr::sysex::PS::Tone;
}

void FixtureEditorWidget::setupEditor()
{
    ui_ = std::make_unique<Ui::FixtureEditorWidget>();
    ui_->setupUi(this);
    registerToneParts(this, {
        {ui_->portamento, TONE_TONE_ADDITIONAL_PORTAMENTO_ONOFF},
        {ui_->legato, TONE_TONE_ADDITIONAL_LEGATO_ONOFF},
        {ui_->monoMode, TONE_TONE_ADDITIONAL_MONOMODE_ONOFF},
        {ui_->velocitySelector, TONE_TONE_KEYOFF_VELOCITY_SELECTOR},
        {ui_->dspPan, TONE_TONE_DSPPAN},
        {ui_->stretchTuning, TONE_TONE_STRETCH_TUNING},
        {ui_->dynamicPanning, TONE_TONE_DYNAMIC_PANNING},
    });

    auto *unit = new FixtureAcousticUnit(ui_->acousticUnit);
    auto *layout = new QVBoxLayout(ui_->acousticUnit);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(unit);
    // Placing the unit in the layout only makes it visible; this call is what makes it known to
    // the page as an editor.
    addChildEditor(unit);
}

} // namespace kub::ted::gui

#include "moc_FixtureEditorWidget.cpp"
