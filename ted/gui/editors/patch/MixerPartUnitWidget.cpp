/*
 * Runs one mixer column in both directions. Edits leave through setPsDataValue, which converts
 * fine tune from cents and copies a zone part's bend range to the zone's two keys; changes made
 * elsewhere arrive through applyPsDataChanged and the relay slots, which filter by part number.
 * The tone lives in a hidden combo box: the button opens the selector, the chosen tone becomes the
 * combo box's index, and its index signal rewrites the button's text. Whether the return level is
 * enabled is learned by asking the instrument or from a caller that has already read it.
 */
#include <ted/gui/editors/patch/MixerPartUnitWidget.h>

#include "ui_MixerPartUnitWidget.h"

#include <ted/gui/editors/zone/AssignAndPartLists.h>
#include <ted/gui/editors/zone/ZoneTones.h>

#include <ped/gui/selector/EditDataSelector.h>
#include <sk/source/base/CheckedConnect.h>
#include <sk/source/comm/AreaSwitchInfo.h>
#include <sk/source/comm/KeyboardCommunicatorTed.h>
#include <sk/source/data/DataCategory.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/gui/services/MessageDialog.h>
#include <sk/source/gui/services/WaitingNotifierWindow.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/gui/framework/converters/FineTune.h>
#include <ted/gui/framework/form/EditorFormDialogs.h>
#include <ted/gui/framework/page/PartsSyncButton.h>
#include <ted/gui/framework/page/PartsSynchronizer.h>

#include <memory>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::Patch::Id;
using comm::KeyboardCommunicatorTed;
using ped::gui::EditDataSelector;

constexpr int kMixerCentRange = 99;
constexpr int kMixerToneNameLength = 12;
// Parts 1-4 are the zones: they alone have zone keys, resonance and the relays of part values.
constexpr int kLastZonePart = 3;

// The part values another page may hand to the mixer through the relay slot.
bool isRelayablePartValue(uint psId)
{
    // The part enable, coarse tune and bend range are bound in this column too but are absent
    // here, so the relay slot drops them.
    switch (psId) {
    case PATCH_PART_TONE_NUM:
    case PATCH_PART_FINE_TUNE:
    case PATCH_PART_RESONANCE_ENABLE:
    case PATCH_PART_RESONANCE_RETURN_LEVEL:
    case PATCH_PART_VOLUME:
    case PATCH_PART_PAN:
    case PATCH_PART_CHO_SEND:
    case PATCH_PART_REV_SEND:
    case PATCH_PART_DEL_SEND:
        return true;
    default:
        return false;
    }
}

bool isZoneBendRange(uint psId)
{
    return psId == PATCH_ETC_ZONE_BENDRANGE_HI || psId == PATCH_ETC_ZONE_BENDRANGE_LOW;
}

} // namespace

// The part counts from 0. It serves as the block number of the part's keys and as the name of its
// sync group; only the group box title adds 1, so part 0 reads "Part 1".
MixerPartUnitWidget::MixerPartUnitWidget(int part, QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::MixerPartUnitWidget), mixerPage_(parent), part_(part)
{
    ui->setupUi(this);
    // Number labels line up in a fixed-pitch face.
    QFont font(QStringLiteral("MS Gothic"));
    font.setStyleHint(QFont::TypeWriter, QFont::PreferDefault);
    ui->toneSelect->setFont(font);
}

MixerPartUnitWidget::~MixerPartUnitWidget()
{
    delete ui;
}

int MixerPartUnitWidget::category() const
{
    return PS::Patch;
}

