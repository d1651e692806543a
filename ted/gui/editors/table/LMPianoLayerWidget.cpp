/*
 * Edits one piano channel and, for the key picked in its selector, eight split slots. A key change
 * goes through setCurrentKey, which points the same eight slot widgets at the new key. Copying
 * stores the shown key's slots under slot-numbered names; pasting puts them on the shown key or on
 * a range of keys as one undo item. Whether there is something to paste is read from the source
 * label's hidden flag, so that label is state and not just display.
 */
#include <ted/gui/editors/table/LMPianoLayerWidget.h>
#include "ui_LMPianoLayerWidget.h"

#include <sk/source/base/CheckedConnect.h>
#include <ted/gui/editors/table/LMPianoSplitWidget.h>

#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/NoteNames.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/gui/framework/page/CopyAndPasteUndoBufferItem.h>
#include <ted/gui/framework/undo/ChangeAction.h>
#include <ted/gui/framework/undo/UserAction.h>

#include <QGridLayout>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::LMPiano::Id;

constexpr int kLMPianoSlots = 8;
constexpr int kLMPianoSlotsPerRow = 4;
const QString kLMPianoSplitParameters = QStringLiteral("LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_");

// Leaves out the key number, so slot 3 copied from one key goes to slot 3 of another.
QString slotCopyKey(int slot)
{
    return QStringLiteral("Split%1").arg(slot);
}

} // namespace

LMPianoLayerWidget::LMPianoLayerWidget(int channel, QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::LMPianoLayerWidget), channel(channel)
{
    ui->setupUi(this);
    ui->layerGroupBox->setTitle(tr("Channel %1").arg(channel));

    kub::checkedConnect(ui->layerEnable, SIGNAL(stateChanged(int)), this, SLOT(syncGroupBoxEnabled(int)));
    kub::checkedConnect(ui->keySelectComboBox, SIGNAL(currentIndexChanged(int)), this,
                        SLOT(setCurrentKeySelectComboBox(int)));
    kub::checkedConnect(ui->keySelectFader, SIGNAL(valueChanged(QString)), this,
                        SLOT(setCurrentKeySelectFader(QString)));
    kub::checkedConnect(ui->regionHighKeySelectComboBox, SIGNAL(currentIndexChanged(int)), this,
                        SLOT(setCopyRegionHighKey(int)));
    kub::checkedConnect(ui->regionLowKeySelectComboBox, SIGNAL(currentIndexChanged(int)), this,
                        SLOT(setCopyRegionLowKey(int)));

    // stateChanged fires only on a change, so the initial state has to be applied by hand.
    syncGroupBoxEnabled(ui->layerEnable->checkState());
    const QStringList notes = data::noteNames();
    ui->keySelectFader->setRange(0, quint64(notes.size() - 1));
    // Filling the key selector selects key 0, before any split widget exists.
    ui->keySelectComboBox->addItems(notes);
    // High before low matters: filling a box selects index 0 and runs its slot. With low filled
    // first, the high box would still be at -1, and setCopyRegionLowKey would set low back to -1,
    // leaving it without a selection.
    ui->regionHighKeySelectComboBox->addItems(notes);
    ui->regionLowKeySelectComboBox->addItems(notes);
}

LMPianoLayerWidget::~LMPianoLayerWidget()
{
    delete ui;
}

int LMPianoLayerWidget::category() const
{
    return PS::LMPiano;
}

void LMPianoLayerWidget::reloadLists()
{
    data::PsItemStringTable::instance().addTableList(PS::LMPiano, LMPIANO_PIANO_CHANNEL_PAN_KEYSCALING_TBL);
}

void LMPianoLayerWidget::setupEditor()
{
    const BlockNumber block{quint16(channel)};
    const std::pair<EditorPartsMixin *, uint> bindings[] = {
        {ui->layerEnable, LMPIANO_PIANO_CHANNEL_ENABLE},
        {ui->layerVolume, LMPIANO_PIANO_CHANNEL_VOLUME},
        {ui->pan, LMPIANO_PIANO_CHANNEL_PAN},
        {ui->panKeyScaling, LMPIANO_PIANO_CHANNEL_PAN_KEYSCALING_TBL},
    };
    for (const auto &[part, psId] : bindings)
        registerParts(part, psId, block, 0);

    splitWidgets.clear();
    auto *grid = new QGridLayout;
    for (int slot = 0; slot < kLMPianoSlots; ++slot) {
        // Filling the key selector in the constructor has already set currentKey, so the slots
        // start on the key that is shown.
        auto *split = new LMPianoSplitWidget(channel, currentKey, slot, this);
        addChildEditor(split);
        grid->addWidget(split, slot / kLMPianoSlotsPerRow, slot % kLMPianoSlotsPerRow);
        splitWidgets.append(split);
    }
    ui->splitPanel->setLayout(grid);

    // Hiding cpResourceLabel also marks that nothing has been copied yet; hasCopied tests that
    // flag.
    for (QWidget *label : {ui->cpPreDestLabel, ui->cpDestLabel, ui->cpPreResourceLabel, ui->cpResourceLabel,
                           ui->errMsgLabel})
        label->hide();
}

