/*
 * Edits one envelope step, whose single stored level is spread over two faders. Loading splits the
 * level with the converter and gives each fader its share; a change of either fader joins both
 * positions again and stores the result through the coarse part. The rate fader takes the base
 * class's path in both directions. The parameter ids and the category come from the window, and
 * the step number serves as the block.
 */
#include <ted/gui/editors/envelope/PitchEnvelopeStepUnitWidget.h>

#include <ted/gui/editors/envelope/PitchEnvelopeEditorWidget.h>
#include "ui_PitchEnvelopeStepUnitWidget.h"

#include <ted/gui/framework/controls/SimpleFader.h>

namespace kub::ted::gui {

namespace {
const QStringList stepNames{"Initial", "Attack", "Release"};
} // namespace

PitchEnvelopeStepUnitWidget::PitchEnvelopeStepUnitWidget(int step, PitchEnvelopeEditorWidget *window)
    : EditorWidgetBase(window), ui(new Ui::PitchEnvelopeStepUnitWidget), window(window), step(step)
{
    ui->setupUi(this);
    setPsDataContainerAndReload(window->psDataContainer());
}

PitchEnvelopeStepUnitWidget::~PitchEnvelopeStepUnitWidget()
{
    delete ui;
}

int PitchEnvelopeStepUnitWidget::category() const
{
    return window->category();
}

SimpleFader *PitchEnvelopeStepUnitWidget::coarseFader() const
{
    return ui->coarse;
}

SimpleFader *PitchEnvelopeStepUnitWidget::fineFader() const
{
    return ui->fine;
}

SimpleFader *PitchEnvelopeStepUnitWidget::rateFader() const
{
    return ui->rate;
}

void PitchEnvelopeStepUnitWidget::setupEditor()
{
    // QStringList::value answers an empty text for a step outside the three names.
    ui->label->setText(stepNames.value(step));
    // The column captions stand on step 0 alone. That step hides its rate fader, but the fader is
    // still registered below, and storedLevelAndRate reads the rate through it.
    if (step != 0) {
        ui->coarseLabel->hide();
        ui->fineLabel->hide();
        ui->rateLabel->hide();
    } else {
        ui->rate->hide();
    }
    const BlockNumber block{quint16(step)};
    const qint64 centreCoarse = -PitchLevelConverter::coarseMinimum();
    registerParts(ui->coarse, window->levelPsId(), block, 0);
    // 127 semitone values: -63..+63 around the centre.
    ui->coarse->setRange(1, quint64(PitchLevelConverter::coarseMaximum() - PitchLevelConverter::coarseMinimum()));
    // With a centre of 64, the fader values 1 to 127 are shown as -63 to +63.
    ui->coarse->setDisplayOffset(centreCoarse);
    ui->coarse->setValue(quint64(centreCoarse));
    registerParts(ui->fine, window->levelPsId(), block, 0);
    const int fineCentre = converter.fineSteps();
    // With 128 fine steps the fader runs from 0 to 255 around 128, shown as -128 to +127.
    ui->fine->setRange(0, quint64(2 * fineCentre - 1));
    ui->fine->setDisplayOffset(fineCentre);
    ui->fine->setValue(quint64(fineCentre));
    registerParts(ui->rate, window->ratePsId(), block, 0);
}

void PitchEnvelopeStepUnitWidget::reloadWidget(EditorPartsMixin *part)
{
    if (part != ui->coarse && part != ui->fine) {
        EditorWidgetBase::reloadWidget(part);
        return;
    }
    // Each level fader is reloaded separately, so the whole level is split anew and one half is
    // used. A negative half is raised to 0 first, because the cast to quint64 would turn it into a
    // huge number.
    qint64 coarse = 0, fine = 0;
    converter.toCoarseAndFine(int(partValueOrDefault(part).toUInt()), coarse, fine);
    if (part == ui->coarse)
        ui->coarse->setValue(quint64(qMax<qint64>(0, coarse)));
    else
        ui->fine->setValue(quint64(qMax<qint64>(0, fine)));
}

// For the level faders the value argument is not used: the level is built from the current
// positions of both, so the moved fader must already hold its new position.
void PitchEnvelopeStepUnitWidget::setPsDataValue(QWidget *partWidget, const QString &value)
{
    if (partWidget != ui->coarse && partWidget != ui->fine) {
        EditorWidgetBase::setPsDataValue(partWidget, value);
        return;
    }
    // Both faders address the same element; the joined level goes through the coarse part.
    const qint64 level = converter.fromCoarseAndFine(qint64(ui->coarse->value()), qint64(ui->fine->value()));
    ui->coarse->setValueToPsData(psDataContainer(), QString::number(level));
}

QPair<double, double> PitchEnvelopeStepUnitWidget::storedLevelAndRate()
{
    // The coarse part is bound to the whole level element, so this reads the joined level, not its
    // semitone half.
    return {partValueOrDefault(ui->coarse).toUInt(), partValueOrDefault(ui->rate).toUInt()};
}

} // namespace kub::ted::gui

#include "moc_PitchEnvelopeStepUnitWidget.cpp"
