/*
 * Binds the Drum page to one drum set: the LFO controls to kit-wide parameters, the instrument
 * controls to those of the selected key. A choice in the key selector runs changeInstBlock, which
 * rewrites the key in each control's block number, reloads it and then passes the key to the pitch
 * envelope window. That works only for controls that setupEditor registered with a block number
 * and that keyParts lists. The two pitch faders share one parameter, which reloadWidget splits and
 * setPsDataValue joins. Copy and paste of a key handle its common parameters and its four splits
 * as separate blocks.
 */
#include <sk/source/base/CheckedConnect.h>
#include <ted/gui/editors/tone/DrumEditorWidget.h>
#include "ui_DrumEditorWidget.h"

#include <ted/gui/editors/envelope/DrumPitchEnvelopeEditorWidget.h>
#include <ted/gui/framework/controls/LFOWaveSelectWidget.h>
#include <ted/gui/framework/converters/KeyCentConverter.h>
#include <ted/gui/framework/undo/ChangeAction.h>

#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/NoteNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>

#include <QHBoxLayout>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::Drum::Id;

// Drum parameter ids.
constexpr uint kAssignGroup = DRUM_DRUM_INSTRUMENTS_ASSIGN_GROUP;
// Holds key and cent in one number; both pitch faders are registered with it.
constexpr uint kDrumPitchKeyCent = DRUM_DRUM_INSTRUMENTS_PITCH_PITCH_KEY_CENT;
constexpr uint kDrumSplitNumber = DRUM_DRUM_INSTRUMENTS_SPLITS_NUMBER;
constexpr uint kDrumVibWave = DRUM_DRUM_LFO_VIB_WAVE;
constexpr uint kDrumLfoWave = DRUM_DRUM_LFO_LFO_WAVE;
constexpr int kDrumSplitCount = 4;
// Keys run from 0 to 127; changeInstBlock ignores an index outside that range.
constexpr int kKeyCount = 128;

} // namespace

DrumEditorWidget::DrumEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent)
    , ui(new Ui::DrumEditorWidget)
    , pitchEnvelope(new DrumPitchEnvelopeEditorWidget(this))
{
    ui->setupUi(this);
    kub::checkedConnect(ui->assignKeySelect, SIGNAL(currentIndexChanged(int)), this, SLOT(changeInstBlock(int)));
    // Connected before the close below, so that a closed signal sent by it already reaches the
    // button.
    kub::checkedConnect(pitchEnvelope, SIGNAL(closed(bool)), ui->pitchEnvButton, SLOT(setEnabled(bool)));
    pitchEnvelope->close();
}

DrumEditorWidget::~DrumEditorWidget()
{
    // Frees only the struct of pointers; the controls belong to their Qt parents.
    delete ui;
}

int DrumEditorWidget::category() const
{
    return PS::Drum;
}