void MixerPartUnitWidget::setupEditor()
{
    const BlockNumber block{quint16(part_)};
    const std::pair<EditorPartsMixin *, uint> bindings[] = {
        {ui->partOnOff, PATCH_PART_PART_ENABLE},
        {ui->volume, PATCH_PART_VOLUME},
        {ui->tone, PATCH_PART_TONE_NUM},
        {ui->coarseTune, PATCH_PART_COARSE_TUNE},
        {ui->bendRange, PATCH_PART_BEND_RANGE},
        {ui->pan, PATCH_PART_PAN},
        {ui->reverbSend, PATCH_PART_REV_SEND},
        {ui->chorusSend, PATCH_PART_CHO_SEND},
        {ui->delaySend, PATCH_PART_DEL_SEND},
        {ui->resonanceSend, PATCH_PART_RESONANCE_ENABLE},
        {ui->resonanceReturnLevel, PATCH_PART_RESONANCE_RETURN_LEVEL},
        {ui->fineTune, PATCH_PART_FINE_TUNE},
    };
    for (const auto &[control, psId] : bindings)
        registerParts(control, psId, block, 0);

    {
        // The dial shows cents in place of the stored value; resetting its range writes nothing.
        data::PsDataContainer::BusyScope busy(psDataContainer());
        // From here on the dial counts in cents, so both directions need a conversion:
        // setPsDataValue on the way out and reloadWidget on the way in. A change to one needs the
        // matching change in the other.
        ui->fineTune->setRange(-kMixerCentRange, kMixerCentRange);
        ui->fineTune->setCenterValue(0);
        ui->fineTune->setValue(0);
        ui->fineTune->updateDragStep();
    }

    checkedConnect(ui->toneSelect, SIGNAL(clicked()), this, SLOT(onToneSelectClicked()));
    // The index signal: the box's text also changes while a user types into it.
    connect(ui->tone, &QComboBox::currentIndexChanged, this,
            [this](int) { setToneNameTextFromToneComboBoxText(ui->tone->currentText()); });
    // Hidden, yet still the bound control: its index stands for the part's tone, while the visible
    // button only shows the text and opens the selector.
    ui->tone->hide();
    ui->tone->category = PS::Tone;
    // A zone's tone written, the same one too, is recalled with its Work edits gone.
    ui->tone->writeRecalls = isZonePart();

    ui->partGroupBox->setTitle(tr("Part %1").arg(part_ + 1));

    // Without a synchronizer the part stays unlinked and syncButton_ stays null, which is why
    // setSyncButtonState tests it.
    if (PartsSynchronizer *synchronizer = partsSynchronizer()) {
        // toneChangeNeedsBulkCheck looks the group states up under the same decimal strings, so
        // the naming must stay the same in both places.
        const QString group = QString::number(part_);
        syncButton_ = new PartsSyncButton(synchronizer, group, this);
        synchronizer->addController(syncButton_);
        ui->syncButtonBase->layout()->addWidget(syncButton_);
        synchronizer->registerParts(parts(), group);
        syncButton_->setState(false);
    }

    checkedConnect(psDataContainer(),
                   SIGNAL(changed(kub::skpr::sysex::PS::Category,uint,kub::skpr::sysex::BlockNumber,uint)), this,
                   SLOT(onChangedPsData(kub::skpr::sysex::PS::Category,uint,kub::skpr::sysex::BlockNumber,uint)));

    // This only hides the box: the two resonance parameters were registered above for these parts
    // as well, and MixerPartsSynchronizer keeps synced resonance values away from them.
    if (part_ > kLastZonePart)
        ui->resonanceGroupBox->hide();
    // Enabled by a resonance check that finds the part's tone resonating.
    ui->resonanceReturnLevel->setEnabled(false);
    ui->toneSelect->setStyleSheet(partsStyleSheet(QStringLiteral("QToolButton")));
}

bool MixerPartUnitWidget::isZonePart() const
{
    return part_ <= kLastZonePart;
}

bool MixerPartUnitWidget::isResonanceReturnLevelEnabled() const
{
    return ui->resonanceReturnLevel->isEnabled();
}

void MixerPartUnitWidget::setSyncButtonState(bool on)
{
    if (syncButton_)
        syncButton_->setState(on);
}

// Values -----------------------------------------------------------------------------------------

