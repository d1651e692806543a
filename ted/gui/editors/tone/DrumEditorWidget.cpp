#include <sk/source/base/CheckedConnect.h>
#include <ted/gui/editors/tone/DrumEditorWidget.h>
#include "ui_DrumEditorWidget.h"

#include <ted/gui/editors/envelope/DrumPitchEnvelopeEditorWidget.h>
#include <ted/gui/framework/controls/LFOWaveSelectWidget.h>
#include <ted/gui/framework/converters/KeyCentConverter.h>

#include <ted/data/NoteNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>

#include <QHBoxLayout>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;

// Drum parameter ids.
constexpr uint kAssignGroup = 0;   // DRUM_DRUM_INSTRUMENTS_ASSIGN_GROUP
constexpr uint kPitchKeyCent = 3;  // DRUM_DRUM_INSTRUMENTS_PITCH_PITCH_KEY_CENT
constexpr uint kSplitUiNumber = 13; // DRUM_DRUM_INSTRUMENTS_SPLITS_UI_NUMBER
constexpr uint kSplitNumber = 28;  // DRUM_DRUM_INSTRUMENTS_SPLITS_NUMBER
constexpr uint kVibWave = 30;      // DRUM_DRUM_LFO_VIB_WAVE
constexpr uint kLfoWave = 37;      // DRUM_DRUM_LFO_LFO_WAVE
constexpr int kSplitCount = 4;
constexpr int kKeyCount = 128;

} // namespace

DrumEditorWidget::DrumEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent)
    , ui(new Ui::DrumEditorWidget)
    , pitchEnvelope(new DrumPitchEnvelopeEditorWidget(this))
{
    ui->setupUi(this);
    kub::checkedConnect(ui->assignKeySelect, SIGNAL(currentIndexChanged(int)), this, SLOT(changeInstBlock(int)));
    kub::checkedConnect(pitchEnvelope, SIGNAL(closed(bool)), ui->pitchEnvButton, SLOT(setEnabled(bool)));
    pitchEnvelope->close();
}

DrumEditorWidget::~DrumEditorWidget()
{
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
        {ui->lfoVibRate, 31},         {ui->lfoVibAutoDelay, 32},    {ui->lfoVibAutoRise, 33},
        {ui->lfoVibAutoDepth, 34},    {ui->lfoVibModDepth, 35},     {ui->lfoVibAfterDepth, 36},
        {ui->lfoAmpRate, 38},         {ui->lfoAmpAutoDelay, 44},    {ui->lfoAmpAutoRise, 45},
        {ui->lfoAmpAutoDepth, 46},    {ui->lfoAmpModDepth, 47},     {ui->lfoAmpAfterDepth, 48},
        {ui->lfoFilterAutoDelay, 39}, {ui->lfoFilterAutoRise, 40},  {ui->lfoFilterAutoDepth, 41},
        {ui->lfoFilterModDepth, 42},  {ui->lfoFilterAfterDepth, 43},
    };
    for (const auto &[part, psId] : lfoParts)
        registerParts(part, psId, {}, 0);

    const BlockNumber key0{0};
    const QList<QPair<EditorPartsMixin *, uint>> instrumentParts{
        {ui->lineSelect, 1},        {ui->rxNoteOff, 2},          {ui->volume, 7},
        {ui->reverbSend, 10},       {ui->assignGroup, kAssignGroup}, {ui->pan, 8},
        {ui->chorusSend, 9},        {ui->delaySend, 11},         {ui->dspButton, 12},
        {ui->tvfCutOff, 4},         {ui->tvfResonance, 5},       {ui->tvfEnvelopeDepth, 6},
        {ui->tvfInitLevel, 16},     {ui->tvfAttackTime, 17},     {ui->tvfAttackLevel, 18},
        {ui->tvfDecayTime, 19},     {ui->tvfDecayLevel, 20},     {ui->tvaInitLevel, 21},
        {ui->tvaAttackTime, 22},    {ui->tvaAttackLevel, 23},    {ui->tvaDecayTime, 24},
        {ui->tvaDecayLevel, 25},
    };
    for (const auto &[part, psId] : instrumentParts)
        registerParts(part, psId, key0, 0);

    addDetachedChildEditor(pitchEnvelope);

    LFOWaveSelectWidget::addToPage(this, kVibWave, ui->lfoVibWave);
    LFOWaveSelectWidget::addToPage(this, kLfoWave, ui->lfoAmpWave);

    PsLookupComboBox *const splitBoxes[kSplitCount]{ui->splitUiNumber0, ui->splitUiNumber1, ui->splitUiNumber2,
                                                    ui->splitUiNumber3};
    for (int i = 0; i < kSplitCount; ++i) {
        registerParts(splitBoxes[i], kSplitUiNumber, {0, quint16(i)}, 0);
        splitBoxes[i]->category = PS::Split;
        splitBoxes[i]->connectPsFileSpecified(this, SIGNAL(otherEditorRequired(int,QString)));
    }

    const KeyCentConverter converter;
    registerParts(ui->dcoCoarse, kPitchKeyCent, key0, 0);
    ui->dcoCoarse->setRange(0, quint64(converter.keyMaximum() - converter.keyMinimum()));
    ui->dcoCoarse->setDisplayOffset(-converter.keyMinimum());
    ui->dcoCoarse->setValue(quint64(-converter.keyMinimum()));
    const quint64 centSteps = quint64(1) << converter.centBits();
    registerParts(ui->dcoFine, kPitchKeyCent, key0, 0);
    ui->dcoFine->setRange(0, 2 * centSteps - 1);
    ui->dcoFine->setDisplayOffset(qint64(centSteps));
    ui->dcoFine->setValue(centSteps);

    addCopyAndPasteActions(this, tr("All Drum"), QStringLiteral(".+"));
    addCopyAndPasteActions(ui->lfoWidget, tr("LFO"), QStringLiteral("DRUM_DRUM_LFO_"));
    addCopyAndPasteActions(ui->lfoVibratoGroupBox, tr("LFO Vibrato"), QStringLiteral("DRUM_DRUM_LFO_VIB_"));
    addCopyAndPasteActions(ui->lfoAmpGroupBox, tr("LFO Amp"), QStringLiteral("DRUM_DRUM_LFO_LFO_"));
    addCopyAndPasteActions(ui->instGroupBox, tr("All Inst Block"), QStringLiteral("DRUM_DRUM_INSTRUMENTS_"));

    addContextAction(tr("Copy Current Inst Block"), SLOT(copyCurrentInstBlock()), ui->instGroupBox);
    addContextAction(tr("Paste Current Inst Block"), SLOT(pasteCurrentInstBlock()), ui->instGroupBox);

    ui->assignKeySelect->addItems(data::noteNames());

    ui->splitWidget->setVisible(false);
}