void DrumEditorWidget::setupEditor()
{
    // Setting the pitch faders below reports their values: nothing of it may reach the set.
    data::PsDataContainer::BusyScope busy(psDataContainer());

    const QList<QPair<EditorPartsMixin *, uint>> lfoParts{
        {ui->lfoVibRate, DRUM_DRUM_LFO_VIB_RATE},
        {ui->lfoVibAutoDelay, DRUM_DRUM_LFO_VIB_AUTO_DELAY},
        {ui->lfoVibAutoRise, DRUM_DRUM_LFO_VIB_AUTO_RISE},
        {ui->lfoVibAutoDepth, DRUM_DRUM_LFO_VIB_AUTO_DEPTH},
        {ui->lfoVibModDepth, DRUM_DRUM_LFO_VIB_MOD_DEPTH},
        {ui->lfoVibAfterDepth, DRUM_DRUM_LFO_VIB_AFTER_DEPTH},
        {ui->lfoAmpRate, DRUM_DRUM_LFO_LFO_RATE},
        {ui->lfoAmpAutoDelay, DRUM_DRUM_LFO_LFO_AMP_AUTO_DELAY},
        {ui->lfoAmpAutoRise, DRUM_DRUM_LFO_LFO_AMP_AUTO_RISE},
        {ui->lfoAmpAutoDepth, DRUM_DRUM_LFO_LFO_AMP_AUTO_DEPTH},
        {ui->lfoAmpModDepth, DRUM_DRUM_LFO_LFO_AMP_MOD_DEPTH},
        {ui->lfoAmpAfterDepth, DRUM_DRUM_LFO_LFO_AMP_AFTER_DEPTH},
        {ui->lfoFilterAutoDelay, DRUM_DRUM_LFO_LFO_FIL_AUTO_DELAY},
        {ui->lfoFilterAutoRise, DRUM_DRUM_LFO_LFO_FIL_AUTO_RISE},
        {ui->lfoFilterAutoDepth, DRUM_DRUM_LFO_LFO_FIL_AUTO_DEPTH},
        {ui->lfoFilterModDepth, DRUM_DRUM_LFO_LFO_FIL_MOD_DEPTH},
        {ui->lfoFilterAfterDepth, DRUM_DRUM_LFO_LFO_FIL_AFTER_DEPTH},
    };
    // The empty block number marks these as kit-wide: they are not in keyParts, and a key change
    // leaves them alone.
    for (const auto &[part, psId] : lfoParts)
        registerParts(part, psId, {}, 0);

    // Key 0 is a starting point, but the entry has to be there: changeInstBlock overwrites the
    // first number and skips a part whose block number is empty.
    const BlockNumber key0{0};
    const QList<QPair<EditorPartsMixin *, uint>> instrumentParts{
        {ui->lineSelect, DRUM_DRUM_INSTRUMENTS_LINE_SELECT},
        {ui->rxNoteOff, DRUM_DRUM_INSTRUMENTS_RX_NOTEOFF},
        {ui->volume, DRUM_DRUM_INSTRUMENTS_VOLUME},
        {ui->reverbSend, DRUM_DRUM_INSTRUMENTS_REVERB_SEND},
        {ui->assignGroup, kAssignGroup},
        {ui->pan, DRUM_DRUM_INSTRUMENTS_PAN},
        {ui->chorusSend, DRUM_DRUM_INSTRUMENTS_CHORUS_SEND},
        {ui->delaySend, DRUM_DRUM_INSTRUMENTS_DELAY_SEND},
        {ui->dspButton, DRUM_DRUM_INSTRUMENTS_DSP},
        {ui->tvfCutOff, DRUM_DRUM_INSTRUMENTS_TVF_CUTOFF},
        {ui->tvfResonance, DRUM_DRUM_INSTRUMENTS_TVF_RESONANCE},
        {ui->tvfEnvelopeDepth, DRUM_DRUM_INSTRUMENTS_TVF_ENVELOPE_DEPTH},
        {ui->tvfInitLevel, DRUM_DRUM_INSTRUMENTS_TVF_ENVELOPE_INIT_LEVEL},
        {ui->tvfAttackTime, DRUM_DRUM_INSTRUMENTS_TVF_ENVELOPE_ATTACK_TIME},
        {ui->tvfAttackLevel, DRUM_DRUM_INSTRUMENTS_TVF_ENVELOPE_ATTACK_LEVEL},
        {ui->tvfDecayTime, DRUM_DRUM_INSTRUMENTS_TVF_ENVELOPE_DECAY_TIME},
        {ui->tvfDecayLevel, DRUM_DRUM_INSTRUMENTS_TVF_ENVELOPE_DECAY_LEVEL},
        {ui->tvaInitLevel, DRUM_DRUM_INSTRUMENTS_TVA_ENVELOPE_INIT_LEVEL},
        {ui->tvaAttackTime, DRUM_DRUM_INSTRUMENTS_TVA_ENVELOPE_ATTACK_TIME},
        {ui->tvaAttackLevel, DRUM_DRUM_INSTRUMENTS_TVA_ENVELOPE_ATTACK_LEVEL},
        {ui->tvaDecayTime, DRUM_DRUM_INSTRUMENTS_TVA_ENVELOPE_DECAY_TIME},
        {ui->tvaDecayLevel, DRUM_DRUM_INSTRUMENTS_TVA_ENVELOPE_DECAY_LEVEL},
    };
    for (const auto &[part, psId] : instrumentParts)
        registerParts(part, psId, key0, 0);

    addDetachedChildEditor(pitchEnvelope);

    // The lists behind these two are filled in reloadLists under the same parameter ids.
    LFOWaveSelectWidget::addToPage(this, kDrumVibWave, ui->lfoVibWave);
    LFOWaveSelectWidget::addToPage(this, kDrumLfoWave, ui->lfoAmpWave);

    PsLookupComboBox *const splitBoxes[kDrumSplitCount]{ui->splitUiNumber0, ui->splitUiNumber1, ui->splitUiNumber2,
                                                    ui->splitUiNumber3};
    // Box i shows and writes the Inst set of split i (the parameter that carries the Inst names
    // and the split block); its "Open Editor" names that Inst set.
    for (int i = 0; i < kDrumSplitCount; ++i) {
        // The block number is key, then split. When the selector moves to key 36, box 2 goes from
        // {0, 2} to {36, 2}.
        registerParts(splitBoxes[i], kDrumSplitNumber, {0, quint16(i)}, 0);
        splitBoxes[i]->category = PS::Inst;
        splitBoxes[i]->connectPsFileSpecified(this, SIGNAL(otherEditorRequired(int,QString)));
    }

    const KeyCentConverter converter;
    registerParts(ui->dcoCoarse, kDrumPitchKeyCent, key0, 0);
    // The fader counts from 0, so a key is held shifted by the key minimum: with a minimum of -64,
    // position 64 shows 0, the value set below.
    ui->dcoCoarse->setRange(0, quint64(converter.keyMaximum() - converter.keyMinimum()));
    ui->dcoCoarse->setDisplayOffset(-converter.keyMinimum());
    ui->dcoCoarse->setValue(quint64(-converter.keyMinimum()));
    const quint64 centSteps = quint64(1) << converter.centBits();
    registerParts(ui->dcoFine, kDrumPitchKeyCent, key0, 0);
    // With 9 cent bits a key has 512 steps: positions 0 to 1023 show -512 to +511, and 512 shows
    // 0.
    ui->dcoFine->setRange(0, 2 * centSteps - 1);
    ui->dcoFine->setDisplayOffset(qint64(centSteps));
    ui->dcoFine->setValue(centSteps);

    addCopyAndPasteActions(this, tr("All Drum"), QStringLiteral(".+"));
    addCopyAndPasteActions(ui->lfoWidget, tr("LFO"), QStringLiteral("DRUM_DRUM_LFO_"));
    addCopyAndPasteActions(ui->lfoVibratoGroupBox, tr("LFO Vibrato"), QStringLiteral("DRUM_DRUM_LFO_VIB_"));
    // The filter LFO parameters carry the prefix DRUM_DRUM_LFO_LFO_ as well, so this entry takes
    // them along with the amp ones and the shared rate.
    addCopyAndPasteActions(ui->lfoAmpGroupBox, tr("LFO Amp"), QStringLiteral("DRUM_DRUM_LFO_LFO_"));
    // Goes by name alone, so it covers the instruments of all keys including their splits; the two
    // actions below work on the selected key only.
    addCopyAndPasteActions(ui->instGroupBox, tr("All Inst Block"), QStringLiteral("DRUM_DRUM_INSTRUMENTS_"));

    addContextAction(tr("Copy Current Inst Block"), SLOT(copyCurrentInstBlock()), ui->instGroupBox);
    addContextAction(tr("Paste Current Inst Block"), SLOT(pasteCurrentInstBlock()), ui->instGroupBox);

    // Qt selects the first entry when an empty combo box is filled, which runs changeInstBlock
    // with 0. By now the parts have the block numbers that it rewrites.
    ui->assignKeySelect->addItems(data::noteNames());

    ui->splitWidget->setVisible(false);
}

