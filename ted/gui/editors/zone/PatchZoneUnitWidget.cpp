/*
 * Binds the controls of one zone to PS::Patch parameters in the block numbered zone_. User moves
 * pass through setPsDataValue, which converts or corrects a value before it is stored, and
 * reloadWidget makes the opposite conversion when stored values are shown. Hidden combo boxes hold
 * the tone, arpeggio and phrase numbers, while the visible buttons show their names and open the
 * selectors. Changes made in other containers arrive through applyPsDataChanged. Whether the
 * zone's tone resonates is kept as the enabled state of the return level dial. In setupEditor the
 * parts must be registered before the synchronizer is given them.
 */
#include <ted/gui/editors/zone/PatchZoneUnitWidget.h>

#include "ui_PatchZoneUnitWidget.h"

#include <ted/gui/editors/zone/AssignAndPartLists.h>
#include <ted/gui/editors/zone/DataSelectorButtons.h>
#include <ted/gui/editors/zone/PatchZoneWidget.h>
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
#include <ted/data/NoteNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/data/PsWholeSet.h>
#include <ted/gui/framework/controls/EditorPartsComboBox.h>
#include <ted/gui/framework/controls/EditorPartsIlluminatedSwitchButton.h>
#include <ted/gui/framework/converters/FineTune.h>
#include <ted/gui/framework/form/EditorFormDialogs.h>
#include <ted/gui/framework/page/CopyAndPasteUndoBufferItem.h>
#include <ted/gui/framework/page/PartsSyncButton.h>
#include <ted/gui/framework/page/PartsSynchronizer.h>
#include <ted/gui/framework/undo/ChangeAction.h>
#include <ted/gui/framework/undo/UserAction.h>

#include <algorithm>
#include <memory>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::Patch::Id;
using comm::KeyboardCommunicatorTed;
using ped::gui::EditDataSelector;

// Dynamic property holding a switch's position in its group. A switch without it, such as
// wheelEnable, gives an invalid QVariant, which resetAssignedControllers takes as an empty base
// block.
constexpr char kControllerBlockProperty[] = "CTRL_BLOCK";
constexpr int kCentRange = 99;
// The dial shows 1 to 128 while 0 to 127 is stored, so both directions of the conversion must keep
// the same offset of one.
constexpr int kProgramChanges = 128;
constexpr int kMidiChannels = 16;
constexpr int kNameLength = 12;
const QString kPartCopyKey = QStringLiteral("Part");
const QString kPartParameters = QStringLiteral("PATCH_PART_");
// These two texts are the items put in the string table and also what arpggioTargetSelect compares
// against, so both uses must share the same untranslated constants; a text translated in one place
// alone would match neither branch.
const QString kArpeggioTarget = QStringLiteral("Arpeggio");
const QString kPhraseTarget = QStringLiteral("Phrase Seq");

// Stores while the container is busy, for flags set during a reload; restored on every exit.
class WriteThroughScope
{
public:
    explicit WriteThroughScope(data::PsDataContainer *container) : container_(container)
    {
        // The container is dereferenced unchecked and must outlive the scope. The destructor sets
        // the flag to false whatever it was before, so an inner scope would also end an outer one.
        container_->writeThrough = true;
    }
    ~WriteThroughScope() { container_->writeThrough = false; }
    WriteThroughScope(const WriteThroughScope &) = delete;
    WriteThroughScope &operator=(const WriteThroughScope &) = delete;

private:
    data::PsDataContainer *container_;
};

// The parameters the zone mirrors from other pages' part values (the effect sends included, which
// the Mixer edits too); the part's bend range is not.
bool isRelayedPartParameter(uint psId)
{
    // The ids in part1234ParameterIds() are compared as int, hence the cast. toneSendOfPartSend
    // has a value for the part's effect sends, which lets them through without naming them here.
    return part1234ParameterIds().contains(int(psId)) || psId == PATCH_ETC_ZONE_BENDRANGE_HI
        || psId == PATCH_ETC_ZONE_BENDRANGE_LOW || toneSendOfPartSend(psId);
}

} // namespace

// The parent is kept in zonePage_ besides being passed to the base, because a Qt layout or
// container may reparent the widget later, and parentWidget() would then no longer be the zone
// page.
PatchZoneUnitWidget::PatchZoneUnitWidget(int zone, QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::PatchZoneUnitWidget), zonePage_(parent), zone_(zone)
{
    ui->setupUi(this);
    checkedConnect(ui->target, SIGNAL(psDataChangeRequired(QString)), this, SLOT(arpggioTargetSelect(QString)));
    // The hidden boxes stay the registered parts that hold the numbers; the buttons of the same
    // names carry the readable text. Removing a box would leave its button with nothing to show or
    // set.
    ui->toneNum->hide();
    ui->arpNumCombo->hide();
    ui->phraseNumCombo->hide();
    // Numbers and note names line up in a fixed-pitch face.
    QFont font(QStringLiteral("MS Gothic"));
    // If the named family is not installed, the hint makes Qt look for another typewriter face, so
    // the columns still line up.
    font.setStyleHint(QFont::TypeWriter, QFont::PreferDefault);
    ui->arpNumButton->setFont(font);
    ui->phraseNumButton->setFont(font);
    ui->toneNumButton->setFont(font);
    ui->mixerKeyRangeLow->applyFont(font);
    ui->mixerKeyRangeHi->applyFont(font);
    ui->orgKey->applyFont(font);
}

