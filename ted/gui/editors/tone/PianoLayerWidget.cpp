/*
 * Edits one layer of a Piano set: the layer's own parameters and, for one selected key at a time,
 * its four splits. A key chosen in the box or on the fader reaches the split units through
 * setCurrentKey, which points them at the new key. Copying takes all four splits of the selected
 * key, and pasting writes them to that key or to a region of keys, as one undo entry. Whether a
 * paste may run depends on the source label, which the first successful copy shows.
 */
#include <ted/gui/editors/tone/PianoLayerWidget.h>

#include <sk/source/base/CheckedConnect.h>
#include <ted/gui/editors/tone/PianoSplitWidget.h>
#include <ted/gui/framework/page/CopyAndPasteUndoBufferItem.h>
#include <ted/gui/framework/undo/ChangeAction.h>
#include <ted/gui/framework/undo/UserAction.h>
#include "ui_PianoLayerWidget.h"

#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/NoteNames.h>
#include <ted/data/PsItemStringTable.h>

#include <QHBoxLayout>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::Piano::Id;

constexpr uint kLayerTuneTable = PIANO_PIANO_LAYER_TUNE_TBL;
constexpr uint kLayerPanKsTable = PIANO_PIANO_LAYER_PAN_KEYSCALING_TBL;
constexpr int kLayerSplitCount = 4;
const QString kSplitParameters = QStringLiteral("PIANO_PIANO_LAYER_KEY_SPLITS_PIANO_SPLITS_");

// Gives each split a key of its own, Split0 to Split3, so that the four copies of one key stay
// apart and each can be pasted to the split of the same index.
QString copyKey(int split)
{
    return QStringLiteral("Split%1").arg(split);
}

// The order is layer, key, split: {1, 60, 2} is the third split of key 60 in the second layer. The
// casts need indexes from 0 up, as -1 would turn into 65535.
BlockNumber splitBlock(int layer, int key, int split)
{
    return {quint16(layer), quint16(key), quint16(split)};
}

} // namespace

PianoLayerWidget::PianoLayerWidget(int layer, QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::PianoLayerWidget), layer(layer)
{
    ui->setupUi(this);
    ui->layerGroupBox->setTitle(tr("Layer %1").arg(layer));

    kub::checkedConnect(ui->layerEnable, SIGNAL(stateChanged(int)), this, SLOT(syncGroupBoxEnabled(int)));
    // Connected before the boxes are filled, so that the selection of key 0 made by the filling
    // already runs the slots.
    kub::checkedConnect(ui->keySelectComboBox, SIGNAL(currentIndexChanged(int)), this,
                        SLOT(setCurrentKeySelectComboBox(int)));
    kub::checkedConnect(ui->keySelectFader, SIGNAL(valueChanged(QString)), this,
                        SLOT(setCurrentKeySelectFader(QString)));
    kub::checkedConnect(ui->regionHighKeySelectComboBox, SIGNAL(currentIndexChanged(int)), this,
                        SLOT(setCopyRegionHighKey(int)));
    kub::checkedConnect(ui->regionLowKeySelectComboBox, SIGNAL(currentIndexChanged(int)), this,
                        SLOT(setCopyRegionLowKey(int)));

    // The signal reports changes only, so the form's initial state has to be applied by hand.
    syncGroupBoxEnabled(ui->layerEnable->checkState());
    const QStringList notes = data::noteNames();
    // The range has to stand before the key box is filled, because that already sets the fader.
    // The list must not be empty: 0 - 1 would become a huge upper limit.
    ui->keySelectFader->setRange(0, quint64(notes.size() - 1));
    // Filling the key selector selects key 0.
    ui->keySelectComboBox->addItems(notes);
    // The high box goes first. Were the low box filled while the high one is still at -1,
    // setCopyRegionLowKey would find -1 < 0 and clear the low selection again.
    ui->regionHighKeySelectComboBox->addItems(notes);
    ui->regionLowKeySelectComboBox->addItems(notes);
}

PianoLayerWidget::~PianoLayerWidget()
{
    delete ui;
}

int PianoLayerWidget::category() const
{
    return PS::Piano;
}

// Comes after the page's lists: the tune table shows the stretch-tune names.
void PianoLayerWidget::reloadLists()
{
    data::PsItemStringTable &table = data::PsItemStringTable::instance();
    table.addTableList(PS::Piano, kLayerPanKsTable);
    table.addStretchTuneList(PS::Piano, kLayerTuneTable);
}

void PianoLayerWidget::setupEditor()
{
    const BlockNumber block{quint16(layer)};
    const std::pair<EditorPartsMixin *, uint> bindings[] = {
        {ui->layerEnable, PIANO_PIANO_LAYER_ENABLE},
        {ui->tuneTable, kLayerTuneTable},
        {ui->semitone, PIANO_PIANO_LAYER_PITCH_KEYCENT_PITCH_KEY},
        {ui->cent, PIANO_PIANO_LAYER_PITCH_KEYCENT_PITCH_CENT},
        {ui->layerVolume, PIANO_PIANO_LAYER_VOLUME},
        {ui->pan, PIANO_PIANO_LAYER_PAN},
        {ui->panKeyScaling, kLayerPanKsTable},
    };
    for (const auto &[part, psId] : bindings)
        registerParts(part, psId, block, 0);

    auto *splits = new QHBoxLayout;
    for (int split = 0; split < kLayerSplitCount; ++split) {
        auto *unit = new PianoSplitWidget(layer, currentKey_, split, this);
        addChildEditor(unit);
        splits->addWidget(unit);
        // The list only lets setCurrentKey reach the units; their Qt parent owns them.
        splitUnits_.append(unit);
    }
    ui->splitPanel->setLayout(splits);

    // Hiding the source label also sets the state that hasCopied reads: nothing copied yet.
    for (QWidget *label : {ui->cpPreDestLabel, ui->cpDestLabel, ui->cpPreResourceLabel, ui->cpResourceLabel,
                           ui->errMsgLabel})
        label->hide();
}

