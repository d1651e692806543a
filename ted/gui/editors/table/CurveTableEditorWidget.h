#pragma once

// What the two curve-table pages share: the graph and its buttons, the node editor (number, X,
// Y, "Set"), the node-count choice, the hidden single-value view of one table block, and the
// drawing data the pages keep in their parameter set beside the table (node count, the value
// fields' texts, the nodes), stored with the set but never sent. The pages add how table values
// follow from the curve and what their first and last values mean.

#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <QList>
#include <QPoint>

class QLineEdit;

namespace kub::ted::gui {

class CurveGraph;
class EditorPartsComboBox;
class SimpleFader;

class CurveTableEditorWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    // Binds the hidden block view to the table parameter and shows block nodeIndexWidget1 in it.
    void setupEditor() override;

    // Called by the graph after every computation: the sampled table and the drawing data.
    virtual void writeCurveToPsData(const QList<QPoint> &points, const QList<QPoint> &nodes) = 0;
    // Shows the chosen node's coordinates again.
    void refreshNodeEdit();

    // The form places its controls at fixed positions, without a layout to ask: its size and
    // minimum size are the page's hints.
    QSize sizeHint() const override { return formSize_; }
    QSize minimumSizeHint() const override { return formMinimumSize_; }

    // The drawing data's places: block 0 holds the node count and the two field texts, block i
    // the coordinates of node i.
    enum DrawingElement { NodeX = 1, NodeY = 2, NodeCount = 3, FirstText = 4, LastText = 5 };

protected:
    // The controls of the page's form that the shared behaviour uses.
    struct Controls {
        CurveGraph *graph;
        SimpleFader *nodeWidget1;
        EditorPartsComboBox *nodeIndexWidget1;
        EditorPartsComboBox *nodePointMaxWidget;
        EditorPartsComboBox *nodePointEditWidget;
        EditorPartsComboBox *outputCSourceNumberWidget;
        QLineEdit *firstValueEdit;
        QLineEdit *lastValueEdit;
        QLineEdit *nodePointXValueEdit;
        QLineEdit *nodePointYValueEdit;
    };

    explicit CurveTableEditorWidget(QWidget *parent);
    // Makes the shared connections; the page calls it once its form is built. The value fields
    // accept only the table parameter's range.
    void setControls(const Controls &controls, int valueMaximum);

    virtual uint tablePsId() const = 0;
    // The page's node editor and value fields put a node where they say (num: the node's index).
    virtual void setValueToGraph(int x, int y, int num) = 0;
    virtual void setOutputCSourceNum(const QString &text) = 0;

    // The graph's height: pixels count downwards on the graph and upwards in the Y field.
    int graphHeight() const;
    // A decimal text as a number; 0 when it is not one.
    static int number(const QString &text);

    // Node count, field texts and nodes into the set, unsent.
    void writeDrawingData(const QList<QPoint> &nodes);
    // The stored node count's choice, when the set holds one; else nothing. Returns the count
    // text's number, 0 without one.
    int loadNodeCountChoice();
    // The stored field text, or fallback when the set holds none.
    QString storedFieldText(DrawingElement element, const QString &fallback);
    // Appends the stored nodes 0..count while both coordinates are stored, at most as many as a
    // curve can use.
    void loadNodes(int count);

    const Controls &controls() const { return c; }

private slots:
    void changeBlock(const QString &text);
    void changeNodeCount(const QString &text);
    void changeNodeEditNum(const QString &text);
    void on_clearButton_clicked();
    void on_straightButton_clicked();
    void on_executeButton_clicked();
    void on_setnodeButton_clicked();

private:
    Controls c{};
    QSize formSize_;
    QSize formMinimumSize_;
};

} // namespace kub::ted::gui
