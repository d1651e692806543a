/*
 * Ties a level and a time fader to one step of one oscillator's envelope. The window supplies the
 * category, parameter ids, step names and container, so it must outlive the unit and have its
 * container before the unit is constructed. setupEditor registers the faders without a block, then
 * switchEnvelopeNumber gives them theirs.
 */
#include <ted/gui/editors/envelope/LevelTimeEnvelopeStepUnitWidget.h>

#include <ted/gui/editors/envelope/LevelTimeEnvelopeEditorWidget.h>
#include "ui_LevelTimeEnvelopeStepUnitWidget.h"

#include <ted/gui/framework/controls/SimpleFader.h>

namespace kub::ted::gui {

LevelTimeEnvelopeStepUnitWidget::LevelTimeEnvelopeStepUnitWidget(int oscillator, int step,
                                                                 LevelTimeEnvelopeEditorWidget *window)
    : EditorWidgetBase(window), ui(new Ui::LevelTimeEnvelopeStepUnitWidget), window(window),
      oscillator(oscillator), step(step)
{
    ui->setupUi(this);
    switchEnvelopeNumber();
    setPsDataContainerAndReload(window->psDataContainer());
}

LevelTimeEnvelopeStepUnitWidget::~LevelTimeEnvelopeStepUnitWidget()
{
    delete ui;
}

int LevelTimeEnvelopeStepUnitWidget::category() const
{
    return window->category();
}

SimpleFader *LevelTimeEnvelopeStepUnitWidget::levelFader() const
{
    return ui->level;
}

SimpleFader *LevelTimeEnvelopeStepUnitWidget::timeFader() const
{
    return ui->time;
}

void LevelTimeEnvelopeStepUnitWidget::setupEditor()
{
    // A step beyond the end of the name list gets an empty label.
    ui->label->setText(window->stepNames().value(step));
    // Only step 0 shows the captions, and it hides its time fader; that fader is still registered
    // below, so it remains one of the unit's parts.
    if (step != 0) {
        ui->levelLabel->hide();
        ui->timeLabel->hide();
    } else {
        ui->time->hide();
    }
    registerParts(ui->level, window->levelPsId(), {}, 0);
    registerParts(ui->time, window->timePsId(), {}, 0);
    switchEnvelopeNumber();
}

void LevelTimeEnvelopeStepUnitWidget::switchEnvelopeNumber()
{
    const BlockNumber block{quint16(oscillator), quint16(step)};
    for (EditorPartsMixin *part : parts())
        part->setPsBlock(block);
}

void LevelTimeEnvelopeStepUnitWidget::increaseLevel()
{
    ui->level->setValue(ui->level->value() + 1);
}

void LevelTimeEnvelopeStepUnitWidget::decreaseLevel()
{
    // At 0 the call does nothing, so the fader is not asked for a value below 0.
    if (ui->level->value() > 0)
        ui->level->setValue(ui->level->value() - 1);
}

} // namespace kub::ted::gui

#include "moc_LevelTimeEnvelopeStepUnitWidget.cpp"
