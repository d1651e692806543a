/*
 * Binds the keyboard settings to their page and handles those that are stored as single bits of a
 * shared word. The switches of a word are registered under one parameter and listed with their bit
 * numbers, so that a reload can split the word among them and a change to one of them rebuilds the
 * word from the whole list. setupEditor has to fill these lists before a reload or a write can use
 * them. Some writes also have follow-ups: local control, the pedal filters and transpose each
 * trigger a further step once their own value is written.
 */
#include <ted/gui/editors/patch/SpecEditorWidget.h>

#include "ui_SpecEditorWidget.h"

#include <sk/source/comm/KeyboardCommunicatorTed.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/data/PsWholeSet.h>
#include <ted/gui/framework/controls/EditorPartsIlluminatedSwitchButton.h>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::Spec::Id;

constexpr int kChannels = 16;
// Bits 7 and 8 of the patch filter word have no visible switch. Hidden switches hold them, and the
// pedal filter boxes set those.
constexpr int kPedal1FilterBit = 7;
constexpr int kPedal2FilterBit = 8;

QStringList numberedFrom1(int count)
{
    QStringList items;
    for (int i = 1; i <= count; ++i)
        items << QString::number(i);
    return items;
}

} // namespace

SpecEditorWidget::SpecEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::SpecEditorWidget)
{
    ui->setupUi(this);
    // The two pedal switches are not part of the form. They are created here, with the page as the
    // parent that deletes them, because setupEditor registers them like the others.
    pedal1FilterFlag = new EditorPartsIlluminatedSwitchButton(this);
    pedal2FilterFlag = new EditorPartsIlluminatedSwitchButton(this);
}

SpecEditorWidget::~SpecEditorWidget()
{
    delete ui;
}

int SpecEditorWidget::category() const
{
    return PS::Spec;
}

void SpecEditorWidget::applyPsDataChanged(data::PsDataContainer *changed, const QString &key)
{
    const data::PsDataContainer *own = psDataContainer();
    // A change is relayed only if it comes from another container with the same Spec number and
    // concerns this one parameter; changes in the page's own container stop here.
    if (!own || !changed || changed == own || changed->category() != PS::Spec || changed->number != own->number
        || changed->parameterIdOfKey(key) != SPEC_INIT_BY_WAVE)
        return;
    showRelayedValue(key, changed->valueByKey(key));
}

EditorPartsIlluminatedSwitchButton *SpecEditorWidget::pedalFilterFlag(int pedal) const
{
    // Any number other than 2 gives the switch of pedal 1.
    return pedal == 2 ? pedal2FilterFlag : pedal1FilterFlag;
}

void SpecEditorWidget::registerPatchFilterBit(EditorPartsMixin *part, int bit)
{
    // The switches of a word share one key, which says nothing about the bit, so the position is
    // kept beside the part for reloadWidget and writeFlagWord.
    registerParts(part, SPEC_PATCH_FILTER, {}, 0);
    patchFilterParts.append({part, bit});
}

void SpecEditorWidget::registerMidiRxFlagBit(EditorPartsMixin *part, int bit)
{
    registerParts(part, SPEC_ADDITIONAL_MIDI_RX_FLAG, {}, 0);
    midiRxFlagParts.append({part, bit});
}