PatchZoneUnitWidget::~PatchZoneUnitWidget()
{
    // The Ui object is a plain struct and not a QObject, so Qt's parent ownership does not delete
    // it. The widgets it points to are children of this widget and go with it.
    delete ui;
}

int PatchZoneUnitWidget::category() const
{
    return PS::Patch;
}

PatchZoneWidget *PatchZoneUnitWidget::zonePage() const
{
    // Gives null when the parent is some other widget, so callers test the result before using it.
    return qobject_cast<PatchZoneWidget *>(zonePage_);
}

void PatchZoneUnitWidget::reloadLists()
{
    auto &table = data::PsItemStringTable::instance();
    table.addItems(PS::Patch, PATCH_ETC_ZONE_ARPEGGIO_TARGET, {kArpeggioTarget, kPhraseTarget});
    table.addItems(PS::Patch, PATCH_ETC_ZONE_PROGBANK_MIDI_OUT, {tr("Off"), tr("Prg"), tr("Bank")});
    table.addItems(PS::Patch, PATCH_ETC_ZONE_KEYRANGE_LOW, data::noteNames());
    table.addItems(PS::Patch, PATCH_ETC_ZONE_KEYRANGE_HI, data::noteNames());
    table.addItems(PS::Patch, PATCH_ETC_ZONE_ARPEGGIO_ORIGINAL_KEY, data::noteNames() << tr("Fix"));
    // Builds the sixteen texts "1" to "16"; a channel's position in the list is therefore one less
    // than the number shown, channel 10 standing at position 9.
    QStringList channels;
    for (int channel = 1; channel <= kMidiChannels; ++channel)
        channels << QString::number(channel);
    table.addItems(PS::Patch, PATCH_ETC_MIDI_OUTCH, channels);
}

