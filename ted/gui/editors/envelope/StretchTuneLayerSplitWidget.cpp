/*
 * Turns button clicks into the page's layer and split selection, and copies whole curves between
 * layer/split pairs. A selection is written to the page's fields first, then the fader is pointed
 * anew and the key unit repainted. A copy collects the old and new value of each key it
 * overwrites, hands the list over as one undo entry and refreshes the page. The copy selectors are
 * independent of the pair being edited.
 */
#include <ted/gui/editors/envelope/StretchTuneLayerSplitWidget.h>

#include <sk/source/base/CheckedConnect.h>
#include <ted/gui/editors/envelope/StretchTuneEditorWidget.h>
#include "ui_StretchTuneLayerSplitWidget.h"

#include <ted/data/PsDataContainer.h>
#include <ted/gui/framework/page/CopyAndPasteUndoBufferItem.h>
#include <ted/gui/framework/undo/ChangeAction.h>
#include <ted/gui/framework/undo/UserAction.h>

namespace kub::ted::gui {

namespace PS = skpr::sysex::PS;


StretchTuneLayerSplitWidget::StretchTuneLayerSplitWidget(StretchTuneEditorWidget *editor)
    : EditorWidgetBase(editor), ui(new Ui::StretchTuneLayerSplitWidget), editor(editor)
{
    ui->setupUi(this);
    // The connections are made by name, so renaming a slot means changing its text here as well.
    kub::checkedConnect(ui->GroupLayer, SIGNAL(idClicked(int)), this, SLOT(setStretchTuneLayerNum(int)));
    kub::checkedConnect(ui->GroupSplit, SIGNAL(idClicked(int)), this, SLOT(setStretchTuneSplitNum(int)));
    kub::checkedConnect(ui->layer1and2, SIGNAL(stateChanged(int)), this, SLOT(setStretchTuneLayer1and2(int)));
    kub::checkedConnect(ui->copybutton1, SIGNAL(clicked()), this, SLOT(copyStretchTunetoAll()));
    kub::checkedConnect(ui->copybutton2, SIGNAL(clicked()), this, SLOT(copyStretchTunetoLayerSplit()));
    // The box reports changes only, so its initial state is applied by hand to bring the page's
    // flag and the visible controls into line with it.
    setStretchTuneLayer1and2(ui->layer1and2->checkState());
}

StretchTuneLayerSplitWidget::~StretchTuneLayerSplitWidget()
{
    delete ui;
}

int StretchTuneLayerSplitWidget::category() const
{
    return PS::StretchTune;
}

void StretchTuneLayerSplitWidget::setupEditor()
{
    // The ids are used directly as layer and split numbers in the block. Without them QButtonGroup
    // would hand out negative ids of its own.
    ui->GroupLayer->setId(ui->layer1, 0);
    ui->GroupLayer->setId(ui->layer2, 1);
    ui->GroupSplit->setId(ui->split1, 0);
    ui->GroupSplit->setId(ui->split2, 1);
    ui->GroupSplit->setId(ui->split3, 2);
    ui->GroupSplit->setId(ui->split4, 3);
    // Checking a button reports no click, so the fader is not pointed anew here.
    ui->layer1->setChecked(true);
    editor->stretchTuneLayerNum = 0;
    ui->split1->setChecked(true);
    editor->stretchTuneSplitNum = 0;

    const QStringList layers{QStringLiteral("1"), QStringLiteral("2")};
    const QStringList splits{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
    // The entries count from 1 and their indexes from 0, so currentIndex is the block number: the
    // entry "2" is layer 1. addItems appends, so a second run would list each entry twice.
    for (QComboBox *box : {ui->copyLayer1, ui->copyLayer2, ui->copyLayer3})
        box->addItems(layers);
    for (QComboBox *box : {ui->copySplit1, ui->copySplit2, ui->copySplit3})
        box->addItems(splits);
}

void StretchTuneLayerSplitWidget::setStretchTuneLayerNum(int id)
{
    // The field must be set before changeTuningKey, which builds the fader's block from it.
    editor->stretchTuneLayerNum = id;
    editor->changeTuningKey();
    editor->repaintKeyUnit();
}

void StretchTuneLayerSplitWidget::setStretchTuneSplitNum(int id)
{
    // The split applies to both layers, so the repaint replaces the green and the gray curve
    // alike.
    editor->stretchTuneSplitNum = id;
    editor->changeTuningKey();
    editor->repaintKeyUnit();
}

void StretchTuneLayerSplitWidget::setStretchTuneLayer1and2(int state)
{
    // A partly checked box leaves the flag as it was, but hides the controls below just as a
    // checked one does.
    if (state == Qt::Unchecked)
        editor->layer1and2 = false;
    else if (state == Qt::Checked)
        editor->layer1and2 = true;
    // While both layers are edited, the choice of one layer and the copy to a single pair are
    // hidden. The current layer number is kept, and the fader and the green curve go on showing
    // that layer.
    const bool one = state == Qt::Unchecked;
    ui->layer1->setVisible(one);
    ui->layer2->setVisible(one);
    ui->copy_to_one_widget->setVisible(one);
}

QList<PastedValue> StretchTuneLayerSplitWidget::copyCurve(int fromLayer, int fromSplit, int toLayer, int toSplit)
{
    data::PsDataContainer *container = psDataContainer();
    const BlockNumber from{quint16(fromLayer), quint16(fromSplit)};
    const BlockNumber to{quint16(toLayer), quint16(toSplit)};
    constexpr uint psId = AbstractStretchTuneEditorWidget::KeyTunePsId;
    QList<PastedValue> copied;
    for (int key = 0; key < AbstractStretchTuneEditorWidget::KeyCount; ++key) {
        const QString text = container->valueString(psId, from, uint(key));
        const QString target = container->key(psId, to, uint(key));
        // The target's old value must be read before the next line overwrites it, or undo would
        // have nothing to go back to. The entry holds the key, the old text and the new text, in
        // this order.
        copied << PastedValue{target, container->valueStringByKey(target), text};
        container->setValueString(text, psId, to, uint(key), true);
    }
    return copied;
}

// A copy is one undo entry, however many curves it wrote; undo reloads the page, fader and graph.
void StretchTuneLayerSplitWidget::recordCopy(const QList<PastedValue> &copied)
{
    // An empty list leaves no undo entry.
    if (!copied.isEmpty())
        appendUndoBufferItem(CopyAndPasteUndoBufferItem(editor, copied));
}

void StretchTuneLayerSplitWidget::showCopy()
{
    editor->reloadTuning();
    editor->repaintKeyUnit();
}

void StretchTuneLayerSplitWidget::copyStretchTunetoAll()
{
    // The named objects here and below last until the method returns and so span the whole copy;
    // unnamed ones would end at once. A refusal by mayChangePage returns before any value is
    // written.
    const ChangeAction change;
    if (!mayChangePage())
        return;
    const UserAction user(undoBuffer());
    const int sourceLayer = ui->copyLayer1->currentIndex();
    const int sourceSplit = ui->copySplit1->currentIndex();
    QList<PastedValue> copied;
    for (int layer = 0; layer < layerCount; ++layer) {
        for (int split = 0; split < splitCount; ++split) {
            // The source pair is left out, so 7 of the 8 curves are written: 7 * 88 = 616 values
            // in one undo entry.
            if (layer != sourceLayer || split != sourceSplit)
                copied += copyCurve(sourceLayer, sourceSplit, layer, split);
        }
    }
    recordCopy(copied);
    showCopy();
}

void StretchTuneLayerSplitWidget::copyStretchTunetoLayerSplit()
{
    const ChangeAction change;
    if (!mayChangePage())
        return;
    const UserAction user(undoBuffer());
    const int sourceLayer = ui->copyLayer2->currentIndex();
    const int sourceSplit = ui->copySplit2->currentIndex();
    const int targetLayer = ui->copyLayer3->currentIndex();
    const int targetSplit = ui->copySplit3->currentIndex();
    // Copying a pair onto itself writes nothing and adds no undo entry; the page is refreshed all
    // the same. Otherwise one curve of 88 values is written.
    if (sourceLayer != targetLayer || sourceSplit != targetSplit)
        recordCopy(copyCurve(sourceLayer, sourceSplit, targetLayer, targetSplit));
    showCopy();
}

} // namespace kub::ted::gui

#include "moc_StretchTuneLayerSplitWidget.cpp"