void MixerPartUnitWidget::setPsDataValue(QWidget *partWidget, const QString &value)
{
    data::PsDataContainer *container = psDataContainer();
    // The value argument is not used for fine tune. The dial holds cents, so the stored value is
    // computed from the dial itself.
    if (partWidget == ui->fineTune) {
        ui->fineTune->setValueToPsData(container, QString::number(CentToFineTuneValue(ui->fineTune->value())));
        return;
    }
    // The zone's bend range follows, stored only: the instrument derives it itself. Only the four
    // zone parts have zone keys. An undo sends the zone's two ranges back after the part's: the
    // part's alone would set both to one value.
    const bool zoneRanges = partWidget == ui->bendRange && isZonePart() && container;
    const BlockNumber block{quint16(part_)};
    if (zoneRanges)
        takeHeldKeys({container->key(PATCH_ETC_ZONE_BENDRANGE_HI, block, 0),
                      container->key(PATCH_ETC_ZONE_BENDRANGE_LOW, block, 0)});
    EditorWidgetBase::setPsDataValue(partWidget, value);
    // The high and the low range both take the part's single value: a part range of 12 leaves the
    // zone with 12 and 12. Both are written after the part's own value.
    if (zoneRanges) {
        storeDerivedValue(value, PATCH_ETC_ZONE_BENDRANGE_HI, block, 0, DerivedUndo::Send);
        storeDerivedValue(value, PATCH_ETC_ZONE_BENDRANGE_LOW, block, 0, DerivedUndo::Send);
    }
}

void MixerPartUnitWidget::reloadWidget(EditorPartsMixin *part)
{
    // Fine tune is the one control here whose shown number differs from the stored one; the others
    // are reloaded by the base class.
    if (part == ui->fineTune) {
        ui->fineTune->setValue(FineTuneValueToCent(partValueOrDefault(part).toInt()));
        return;
    }
    EditorWidgetBase::reloadWidget(part);
}

QList<EditorPartsMixin *> MixerPartUnitWidget::relatedParts(EditorPartsMixin *part)
{
    QList<EditorPartsMixin *> related = EditorWidgetBase::relatedParts(part);
    // These four can be overwritten when a tone arrives, by the sends a zone's tone brings or by
    // the values read back in applyPsDataChanged. An undo of the tone alone would leave them at
    // the new tone's values.
    if (part == ui->tone)
        related << ui->reverbSend << ui->chorusSend << ui->delaySend << ui->resonanceReturnLevel;
    return related;
}

// Relay slots ------------------------------------------------------------------------------------

void MixerPartUnitWidget::setPart1ToneAreaWithoutSend(int index)
{
    if (part_ != 0)
        return;
    // A combo box reports -1 for no selection; cast to uint, it would become a huge tone number.
    if (index >= 0)
        showRelayedValue(psDataKey(ui->tone), uint(index));
}

void MixerPartUnitWidget::setPart1DspLineWithoutSend(bool)
{
}

void MixerPartUnitWidget::setPart1234DataWithoutSend(uint part, uint psId, QString value)
{
    data::PsDataContainer *container = psDataContainer();
    // Each unit drops values meant for another part, so one relay signal can serve several units.
    if (int(part) != part_ || !isRelayablePartValue(psId) || !container)
        return;
    const BlockNumber block{quint16(part_)};
    // The value has to be in the container first, because the reload is given only the key.
    container->setValueString(value, psId, block, 0, false);
    reloadPartsByKey(container->key(psId, block, 0));
}

// Tone -------------------------------------------------------------------------------------------

int MixerPartUnitWidget::toneNumber(const QString &text)
{
    // Turns the combo box's text back into the stored tone number, using the container's
    // conversion for the tone key. It needs a container, so it is for use once the unit has one.
    return int(psDataContainer()->valueFromStringByKey(text, psDataKey(ui->tone)));
}

void MixerPartUnitWidget::onToneSelectClicked()
{
    const std::optional<EditDataSelector::Selection> chosen =
        selectToneForZone(toneNumber(ui->tone->currentText()), part_);
    // No selection ends the action with nothing changed. A zone part asks for the instrument's
    // consent here and again in applySelectedTone, which is public and can be called without this
    // slot.
    if (!chosen || (part_ <= kLastZonePart && !isBulkDumpEnabled()))
        return;
    applySelectedTone(chosen->memType, int(chosen->category), chosen->number);
}

bool MixerPartUnitWidget::toneChangeNeedsBulkCheck() const
{
    if (part_ <= kLastZonePart)
        return true;
    // A synced part passes its tone on to the zones, which the instrument must allow.
    const PartsSynchronizer *synchronizer = partsSynchronizer();
    // With its sync button off, a part from index 4 up affects only itself. With it on, one linked
    // zone is enough: part 9 linked with part 2 needs the check, part 9 linked with part 12 alone
    // does not.
    if (!synchronizer || !synchronizer->groupSyncState(QString::number(part_)))
        return false;
    for (int zonePart = 0; zonePart <= kLastZonePart; ++zonePart)
        if (synchronizer->groupSyncState(QString::number(zonePart)))
            return true;
    return false;
}