void DrumEditorWidget::setPsDataContainerAndReload(data::PsDataContainer *container)
{
    // The window gets the container before the page reloads, so that a reload of the window in
    // that course reads the new set.
    pitchEnvelope->setPsDataContainer(container);
    EditorWidgetBase::setPsDataContainerAndReload(container);
}

void DrumEditorWidget::hidePopupWindows()
{
    // Takes these two controls and their labels off the page as well. They stay registered and in
    // keyParts, so they still follow the selected key.
    ui->chorusSend->setVisible(false);
    ui->chorusSendLabel->setVisible(false);
    ui->lineSelect->setVisible(false);
    ui->lineSelectLabel->setVisible(false);
    EditorWidgetBase::hidePopupWindows();
}

void DrumEditorWidget::reloadLists()
{
    reloadSplitNumberItems();
    auto &table = data::PsItemStringTable::instance();
    table.addLfoWaveList(PS::Drum, kDrumVibWave);
    table.addLfoWaveList(PS::Drum, kDrumLfoWave);
    // With OFF in front, the text of each number stands at its own index: "1" at 1 and "15" at 15,
    // 16 entries in all.
    QStringList groups{QStringLiteral("OFF")};
    for (int i = 1; i <= 15; ++i)
        groups.append(QString::number(i));
    table.addItems(PS::Drum, kAssignGroup, groups);
}

