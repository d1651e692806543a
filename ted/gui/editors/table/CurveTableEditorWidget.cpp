/*
 * Connects the shared controls of a curve-table page to its graph and its parameter set. Buttons
 * and choice boxes act on the graph, whose computation calls back into the page; writeDrawingData
 * then keeps the count, texts and nodes, and the load helpers bring them back, the count first
 * because it limits the nodes read. The page must call setControls before setupEditor or any slot
 * runs, since they use the controls it stores.
 */
#include <ted/gui/editors/table/CurveTableEditorWidget.h>

#include <ted/gui/editors/table/CurveGraph.h>
#include <ted/gui/editors/table/NodeCurveSampler.h>

#include <ted/data/PsDataContainer.h>
#include <ted/gui/framework/controls/EditorPartsComboBox.h>
#include <ted/gui/framework/controls/SimpleFader.h>

#include <QIntValidator>
#include <QLineEdit>

namespace kub::ted::gui {

namespace {

const QString kNotAvailable = QStringLiteral("//NA");

// Every text the field shows is taken at once, so a number beyond the range is refused while it
// is typed, not only when editing ends.
class ValueRangeValidator : public QIntValidator
{
public:
    ValueRangeValidator(int maximum, QObject *parent) : QIntValidator(0, maximum, parent) {}

