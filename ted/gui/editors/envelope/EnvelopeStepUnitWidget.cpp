/*
 * Edits one step of an envelope through two faders bound to the level and rate parameters of the
 * owning window. The unit asks that window for parameter ids, shifts, step names and block
 * addresses, so the window must outlive it. Values are shifted right in reloadWidget and left in
 * setPsDataValue; both must use the same shift.
 */
#include <ted/gui/editors/envelope/EnvelopeStepUnitWidget.h>

#include <ted/gui/editors/envelope/EnvelopeAttributes.h>
#include <ted/gui/editors/envelope/EnvelopeEditorWidget.h>
#include "ui_EnvelopeStepUnitWidget.h"

#include <ted/data/PsDataContainer.h>
#include <ted/gui/framework/controls/SimpleFader.h>

namespace kub::ted::gui {

namespace PS = skpr::sysex::PS;

namespace {
// The top of a fader that shows a value shifted right.
quint64 shiftedTop(quint32 attributeMaximum, int shift)
{
    // Widening to 64 bits keeps a maximum of 4294967295 from wrapping to 0. A maximum of 12287
    // with shift 7 gives 12288 >> 7 = 96, less 1, so 95.
    return ((quint64(attributeMaximum) + 1) >> shift) - 1;
}
} // namespace

EnvelopeStepUnitWidget::EnvelopeStepUnitWidget(int step, EnvelopeEditorWidget *window)
    : EditorWidgetBase(window), ui(new Ui::EnvelopeStepUnitWidget), window(window), step(step)
{
    ui->setupUi(this);
    setPsDataContainerAndReload(window->psDataContainer());
}

EnvelopeStepUnitWidget::~EnvelopeStepUnitWidget()
{
    delete ui;
}

int EnvelopeStepUnitWidget::category() const
{
    return window->category();
}

SimpleFader *EnvelopeStepUnitWidget::levelFader() const
{
    return ui->level;
}

SimpleFader *EnvelopeStepUnitWidget::rateFader() const
{
    return ui->rate;
}

void EnvelopeStepUnitWidget::setupEditor()
{
    ui->label->setText(window->stepNames().value(step));
    // Only step 0 shows the labels, and only it hides its rate fader; that fader is still bound
    // below.
    if (step != 0) {
        ui->levelLabel->hide();
        ui->rateLabel->hide();
    } else {
        ui->rate->hide();
    }
    registerParts(ui->level, window->levelPsId(), {}, 0);
    ui->level->setMaximum(shiftedTop(envelopeAttributeMaximum(category(), window->levelPsId()),
                                     window->levelShift()));
    registerParts(ui->rate, window->ratePsId(), {}, 0);
    ui->rate->setMaximum(window->rateMaximum() != 0
                             ? window->rateMaximum()
                             : shiftedTop(envelopeAttributeMaximum(category(), window->ratePsId()),
                                          window->rateShift()));
    switchEnvelopeNumber(0);
}

void EnvelopeStepUnitWidget::switchEnvelopeNumber(uint number)
{
    const BlockNumber block = window->stepBlock(number, step);
    for (EditorPartsMixin *part : parts())
        part->setPsBlock(block);
}

void EnvelopeStepUnitWidget::reloadWidget(EditorPartsMixin *part)
{
    // drumInstrument can change between reloads, so the block's first number is refreshed each
    // time. An empty block has no first number to write.
    if (category() == PS::Drum) {
        BlockNumber block = part->psBlock();
        if (!block.isEmpty()) {
            block[0] = quint16(window->drumInstrument);
            part->setPsBlock(block);
        }
    }
    // -1 marks a part that is neither fader; a shift of 0 is valid and still takes the path below.
    const int shift = part == ui->level ? window->levelShift()
                      : part == ui->rate ? window->rateShift()
                                         : -1;
    if (shift < 0) {
        EditorWidgetBase::reloadWidget(part);
        return;
    }
    part->setValue(QString::number(partValueOrDefault(part).toUInt() >> shift));
}

void EnvelopeStepUnitWidget::setPsDataValue(QWidget *partWidget, const QString &value)
{
    SimpleFader *fader = partWidget == ui->level ? ui->level : partWidget == ui->rate ? ui->rate : nullptr;
    if (!fader) {
        EditorWidgetBase::setPsDataValue(partWidget, value);
        return;
    }
    const int shift = fader == ui->level ? window->levelShift() : window->rateShift();
    // The low bits come back as zeros: a stored 1000 with shift 7 shows as 7 and is written back
    // as 896.
    fader->setValueToPsData(psDataContainer(), QString::number(quint64(value.toUInt()) << shift));
}

void EnvelopeStepUnitWidget::increaseLevel()
{
    ui->level->setValue(ui->level->value() + 1);
}

void EnvelopeStepUnitWidget::decreaseLevel()
{
    if (ui->level->value() > 0)
        ui->level->setValue(ui->level->value() - 1);
}

} // namespace kub::ted::gui

#include "moc_EnvelopeStepUnitWidget.cpp"
