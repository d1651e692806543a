/*
 * Binds six controls to one split slot of an LM piano set and moves them from key to key.
 * setupEditor registers each part under the block [channel, key, slot]; from then on the parts'
 * own blocks say which key is shown. setKeyNumber rewrites that one element and reloads the parts,
 * so setupEditor has to run first.
 */
#include <ted/gui/editors/table/LMPianoSplitWidget.h>
#include "ui_LMPianoSplitWidget.h"

#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::LMPiano::Id;

// Position of the key inside the block; the channel before it and the slot after it stay as
// registered.
constexpr int kLMPianoKeyBlock = 1; // [channel, key, slot]

} // namespace

LMPianoSplitWidget::LMPianoSplitWidget(int channel, int key, int splitIndex, QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::LMPianoSplitWidget), channel(channel), keyNumber(key), splitIndex(splitIndex)
{
    ui->setupUi(this);
}

LMPianoSplitWidget::~LMPianoSplitWidget()
{
    delete ui;
}

int LMPianoSplitWidget::category() const
{
    return PS::LMPiano;
}

void LMPianoSplitWidget::reloadLists()
{
    data::PsItemStringTable::instance().addTableList(PS::LMPiano,
                                                     LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_LEVEL_CURVE_TBL);
}

void LMPianoSplitWidget::setupEditor()
{
    // Slots count from 0 in the block and from 1 in the title: splitIndex 2 shows as Split 3.
    ui->groupBox->setTitle(tr("Split ") + QString::number(splitIndex + 1));
    const BlockNumber block{quint16(channel), quint16(keyNumber), quint16(splitIndex)};
    const std::pair<EditorPartsMixin *, uint> bindings[] = {
        {ui->splitNumber, LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_NUMBER},
        {ui->splitLevel, LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_MAX_LEVEL},
        {ui->velocityLow, LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_VELOCITY_RANGE_LOW},
        {ui->velocityHigh, LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_VELOCITY_RANGE_HIGH},
        {ui->levelCurve, LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_LEVEL_CURVE_TBL},
        {ui->depth, LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_LEVEL_DEPTH},
    };
    for (const auto &[part, psId] : bindings)
        registerParts(part, psId, block, 0);
}

// The parts report the values they are given: with the container busy none of it is written
// back, so a key change neither sends nor stores defaults for keys never set.
void LMPianoSplitWidget::setKeyNumber(int key)
{
    data::PsDataContainer::BusyScope busy(psDataContainer());
    const QList<EditorPartsMixin *> order{ui->splitNumber, ui->splitLevel, ui->velocityLow,
                                          ui->velocityHigh, ui->levelCurve,  ui->depth};
    for (EditorPartsMixin *part : order) {
        BlockNumber block = part->psBlock();
        // A part whose block has no key element is left alone rather than indexed past its end.
        if (block.size() <= kLMPianoKeyBlock)
            continue;
        // For channel 1 and slot 2, going from key 0 to key 60 turns {1, 0, 2} into {1, 60, 2}.
        block[kLMPianoKeyBlock] = quint16(key);
        part->setPsBlock(block);
        reloadWidget(part);
    }
}

} // namespace kub::ted::gui

#include "moc_LMPianoSplitWidget.cpp"