void PatchZoneUnitWidget::setupEditor()
{
    const BlockNumber block{quint16(zone_)};
    // Pairs each control with its parameter. All of them share the zone's block and value index 0,
    // so a new control needs one row here plus, if it shows something other than the stored value,
    // a conversion in both setPsDataValue and reloadWidget.
    const std::pair<EditorPartsMixin *, uint> bindings[] = {
        {ui->zoneEnable, PATCH_ETC_ZONE_ZONE_ENABLE},
        {ui->toneNum, PATCH_PART_TONE_NUM},
        {ui->mixerVol, PATCH_PART_VOLUME},
        {ui->mixerKeyRangeLow, PATCH_ETC_ZONE_KEYRANGE_LOW},
        {ui->mixerKeyRangeHi, PATCH_ETC_ZONE_KEYRANGE_HI},
        {ui->mixerPan, PATCH_PART_PAN},
        {ui->mixerCoarseTune, PATCH_PART_COARSE_TUNE},
        {ui->mixerRevSend, PATCH_PART_REV_SEND},
        {ui->mixerChoSend, PATCH_PART_CHO_SEND},
        {ui->mixerDelSend, PATCH_PART_DEL_SEND},
        {ui->mixerVeloRangeLow, PATCH_ETC_ZONE_VELRANGE_LOW},
        {ui->mixerVeloRangeHi, PATCH_ETC_ZONE_VELRANGE_HI},
        {ui->mixerBendRangeDown, PATCH_ETC_ZONE_BENDRANGE_LOW},
        {ui->mixerBendRangeUp, PATCH_ETC_ZONE_BENDRANGE_HI},
        {ui->mixerResoEnable, PATCH_PART_RESONANCE_ENABLE},
        {ui->mixerResoRetLev, PATCH_PART_RESONANCE_RETURN_LEVEL},
        {ui->knob1Enable, PATCH_ETC_ZONE_KNOB1_ENABLE},
        {ui->knob2Enable, PATCH_ETC_ZONE_KNOB2_ENABLE},
        {ui->knob3Enable, PATCH_ETC_ZONE_KNOB3_ENABLE},
        {ui->knob4Enable, PATCH_ETC_ZONE_KNOB4_ENABLE},
        {ui->sli1Enable, PATCH_ETC_ZONE_SLIDER1_ENABLE},
        {ui->sli2Enable, PATCH_ETC_ZONE_SLIDER2_ENABLE},
        {ui->sli3Enable, PATCH_ETC_ZONE_SLIDER3_ENABLE},
        {ui->sli4Enable, PATCH_ETC_ZONE_SLIDER4_ENABLE},
        {ui->sli5Enable, PATCH_ETC_ZONE_SLIDER5_ENABLE},
        {ui->sli6Enable, PATCH_ETC_ZONE_SLIDER6_ENABLE},
        {ui->wheelEnable, PATCH_ETC_ZONE_WHEEL_ENABLE},
        {ui->benderEnable, PATCH_ETC_ZONE_BENDER_ENABLE},
        {ui->pedal1Enable, PATCH_ETC_ZONE_PEDAL1_ENABLE},
        {ui->pedal2Enable, PATCH_ETC_ZONE_PEDAL2_ENABLE},
        {ui->arpEnable, PATCH_ETC_ZONE_ARPEGGIO_ENABLE},
        {ui->target, PATCH_ETC_ZONE_ARPEGGIO_TARGET},
        {ui->arpNumCombo, PATCH_ETC_ZONE_ARPEGGIO_ARP_NUMBER},
        {ui->phraseNumCombo, PATCH_ETC_ZONE_ARPEGGIO_PHRASE_NUMBER},
        {ui->orgKey, PATCH_ETC_ZONE_ARPEGGIO_ORIGINAL_KEY},
        {ui->midiTranspose, PATCH_ETC_ZONE_TRANSPOSE},
        {ui->midiOctShift, PATCH_ETC_ZONE_OCTAVESHIFT},
        {ui->midiOutCh, PATCH_ETC_MIDI_OUTCH},
        {ui->midiGenOut, PATCH_ETC_MIDI_GENOUT},
        {ui->midiMidiOut, PATCH_ETC_MIDI_MIDIOUT},
        {ui->midiUSBOut, PATCH_ETC_MIDI_USBOUT},
        {ui->BankMSB, PATCH_ETC_ZONE_PROGBANK_BANK_MSB},
        {ui->BankLSB, PATCH_ETC_ZONE_PROGBANK_BANK_LSB},
        {ui->progBankOut, PATCH_ETC_ZONE_PROGBANK_MIDI_OUT},
        {ui->mixerFineTune, PATCH_PART_FINE_TUNE},
        {ui->ProgChange, PATCH_ETC_ZONE_PROGBANK_PROGRAM_CHANGE},
    };
    for (const auto &[part, psId] : bindings)
        registerParts(part, psId, block, 0);

    {
        // The dials show cents and 1..128 in place of the stored values; resetting their ranges
        // writes nothing.
        data::PsDataContainer::BusyScope busy(psDataContainer());
        ui->mixerFineTune->setRange(-kCentRange, kCentRange);
        ui->mixerFineTune->setCenterValue(0);
        ui->mixerFineTune->setValue(0);
        ui->mixerFineTune->updateDragStep();
        ui->ProgChange->setRange(1, kProgramChanges);
        ui->ProgChange->setCenterValue(0);
        ui->ProgChange->setValue(1);
        ui->ProgChange->updateDragStep();
    }

    // zone_ counts from 0 and the title from 1, so zone_ 0 reads "Zone 1". The copy and paste menu
    // entries reuse this text.
    const QString title = tr("Zone %1").arg(zone_ + 1);
    ui->zoneGroupBox->setTitle(title);

    // Without a synchronizer no button is made and syncButton_ stays null, which
    // setSyncButtonState allows for. The group is the zone number as text, and parts() is handed
    // over here because the loop above has filled it by now.
    if (PartsSynchronizer *synchronizer = partsSynchronizer()) {
        const QString group = QString::number(zone_);
        syncButton_ = new PartsSyncButton(synchronizer, group, this);
        synchronizer->addController(syncButton_);
        ui->syncButtonBase->layout()->addWidget(syncButton_);
        synchronizer->registerParts(parts(), group);
        syncButton_->setState(true);
    }

    // The slots are passed by their text, so renaming copyCurrentPart or pasteCurrentPart has to
    // be done here too; the compiler would not notice a mismatch.
    addContextAction(tr("Copy %1").arg(title), SLOT(copyCurrentPart()), this);
    addContextAction(tr("Paste %1").arg(title), SLOT(pasteCurrentPart()), this);

    checkedConnect(ui->toneNumButton, SIGNAL(clicked()), this, SLOT(onToneSelectClick()));
    // The index signal: the box's text also changes while a user types into it.
    connect(ui->toneNum, &QComboBox::currentIndexChanged, this,
            [this](int) { onToneComboBoxIndexChanged(ui->toneNum->currentText()); });
    // Qt matches these signatures as text, so the argument types are written with the same full
    // namespaces as in the slot's declaration. A shortened type name would make the connection
    // fail at run time.
    checkedConnect(psDataContainer(),
                   SIGNAL(changed(kub::skpr::sysex::PS::Category,uint,kub::skpr::sysex::BlockNumber,uint)), this,
                   SLOT(onChangedPsData(kub::skpr::sysex::PS::Category,uint,kub::skpr::sysex::BlockNumber,uint)));

    markControllerBlocks();

    const QString selectorStyle = partsStyleSheet(QStringLiteral("QToolButton"));
    ui->toneNumButton->setStyleSheet(selectorStyle);
    ui->arpNumButton->setStyleSheet(selectorStyle);
    ui->phraseNumButton->setStyleSheet(selectorStyle);

    ui->toneNum->category = PS::Tone;
    // The zone's tone written, the same one too, is recalled with its Work edits gone.
    ui->toneNum->writeRecalls = true;
    ui->toneNum->connectPsFileSpecified(this, SIGNAL(otherEditorRequired(int,QString)));

    // Enabled by a resonance check that finds the zone's tone resonating.
    ui->mixerResoRetLev->setEnabled(false);
}