void SpecEditorWidget::setupEditor()
{
    registerParts(ui->transpose, SPEC_TRANSPOSE, {}, 0);
    registerParts(ui->octaveShift, SPEC_OCTAVE_SHIFT, {}, 0);
    registerParts(ui->localControl, SPEC_LOCAL_CONTROL, {}, 0);
    registerParts(ui->highResoOut, SPEC_TOUCH_HIGH_RESO_VELOCITY_ENABLE, {}, 0);
    registerParts(ui->deviceId, SPEC_DEVICE_ID, {}, 0);
    registerParts(ui->basicChannel, SPEC_BASIC_CH, {}, 0);
    registerParts(ui->syncMode, SPEC_SYNC_MODE, {}, 0);
    registerParts(ui->stageSettingChange, SPEC_PATCH_PC_ENABLE, {}, 0);

    registerParts(ui->masterFine, SPEC_SETTING_TUNE, {}, 0);
    ui->masterFine->arcExtension = 4;

    registerParts(ui->externalVolume, SPEC_EXTERNAL_VOLUME, {}, 0);
    registerParts(ui->temperamentType, SPEC_TEMPER_TEMPER_TYPE, {}, 0);
    registerParts(ui->temperamentRoot, SPEC_TEMPER_BASE_NOTE, {}, 0);
    registerParts(ui->guideBeat, SPEC_PHRASE_GUIDE, {}, 0);
    registerParts(ui->precount, SPEC_PHRASE_PRECOUNT, {}, 0);
    ui->precount->setTitle(tr("Precount"));
    registerParts(ui->highResoRec, SPEC_PHRASE_HIGH_RESO_REC, {}, 0);
    registerParts(ui->lcdContrast, SPEC_LCD_CONTRAST, {}, 0);
    registerParts(ui->autoResume, SPEC_AUTO_RESUME, {}, 0);
    registerParts(ui->autoPowerOff, SPEC_APO_MODE, {}, 0);
    registerParts(ui->touch, SPEC_TOUCH_CURVE, {}, 0);
    ui->touch->setTitle(tr("Touch"));
    registerParts(ui->touchOffVelocity, SPEC_TOUCH_OFF_VELOCITY, {}, 0);

    // The bits from 0 to 10 are each registered once, so the page covers the mask 2047 of this
    // word. Two switches on the same bit would overrule each other when the word is put together.
    registerPatchFilterBit(ui->ssfilterTempo, 0);
    registerPatchFilterBit(ui->ssfilterArpeggio, 1);
    registerPatchFilterBit(ui->ssfilterReverb, 2);
    registerPatchFilterBit(ui->ssfilterChorus, 3);
    registerPatchFilterBit(ui->ssfilterDelay, 4);
    registerPatchFilterBit(ui->ssfilterCompressor, 5);
    registerPatchFilterBit(ui->ssfilterEqualizer, 6);
    registerPatchFilterBit(pedal1FilterFlag, kPedal1FilterBit);
    registerPatchFilterBit(pedal2FilterFlag, kPedal2FilterBit);
    registerPatchFilterBit(ui->ssfilterPhrase, 9);
    registerPatchFilterBit(ui->ssfilterHammerResponse, 10);

    registerParts(ui->ssfilterPedal1, SPEC_PEDAL1_FILTER, {}, 0);
    registerParts(ui->ssfilterPedal2, SPEC_PEDAL2_FILTER, {}, 0);
    ui->ssfilterPedal1->setTitle(tr("Pedal 1"));
    ui->ssfilterPedal2->setTitle(tr("Pedal 2"));
    // Hidden switches stay registered, so they still follow a reload and still count when the word
    // is written.
    pedal1FilterFlag->hide();
    pedal2FilterFlag->hide();

    // Asked once: a later change of instrument does not change what the page shows.
    registerParts(ui->audioVolume, SPEC_ADDITIONAL_AUDIO_VOLUME, {}, 0);
    if (!skpr::data::currentKeyboardInfo->hasAudioVolume())
        ui->audioVolumeWidget->hide();

    // These are registered even when the instrument has no receive filter; in that case only their
    // panel is hidden.
    registerMidiRxFlagBit(ui->rxFilterControlChange, 0);
    registerMidiRxFlagBit(ui->rxFilterProgramChange, 1);
    registerMidiRxFlagBit(ui->rxFilterChannelPressure, 2);
    registerMidiRxFlagBit(ui->rxFilterPitchBend, 3);
    if (!skpr::data::currentKeyboardInfo->hasMidiRxFilter())
        ui->midiRxFilterWidget->hide();
}

void SpecEditorWidget::reloadLists()
{
    auto &table = data::PsItemStringTable::instance();
    table.addItems(PS::Spec, SPEC_BASIC_CH, numberedFrom1(16));
    // The item's position cannot serve as its value here: "1" to "16" stand for 0 to 15, but the
    // seventeenth item, "All", stands for 127. Texts and values are paired by position, so both
    // lists need the same length and order.
    QList<uint> deviceIds;
    for (uint id = 0; id < 16; ++id)
        deviceIds << id;
    deviceIds << 127;
    table.addItemsWithValues(PS::Spec, SPEC_DEVICE_ID, numberedFrom1(16) << tr("All"), deviceIds);
    table.addItems(PS::Spec, SPEC_USBOUT_SELECT, {tr("Keyboard"), tr("MIDI IN")});
    table.addItems(PS::Spec, SPEC_MIDIOUT_SELECT, {tr("Keyboard"), tr("MIDI IN"), tr("USB IN")});
    table.addItems(PS::Spec, SPEC_SYNC_MODE, {tr("Off"), tr("Master"), tr("Slave")});
    table.addItems(PS::Spec, SPEC_PATCH_PC_ENABLE, {tr("Prog.Change Bank"), tr("NRPN")});
    table.addItems(PS::Spec, SPEC_TEMPER_TEMPER_TYPE,
                   {tr("00:Equal"), tr("01:Pure Major"), tr("02:Pure Minor"), tr("03:Pythagorean"),
                    tr("04:Kirnberger 3"), tr("05:Werckmeister"), tr("06:Mean-Tone"), tr("07:Rast"), tr("08:Bayati"),
                    tr("09:Hijaz"), tr("10:Saba"), tr("11:Dashti"), tr("12:Chahargah"), tr("13:Segah"),
                    tr("14:Gurjari Todi"), tr("15:Chandrakauns"), tr("16:Charukeshi")});
    table.addItems(PS::Spec, SPEC_TEMPER_BASE_NOTE,
                   {tr("C"), tr("C#"), tr("D"), tr("Eb"), tr("E"), tr("F"), tr("F#"), tr("G"), tr("Ab"), tr("A"),
                    tr("Bb"), tr("B")});
    table.addItems(PS::Spec, SPEC_PHRASE_PRECOUNT, {tr("Off"), tr("1 Measure"), tr("2 Measure")});
    table.addItems(PS::Spec, SPEC_TOUCH_CURVE, {tr("Off"), tr("Light"), tr("Normal"), tr("Heavy")});
    const QStringList pedalFilter{tr("Off"), tr("On"), tr("Stage Inc"), tr("Stage Dec")};
    table.addItems(PS::Spec, SPEC_PEDAL1_FILTER, pedalFilter);
    table.addItems(PS::Spec, SPEC_PEDAL2_FILTER, pedalFilter);
}

