#include <ted/gui/editors/tone/PianoSplitWidget.h>

#include "ui_PianoSplitWidget.h"

#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::Piano::Id;

constexpr int kKeyBlock = 1; // [layer, key, split]

} // namespace

PianoSplitWidget::PianoSplitWidget(int layer, int key, int split, QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::PianoSplitWidget), layer(layer), split(split), key(key)
{
    ui->setupUi(this);
}

PianoSplitWidget::~PianoSplitWidget()
{
    delete ui;
}

int PianoSplitWidget::category() const
{
    return PS::Piano;
}

void PianoSplitWidget::setupEditor()
{
    const BlockNumber block{quint16(layer), quint16(key), quint16(split)};
    const std::pair<EditorPartsMixin *, uint> bindings[] = {
        {ui->splitNumber, PIANO_PIANO_LAYER_KEY_SPLITS_PIANO_SPLITS_NUMBER},
        {ui->damperDisable, PIANO_PIANO_LAYER_KEY_SPLITS_PIANO_SPLITS_DAMPER_DISABLE},
        {ui->velocityRangeTop, PIANO_PIANO_LAYER_KEY_SPLITS_PIANO_SPLITS_RANGE_TOP},
        {ui->splitLevel, PIANO_PIANO_LAYER_KEY_SPLITS_PIANO_SPLITS_LEVEL},
    };
    for (const auto &[part, psId] : bindings)
        registerParts(part, psId, block, 0);
}

// The parts report the values they are given: with the container busy none of it is written
// back, so a key change neither sends nor stores defaults for keys never set.
void PianoSplitWidget::setKey(int shownKey)
{
    data::PsDataContainer::BusyScope busy(psDataContainer());
    const QList<EditorPartsMixin *> order{ui->splitNumber, ui->splitLevel, ui->damperDisable, ui->velocityRangeTop};
    for (EditorPartsMixin *part : order) {
        BlockNumber block = part->psBlock();
        block[kKeyBlock] = quint16(shownKey);
        part->setPsBlock(block);
        reloadWidget(part);
    }
}

} // namespace kub::ted::gui

#include "moc_PianoSplitWidget.cpp"