// Numbers the switches from 0 within their own group: knob3Enable gets 2 and pedal2Enable gets 1.
// The wheel and bender switches are left out, as they belong to no numbered group.
void PatchZoneUnitWidget::markControllerBlocks()
{
    const QList<QList<QWidget *>> groups{
        {ui->knob1Enable, ui->knob2Enable, ui->knob3Enable, ui->knob4Enable},
        {ui->sli1Enable, ui->sli2Enable, ui->sli3Enable, ui->sli4Enable, ui->sli5Enable, ui->sli6Enable},
        {ui->pedal1Enable, ui->pedal2Enable}};
    // Parallel to groups by index: knobs, sliders, pedals. Changing the order of one list without
    // the other would file switches under the wrong assignment parameter.
    QSet<QWidget *> *sets[] = {&knobSwitches_, &sliderSwitches_, &pedalSwitches_};
    for (int g = 0; g < groups.size(); ++g) {
        for (int i = 0; i < groups[g].size(); ++i) {
            groups[g][i]->setProperty(kControllerBlockProperty, QVariant(i));
            sets[g]->insert(groups[g][i]);
        }
    }
}

// Ordering --------------------------------------------------------------------------------------

// A move that would invert a range is set back before anything is written: the corrected control
// reports again and only its value is stored and sent, so the set and the instrument never hold
// an inverted range and the move is one undo step. Keys may meet; velocities stay apart.
bool PatchZoneUnitWidget::keepsRangeOrder(QWidget *moved)
{
    // The last argument lets both boxes stand on the same key, unlike the velocity dials below,
    // which need a difference of at least one.
    if (moved == ui->mixerKeyRangeLow || moved == ui->mixerKeyRangeHi)
        return EditorPartsComboBox::keepRangeOrder(static_cast<QComboBox *>(moved), ui->mixerKeyRangeLow,
                                                   ui->mixerKeyRangeHi, true);
    if (moved != ui->mixerVeloRangeLow && moved != ui->mixerVeloRangeHi)
        return false;
    // With the high dial at 70 and the low one moved to 80, the low dial is set to 69 and the
    // result is true, so the caller drops the write of 80. The corrected dial then reports 69,
    // which passes the test below and is stored.
    const int low = ui->mixerVeloRangeLow->value();
    const int high = ui->mixerVeloRangeHi->value();
    if (low < high)
        return false;
    // At the dial's end there is no room to set it back: the move is written as it stands.
    if (moved == ui->mixerVeloRangeLow)
        ui->mixerVeloRangeLow->setValue(high - 1);
    else
        ui->mixerVeloRangeHi->setValue(low + 1);
    // Compares with the values read at the start, so true means that a dial really moved and a new
    // report follows. If both dials stand at their minimum, setting the low one lower changes
    // nothing, the result is false, and the caller goes on to write; answering true there would
    // lose the move.
    return ui->mixerVeloRangeLow->value() != low || ui->mixerVeloRangeHi->value() != high;
}

// setupUi connects the on_object_signal slots by name, here and further down. Renaming the widget
// or the slot breaks the link with no compile error.
void PatchZoneUnitWidget::on_mixerKeyRangeLow_currentIndexChanged(int)
{
    if (PatchZoneWidget *page = zonePage())
        page->refreshKeyWidget();
}

void PatchZoneUnitWidget::on_mixerKeyRangeHi_currentIndexChanged(int)
{
    if (PatchZoneWidget *page = zonePage())
        page->refreshKeyWidget();
}

// The enable switch has no index signal like the key boxes, so its click is what refreshes the
// keyboard display on the page.
void PatchZoneUnitWidget::on_zoneEnable_clicked()
{
    if (PatchZoneWidget *page = zonePage())
        page->refreshKeyWidget();
}

void PatchZoneUnitWidget::setKeyRange(int low, int high)
{
    ui->mixerKeyRangeLow->setCurrentIndex(low);
    ui->mixerKeyRangeHi->setCurrentIndex(high);
}

// Both pointers are written without a test and must not be null. The results are box positions, in
// the order of the note names loaded by reloadLists.
void PatchZoneUnitWidget::keyRange(int *low, int *high) const
{
    *low = ui->mixerKeyRangeLow->currentIndex();
    *high = ui->mixerKeyRangeHi->currentIndex();
}

bool PatchZoneUnitWidget::isZoneEnabled() const
{
    return ui->zoneEnable->state();
}

bool PatchZoneUnitWidget::isResonanceReturnLevelEnabled() const
{
    // The dial's enabled state is the record of the last resonance check; no separate flag exists.
    // Qt also reports a widget as disabled while one of its ancestors is, so the answer is false
    // then too.
    return ui->mixerResoRetLev->isEnabled();
}

void PatchZoneUnitWidget::setSyncButtonState(bool b)
{
    if (syncButton_)
        syncButton_->setState(b);
}

// Values -----------------------------------------------------------------------------------------