// A partly checked box leaves the group as it is.
void PianoLayerWidget::syncGroupBoxEnabled(int checkBoxState)
{
    if (checkBoxState == Qt::Unchecked || checkBoxState == Qt::Checked)
        ui->layerGroupBox->setEnabled(checkBoxState == Qt::Checked);
}

// The fader and the box follow each other; the current key may be set twice for one change.
void PianoLayerWidget::setCurrentKeySelectComboBox(int keynum)
{
    // An empty or cleared box reports -1, which the cast below would turn into a huge value.
    if (keynum < 0)
        return;
    ui->keySelectFader->setValue(quint64(keynum));
    setCurrentKey(keynum);
}

void PianoLayerWidget::setCurrentKeySelectFader(QString keynum)
{
    // Text that is not a number gives 0, and so selects the lowest key.
    const int key = int(keynum.toUInt());
    // The box signals only when its index really changes, which ends the exchange between the two
    // controls.
    ui->keySelectComboBox->setCurrentIndex(key);
    setCurrentKey(key);
}

void PianoLayerWidget::setCurrentKey(int key)
{
    // Kept for units that setupEditor creates later; until then the list is empty and the loop
    // does nothing.
    currentKey_ = key;
    for (PianoSplitWidget *unit : std::as_const(splitUnits_))
        unit->setKey(key);
}

// The two region selectors keep low <= high by undoing the change that would break it.
void PianoLayerWidget::setCopyRegionLowKey(int keyNum)
{
    // With high at 72, choosing 80 as low sets the low box to 72, not back to its former key. That
    // runs this slot again, and 72 passes.
    const int high = ui->regionHighKeySelectComboBox->currentIndex();
    if (high < keyNum)
        ui->regionLowKeySelectComboBox->setCurrentIndex(high);
}

void PianoLayerWidget::setCopyRegionHighKey(int keyNum)
{
    // The mirror case: with low at 60, choosing 40 as high gives 60.
    const int low = ui->regionLowKeySelectComboBox->currentIndex();
    if (keyNum < low)
        ui->regionHighKeySelectComboBox->setCurrentIndex(low);
}

void PianoLayerWidget::on_copyButton_clicked()
{
    const ChangeAction copy;
    const int key = ui->keySelectComboBox->currentIndex();
    for (int split = 0; split < kLayerSplitCount; ++split) {
        // A failure leaves the labels as they were, even if earlier splits have been copied.
        if (!copyBlockData(splitBlock(layer, key, split), kSplitParameters, copyKey(split)))
            return;
    }
    ui->cpPreResourceLabel->show();
    ui->cpResourceLabel->show();
    ui->errMsgLabel->hide();
    ui->cpResourceLabel->setText(ui->keySelectComboBox->currentText());
}

void PianoLayerWidget::on_pasteButton_clicked()
{
    const ChangeAction change;
    // Checked in this order, a paste without a copy shows the message and never gets to
    // mayChangePage.
    if (!hasCopied() || !mayChangePage())
        return;
    const UserAction user(undoBuffer());
    ui->cpDestLabel->setText(ui->keySelectComboBox->currentText());
    // The values are written while the argument is evaluated; the undo entry is then made from
    // what was written, and the reload brings the controls up to date.
    appendUndoBufferItem(CopyAndPasteUndoBufferItem(this, pasteSplitsToKey(ui->keySelectComboBox->currentIndex())));
    reloadAllParts();
}

void PianoLayerWidget::on_pasteRegionButton_clicked()
{
    const ChangeAction change;
    if (!hasCopied() || !mayChangePage())
        return;
    const UserAction user(undoBuffer());
    const int low = ui->regionLowKeySelectComboBox->currentIndex();
    const int high = ui->regionHighKeySelectComboBox->currentIndex();
    ui->cpDestLabel->setText(ui->regionLowKeySelectComboBox->currentText() + QStringLiteral(" - ") +
                             ui->regionHighKeySelectComboBox->currentText());
    // A region from 60 to 62 collects the results of 3 x 4 = 12 split pastes in one list; equal
    // bounds paste a single key.
    QList<PastedValue> pasted;
    for (int key = low; key <= high; ++key)
        pasted += pasteSplitsToKey(key);
    appendUndoBufferItem(CopyAndPasteUndoBufferItem(this, pasted));
    reloadAllParts();
}

// The source label is shown from this unit's first copy on; its own hidden flag counts, not
// whether the page happens to be on screen.
bool PianoLayerWidget::hasCopied()
{
    if (!ui->cpResourceLabel->isHidden())
        return true;
    // The message stays until a copy succeeds.
    ui->errMsgLabel->show();
    return false;
}

// Split s of the copied key lands on split s of the key. Answers what was written, so that a
// paste is one undo entry however many keys it covers.
QList<PastedValue> PianoLayerWidget::pasteSplitsToKey(int key)
{
    ui->cpPreDestLabel->show();
    ui->cpDestLabel->show();
    QList<PastedValue> pasted;
    // Only the key in the block number differs between targets; the layer is this unit's own.
    for (int split = 0; split < kLayerSplitCount; ++split)
        pasted += pasteBlockData(splitBlock(layer, key, split), copyKey(split));
    return pasted;
}

} // namespace kub::ted::gui

#include "moc_PianoLayerWidget.cpp"
