/*
 * Builds one unit of faders per envelope step and keeps a graph in line with the stored levels and
 * times. Faders and graph meet only in the data container: its change signal reaches updateGraph,
 * which filters by category and parameter, reads each step again and hands the graph a complete
 * new list of points. The container has to be set before setupEditor, which connects to it and
 * creates units that take it over.
 */
#include <ted/gui/editors/envelope/LevelTimeEnvelopeEditorWidget.h>

#include <sk/source/base/CheckedConnect.h>
#include <ted/gui/framework/controls/SimpleFader.h>
#include <ted/gui/editors/envelope/EnvelopeAttributes.h>
#include <ted/gui/editors/envelope/LevelTimeEnvelopeStepUnitWidget.h>
#include <ted/gui/editors/envelope/TvaEnvelopeGraph.h>
#include <ted/gui/editors/envelope/TvaEnvelopeSimpleGraph.h>
#include "ui_LevelTimeEnvelopeEditorWidget.h"

#include <ted/data/PsDataContainer.h>

#include <QHBoxLayout>

namespace kub::ted::gui {

namespace PS = skpr::sysex::PS;

namespace {
constexpr quint64 fastestRate = 1023;
} // namespace

LevelTimeEnvelopeEditorWidget::LevelTimeEnvelopeEditorWidget(int oscillator, QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::LevelTimeEnvelopeEditorWidget)
{
    ui->setupUi(this);
    if (oscillator >= 0)
        blockNumbers.append(quint16(oscillator));
    graph_ = new TvaEnvelopeGraph(this);
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(graph_);
    ui->graphBase->setLayout(layout);
}

LevelTimeEnvelopeEditorWidget::~LevelTimeEnvelopeEditorWidget()
{
    // The generated form object is no QObject, so Qt's parent ownership does not free it; the
    // widgets it created belong to this window.
    delete ui;
}

QString LevelTimeEnvelopeEditorWidget::oscillatorNumberText() const
{
    return blockNumbers.isEmpty() ? QString() : QString::number(blockNumbers.first() + 1);
}

QList<EditorPartsMixin *> LevelTimeEnvelopeEditorWidget::parts() const
{
    // Empty until setupEditor has built the step units.
    return stepParts;
}

void LevelTimeEnvelopeEditorWidget::setupEditor()
{
    setWindowTitle(title());
    graph_->drawCenterLine = isOffset();
    graph_->update();
    // The slot takes only the first two signal arguments, so a change to another oscillator's
    // block redraws the graph too.
    kub::checkedConnect(psDataContainer(),
                        SIGNAL(changed(kub::skpr::sysex::PS::Category,uint,kub::skpr::sysex::BlockNumber,uint)), this,
                        SLOT(updateGraph(kub::skpr::sysex::PS::Category,uint)));
    if (!blockNumbers.isEmpty()) {
        for (uint i = 0; i < stepCount(); ++i) {
            auto *unit = new LevelTimeEnvelopeStepUnitWidget(blockNumbers.first(), int(i), this);
            SimpleFader::widenDragStrips(unit); // before adoption fixes the unit's minimum size
            addChildEditor(unit);
            ui->stepBase->layout()->addWidget(unit);
            stepUnits_.append(unit);
            // This copies the unit's list as it stands now; a part the unit registered later would
            // be missing from parts().
            stepParts.append(unit->parts());
        }
    }
    SimpleFader::widenDragStrips(this);
    updateGraph();
}

void LevelTimeEnvelopeEditorWidget::reloadAllParts()
{
    EditorWidgetBase::reloadAllParts();
    updateGraph();
}

void LevelTimeEnvelopeEditorWidget::hidePopupWindows()
{
    graph_->hide();
    layout()->setContentsMargins(0, 0, 0, 0);
    EditorWidgetBase::hidePopupWindows();
}

// Maps time linearly and inverted onto 0..1023, rounding down: with a longest time of 127, time 0
// gives 1023, time 64 gives 63 * 1023 / 127 = 507 and time 127 gives 0. The early return also
// prevents a division by zero and an unsigned wrap in the subtraction.
uint LevelTimeEnvelopeEditorWidget::rateFromTime(uint time) const
{
    const quint64 longest = envelopeAttributeMaximum(PS::LayerTone, timePsId());
    // A time beyond the longest (never set by the faders) draws as the longest.
    if (longest == 0 || time >= longest)
        return 0;
    return uint((longest - time) * fastestRate / longest);
}

uint LevelTimeEnvelopeEditorWidget::simpleGraphLevel(uint level) const
{
    const quint64 maximum = envelopeAttributeMaximum(category(), levelPsId());
    // The product is formed in 64 bits before dividing, so it cannot overflow; an attribute
    // maximum of 0 yields level 0.
    return maximum == 0 ? 0 : uint(quint64(level) * TvaEnvelopeSimpleGraph::LevelMaximum / maximum);
}

void LevelTimeEnvelopeEditorWidget::updateGraph()
{
    // Passing the window's own category and level parameter gets through the filter below, so this
    // overload redraws unconditionally.
    updateGraph(PS::Category(category()), levelPsId());
}

void LevelTimeEnvelopeEditorWidget::updateGraph(PS::Category changedCategory, uint psId)
{
    if (changedCategory != category() || (psId != levelPsId() && psId != timePsId()))
        return;
    data::PsDataContainer *container = psDataContainer();
    QList<QPair<uint, uint>> points;
    // Without a container or an oscillator the list stays empty, which clears the points the graph
    // held before.
    if (container && !blockNumbers.isEmpty()) {
        for (uint i = 0; i < stepCount(); ++i) {
            BlockNumber block(blockNumbers.begin(), blockNumbers.end());
            block.append(quint16(i));
            points.append({container->numericValue(levelPsId(), block, 0),
                           rateFromTime(container->numericValue(timePsId(), block, 0))});
        }
    }
    graph_->setHoldStep(holdStep());
    graph_->setLevelMaximum(envelopeAttributeMaximum(category(), levelPsId()));
    graph_->setPoints(points);
    graph_->update();
}

} // namespace kub::ted::gui

#include "moc_LevelTimeEnvelopeEditorWidget.cpp"