void DrumEditorWidget::setPsDataContainerAndReload(data::PsDataContainer *container)
{
    pitchEnvelope->setPsDataContainer(container);
    EditorWidgetBase::setPsDataContainerAndReload(container);
}

void DrumEditorWidget::hidePopupWindows()
{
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
    table.addLfoWaveList(PS::Drum, kVibWave);
    table.addLfoWaveList(PS::Drum, kLfoWave);
    QStringList groups{QStringLiteral("OFF")};
    for (int i = 1; i <= 15; ++i)
        groups.append(QString::number(i));
    table.addItems(PS::Drum, kAssignGroup, groups);
}

void DrumEditorWidget::reloadSplitNumberItems()
{
    data::PsItemStringTable::instance().addPresetPsNames(PS::Drum, kSplitNumber, PS::Inst);
}

QList<EditorPartsMixin *> DrumEditorWidget::keyParts() const
{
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
    if (bn < 0 || bn >= kKeyCount || !psDataContainer())
        return;
    {
        data::PsDataContainer::BusyScope busy(psDataContainer());
        for (EditorPartsMixin *part : keyParts()) {
            BlockNumber block = part->psBlock();
            if (block.isEmpty())
                continue;
            block[0] = quint16(bn);
            part->setPsBlock(block);
            reloadWidget(part);
        }
    }
    pitchEnvelope->drumInstrument = bn;
    pitchEnvelope->reloadAllParts();
}

void DrumEditorWidget::copyCurrentInstBlock()
{
    const int k = ui->assignKeySelect->currentIndex();
    if (k < 0)
        return;
    copyBlockData({quint16(k)}, QStringLiteral("DRUM_DRUM_INSTRUMENTS_(?!SPLITS)"), QStringLiteral("InstrumentsCommon"));
    for (int i = 0; i < kSplitCount; ++i)
        copyBlockData({quint16(k), quint16(i)}, QStringLiteral("DRUM_DRUM_INSTRUMENTS_SPLITS_"),
                      QStringLiteral("Split%1").arg(i));
}

void DrumEditorWidget::pasteCurrentInstBlock()
{
    const int k = ui->assignKeySelect->currentIndex();
    if (k < 0)
        return;
    pasteBlockData({quint16(k)}, QStringLiteral("InstrumentsCommon"));
    for (int i = 0; i < kSplitCount; ++i)
        pasteBlockData({quint16(k), quint16(i)}, QStringLiteral("Split%1").arg(i));
}

void DrumEditorWidget::on_pitchEnvButton_clicked()
{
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
    const quint32 value = part->valueFromPsData(psDataContainer()).toUInt(&ok);
    qint64 key = 0;
    qint64 cent = 0;
    KeyCentConverter().toKeyAndCent(ok ? value : 0, key, cent);
    ui->dcoCoarse->setValue(quint64(key));
    ui->dcoFine->setValue(quint64(cent));
}

void DrumEditorWidget::setPsDataValue(QWidget *partWidget, const QString &value)
{
    if (!isPitchPart(partWidget)) {
        EditorWidgetBase::setPsDataValue(partWidget, value);
        return;
    }
    const qint64 joined = KeyCentConverter().fromKeyAndCent(qint64(ui->dcoCoarse->value()), qint64(ui->dcoFine->value()));
    ui->dcoCoarse->setValueToPsData(psDataContainer(), QString::number(joined));
}

} // namespace kub::ted::gui