void PatchZoneUnitWidget::setPsDataValue(QWidget *partWidget, const QString &value)
{
    data::PsDataContainer *container = psDataContainer();
    // The incoming text holds what the dial shows, in cents, so it is passed over and the stored
    // value is worked out from the dial itself.
    if (partWidget == ui->mixerFineTune) {
        ui->mixerFineTune->setValueToPsData(container,
                                            QString::number(CentToFineTuneValue(ui->mixerFineTune->value())));
        return;
    }
    if (partWidget == ui->ProgChange) {
        // The reverse of the step in reloadWidget: 1 on the dial is stored as 0, and 128 as 127.
        ui->ProgChange->setValueToPsData(container, QString::number(ui->ProgChange->value() - 1));
        return;
    }
    // True means a range control was just set back and will report again, so this out-of-order
    // value must be neither stored nor followed by anything below.
    if (keepsRangeOrder(partWidget))
        return;
    // The part's bend range is derived from both of the zone's.
    const bool zoneRange = partWidget == ui->mixerBendRangeDown || partWidget == ui->mixerBendRangeUp;
    // This has to come before the base write: that write changes one of the zone's two values and
    // the derived store further down changes the part's, so all three keys are taken while they
    // still hold the old texts.
    if (zoneRange && container) {
        const BlockNumber zone{quint16(zone_)};
        takeHeldKeys({container->key(PATCH_PART_BEND_RANGE, zone, 0), container->key(PATCH_ETC_ZONE_BENDRANGE_HI, zone, 0),
                      container->key(PATCH_ETC_ZONE_BENDRANGE_LOW, zone, 0)});
    }
    // The zone's own value is written first; the messages below then act on an instrument that
    // already has the new switch state.
    EditorWidgetBase::setPsDataValue(partWidget, value);

    KeyboardCommunicatorTed *communicator = KeyboardCommunicatorTed::instance();
    if (partWidget == ui->midiGenOut) {
        // Switching the generator on needs nothing beyond the write. Switching it off also
        // silences the zone, so that notes already sounding do not hang on, and then refreshes the
        // Work tone's portamento.
        if (ui->midiGenOut->isOff()) {
            communicator->sendAllSoundOff(zone_);
            data::PsRefreshWorkTonePortamento(zone_);
        }
    } else if (zoneRange) {
        // The part's bend range follows the zone's larger one; the instrument derives it itself.
        const int larger = qMax(ui->mixerBendRangeDown->value(), ui->mixerBendRangeUp->value());
        // With bend down at 2 and bend up at 12, the part's range becomes 12; lowering up to 1
        // afterwards makes it 2. Both dials are read again each time, so it does not matter which
        // one moved.
        const BlockNumber part{quint16(zone_)};
        storeDerivedValue(container->itemString(PS::Patch, PATCH_PART_BEND_RANGE, uint(larger), part, 0),
                          PATCH_PART_BEND_RANGE, part, 0, DerivedUndo::Store);
    } else if (knobSwitches_.contains(partWidget) || sliderSwitches_.contains(partWidget)
               || pedalSwitches_.contains(partWidget) || partWidget == ui->wheelEnable) {
        // The cast relies on markControllerBlocks putting nothing but illuminated switch buttons
        // into the sets, and on wheelEnable being one. Any other widget type added there would
        // make this undefined behaviour.
        if (static_cast<EditorPartsIlluminatedSwitchButton *>(partWidget)->isOff())
            resetAssignedControllers(partWidget);
    } else if (partWidget == ui->benderEnable) {
        // The bender has no assignable parameter to look up, so it goes straight to a pitch bend
        // message and bypasses resetAssignedControllers. The first number of its block is the zone
        // it was registered with in setupEditor.
        if (ui->benderEnable->isOff())
            communicator->sendPitchBend(partPsBlock(ui->benderEnable).value(0), -1, -1);
    }
}

// Asks the instrument which controllers the switch's slots are assigned to, then resets those on
// this zone. The wheel's parameter is the starting choice, and membership in one of the three sets
// replaces it.
void PatchZoneUnitWidget::resetAssignedControllers(QWidget *switchWidget)
{
    // Each group's assignment parameter and slot count; the switch's position in its group is
    // the assignment's first block number (the wheel has a single assignment block).
    uint psId = PATCH_ETC_MODULATION_ASSIGNABLE_PARAM;
    // Knobs, sliders and the wheel have two assignment slots; the pedal branch lowers the count to
    // one, since a read of a second slot would ask for a block a pedal does not have.
    int slotCount = 2;
    if (knobSwitches_.contains(switchWidget)) {
        psId = PATCH_ETC_KNOB_ASSIGNABLE_PARAM;
    } else if (sliderSwitches_.contains(switchWidget)) {
        psId = PATCH_ETC_SLIDER_ASSIGNABLE_PARAM;
    } else if (pedalSwitches_.contains(switchWidget)) {
        psId = PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_PARAM;
        slotCount = 1;
    }
    BlockNumber base;
    // sli4Enable carries 3, so its slots are read from blocks {3, 0} and {3, 1}. The wheel carries
    // nothing, so its base stays empty and the blocks are {0} and {1}.
    const QVariant controllerBlock = switchWidget->property(kControllerBlockProperty);
    if (controllerBlock.isValid())
        base << quint16(controllerBlock.toInt());
    KeyboardCommunicatorTed *communicator = KeyboardCommunicatorTed::instance();
    for (int slot = 0; slot < slotCount; ++slot) {
        bool ok = false;
        // The slot number is appended to a copy of base. Appending to base itself would make the
        // second read of a slider at position 3 ask for {3, 0, 1}.
        const int assigned = communicator->requestParameterValue(PS::Patch, int(psId), 0, 0,
                                                                 BlockNumber(base) << quint16(slot), PS::Work, &ok);
        // A read without an answer ends the whole loop, so the remaining slot is not asked for; a
        // controller reset in an earlier pass stays reset.
        if (!ok)
            return;
        // An assignment v stands for control change v - 1.
        communicator->resetController(zone_, assigned - 1);
    }
}

