/*
 * Edits the key range of a single melody split and hosts its four velocity split editors. The
 * index given at construction becomes the block number for registering, copying and pasting, so
 * the eight widgets of a page differ only in that number. The data container is taken over from
 * the parent page.
 */
#include <ted/gui/editors/table/LMMelodySplitUnitWidget.h>
#include "ui_LMMelodySplitUnitWidget.h"

#include <ted/gui/editors/table/LMMelodyVelocitySplitUnitWidget.h>

#include <sk/source/ps/PsParameterNames.h>

#include <QHBoxLayout>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::LMMelody::Id;

constexpr int kLMMelodyVelocitySplits = 4;
// Holds no split index, so what was copied from split 2 can be pasted into split 5.
const QString kLMMelodySplitCopyKey = QStringLiteral("Split");

} // namespace

LMMelodySplitUnitWidget::LMMelodySplitUnitWidget(int splitIndex, EditorWidgetBase *parent)
    : EditorWidgetBase(parent), ui(new Ui::LMMelodySplitUnitWidget), splitIndex(splitIndex)
{
    ui->setupUi(this);
    ui->rootGroupBox->setTitle(QString::number(splitIndex));
    // The parent is used here without a check, so it must not be null.
    setPsDataContainerAndReload(parent->psDataContainer());
}

LMMelodySplitUnitWidget::~LMMelodySplitUnitWidget()
{
    delete ui;
}

int LMMelodySplitUnitWidget::category() const
{
    return PS::LMMelody;
}

void LMMelodySplitUnitWidget::setupEditor()
{
    const BlockNumber block{quint16(splitIndex)};
    registerParts(ui->keyRangeLow, LMMELODY_MELODY_SPLITS_KEY_RANGE_LOW, block, 0);
    registerParts(ui->keyRangeHigh, LMMELODY_MELODY_SPLITS_KEY_RANGE_HIGH, block, 0);

    addContextAction(tr("Copy This Split"), SLOT(copyCurrentSplit()), this);
    addContextAction(tr("Paste to This Split"), SLOT(pasteCurrentSplit()), this);

    auto *velocitySplits = new QHBoxLayout;
    for (int i = 0; i < kLMMelodyVelocitySplits; ++i) {
        // Both indices are needed: a velocity split's values sit under {split, velocity split},
        // for example {2, 3} for the last one of split 2.
        auto *velocitySplit = new LMMelodyVelocitySplitUnitWidget(splitIndex, i, this);
        addChildEditor(velocitySplit);
        velocitySplits->addWidget(velocitySplit);
    }
    ui->velocitySplitSetWidget->setLayout(velocitySplits);
}

// The key range only: the velocity splits' keys carry two block numbers and do not match.
void LMMelodySplitUnitWidget::copyCurrentSplit()
{
    copyBlockData({quint16(splitIndex)}, QStringLiteral("LMMELODY_MELODY_SPLITS_"), kLMMelodySplitCopyKey);
}

// The key range faders show what was pasted; nothing is written back by that.
void LMMelodySplitUnitWidget::pasteCurrentSplit()
{
    pasteBlockData({quint16(splitIndex)}, kLMMelodySplitCopyKey);
    reloadAllParts();
}

} // namespace kub::ted::gui

#include "moc_LMMelodySplitUnitWidget.cpp"
