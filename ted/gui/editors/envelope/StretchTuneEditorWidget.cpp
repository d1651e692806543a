/*
 * Binds the tuning fader to one key of one layer and split, and moves that binding as the
 * selection changes. The layer/split unit writes the public selection fields and then calls
 * changeTuningKey, while the graph fetches its values through keyTuneValues. Storing a value and
 * listing the keys to be written follow the same layer choice.
 */
#include <ted/gui/editors/envelope/StretchTuneEditorWidget.h>

#include <ted/gui/editors/envelope/StretchTuneLayerSplitWidget.h>
#include "ui_AbstractStretchTuneEditorWidget.h"

#include <ted/data/PsDataContainer.h>


namespace kub::ted::gui {

namespace PS = skpr::sysex::PS;

StretchTuneEditorWidget::StretchTuneEditorWidget(QWidget *parent) : AbstractStretchTuneEditorWidget(parent) {}

int StretchTuneEditorWidget::category() const
{
    return PS::StretchTune;
}

void StretchTuneEditorWidget::setupEditor()
{
    registerParts(form()->Tuning, KeyTunePsId, tuningBlock(0), 0);
    // Its set-up makes layer 0 and split 0 current.
    layerSplit_ = new StretchTuneLayerSplitWidget(this);
    addChildEditor(layerSplit_);
    installUnit(form()->layoutLayerSplit, layerSplit_);
    addKeyUnit();
    AbstractStretchTuneEditorWidget::setupEditor();
}

// The split always comes from the page's selection, so a caller varies the layer only: layer 1
// with split 3 selected gives block {1, 3}.
BlockNumber StretchTuneEditorWidget::tuningBlock(int layer) const
{
    return {quint16(layer), quint16(stretchTuneSplitNum)};
}

void StretchTuneEditorWidget::changeTuningKey()
{
    // The fader gets its new block and key index before the reload, which would otherwise show the
    // value of the former key.
    form()->Tuning->setPsBlock(tuningBlock(stretchTuneLayerNum));
    form()->Tuning->setProperty(kPsIndexProperty, stretchTuneKeyNum);
    reloadTuning();
}

// Writes one value per layer, so values needs room for two. The answer is the index of the edited
// layer's value, also while both layers are edited together.
int StretchTuneEditorWidget::keyTuneValues(int key, int *values)
{
    for (int layer = 0; layer < StretchTuneLayerSplitWidget::layerCount; ++layer)
        values[layer] = keyTune(tuningBlock(layer), key);
    return stretchTuneLayerNum;
}

QStringList StretchTuneEditorWidget::tuningWriteKeys()
{
    QStringList keys;
    for (int layer = 0; layer < StretchTuneLayerSplitWidget::layerCount; ++layer) {
        // This condition must match the one in setPsDataValue, so that the keys listed are the
        // ones written: two with both layers, otherwise one.
        if (layer1and2 || layer == stretchTuneLayerNum)
            keys << psDataContainer()->key(KeyTunePsId, tuningBlock(layer), uint(stretchTuneKeyNum));
    }
    return keys;
}

void StretchTuneEditorWidget::setPsDataValue(QWidget *partWidget, const QString &value)
{
    if (partWidget == form()->Tuning) {
        data::PsDataContainer *container = psDataContainer();
        for (int layer = 0; layer < StretchTuneLayerSplitWidget::layerCount; ++layer) {
            if (layer1and2 || layer == stretchTuneLayerNum)
                container->setValueString(value, KeyTunePsId, tuningBlock(layer), uint(stretchTuneKeyNum), true);
        }
    }
    repaintKeyUnit();
}

} // namespace kub::ted::gui

#include "moc_StretchTuneEditorWidget.cpp"
