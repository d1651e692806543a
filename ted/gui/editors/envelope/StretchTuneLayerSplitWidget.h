#pragma once

// Chooses the layer (1, 2 or both) and the velocity split (1-4) whose curve the StretchTune page
// edits, and copies the 88 key tunes of one layer/split pair to all others or to one other pair.
// Copies are sent value by value; each copy is one undo entry.

#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace Ui {
class StretchTuneLayerSplitWidget;
}

namespace kub::ted::gui {

class StretchTuneEditorWidget;

class StretchTuneLayerSplitWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    // A stretch tune's curves: two layers of four splits each.
    static constexpr int layerCount = 2;
    static constexpr int splitCount = 4;

    explicit StretchTuneLayerSplitWidget(StretchTuneEditorWidget *editor);
    ~StretchTuneLayerSplitWidget() override;

    // Numbers the buttons, makes layer 0 and split 0 current and fills the copy selectors.
    void setupEditor() override;
    int category() const override;

    Ui::StretchTuneLayerSplitWidget *form() const { return ui; }

private slots:
    void setStretchTuneLayerNum(int id);
    void setStretchTuneSplitNum(int id);
    void setStretchTuneLayer1and2(int state);
    void copyStretchTunetoAll();
    void copyStretchTunetoLayerSplit();

private:
    // Writes the 88 key tunes of one pair into another, each sent; answers what it wrote.
    QList<PastedValue> copyCurve(int fromLayer, int fromSplit, int toLayer, int toSplit);
    void recordCopy(const QList<PastedValue> &copied);
    // The fader shows the copied values and the graph the copied curves.
    void showCopy();

    Ui::StretchTuneLayerSplitWidget *ui;
    StretchTuneEditorWidget *editor;
};

} // namespace kub::ted::gui
