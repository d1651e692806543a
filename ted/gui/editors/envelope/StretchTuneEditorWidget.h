#pragma once

// The StretchTune page: the key tunes of two layers, each in four velocity splits. The layer/split
// unit chooses the pair the fader edits ("1 and 2" edits both layers at once) and copies curves.

#include <ted/gui/editors/envelope/AbstractStretchTuneEditorWidget.h>

namespace kub::ted::gui {

class StretchTuneLayerSplitWidget;

class StretchTuneEditorWidget : public AbstractStretchTuneEditorWidget
{
    Q_OBJECT

public:
    explicit StretchTuneEditorWidget(QWidget *parent = nullptr);

    void setupEditor() override;
    // The fader's value goes to the current layer, or to both layers with "1 and 2".
    void setPsDataValue(QWidget *partWidget, const QString &value) override;
    int category() const override;
    void changeTuningKey() override;
    int keyTuneValues(int key, int *values) override;

    StretchTuneLayerSplitWidget *layerSplitUnit() const { return layerSplit_; }

    // The edited layer (0, 1) and velocity split (0-3); written by the layer/split unit.
    int stretchTuneLayerNum = 0;
    int stretchTuneSplitNum = 0;
    // Fader changes are written to both layers.
    bool layer1and2 = false;

protected:
    QStringList tuningWriteKeys() override;

private:
    BlockNumber tuningBlock(int layer) const;

    StretchTuneLayerSplitWidget *layerSplit_ = nullptr;
};

} // namespace kub::ted::gui