void PatchZoneUnitWidget::reloadWidget(EditorPartsMixin *part)
{
    // Undoes the conversion of setPsDataValue. The base reload is skipped for these two dials
    // because it would show the stored number in place of cents or a program number from 1.
    if (part == ui->mixerFineTune) {
        ui->mixerFineTune->setValue(FineTuneValueToCent(partValueOrDefault(part).toInt()));
        return;
    }
    if (part == ui->ProgChange) {
        ui->ProgChange->setValue(partValueOrDefault(part).toInt() + 1);
        return;
    }
    if (PatchZoneWidget *page = zonePage())
        page->refreshKeyWidget();
    EditorWidgetBase::reloadWidget(part);
}

QList<EditorPartsMixin *> PatchZoneUnitWidget::relatedParts(EditorPartsMixin *part)
{
    QList<EditorPartsMixin *> related = EditorWidgetBase::relatedParts(part);
    // Choosing a tone also changes these four values, so undoing the tone number alone would leave
    // the new tone's sends beside the old tone.
    if (part == ui->toneNum)
        related << ui->mixerRevSend << ui->mixerChoSend << ui->mixerDelSend << ui->mixerResoRetLev;
    return related;
}

void PatchZoneUnitWidget::reloadAllParts()
{
    // The base reload comes first so that the flags below are set over whatever it loaded, not
    // overwritten by it.
    EditorWidgetBase::reloadAllParts();
    data::PsDataContainer *container = psDataContainer();
    if (!container)
        return;
    // Must stay alive until the end of the method, as both setValue calls below depend on it.
    WriteThroughScope stored(container);
    const BlockNumber block{quint16(zone_)};
    container->setValue(1, PATCH_ETC_ZONE_TONEDATA_SAVED, block, 0, false);
    const skpr::data::KeyboardInfo *model = skpr::data::currentKeyboardInfo;
    // A null model counts as one that does not keep the flag, so the arpeggio flag is cleared when
    // no keyboard is known.
    if (!model || !model->keepsZoneArpeggioSavedFlag())
        container->setValue(0, PATCH_ETC_ZONE_ARPDATA_SAVED, block, 0, false);
}

// Copy and paste ---------------------------------------------------------------------------------

void PatchZoneUnitWidget::copyCurrentPart()
{
    const ChangeAction copy;
    // A copy that fails leaves before the reordering, so the list stored below is not rebuilt from
    // an older copy.
    if (!copyBlockData({quint16(zone_)}, kPartParameters, kPartCopyKey))
        return;
    // The tone leads: a tone written to a part brings its own sends, so the part's other values,
    // its sends among them, follow it and stay what was copied (and an undo, which writes them in
    // the same order, puts the old sends back over the old tone's).
    EditorClipboard::Items items = clipboard().items(kPartCopyKey);
    data::PsDataContainer *container = psDataContainer();
    // The partition is stable, so only the tone changes place: volume, reverb send, tone, pan
    // becomes tone, volume, reverb send, pan. The reordered list then replaces the one
    // copyBlockData left under the same key.
    std::stable_partition(items.begin(), items.end(), [container](const QPair<QString, QString> &item) {
        return container->parameterIdOfKey(item.first) == PATCH_PART_TONE_NUM;
    });
    clipboard().store(kPartCopyKey, items);
}

// Looks for the tone entry among the copied items and judges it for this zone, not for the one it
// was copied from. A copy without a tone falls out of the loop and answers true.
bool PatchZoneUnitWidget::takesCopiedTone()
{
    data::PsDataContainer *container = psDataContainer();
    for (const auto &[key, text] : clipboard().items(kPartCopyKey)) {
        if (container->parameterIdOfKey(key) != PATCH_PART_TONE_NUM)
            continue;
        const int toneNumber = int(container->valueFromStringByKey(text, key));
        if (zoneTakesTone(toneNumber, uint(zone_)))
            return true;
        int category = PS::NoCategory;
        bool preset = false;
        int index = 0;
        // Splits the tone number into category, bank and index; the message needs just the
        // category, to tell a drum kit from a layer tone.
        skpr::data::ToneAreaSwitchInfo::toneNumberToArea(toneNumber, &category, &preset, &index);
        // QString::arg replaces every place of the lowest marker at once, so the zone number fills
        // both %1 and the second arg fills %2. For zone_ 1 with a kit the text names Zone 2, a
        // drum kit and the Tone Z2 tab.
        skpr::gui::MessageDialog::showCaution(tr("Not pasted: Zone %1 cannot take a %2, as the Tone Z%1 tab cannot show one.")
                                                  .arg(zone_ + 1)
                                                  .arg(category == PS::Drum ? tr("drum kit") : tr("layer tone")));
        return false;
    }
    return true;
}