void SpecEditorWidget::reloadWidget(EditorPartsMixin *part)
{
    const uint psId = partPsId(part->widget());
    // A null list marks an ordinary parameter with a value of its own, which the base class
    // reloads.
    const QList<FlagBit> *bits = psId == SPEC_PATCH_FILTER              ? &patchFilterParts
                                 : psId == SPEC_ADDITIONAL_MIDI_RX_FLAG ? &midiRxFlagParts
                                                                        : nullptr;
    if (!bits) {
        EditorWidgetBase::reloadWidget(part);
        return;
    }
    // A word that is no number shows every switch off.
    const uint word = part->valueFromPsData(psDataContainer()).toUInt();
    for (const FlagBit &entry : *bits) {
        // The switch is handed the masked bit, not a plain 1: with a word of 12, the switch of bit
        // 3 gets "8" and that of bit 0 gets "0".
        if (entry.part == part)
            part->setValue(QString::number(word & (1u << entry.bit)));
    }
}

// Puts the word together from all the listed switches, whichever of them was changed. The writer
// only gives access to the shared key, so any part registered under it can serve.
void SpecEditorWidget::writeFlagWord(const QList<FlagBit> &bits, EditorPartsMixin *writer)
{
    uint shown = 0;
    uint word = 0;
    for (const FlagBit &entry : bits) {
        shown |= 1u << entry.bit;
        // Each switch adds its value moved to its place: a "1" at bit 2 adds 4.
        word |= entry.part->valueString().toUInt() << entry.bit;
    }
    // Bits the page has no switch for are the instrument's: they keep their stored values.
    const uint stored = writer->valueFromPsData(psDataContainer()).toUInt();
    // With bits 0 to 3 on the page, shown is 15. If 53 is stored and only the switches of bits 0
    // and 1 are on, 53 keeps 48 and gains 3, so 51 is written.
    writer->setValueToPsData(psDataContainer(), QString::number((stored & ~shown) | word));
}

void SpecEditorWidget::silenceAndRefreshPortamento()
{
    auto *communicator = data::keyboardCommunicatorTed();
    // The loop takes channels 0 to 15, and on each of them the sound is cut before the portamento
    // is refreshed.
    for (int channel = 0; channel < kChannels; ++channel) {
        communicator->sendAllSoundOff(channel);
        data::PsRefreshWorkTonePortamento(channel);
    }
}

void SpecEditorWidget::setPsDataValue(QWidget *partWidget, const QString &value)
{
    const uint psId = partPsId(partWidget);
    // The flag words are caught before the base class sees them, because the value passed in
    // belongs to one switch and is not the whole word.
    if (psId == SPEC_PATCH_FILTER) {
        writeFlagWord(patchFilterParts, ui->ssfilterTempo);
        return;
    }
    if (psId == SPEC_ADDITIONAL_MIDI_RX_FLAG) {
        writeFlagWord(midiRxFlagParts, ui->rxFilterControlChange);
        return;
    }

    // The new value is written before any follow-up, so the steps below come after the setting
    // they belong to.
    EditorWidgetBase::setPsDataValue(partWidget, value);
    if (partWidget == ui->localControl) {
        // Only switching local control off silences the channels; switching it on needs nothing
        // further.
        if (ui->localControl->isOff())
            silenceAndRefreshPortamento();
    } else if (partWidget == ui->ssfilterPedal1 || partWidget == ui->ssfilterPedal2) {
        const bool pedal1 = partWidget == ui->ssfilterPedal1;
        // Any text but "off", compared in lower case, turns the hidden switch on. "Stage Inc"
        // chosen for pedal 2 therefore sets bit 8, which adds 256 to the filter word.
        const QString item = (pedal1 ? ui->ssfilterPedal1 : ui->ssfilterPedal2)->valueString().toLower();
        // The hidden switch asks for its change like any switch, which writes the filter word.
        (pedal1 ? pedal1FilterFlag : pedal2FilterFlag)->setState(item != QLatin1String("off"));
    } else if (partWidget == ui->transpose) {
        // A change of transpose is followed by the temperament type, sent by its key though its
        // own value has not changed.
        psDataContainer()->sendValueByKey(psDataKey(ui->temperamentType));
    }
}

} // namespace kub::ted::gui

#include "moc_SpecEditorWidget.cpp"