void DrumEditorWidget::reloadSplitNumberItems()
{
    // The parameter belongs to Drum but its value picks an Inst set, so the names come from the
    // Inst category. Being virtual, this step of reloadLists can be replaced by a subclass.
    data::PsItemStringTable::instance().addPresetPsNames(PS::Drum, kDrumSplitNumber, PS::Inst);
}

QList<EditorPartsMixin *> DrumEditorWidget::keyParts() const
{
    // Must hold every control registered with a key in its block number. One left out would go on
    // showing and editing key 0 after the selector has moved.
    return {ui->lineSelect,     ui->rxNoteOff,      ui->volume,         ui->reverbSend,     ui->assignGroup,
            ui->pan,            ui->chorusSend,     ui->delaySend,      ui->dspButton,      ui->dcoCoarse,
            ui->dcoFine,        ui->tvfCutOff,      ui->tvfInitLevel,   ui->tvfAttackTime,  ui->tvfAttackLevel,
            ui->tvfDecayTime,   ui->tvfDecayLevel,  ui->tvfEnvelopeDepth, ui->tvfResonance, ui->tvaInitLevel,
            ui->tvaAttackTime,  ui->tvaAttackLevel, ui->tvaDecayTime,   ui->tvaDecayLevel,  ui->splitUiNumber0,
            ui->splitUiNumber1, ui->splitUiNumber2, ui->splitUiNumber3};
}

// Retargets with the container busy, as every reload runs: the controls report the values they
// are given, and a key change must write nothing.
void DrumEditorWidget::changeInstBlock(int bn)
{
    // Qt reports -1 when the selector has no current entry. Without a container there is nothing
    // to read, and the parts keep their old key.
    if (bn < 0 || bn >= kKeyCount || !psDataContainer())
        return;
    {
        data::PsDataContainer::BusyScope busy(psDataContainer());
        for (EditorPartsMixin *part : keyParts()) {
            BlockNumber block = part->psBlock();
            if (block.isEmpty())
                continue;
            // Only the key changes; the split number in second place stays, so each split box
            // remains on its own split.
            block[0] = quint16(bn);
            part->setPsBlock(block);
            // Follows setPsBlock, because the reload reads from the block the part points at. Each
            // pitch fader sets both, so the pair is right once the second has moved too.
            reloadWidget(part);
        }
    }
    // The key is set before the reload, so that the window's parts are read for the new key.
    pitchEnvelope->drumInstrument = bn;
    pitchEnvelope->reloadAllParts();
}