void PatchZoneUnitWidget::pasteCurrentPart()
{
    // A tone the zone's tab cannot show would leave the tab apart from what the zone plays, and
    // a later send of the tab would write its tone's data under the pasted tone's number.
    if (!takesCopiedTone())
        return;
    const ChangeAction change;
    // Asked after the tone check, so a paste that is refused anyway does not get this far, and
    // before anything is written, so a no leaves the zone as it was.
    if (!mayChangePage())
        return;
    const UserAction user(undoBuffer());
    // The texts the paste replaces, taken before it writes anything: the pasted tone, read on its
    // tab, shows its own sends in the zone before the copied ones are written.
    data::PsDataContainer *container = psDataContainer();
    const BlockNumber block{quint16(zone_)};
    takeHeldBlockKeys(block, kPartCopyKey);
    QHash<QString, QString> replaced;
    // The copied keys name the source zone, so they are first turned into keys of this zone's
    // block. Reading under the original keys would save the source's values as the ones to bring
    // back.
    for (const auto &item : clipboard().items(kPartCopyKey)) {
        const QString key = EditorClipboard::keyInBlock(item.first, block);
        replaced.insert(key, container->valueStringByKey(key));
    }
    // Swaps the old texts that pasteBlockData noted during the writing for those read beforehand.
    // A key absent from the hash keeps the text it came with.
    QList<PastedValue> pasted = pasteBlockData(block, kPartCopyKey);
    for (PastedValue &value : pasted)
        value.oldText = replaced.value(value.key, value.oldText);
    // A paste that wrote nothing adds no undo entry, which would otherwise be a step that changes
    // nothing. The reload below runs in either case.
    if (!pasted.isEmpty())
        appendUndoBufferItem(CopyAndPasteUndoBufferItem(this, pasted));
    reloadAllParts();
}

// Selections -------------------------------------------------------------------------------------

int PatchZoneUnitWidget::toneNumber(const QString &text)
{
    // Converts a text of the tone box into its number by the rules of the box's own parameter key.
    return int(psDataContainer()->valueFromStringByKey(text, psDataKey(ui->toneNum)));
}

void PatchZoneUnitWidget::onToneSelectClick()
{
    const std::optional<EditDataSelector::Selection> chosen =
        selectToneForZone(toneNumber(ui->toneNum->currentText()), zone_);
    // Leaves when the selector was closed without a choice or when bulk dumps are not enabled,
    // with the current tone untouched.
    if (!chosen || !isBulkDumpEnabled())
        return;
    onSelectTone(chosen->memType == PS::Preset, PS::Category(chosen->category), chosen->number, chosen->name);
}

// The name is left unnamed because it is not needed: the index change below makes
// onToneComboBoxIndexChanged look up the button's text from the number.
void PatchZoneUnitWidget::onSelectTone(bool preset, kub::skpr::sysex::PS::Category category, int number, QString)
{
    if (number < 0)
        return;
    const int toneNumber = toneNumberOfSelection(preset, category, number, zone_);
    // The window lives until the method returns, so it stays up while the index change and
    // everything it sets off directly are being handled.
    skpr::gui::WaitingNotifierWindow waiting;
    waiting.showIfPermitted();
    ui->toneNum->setCurrentIndex(toneNumber);
}

void PatchZoneUnitWidget::onToneComboBoxIndexChanged(QString text)
{
    // A combo box without a current item has index -1, as when its list is emptied; the button
    // then keeps its last text, since there is no tone to name.
    if (ui->toneNum->currentIndex() < 0)
        return;
    const QPair<QString, QString> labelAndName = toneDisplayNameForZone(toneNumber(text), zone_);
    ui->toneNumButton->setText(labelAndName.first + QLatin1Char('\n') + labelAndName.second);
}

void PatchZoneUnitWidget::setToneNameSecondLine(const QString &name)
{
    // value(0) copes with a text that has no line break, taking all of it as the first line. Only
    // what follows the break is replaced, so the tone's label stays.
    const QString firstLine = ui->toneNumButton->text().split(QLatin1Char('\n')).value(0);
    ui->toneNumButton->setText(firstLine + QLatin1Char('\n') + name);
}

void PatchZoneUnitWidget::on_arpNumButton_clicked()
{
    // The selector writes its choice into the hidden box; the box's index signal then updates the
    // button through the slot below.
    selectDataForComboBox(PS::ArpeggioDir, ui->arpNumCombo);
}

void PatchZoneUnitWidget::on_phraseNumButton_clicked()
{
    selectDataForComboBox(PS::PhraseDir, ui->phraseNumCombo);
}

void PatchZoneUnitWidget::on_arpNumCombo_currentIndexChanged(int index)
{
    updateSelectorButtonText(index, PS::ArpeggioDir, ui->arpNumButton);
}

void PatchZoneUnitWidget::on_phraseNumCombo_currentIndexChanged(int index)
{
    updateSelectorButtonText(index, PS::PhraseDir, ui->phraseNumButton);
}

void PatchZoneUnitWidget::arpggioTargetSelect(QString index)
{
    // The original key matters just for a phrase, so it is shown and hidden along with the phrase
    // number. A text that matches neither target leaves the groups as they are.
    if (index == kArpeggioTarget) {
        ui->groupPhraseNum->hide();
        ui->groupOrgKey->hide();
        ui->groupArpggio->show();
    } else if (index == kPhraseTarget) {
        ui->groupArpggio->hide();
        ui->groupPhraseNum->show();
        ui->groupOrgKey->show();
    }
}

// Resonance and relays ---------------------------------------------------------------------------

