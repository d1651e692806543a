/*
 * Edits one split of a Melody set, with its index serving as the block number for binding, copying
 * and pasting alike. The unit takes the page's container on construction, and setupEditor then
 * registers the controls and adds the two context actions.
 */
#include <ted/gui/editors/tone/MelodySplitUnitWidget.h>

#include <ted/gui/editors/tone/MelodyEditorWidget.h>
#include "ui_MelodySplitUnitWidget.h"

#include <sk/source/ps/PsParameterNames.h>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::Melody::Id;

constexpr uint kMelodyUnitSplitNumber = MELODY_MELODY_SPLITS_NUMBER;
// The key holds no split index, so it does not tie a copy to the split it came from.
const QString kMelodyUnitCopyKey = QStringLiteral("Split");

} // namespace

MelodySplitUnitWidget::MelodySplitUnitWidget(int splitIndex, MelodyEditorWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::MelodySplitUnitWidget), splitIndex(splitIndex)
{
    ui->setupUi(this);
    // Titles count from 0, like the block numbers: the fourth unit is titled 3.
    ui->rootGroupBox->setTitle(QString::number(splitIndex));
    // Never without a container, even before the page adopts the unit.
    setPsDataContainerAndReload(parent->psDataContainer());
}

MelodySplitUnitWidget::~MelodySplitUnitWidget()
{
    delete ui;
}

int MelodySplitUnitWidget::category() const
{
    return PS::Melody;
}

void MelodySplitUnitWidget::setupEditor()
{
    const BlockNumber block{quint16(splitIndex)};
    registerParts(ui->splitNumber, kMelodyUnitSplitNumber, block, 0);
    // The number points to a Split set, although the parameter itself belongs to the Melody
    // category that category() answers.
    ui->splitNumber->category = PS::Split;
    ui->splitNumber->connectPsFileSpecified(this, SIGNAL(otherEditorRequired(int,QString)));

    // The ranges always take the catalog's record, whatever a per-key override says.
    const std::pair<SimpleFader *, uint> ranges[] = {{ui->keyRangeLow, MELODY_MELODY_SPLITS_KEY_RANGE_LOW},
                                                     {ui->keyRangeHigh, MELODY_MELODY_SPLITS_KEY_RANGE_HIGH},
                                                     {ui->velocityRangeLow, MELODY_MELODY_SPLITS_VELOCITY_RANGE_LOW},
                                                     {ui->velocityRangeHigh, MELODY_MELODY_SPLITS_VELOCITY_RANGE_HIGH}};
    for (const auto &[fader, psId] : ranges) {
        registerParts(fader, psId, block, 0);
        fader->setParameterAttrib(&skpr::sysex::PsGetParameterAttrib(PS::Melody, psId));
    }

    // SLOT turns the method's name into text, so the compiler does not notice when one of these
    // slots is renamed.
    addContextAction(tr("Copy This Split"), SLOT(copyCurrentSplit()), this);
    addContextAction(tr("Paste to This Split"), SLOT(pasteCurrentSplit()), this);
}

void MelodySplitUnitWidget::copyCurrentSplit()
{
    // The prefix covers the Split set number as well as the four range limits.
    copyBlockData({quint16(splitIndex)}, QStringLiteral("MELODY_MELODY_SPLITS_"), kMelodyUnitCopyKey);
}

void MelodySplitUnitWidget::pasteCurrentSplit()
{
    // The target is this unit's own index, whichever split was copied.
    pasteBlockData({quint16(splitIndex)}, kMelodyUnitCopyKey);
}

} // namespace kub::ted::gui

#include "moc_MelodySplitUnitWidget.cpp"
