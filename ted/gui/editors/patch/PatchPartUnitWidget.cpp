/*
 * Binds one zone's tone, mix and controller parameters to a column of controls, all with the part
 * index as block number. Stored data reaches the controls through reloadWidget and a control's
 * report goes back through setPsDataValue; on both ways fine tune is converted between the stored
 * value and cents. Mirrored values come in through setPart1234DataWithoutSend, which stores them
 * and then reloads the controls bound to that key. Copy and paste work on the block of this part
 * and end in a full reload.
 */
#include <ted/gui/editors/patch/PatchPartUnitWidget.h>

#include "ui_PatchPartUnitWidget.h"

#include <sk/source/base/CheckedConnect.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/gui/framework/converters/FineTune.h>
#include <ted/gui/framework/page/CopyAndPasteUndoBufferItem.h>
#include <ted/gui/framework/page/PartsSyncButton.h>
#include <ted/gui/framework/page/PartsSynchronizer.h>
#include <ted/gui/framework/undo/UserAction.h>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::Patch::Id;

constexpr int kCentRange = 99;
// Copy and paste have to name the same key, or a paste would not find what was copied.
const QString kPartCopyKey = QStringLiteral("Part");
const QString kPartParameters = QStringLiteral("PATCH_PART_");

} // namespace

PatchPartUnitWidget::PatchPartUnitWidget(int part, QWidget *parent)
    : EditorWidgetBase(parent), ui_(new Ui::PatchPartUnitWidget), part_(part)
{
    ui_->setupUi(this);
    ui_->toneSelect->hide();
    // Note names line up in a fixed-pitch face.
    QFont font(QStringLiteral("MS Gothic"));
    // If the named face is not installed, the hint makes Qt look for another fixed-pitch one, so
    // the note names still line up.
    font.setStyleHint(QFont::TypeWriter, QFont::PreferDefault);
    ui_->keyRangeLow->applyFont(font);
    ui_->keyRangeHigh->applyFont(font);
}

PatchPartUnitWidget::~PatchPartUnitWidget()
{
    delete ui_;
}

int PatchPartUnitWidget::category() const
{
    return PS::Patch;
}

void PatchPartUnitWidget::setupEditor()
{
    const BlockNumber block{quint16(part_)};
    const std::pair<EditorPartsMixin *, uint> bindings[] = {
        {ui_->fineTune, PATCH_PART_FINE_TUNE},
        {ui_->zoneEnable, PATCH_ETC_ZONE_ZONE_ENABLE},
        {ui_->tone, PATCH_PART_TONE_NUM},
        {ui_->chorusSend, PATCH_PART_CHO_SEND},
        {ui_->reverbSend, PATCH_PART_REV_SEND},
        {ui_->pan, PATCH_PART_PAN},
        {ui_->keyRangeLow, PATCH_ETC_ZONE_KEYRANGE_LOW},
        {ui_->keyRangeHigh, PATCH_ETC_ZONE_KEYRANGE_HI},
        {ui_->bendRangeLow, PATCH_ETC_ZONE_BENDRANGE_LOW},
        {ui_->bendRangeHigh, PATCH_ETC_ZONE_BENDRANGE_HI},
        {ui_->octaveShift, PATCH_ETC_ZONE_OCTAVESHIFT},
        {ui_->transpose, PATCH_ETC_ZONE_TRANSPOSE},
        {ui_->knob1Enable, PATCH_ETC_ZONE_KNOB1_ENABLE},
        {ui_->knob2Enable, PATCH_ETC_ZONE_KNOB2_ENABLE},
        {ui_->knob3Enable, PATCH_ETC_ZONE_KNOB3_ENABLE},
        {ui_->knob4Enable, PATCH_ETC_ZONE_KNOB4_ENABLE},
        {ui_->phraseEnable, PATCH_ETC_ZONE_PHRASE_ENABLE},
        {ui_->wheelEnable, PATCH_ETC_ZONE_WHEEL_ENABLE},
        {ui_->bendEnable, PATCH_ETC_ZONE_BENDER_ENABLE},
        {ui_->arpeggioEnable, PATCH_ETC_ZONE_ARPEGGIO_ENABLE},
        {ui_->volume, PATCH_PART_VOLUME},
    };
    for (const auto &[part, psId] : bindings)
        registerParts(part, psId, block, 0);

    {
        // The dial shows cents in place of the stored 10-bit value; resetting its range writes
        // nothing.
        data::PsDataContainer::BusyScope busy(psDataContainer());
        // The range runs from -99 to 99 cents with 0 in the middle. The drag step is updated last,
        // once the range it depends on is set, and the closing brace ends the busy scope before
        // the rest of the setup.
        ui_->fineTune->setRange(-kCentRange, kCentRange);
        ui_->fineTune->setCenterValue(0);
        ui_->fineTune->setValue(0);
        ui_->fineTune->updateDragStep();
    }

    ui_->tone->category = PS::Tone;
    // The zone's tone written, the same one too, is recalled with its Work edits gone.
    ui_->tone->writeRecalls = true;
    ui_->tone->connectPsFileSpecified(this, SIGNAL(otherEditorRequired(int,QString)));

    const QString title = tr("Zone %1").arg(part_ + 1);
    ui_->partGroupBox->setTitle(title);

    // Without a synchronizer the unit gets no sync button and syncButton_ stays null, which
    // setSyncButtonState allows for.
    if (PartsSynchronizer *synchronizer = partsSynchronizer()) {
        // The button and the parts are tied together by this text, which has to be the same for
        // both: the unit titled "Zone 3" uses "2".
        const QString group = QString::number(part_);
        syncButton_ = new PartsSyncButton(synchronizer, group, this);
        synchronizer->addController(syncButton_);
        ui_->syncButtonBase->layout()->addWidget(syncButton_);
        // This has to come after the bindings above, which fill the list of parts handed over
        // here. The button is switched on last, when the synchronizer knows both it and the parts.
        synchronizer->registerParts(parts(), group);
        syncButton_->setState(true);
    }

    addContextAction(tr("Copy %1").arg(title), SLOT(copyCurrentPart()), this);
    addContextAction(tr("Paste %1").arg(title), SLOT(pasteCurrentPart()), this);
}