bool PatchZoneUnitWidget::readResonanceAvailability()
{
    using enum skpr::sysex::PsParam::Tone::Id;
    // A Tone parameter is addressed with the zone as the number and an empty block, whereas the
    // Patch reads in this class put the zone in the block. Mixing up the two would ask for another
    // zone's data.
    KeyboardCommunicatorTed *communicator = KeyboardCommunicatorTed::instance();
    bool stringOk = false;
    const int string = communicator->requestParameterValue(PS::Tone, TONE_TONE_ACOUSTIC_SIM_STRING_RESO_ENABLE, 0,
                                                           zone_, {}, PS::Work, &stringOk);
    bool damperOk = false;
    // The damper is not asked for once the string read has failed, so a lost connection costs one
    // unanswered read and one message, not two.
    const int damper = stringOk ? communicator->requestParameterValue(PS::Tone, TONE_TONE_ACOUSTIC_SIM_DAMPER_RESO_ENABLE,
                                                                      0, zone_, {}, PS::Work, &damperOk)
                                : 0;
    if (!stringOk || !damperOk) {
        skpr::gui::MessageDialog::requestCommunicationError();
        return false;
    }
    return string != 0 || damper != 0;
}

void PatchZoneUnitWidget::showToneResonance(bool resonates, std::optional<uint> returnLevel)
{
    // An empty level means that nothing was read and leaves the dial's value alone; the enabled
    // state below is set in both cases.
    if (returnLevel)
        showReadValue(data::PsDataContainer::makeKey(PS::Patch, PATCH_PART_RESONANCE_RETURN_LEVEL, {quint16(zone_)}, 0),
                      *returnLevel);
    ui->mixerResoRetLev->setEnabled(resonates);
}

void PatchZoneUnitWidget::onChangedPsData(kub::skpr::sysex::PS::Category category, uint psId,
                                          kub::skpr::sysex::BlockNumber block, uint)
{
    // Only the zone's own tone decides whether it resonates; a stage setting applied whole
    // announces every zone's tone, each once.
    if (category == PS::Patch && psId == PATCH_PART_TONE_NUM && !block.isEmpty() && block.first() == zone_)
        ui->mixerResoRetLev->setEnabled(readResonanceAvailability());
}

void PatchZoneUnitWidget::applyPsDataChanged(data::PsDataContainer *changed, const QString &key)
{
    data::PsDataContainer *own = psDataContainer();
    if (!changed || !own)
        return;
    const BlockNumber zoneBlock{quint16(zone_)};
    // For a Tone container the zone is its number, while for a Patch container it is the first
    // block number, so the two kinds are filtered differently.
    if (changed->category() == PS::Tone) {
        if (changed->number != zone_)
            return;
        using enum skpr::sysex::PsParam::Tone::Id;
        const uint psId = changed->parameterIdOfKey(key);
        if (psId == TONE_TONE_NAME) {
            // The name is stored one character per value index and is gathered whole even though
            // the key announces a single character. Trimming drops the padding, so a five-letter
            // name shows without seven trailing spaces.
            QString name;
            for (int i = 0; i < kNameLength; ++i)
                name += QChar(changed->value(TONE_TONE_NAME, {}, uint(i)));
            setToneNameSecondLine(name.trimmed());
            return;
        }
        // The zone's tone and its part play one send: whatever the tone brings, loaded or
        // written, is the part's too. The user's edit on the tone tab is an edit of the stage
        // setting.
        if (const std::optional<uint> target = partSendOfToneSend(psId))
            relayValue(own->key(*target, zoneBlock, 0), changed->valueByKey(key));
        return;
    }
    if (changed->category() != PS::Patch)
        return;
    data::PsDataKey parsed;
    // Skips keys that cannot be split, parameters without a block, and other zones; the empty test
    // has to come before first(), which must not be called on an empty list.
    if (!changed->splitKey(key, parsed) || parsed.block.isEmpty() || parsed.block.first() != zone_)
        return;
    const uint value = changed->valueByKey(key);
    if (isRelayedPartParameter(parsed.psId)) {
        // The key is rebuilt from this unit's own container with the zone's block, because the one
        // received belongs to the container that changed.
        showRelayedValue(own->key(parsed.psId, zoneBlock, 0), value);
    } else if (parsed.psId == PATCH_PART_TONE_NUM) {
        // This zone only: the tone was chosen elsewhere, so the synced zones keep theirs.
        showRelayedValue(own->key(PATCH_PART_TONE_NUM, zoneBlock, 0), value);
        // A stage setting applied whole (read, loaded, brought back) brings the return level
        // after the tone by this same road; a tone written alone leaves it to be read.
        if (!changed->isBeingReplaced()) {
            // If this read gets no answer, the return level shown stays as it was, and the
            // resonance check below still runs.
            bool ok = false;
            const int returnLevel = KeyboardCommunicatorTed::instance()->requestParameterValue(
                PS::Patch, PATCH_PART_RESONANCE_RETURN_LEVEL, 0, 0, zoneBlock, PS::Work, &ok);
            if (ok)
                showRelayedValue(own->key(PATCH_PART_RESONANCE_RETURN_LEVEL, zoneBlock, 0), uint(returnLevel));
        }
        // Run for a tone written alone and for a whole setting alike, as a new tone may resonate
        // where the old one did not.
        ui->mixerResoRetLev->setEnabled(readResonanceAvailability());
    }
}

} // namespace kub::ted::gui

#include "moc_PatchZoneUnitWidget.cpp"