// A partly checked box leaves the group as it is; "Channel Enable" itself stays usable.
void LMPianoLayerWidget::syncGroupBoxEnabled(int checkBoxState)
{
    if (checkBoxState == Qt::Unchecked || checkBoxState == Qt::Checked)
        ui->layerGroupBox->setEnabled(checkBoxState == Qt::Checked);
}

// The fader and the box follow each other; the current key may be set twice for one change.
void LMPianoLayerWidget::setCurrentKeySelectComboBox(int keynum)
{
    // -1 means that no entry is selected; the cast to quint64 below would turn it into a huge
    // number.
    if (keynum < 0)
        return;
    // The fader's signal may lead back to the box, but setting a box to its present index emits
    // nothing, so the exchange ends.
    ui->keySelectFader->setValue(quint64(keynum));
    setCurrentKey(keynum);
}

void LMPianoLayerWidget::setCurrentKeySelectFader(QString keynum)
{
    ui->keySelectComboBox->setCurrentIndex(keynum.toInt());
    setCurrentKey(int(keynum.toUInt()));
}

void LMPianoLayerWidget::setCurrentKey(int key)
{
    // Stored before the loop, which does nothing while no slot widgets exist; setupEditor later
    // builds them with this key.
    currentKey = key;
    for (LMPianoSplitWidget *split : std::as_const(splitWidgets))
        split->setKeyNumber(key);
}

// A selector moved past the other snaps to the other's key.
void LMPianoLayerWidget::setCopyRegionLowKey(int keyNum)
{
    const int high = ui->regionHighKeySelectComboBox->currentIndex();
    // With high at 60, moving low to 70 puts it back to 60. That runs this slot again, but 60 is
    // not below 60 and it stops.
    if (high < keyNum)
        ui->regionLowKeySelectComboBox->setCurrentIndex(high);
}

void LMPianoLayerWidget::setCopyRegionHighKey(int keyNum)
{
    const int low = ui->regionLowKeySelectComboBox->currentIndex();
    if (low > keyNum)
        ui->regionHighKeySelectComboBox->setCurrentIndex(low);
}

// setupUi connects the on_..._clicked slots by object name, so renaming the button or the slot
// would cut the link.
void LMPianoLayerWidget::on_copyButton_clicked()
{
    const ChangeAction copy;
    const int key = ui->keySelectComboBox->currentIndex();
    for (int slot = 0; slot < kLMPianoSlots; ++slot) {
        // A failed slot ends the copy before the labels change, so the source label takes the new
        // key only after all eight slots went through.
        if (!copyBlockData({quint16(channel), quint16(key), quint16(slot)}, kLMPianoSplitParameters, slotCopyKey(slot)))
            return;
    }
    ui->cpPreResourceLabel->show();
    ui->cpResourceLabel->show();
    ui->errMsgLabel->hide();
    ui->cpResourceLabel->setText(ui->keySelectComboBox->currentText());
}

void LMPianoLayerWidget::on_pasteButton_clicked()
{
    const ChangeAction change;
    if (!hasCopied() || !mayChangePage())
        return;
    // Opened only once both checks have passed, so a refused paste does not start a user action.
    const UserAction user(undoBuffer());
    ui->cpDestLabel->setText(ui->keySelectComboBox->currentText());
    const BlockNumber shownKey{quint16(channel), quint16(ui->keySelectComboBox->currentIndex())};
    appendUndoBufferItem(CopyAndPasteUndoBufferItem(this, pasteSplits(shownKey)));
    reloadAllParts();
}

void LMPianoLayerWidget::on_pasteRegionButton_clicked()
{
    const ChangeAction change;
    if (!hasCopied() || !mayChangePage())
        return;
    const UserAction user(undoBuffer());
    const int low = ui->regionLowKeySelectComboBox->currentIndex();
    const int high = ui->regionHighKeySelectComboBox->currentIndex();
    ui->cpDestLabel->setText(ui->regionLowKeySelectComboBox->currentText() + QStringLiteral(" - ") +
                             ui->regionHighKeySelectComboBox->currentText());
    QList<PastedValue> pasted;
    // Both ends are included: 60 to 62 pastes 3 keys of 8 slots, 24 blocks, gathered into the
    // single undo item below.
    for (int key = low; key <= high; ++key)
        pasted += pasteSplits({quint16(channel), quint16(key)});
    appendUndoBufferItem(CopyAndPasteUndoBufferItem(this, pasted));
    reloadAllParts();
}

// The source label is shown from this channel's first copy on; its own hidden flag counts, not
// whether the page happens to be on screen.
bool LMPianoLayerWidget::hasCopied()
{
    if (!ui->cpResourceLabel->isHidden())
        return true;
    showCopyError();
    return false;
}

void LMPianoLayerWidget::showCopyError()
{
    ui->errMsgLabel->show();
}

QList<PastedValue> LMPianoLayerWidget::pasteSplits(const BlockNumber &blocks)
{
    ui->cpDestLabel->show();
    ui->cpPreDestLabel->show();
    QList<PastedValue> pasted;
    // The first two numbers are read as channel and key, so a shorter block number pastes nothing.
    if (blocks.size() < 2)
        return pasted;
    for (int slot = 0; slot < kLMPianoSlots; ++slot)
        pasted += pasteBlockData({blocks[0], blocks[1], quint16(slot)}, slotCopyKey(slot));
    return pasted;
}

} // namespace kub::ted::gui

#include "moc_LMPianoLayerWidget.cpp"
