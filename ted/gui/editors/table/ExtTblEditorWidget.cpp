/*
 * Keeps the two end-value edits, the curve graph and the 256 stored table entries in step. Typed
 * end values go into two file-wide integers and move the graph's end nodes; a curve finished on
 * the graph comes back through writeCurveToPsData, which turns pixel heights into 16-bit values.
 * Loading runs the other way, from container to edits, nodes and curve points. One pixel of height
 * stands for 128 value steps, hence the shifts by 7.
 */
#include <ted/gui/editors/table/ExtTblEditorWidget.h>
#include "ui_ExtTblEditorWidget.h"

#include <sk/source/base/CheckedConnect.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/gui/framework/form/PsSourceOutput.h>

#include <algorithm>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
constexpr uint kTableValue = skpr::sysex::PsParam::ExtTbl::EXTTBL_DATA_VALUE;
constexpr int kValueMaximum = 65535;

// Shared by all pages of this kind; ExtTblGraph reads both through the static getters, so typing
// in one page also changes what another page's graph uses.
int firstValueOfClass = 0;
int lastValueOfClass = 0;

} // namespace

ExtTblEditorWidget::ExtTblEditorWidget(QWidget *parent) : CurveTableEditorWidget(parent), ui(new Ui::ExtTblEditorWidget)
{
    ui->setupUi(this);
    setControls({ui->extTblGraphWidget, ui->nodeWidget1, ui->nodeIndexWidget1, ui->nodePointMaxWidget,
                 ui->nodePointEditWidget, ui->outputCSourceNumberWidget, ui->firstValueEdit, ui->lastValueEdit,
                 ui->nodePointXValueEdit, ui->nodePointYValueEdit},
                kValueMaximum);
    kub::checkedConnect(ui->firstValueEdit, SIGNAL(textChanged(QString)), this, SLOT(setExtTblFirstValue(QString)));
    kub::checkedConnect(ui->lastValueEdit, SIGNAL(textChanged(QString)), this, SLOT(setExtTblLastValue(QString)));
}

ExtTblEditorWidget::~ExtTblEditorWidget()
{
    delete ui;
}

int ExtTblEditorWidget::category() const
{
    return PS::ExtTbl;
}

uint ExtTblEditorWidget::tablePsId() const
{
    return kTableValue;
}

ExtTblGraph *ExtTblEditorWidget::graph() const
{
    return ui->extTblGraphWidget;
}

int ExtTblEditorWidget::firstValue()
{
    return firstValueOfClass;
}

int ExtTblEditorWidget::lastValue()
{
    return lastValueOfClass;
}

QString ExtTblEditorWidget::outputCSourceNum()
{
    return PsSourceOutputNumber();
}

void ExtTblEditorWidget::setOutputCSourceNum(const QString &text)
{
    setPsSourceOutputNumber(text);
}

void ExtTblEditorWidget::setupEditor()
{
    CurveTableEditorWidget::setupEditor();
    setExtTblFirstValue(ui->firstValueEdit->text());
    setExtTblLastValue(ui->lastValueEdit->text());
    refreshNodeEdit();
}

void ExtTblEditorWidget::setExtTblFirstValue(const QString &text)
{
    firstValueOfClass = number(text);
    // Pixel y grows downwards, so a larger value gives a smaller y: 65535 >> 7 is 511, which puts
    // node 0 at height - 510, while value 0 puts it at height + 1.
    setValueToGraph(0, graphHeight() + 1 - (firstValueOfClass >> 7), 0);
}

void ExtTblEditorWidget::setExtTblLastValue(const QString &text)
{
    lastValueOfClass = number(text);
    setValueToGraph(512, graphHeight() + 1 - (lastValueOfClass >> 7),
                    number(ui->nodePointMaxWidget->currentText()) + 1);
}

void ExtTblEditorWidget::setValueToGraph(int x, int y, int num)
{
    ui->extTblGraphWidget->setNode(x, y, num);
}

void ExtTblEditorWidget::writeCurveToPsData(const QList<QPoint> &points, const QList<QPoint> &nodes)
{
    data::PsDataContainer *set = psDataContainer();
    const int height = graphHeight();
    for (int i = 0; i < points.size(); ++i) {
        // Entry 0 takes the typed text, not the pixel. A point 512 pixels up gives 65536, one too
        // many for 16 bits, so the clamp brings it to 65535.
        const int value = i == 0 ? number(ui->firstValueEdit->text())
                                 : std::clamp((height - points[i].y()) * 128, 0, kValueMaximum);
        set->setValue(uint(value), kTableValue, {quint16(i)}, 0, true);
    }
    // Pixels drop the low 7 bits of a value, so both end entries are written again with the exact
    // typed numbers.
    set->setValue(uint(firstValueOfClass), kTableValue, {0}, 0, true);
    if (!points.isEmpty())
        set->setValue(uint(lastValueOfClass), kTableValue, {quint16(points.size() - 1)}, 0, true);
    writeDrawingData(nodes);
}

void ExtTblEditorWidget::setPsDataContainerAndReload(data::PsDataContainer *container)
{
    CurveTableEditorWidget::setPsDataContainerAndReload(container);
    ExtTblGraph *curve = ui->extTblGraphWidget;
    curve->clearGraph();
    const int count = loadNodeCountChoice();
    if (container->contains(kTableValue, {0}, FirstText))
        ui->firstValueEdit->setText(container->valueString(kTableValue, {0}, FirstText));
    if (container->contains(kTableValue, {0}, LastText))
        ui->lastValueEdit->setText(container->valueString(kTableValue, {0}, LastText));
    loadNodes(count);
    refreshNodeEdit();
    const int height = graphHeight();
    for (int i = 0; i < tableSize; ++i) {
        const uint value = container->value(kTableValue, {quint16(i)}, 0);
        // Entry 0 lands at x 2 and entry 255 at x 512. A stored value above 65535 is drawn 512
        // pixels up, one above the 511 that 65535 itself reaches.
        curve->appendCurvePoint(QPoint(2 * i + 2, value > uint(kValueMaximum) ? height - 512 : height - int(value >> 7)));
    }
    curve->setCurveComputed(true);
}

} // namespace kub::ted::gui

#include "moc_ExtTblEditorWidget.cpp"