void PatchPartUnitWidget::reloadWidget(EditorPartsMixin *part)
{
    if (part != ui_->fineTune) {
        EditorWidgetBase::reloadWidget(part);
        return;
    }
    // A stored 10-bit value can run up to 1023 and would not fit a dial that ends at 99, so it is
    // converted before it is shown.
    ui_->fineTune->setValue(FineTuneValueToCent(partValueOrDefault(part).toInt()));
}

void PatchPartUnitWidget::setPsDataValue(QWidget *partWidget, const QString &value)
{
    if (partWidget == ui_->fineTune) {
        // The value passed in is not used: the cents are read from the dial itself and converted
        // back, the reverse of what reloadWidget does.
        ui_->fineTune->setValueToPsData(psDataContainer(),
                                        QString::number(CentToFineTuneValue(ui_->fineTune->value())));
        return;
    }
    if ((partWidget == ui_->keyRangeLow || partWidget == ui_->keyRangeHigh)
        && EditorPartsComboBox::keepRangeOrder(static_cast<QComboBox *>(partWidget), ui_->keyRangeLow,
                                               ui_->keyRangeHigh, false))
        return; // the corrected box reports again and is written then
    EditorWidgetBase::setPsDataValue(partWidget, value);
}

void PatchPartUnitWidget::setSyncButtonState(bool b)
{
    if (syncButton_)
        syncButton_->setState(b);
}

void PatchPartUnitWidget::setPart1DspLineWithoutSend(bool b)
{
    if (part_ != 0)
        return;
    data::PsDataContainer::SendLevelScope unsent(psDataContainer());
    ui_->dsp->setState(b);
}

void PatchPartUnitWidget::setPart1234DataWithoutSend(uint part, uint psId, QString value)
{
    // A call meant for another part is ignored, so the same call can go to all four units and only
    // the matching one acts on it.
    if (part != uint(part_))
        return;
    switch (psId) {
    // Just these six part parameters are taken over. Zone parameters such as the key range are
    // dropped, although this unit shows them too.
    case PATCH_PART_TONE_NUM:
    case PATCH_PART_FINE_TUNE:
    case PATCH_PART_VOLUME:
    case PATCH_PART_PAN:
    case PATCH_PART_CHO_SEND:
    case PATCH_PART_REV_SEND:
        break;
    default:
        return;
    }
    data::PsDataContainer *container = psDataContainer();
    if (!container)
        return;
    const BlockNumber block{quint16(part_)};
    // The value has to be stored first, because the reload reads it back from the container. Going
    // through the reload also gives a mirrored fine tune its conversion to cents.
    container->setValueString(value, psId, block, 0, false);
    reloadPartsByKey(container->key(psId, block, 0));
}

void PatchPartUnitWidget::copyCurrentPart()
{
    copyBlockData({quint16(part_)}, kPartParameters, kPartCopyKey);
}

void PatchPartUnitWidget::pasteCurrentPart()
{
    // The user action stays open until the function returns, so the paste, its undo entry and the
    // reload all fall inside it.
    const UserAction user(undoBuffer());
    const QList<PastedValue> pasted = pasteBlockData({quint16(part_)}, kPartCopyKey);
    // A paste that yields no values adds no undo entry; the controls are reloaded either way.
    if (!pasted.isEmpty())
        appendUndoBufferItem(CopyAndPasteUndoBufferItem(this, pasted));
    reloadAllParts();
}

} // namespace kub::ted::gui

#include "moc_PatchPartUnitWidget.cpp"
