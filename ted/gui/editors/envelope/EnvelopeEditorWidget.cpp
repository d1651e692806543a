/*
 * Builds and drives a rate/level envelope window from the answers of its virtual methods.
 * setupEditor creates one step unit per step, binds the loop control and connects the selector and
 * the data container; switchEnvelopeNumber then points parts and units at the blocks of the chosen
 * envelope and reloads them. The graph is drawn from the container's values and not from the
 * faders, so a container change to the level or rate parameter redraws it.
 */
#include <ted/gui/editors/envelope/EnvelopeEditorWidget.h>

#include <sk/source/base/CheckedConnect.h>
#include <ted/gui/framework/controls/SimpleFader.h>
#include <ted/gui/editors/envelope/EnvelopeAttributes.h>
#include <ted/gui/editors/envelope/EnvelopeStepUnitWidget.h>
#include <ted/gui/editors/envelope/TvaEnvelopeGraph.h>
#include "ui_EnvelopeEditorWidget.h"

#include <ted/data/PsDataContainer.h>

#include <QWheelEvent>

namespace kub::ted::gui {

namespace PS = skpr::sysex::PS;

EnvelopeEditorWidget::EnvelopeEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::EnvelopeEditorWidget)
{
    ui->setupUi(this);
}

EnvelopeEditorWidget::~EnvelopeEditorWidget()
{
    delete ui;
}

QStringList EnvelopeEditorWidget::stepNames() const
{
    return {"Initial", "Attack", "Decay 1", "Decay 2", "Decay 3", "Release 1", "Release 2"};
}

int EnvelopeEditorWidget::envelopeNumber() const
{
    // The index is -1 while the selector is empty, so it is raised to 0 to stay usable as a block
    // number.
    return qMax(0, ui->envelopeNumber->currentIndex());
}

BlockNumber EnvelopeEditorWidget::stepBlock(uint envelope, int step) const
{
    // A drum block ignores the envelope argument: with drumInstrument 5, step 2 is at [5, 2],
    // while an Inst window gives [1, 2] for envelope 1 and the default case gives [2].
    switch (category()) {
    case PS::Split:
    case PS::Inst:
        return {quint16(envelope), quint16(step)};
    case PS::Drum:
        return {quint16(drumInstrument), quint16(step)};
    default:
        return {quint16(step)};
    }
}

TvaEnvelopeGraph *EnvelopeEditorWidget::graph() const
{
    return ui->graphWidget;
}

void EnvelopeEditorWidget::setupEditor()
{
    setWindowTitle(title());
    ui->graphWidget->drawCenterLine = isOffset();
    ui->graphWidget->update();
    // The selector is filled before it is connected. Adding the first item moves its index from -1
    // to 0, which would otherwise call switchEnvelopeNumber before the step units exist.
    for (uint i = 0; i < envelopeCount(); ++i)
        ui->envelopeNumber->addItem(QString::number(i));
    kub::checkedConnect(ui->envelopeNumber, SIGNAL(currentIndexChanged(int)), this, SLOT(switchEnvelopeNumber(int)));
    kub::checkedConnect(psDataContainer(),
                        SIGNAL(changed(kub::skpr::sysex::PS::Category,uint,kub::skpr::sysex::BlockNumber,uint)), this,
                        SLOT(reloadGraph(kub::skpr::sysex::PS::Category,uint)));
    drumInstrument = 0;
    if (loopStepPsId() == NoLoopStep) {
        ui->loopEnvelopeControl->setEnabled(false);
        ui->loopEnvelopeControl->hide();
        ui->loopEnvelopeControlLabel->hide();
    } else {
        ui->loopEnvelopeControl->setEnabled(true);
        registerParts(ui->loopEnvelopeControl, loopStepPsId(), {}, 0);
    }
    if (envelopeCount() <= 1) {
        ui->envelopeNumber->hide();
        ui->envelopeNumberLabel->hide();
    }
    for (uint i = 0; i < stepCount(); ++i) {
        auto *unit = new EnvelopeStepUnitWidget(int(i), this);
        SimpleFader::widenDragStrips(unit); // before adoption fixes the unit's minimum size
        addChildEditor(unit);
        ui->stepBase->layout()->addWidget(unit);
        stepUnits_.append(unit);
    }
    SimpleFader::widenDragStrips(this);
    // Called by hand because the selector's first index change came before the connection; it
    // gives parts and units their first blocks.
    switchEnvelopeNumber(envelopeNumber());
}

void EnvelopeEditorWidget::reloadAllParts()
{
    EditorWidgetBase::reloadAllParts();
    reloadGraph();
}

void EnvelopeEditorWidget::switchEnvelopeNumber(int number)
{
    for (EditorPartsMixin *part : parts())
        part->setPsBlock({quint16(number)});
    for (EnvelopeStepUnitWidget *unit : stepUnits_)
        unit->switchEnvelopeNumber(uint(number));
    // Must follow both loops, so that the reload shows the newly chosen envelope.
    reloadAllParts();
}

void EnvelopeEditorWidget::reloadGraph()
{
    reloadGraph(PS::Category(category()), levelPsId());
}

void EnvelopeEditorWidget::reloadGraph(PS::Category changedCategory, uint psId)
{
    // The slot does not receive the block, so a change at another envelope or instrument also
    // redraws; other parameters are ignored.
    if (changedCategory != category() || (psId != levelPsId() && psId != ratePsId()))
        return;
    data::PsDataContainer *container = psDataContainer();
    if (!container)
        return;
    QList<QPair<uint, uint>> points;
    for (uint i = 0; i < stepCount(); ++i) {
        const BlockNumber block = stepBlock(uint(envelopeNumber()), int(i));
        // Each point is a (level, rate) pair of unshifted values, which is why the graph gets the
        // attribute maximum below and not a fader's shifted top.
        points.append({container->numericValue(levelPsId(), block, 0),
                       container->numericValue(ratePsId(), block, 0)});
    }
    ui->graphWidget->setHoldStep(holdStep());
    ui->graphWidget->setLevelMaximum(envelopeAttributeMaximum(category(), levelPsId()));
    ui->graphWidget->setPoints(points);
    ui->graphWidget->update();
}

void EnvelopeEditorWidget::on_allLevelDown_clicked()
{
    // Each unit stops at 0 by itself, so the others go on falling and the distances between steps
    // can shrink.
    for (EnvelopeStepUnitWidget *unit : stepUnits_)
        unit->decreaseLevel();
}

void EnvelopeEditorWidget::on_allLevelUp_clicked()
{
    for (EnvelopeStepUnitWidget *unit : stepUnits_)
        unit->increaseLevel();
}

void EnvelopeEditorWidget::wheelEvent(QWheelEvent *event)
{
    QWidget *target = childAt(event->position().toPoint());
    // A sideways turn (no vertical delta) is no step.
    const int delta = event->angleDelta().y();
    // One wheel event moves the levels by one click, however large its delta is.
    if ((target == ui->allLevelUp || target == ui->allLevelDown) && delta != 0) {
        if (delta < 0)
            ui->allLevelDown->click();
        else
            ui->allLevelUp->click();
    }
}

} // namespace kub::ted::gui

#include "moc_EnvelopeEditorWidget.cpp"