void MixerPartUnitWidget::applySelectedTone(int memType, int category, int number)
{
    if (number < 0)
        return;
    const int tone = toneNumberOfSelection(memType == PS::Preset, category, number, part_);
    // Created first but shown only once the check has passed. As a local object it lives until the
    // function returns, so it spans the index change below and whatever that sets off directly.
    skpr::gui::WaitingNotifierWindow waiting;
    if (toneChangeNeedsBulkCheck()) {
        if (!isBulkDumpEnabled())
            return;
        waiting.showIfPermitted();
    }
    // The button's text is not touched here: the index signal connected in setupEditor rewrites
    // it.
    ui->tone->setCurrentIndex(tone);
}

void MixerPartUnitWidget::setToneNameTextFromToneComboBoxText(QString text)
{
    // Without a selection there is no tone to name, so the button keeps its text.
    if (ui->tone->currentIndex() < 0)
        return;
    const QPair<QString, QString> labelAndName = toneDisplayNameForZone(toneNumber(text), part_);
    // Label above, name below. setToneNameSecondLine splits at this newline to replace the name
    // alone.
    ui->toneSelect->setText(labelAndName.first + QLatin1Char('\n') + labelAndName.second);
}

void MixerPartUnitWidget::setToneNameSecondLine(const QString &name)
{
    // A text of "A" over "Piano" given "Organ" becomes "A" over "Organ". A text without a newline
    // is kept whole as the first line.
    const QString firstLine = ui->toneSelect->text().split(QLatin1Char('\n')).value(0);
    ui->toneSelect->setText(firstLine + QLatin1Char('\n') + name);
}

// Resonance and relays ---------------------------------------------------------------------------

bool MixerPartUnitWidget::readResonanceAvailability()
{
    if (part_ > kLastZonePart)
        return false;
    using enum skpr::sysex::PsParam::Tone::Id;
    KeyboardCommunicatorTed *communicator = KeyboardCommunicatorTed::instance();
    bool stringOk = false;
    // Two questions in a row, the second asked only if the first was answered, so a silent
    // instrument costs one request and one message. Either resonance being on is enough for true.
    const int string = communicator->requestParameterValue(PS::Tone, TONE_TONE_ACOUSTIC_SIM_STRING_RESO_ENABLE, 0,
                                                           part_, {}, PS::Work, &stringOk);
    bool damperOk = false;
    const int damper = stringOk ? communicator->requestParameterValue(PS::Tone, TONE_TONE_ACOUSTIC_SIM_DAMPER_RESO_ENABLE,
                                                                      0, part_, {}, PS::Work, &damperOk)
                                : 0;
    if (!stringOk || !damperOk) {
        skpr::gui::MessageDialog::requestCommunicationError();
        return false;
    }
    return string != 0 || damper != 0;
}

void MixerPartUnitWidget::showToneResonance(bool resonates, std::optional<uint> returnLevel)
{
    if (returnLevel)
        showReadValue(data::PsDataContainer::makeKey(PS::Patch, PATCH_PART_RESONANCE_RETURN_LEVEL, {quint16(part_)}, 0),
                      *returnLevel);
    ui->resonanceReturnLevel->setEnabled(resonates);
}

bool MixerPartUnitWidget::readPartValue(uint psId, int *value)
{
    // The result is stored in *value even when the read fails, so callers must look at the
    // returned flag before they use it.
    bool ok = false;
    *value = KeyboardCommunicatorTed::instance()->requestParameterValue(PS::Patch, int(psId), 0, 0,
                                                                        {quint16(part_)}, PS::Work, &ok);
    if (!ok)
        skpr::gui::MessageDialog::requestCommunicationError();
    return ok;
}

void MixerPartUnitWidget::onChangedPsData(kub::skpr::sysex::PS::Category category, uint psId,
                                          kub::skpr::sysex::BlockNumber block, uint)
{
    // The block is tested for emptiness before its first entry is taken. Resonance belongs to the
    // tone, so a changed tone is asked about anew; from part index 4 up the answer is false
    // without a request.
    if (category == PS::Patch && psId == PATCH_PART_TONE_NUM && !block.isEmpty() && block.first() == part_)
        ui->resonanceReturnLevel->setEnabled(readResonanceAvailability());
}