void DrumEditorWidget::copyCurrentInstBlock()
{
    const int k = ui->assignKeySelect->currentIndex();
    if (k < 0)
        return;
    // Lives until the method returns and so spans all the copies below.
    const ChangeAction copy;
    // The lookahead (?!SPLITS) keeps split parameters out: a name going on with VOLUME matches,
    // one going on with SPLITS_NUMBER does not. If this copy fails, the splits are not tried.
    if (!copyBlockData({quint16(k)}, QStringLiteral("DRUM_DRUM_INSTRUMENTS_(?!SPLITS)"), QStringLiteral("InstrumentsCommon")))
        return;
    // A split needs key and split number, so each one is copied as its own block, under the keys
    // Split0 to Split3.
    for (int i = 0; i < kDrumSplitCount; ++i)
        copyBlockData({quint16(k), quint16(i)}, QStringLiteral("DRUM_DRUM_INSTRUMENTS_SPLITS_"),
                      QStringLiteral("Split%1").arg(i));
}

void DrumEditorWidget::pasteCurrentInstBlock()
{
    const int k = ui->assignKeySelect->currentIndex();
    if (k < 0)
        return;
    // The keys must be spelled as in copyCurrentInstBlock. The target is the key selected now:
    // copied at 36 and pasted at 38, the splits go to {38, 0} to {38, 3}.
    pasteBlockData({quint16(k)}, QStringLiteral("InstrumentsCommon"));
    for (int i = 0; i < kDrumSplitCount; ++i)
        pasteBlockData({quint16(k), quint16(i)}, QStringLiteral("Split%1").arg(i));
}

void DrumEditorWidget::on_pitchEnvButton_clicked()
{
    // setupUi connects this slot by its name, so it has to match the button's object name. The
    // button stays off until the window's closed signal switches it on again.
    pitchEnvelope->setVisible(true);
    ui->pitchEnvButton->setEnabled(false);
}

bool DrumEditorWidget::isPitchPart(const QWidget *widget) const
{
    return widget == ui->dcoCoarse || widget == ui->dcoFine;
}

void DrumEditorWidget::reloadWidget(EditorPartsMixin *part)
{
    if (!isPitchPart(part->widget())) {
        EditorWidgetBase::reloadWidget(part);
        return;
    }
    bool ok = false;
    // Text that is no unsigned decimal number, such as an empty one, is treated as 0 below.
    const quint32 value = part->valueFromPsData(psDataContainer()).toUInt(&ok);
    qint64 key = 0;
    qint64 cent = 0;
    KeyCentConverter().toKeyAndCent(ok ? value : 0, key, cent);
    // Both faders are set whichever one is reloaded, since the next edit of either joins the two
    // positions.
    ui->dcoCoarse->setValue(quint64(key));
    ui->dcoFine->setValue(quint64(cent));
}

void DrumEditorWidget::setPsDataValue(QWidget *partWidget, const QString &value)
{
    if (!isPitchPart(partWidget)) {
        EditorWidgetBase::setPsDataValue(partWidget, value);
        return;
    }
    // Uses the fader positions and not the value argument. With a key minimum of -64 and 512 cent
    // steps, 5/+300 goes in as 69 and 812.
    const qint64 joined = KeyCentConverter().fromKeyAndCent(qint64(ui->dcoCoarse->value()), qint64(ui->dcoFine->value()));
    ui->dcoCoarse->setValueToPsData(psDataContainer(), QString::number(joined));
}

} // namespace kub::ted::gui

#include "moc_DrumEditorWidget.cpp"
