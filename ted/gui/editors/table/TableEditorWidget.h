#pragma once

// The table page: 128 values (0..127) drawn as a curve on the graph. The first and last values
// are kept as the pixel heights of the end nodes. The user tables 2 and 3 shape MIDI velocity and
// volume of the left and right side: for them the page switches the instrument's MIDI test on and
// off, sends the test volume offset, and writes the table and volume as a small arrange file
// into the data folder.

#include <ted/gui/editors/table/CurveTableEditorWidget.h>

namespace Ui {
class TableEditorWidget;
}

namespace kub::ted::gui {

class TableGraph;

class TableEditorWidget : public CurveTableEditorWidget
{
    Q_OBJECT

public:
    explicit TableEditorWidget(QWidget *parent = nullptr);
    ~TableEditorWidget() override;

    void setupEditor() override;
    // Loads the page: MIDI controls by area, field texts, the volume (which is sent), the nodes;
    // the curve computed from loaded nodes writes and sends the whole table again.
    void setPsDataContainerAndReload(data::PsDataContainer *container) override;
    int category() const override;
    void writeCurveToPsData(const QList<QPoint> &points, const QList<QPoint> &nodes) override;

    static int firstValueY();
    static int lastValueY();
    static QString outputCSourceNum();

    static constexpr int tableSize = 128;
    // Block 0's element that holds the arrange volume.
    static constexpr uint kArrangeVolumeElement = 6;

    Ui::TableEditorWidget *form() const { return ui; }
    TableGraph *graph() const;
    // "<data-set name>.dat" in the data folder, made a safe file name.
    QString arrangeFilePath() const;

protected:
    uint tablePsId() const override;
    void setValueToGraph(int x, int y, int num) override;
    void setOutputCSourceNum(const QString &text) override;

private slots:
    void setTableFirstValue(const QString &text);
    void setTableLastValue(const QString &text);
    void setMidiArrangeVol(const QString &text);
    void on_miditestenableCheckBox_toggled(bool checked);
    void on_outarrangeButton_clicked();

private:
    // The user tables of the left and right MIDI side.
    bool isMidiTable() const;
    void prepareVolumeFader();

    Ui::TableEditorWidget *ui;
};

} // namespace kub::ted::gui