// Takes in three kinds of change: the name or sends of the zone's tone, from a Tone container
// whose number is this part; a plain part value, from a Patch container; and the part's tone,
// which may need further reads from the instrument. Other changes are ignored.
void MixerPartUnitWidget::applyPsDataChanged(data::PsDataContainer *changed, const QString &key)
{
    data::PsDataContainer *own = psDataContainer();
    if (!changed || !own)
        return;
    const BlockNumber partBlock{quint16(part_)};
    if (changed->category() == PS::Tone) {
        if (changed->number != part_)
            return;
        using enum skpr::sysex::PsParam::Tone::Id;
        const uint psId = changed->parameterIdOfKey(key);
        if (psId == TONE_TONE_NAME) {
            QString name;
            // The name is stored one character per index, with the low byte in use. Whichever
            // character changed, all twelve are read again: "EPiano" followed by six spaces is
            // shown as "EPiano".
            for (int i = 0; i < kMixerToneNameLength; ++i)
                name += QChar(changed->value(TONE_TONE_NAME, {}, uint(i)) & 0xff);
            setToneNameSecondLine(name.trimmed());
            return;
        }
        // The zone's tone and its part play one send: whatever the tone brings, loaded or
        // written, is the part's too.
        if (const std::optional<uint> target = partSendOfToneSend(psId))
            showRelayedValue(own->key(*target, partBlock, 0), changed->valueByKey(key));
        return;
    }
    if (changed->category() != PS::Patch)
        return;
    data::PsDataKey parsed;
    // The order of the tests matters: splitKey fills the parsed key, and the first block entry is
    // taken only once the block is known not to be empty. Keys without a block, such as the master
    // volume's, belong to no part and end here.
    if (!changed->splitKey(key, parsed) || parsed.block.isEmpty() || parsed.block.first() != part_)
        return;
    const uint value = changed->valueByKey(key);
    // The effect sends too: the stage setting's are the part's, whatever its zone's tone brought.
    // The zone's bend ranges as well, which an undo of this part's bend range puts back.
    if (part1234ParameterIds().contains(int(parsed.psId)) || parsed.psId == PATCH_PART_BEND_RANGE
        || toneSendOfPartSend(parsed.psId) || (isZonePart() && isZoneBendRange(parsed.psId))) {
        showRelayedValue(own->key(parsed.psId, partBlock, 0), value);
        return;
    }
    if (parsed.psId != PATCH_PART_TONE_NUM)
        return;
    // This part only: the tone was chosen elsewhere, so the synced parts keep theirs.
    showRelayedValue(own->key(PATCH_PART_TONE_NUM, partBlock, 0), value);
    // A stage setting applied whole (read, loaded, brought back) brings the part's return level
    // and sends after its tone by this same road; a tone written alone leaves them to be read.
    const bool written = !changed->isBeingReplaced();
    int returnLevel = 0;
    if (written) {
        // A failed read ends the update before the resonance check, so a lost connection is not
        // reported a second time from there. The return level then keeps its value and its enabled
        // state.
        if (!readPartValue(PATCH_PART_RESONANCE_RETURN_LEVEL, &returnLevel))
            return;
        showRelayedValue(own->key(PATCH_PART_RESONANCE_RETURN_LEVEL, partBlock, 0), uint(returnLevel));
    }
    ui->resonanceReturnLevel->setEnabled(readResonanceAvailability());
    // Zone parts stop here, as their sends arrive with the zone's tone through the Tone branch
    // above. The other parts have no such branch to rely on and read their sends from the
    // instrument.
    if (!written || part_ <= kLastZonePart)
        return;
    for (const uint psId : {PATCH_PART_CHO_SEND, PATCH_PART_DEL_SEND, PATCH_PART_REV_SEND}) {
        int send = 0;
        // The first failed read ends the loop: sends already shown stay, the remaining ones keep
        // their old values, and the message appears once.
        if (!readPartValue(psId, &send))
            return;
        showRelayedValue(own->key(psId, partBlock, 0), uint(send));
    }
}

} // namespace kub::ted::gui

#include "moc_MixerPartUnitWidget.cpp"
