#pragma once

// The external table page: 256 values of 16 bits drawn as a curve on the graph. Execute, Linear,
// "Set" and a drag of a node on a computed curve write all 256 values and send them. The first
// and last values and the C-source output number are one choice for the whole program.

#include <ted/gui/editors/table/CurveTableEditorWidget.h>

namespace Ui {
class ExtTblEditorWidget;
}

namespace kub::ted::gui {

class ExtTblGraph;

class ExtTblEditorWidget : public CurveTableEditorWidget
{
    Q_OBJECT

public:
    explicit ExtTblEditorWidget(QWidget *parent = nullptr);
    ~ExtTblEditorWidget() override;

    void setupEditor() override;
    // Loads the graph: the drawing data's nodes and the 256 stored values as curve points.
    void setPsDataContainerAndReload(data::PsDataContainer *container) override;
    int category() const override;
    void writeCurveToPsData(const QList<QPoint> &points, const QList<QPoint> &nodes) override;

    static int firstValue();
    static int lastValue();
    // The number text the C source of the ExtTbl sets is named with; "---" for none.
    static QString outputCSourceNum();

    static constexpr int tableSize = 256;

    Ui::ExtTblEditorWidget *form() const { return ui; }
    ExtTblGraph *graph() const;

protected:
    uint tablePsId() const override;
    void setValueToGraph(int x, int y, int num) override;
    void setOutputCSourceNum(const QString &text) override;

private slots:
    void setExtTblFirstValue(const QString &text);
    void setExtTblLastValue(const QString &text);

private:
    Ui::ExtTblEditorWidget *ui;
};

} // namespace kub::ted::gui
