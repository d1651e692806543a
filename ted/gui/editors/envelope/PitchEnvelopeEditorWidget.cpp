/*
 * Builds the step units of a pitch envelope and redraws its graph when a level or rate changes. A
 * change signal from the container serves only as a trigger: the points come from the step units,
 * each reporting its stored level and rate. The units must therefore exist before the graph can be
 * filled, which the setUp flag enforces.
 */
#include <ted/gui/editors/envelope/PitchEnvelopeEditorWidget.h>

#include <sk/source/base/CheckedConnect.h>
#include <ted/gui/framework/controls/SimpleFader.h>
#include <ted/gui/editors/envelope/PitchEnvelopeGraph.h>
#include <ted/gui/editors/envelope/PitchEnvelopeStepUnitWidget.h>
#include "ui_PitchEnvelopeEditorWidget.h"

#include <ted/data/PsDataContainer.h>

#include <QHBoxLayout>

namespace kub::ted::gui {

namespace PS = skpr::sysex::PS;

namespace {
// The attack level is held for one step before the release.
constexpr int sustainIndex = 2;
} // namespace

PitchEnvelopeEditorWidget::PitchEnvelopeEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::PitchEnvelopeEditorWidget)
{
    ui->setupUi(this);
}

PitchEnvelopeEditorWidget::~PitchEnvelopeEditorWidget()
{
    delete ui;
}

PitchEnvelopeGraph *PitchEnvelopeEditorWidget::graph() const
{
    return ui->graphWidget;
}

void PitchEnvelopeEditorWidget::setupEditor()
{
    setWindowTitle(title());
    kub::checkedConnect(psDataContainer(),
                        SIGNAL(changed(kub::skpr::sysex::PS::Category,uint,kub::skpr::sysex::BlockNumber,uint)), this,
                        SLOT(reloadGraph(kub::skpr::sysex::PS::Category,uint)));
    // The units are added through this layout, so one is created if the form brings none.
    if (!ui->stepBase->layout())
        new QHBoxLayout(ui->stepBase);
    for (uint i = 0; i < stepCount(); ++i) {
        auto *unit = new PitchEnvelopeStepUnitWidget(int(i), this);
        SimpleFader::widenDragStrips(unit); // before adoption fixes the unit's minimum size
        addChildEditor(unit);
        ui->stepBase->layout()->addWidget(unit);
        stepUnits_.append(unit);
    }
    SimpleFader::widenDragStrips(this);
    // Set last because the signal is connected before the units exist; until then reloadGraph
    // returns without touching the graph.
    setUp = true;
}

void PitchEnvelopeEditorWidget::reloadAllParts()
{
    EditorWidgetBase::reloadAllParts();
    reloadGraph();
}

void PitchEnvelopeEditorWidget::reloadGraph()
{
    reloadGraph(PS::Category(category()), levelPsId());
}

void PitchEnvelopeEditorWidget::reloadGraph(PS::Category changedCategory, uint psId)
{
    if (!setUp || changedCategory != category() || (psId != levelPsId() && psId != ratePsId()))
        return;
    QList<QPair<double, double>> points;
    for (PitchEnvelopeStepUnitWidget *unit : stepUnits_)
        points.append(unit->storedLevelAndRate());
    // Repeats the second step's level with rate 0.0 as a third point: levels a, b, c become a, b,
    // b, c. The size check guarantees that the second point exists and that index 2 is a valid
    // place to insert.
    if (points.size() >= sustainIndex)
        points.insert(sustainIndex, {points.at(sustainIndex - 1).first, 0.0});
    ui->graphWidget->points = points;
    ui->graphWidget->update();
}

} // namespace kub::ted::gui

#include "moc_PitchEnvelopeEditorWidget.cpp"