    State validate(QString &input, int &pos) const override
    {
        const State state = QIntValidator::validate(input, pos);
        // An empty field stays Intermediate, so the old number can be deleted before a new one is
        // typed. With a maximum of 127, "200" is Intermediate to the base class and becomes
        // Invalid here.
        if (state == Intermediate && !input.isEmpty())
            return Invalid;
        return state;
    }
};

} // namespace

CurveTableEditorWidget::CurveTableEditorWidget(QWidget *parent) : EditorWidgetBase(parent) {}

void CurveTableEditorWidget::setControls(const Controls &controls, int valueMaximum)
{
    c = controls;
    // Taken once, so resizing the page later does not change its size hints.
    formSize_ = size();
    formMinimumSize_ = minimumSize();
    for (QLineEdit *edit : {c.firstValueEdit, c.lastValueEdit})
        edit->setValidator(new ValueRangeValidator(valueMaximum, edit));
    // The index signals with the current text: an editable box changes its text while the user
    // types, and only a chosen item counts.
    const auto onChosen = [this](EditorPartsComboBox *box, void (CurveTableEditorWidget::*slot)(const QString &)) {
        connect(box, &QComboBox::currentIndexChanged, this, [this, box, slot] { (this->*slot)(box->currentText()); });
    };
    onChosen(c.nodeIndexWidget1, &CurveTableEditorWidget::changeBlock);
    onChosen(c.nodePointMaxWidget, &CurveTableEditorWidget::changeNodeCount);
    onChosen(c.nodePointEditWidget, &CurveTableEditorWidget::changeNodeEditNum);
    onChosen(c.outputCSourceNumberWidget, &CurveTableEditorWidget::setOutputCSourceNum);
}

void CurveTableEditorWidget::setupEditor()
{
    // The view's range and block reload report values: none of them may reach the set.
    data::PsDataContainer::BusyScope busy(psDataContainer());
    // Registered before changeBlock, whose reload acts on a registered part.
    registerParts(c.nodeWidget1, tablePsId(), {}, 0);
    changeBlock(c.nodeIndexWidget1->currentText());
    c.nodeIndexWidget1->hide();
    c.nodeWidget1->hide();
}

int CurveTableEditorWidget::graphHeight() const
{
    return c.graph->height();
}

int CurveTableEditorWidget::number(const QString &text)
{
    return text.toInt();
}

void CurveTableEditorWidget::refreshNodeEdit()
{
    changeNodeEditNum(c.nodePointEditWidget->currentText());
}

void CurveTableEditorWidget::changeBlock(const QString &text)
{
    // The block is switched first, so that the reload shows the newly chosen block's value.
    c.nodeWidget1->setPsBlock({quint16(number(text))});
    reloadPartIfRegistered(c.nodeWidget1);
}

void CurveTableEditorWidget::changeNodeCount(const QString &text)
{
    // The choice counts the nodes placed by hand between the two end nodes: "2" gives a count of
    // 3, which makes four nodes in all. The curve is not computed again here.
    const int count = number(text) + 1;
    c.graph->setNodeCount(count);
    if (data::PsDataContainer *set = psDataContainer())
        set->setValue(uint(count), tablePsId(), {0}, NodeCount, false);
}

void CurveTableEditorWidget::changeNodeEditNum(const QString &text)
{
    const QPoint node = c.graph->nodeAt(number(text));
    // A negative x is nodeAt's answer for an index it does not serve, the list's last node
    // included.
    if (node.x() < 0) {
        c.nodePointXValueEdit->setText(kNotAvailable);
        c.nodePointYValueEdit->setText(kNotAvailable);
        return;
    }
    c.nodePointXValueEdit->setText(QString::number(node.x()));
    // At a graph height of 512, a node at pixel y 100 is shown as 412.
    c.nodePointYValueEdit->setText(QString::number(graphHeight() - node.y()));
}

void CurveTableEditorWidget::on_clearButton_clicked()
{
    c.graph->clearGraph();
}

void CurveTableEditorWidget::on_straightButton_clicked()
{
    // makeStraight appends to the list, so without clearing, the old nodes would stay in front and
    // shape the curve.
    c.graph->clearGraph();
    c.graph->makeStraight();
}

void CurveTableEditorWidget::on_executeButton_clicked()
{
    c.graph->execute();
}

void CurveTableEditorWidget::on_setnodeButton_clicked()
{
    const int index = number(c.nodePointEditWidget->currentText());
    const int x = number(c.nodePointXValueEdit->text());
    // The reverse of changeNodeEditNum: a typed 412 at height 512 is pixel y 100 again.
    const int y = graphHeight() - number(c.nodePointYValueEdit->text());
    setValueToGraph(x, y, index);
    // The node is moved first, since the computation reads the graph's list. Before a curve exists
    // this call does nothing, and the moved node waits for execute.
    c.graph->recomputeCurve();
}

// Nodes are stored in the graph's own pixels, y downwards, so loading needs no conversion. Blocks
// beyond the list are not removed; the stored count keeps loadNodes from reading nodes left by a
// longer curve.
void CurveTableEditorWidget::writeDrawingData(const QList<QPoint> &nodes)
{
    data::PsDataContainer *set = psDataContainer();
    const uint id = tablePsId();
    set->setValue(uint(number(c.nodePointMaxWidget->currentText()) + 1), id, {0}, NodeCount, false);
    set->setValueString(c.firstValueEdit->text(), id, {0}, FirstText, false);
    set->setValueString(c.lastValueEdit->text(), id, {0}, LastText, false);
    // As text, so that a node above the graph keeps its sign.
    for (int i = 0; i < nodes.size(); ++i) {
        set->setValueString(QString::number(nodes[i].x()), id, {quint16(i)}, NodeX, false);
        set->setValueString(QString::number(nodes[i].y()), id, {quint16(i)}, NodeY, false);
    }
}

int CurveTableEditorWidget::loadNodeCountChoice()
{
    data::PsDataContainer *set = psDataContainer();
    if (!set->contains(tablePsId(), {0}, NodeCount))
        return 0;
    const int count = number(set->valueString(tablePsId(), {0}, NodeCount));
    // Undoes the + 1 of changeNodeCount: a stored 4 selects index 3. When the index really
    // changes, the box's signal runs changeNodeCount, which gives the graph its count.
    c.nodePointMaxWidget->setCurrentIndex(count - 1);
    return count;
}

QString CurveTableEditorWidget::storedFieldText(DrawingElement element, const QString &fallback)
{
    data::PsDataContainer *set = psDataContainer();
    return set->contains(tablePsId(), {0}, element) ? set->valueString(tablePsId(), {0}, element) : fallback;
}

void CurveTableEditorWidget::loadNodes(int count)
{
    data::PsDataContainer *set = psDataContainer();
    const uint id = tablePsId();
    // A count of 3 reads blocks 0 to 3, because a curve of degree n has n + 1 nodes.
    for (int i = 0; i <= qMin(count, kMaxCurveDegree); ++i) {
        const BlockNumber block{quint16(i)};
        // Stopping at the first gap, rather than skipping it, keeps block i and list index i the
        // same node.
        if (!set->contains(id, block, NodeX) || !set->contains(id, block, NodeY))
            break;
        c.graph->appendNode(QPoint(number(set->valueString(id, block, NodeX)), number(set->valueString(id, block, NodeY))));
    }
}

} // namespace kub::ted::gui

#include "moc_CurveTableEditorWidget.cpp"
