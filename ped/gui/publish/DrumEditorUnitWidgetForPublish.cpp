/*
 * Binds the controls of one drum key to its stored parameters and converts between what a dial
 * shows and what the container holds. setupEditor registers the parts under block numbers that
 * start with the key, and setInstNumber later swaps that first number and reloads. setPsDataValue
 * and reloadWidget are opposite paths: both branch on the halved dials, the tune pair and the
 * pitch attack time, and leave the rest to EditorWidgetBase. envelopePointPart reads the same
 * stored values for the graphs. Envelope button clicks go to the owner page, which calls back the
 * toggle of each unit.
 */
#include <ped/gui/publish/DrumEditorUnitWidgetForPublish.h>
#include "ui_DrumEditorUnitWidgetForPublish.h"

#include <ped/gui/publish/DrumEditorWidgetForPublish.h>
#include <ped/gui/publish/DrumEnvGraphWidgetSubs.h>
#include <ped/gui/publish/DrumUnitValues.h>

#include <sk/source/comm/AreaSwitchInfo.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/comm/KeyboardCommunicatorTed.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/gui/services/MessageDialog.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/NoteNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/gui/framework/converters/CentConverter.h>
#include <ted/gui/framework/converters/HalvedDialConverter.h>
#include <ted/gui/framework/converters/KeyCentConverter.h>
#include <ted/gui/framework/page/PartsSyncButton.h>
#include <ted/gui/framework/page/PartsSynchronizer.h>

#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::Drum::Id;

constexpr int kDrumUnitCoarseRange = 24;
// Difference between the key in the joined pitch and the coarse dial: key 64 shows as 0, key 52 as
// -12.
constexpr int kDrumUnitKeyFaderOffset = 64;
constexpr int kDrumUnitPitchPanelHeight = 200;
constexpr int kDrumUnitPanelHeight = 300;
// The graphs' 0..128 scale: the middle, for points without a parameter of their own.
constexpr uint kDrumGraphMiddle = 64;

// Read once per process, by the first unit that loads its lists.
QStringList drumInstNames;
// Marks the read as done, whether it worked or not: after a failed open the empty list stays and
// the file is not tried again.
std::atomic<bool> drumInstNamesLoaded{false};

// Takes the third tab-separated field of each line as the name, so a line with the fields a, b and
// Kick gives Kick. Without a current keyboard the default model's list is read.
QStringList readDrumInstNames()
{
    const skpr::data::KeyboardInfo *model = skpr::data::currentKeyboardInfo;
    if (!model)
        model = skpr::data::KeyboardInfo::defaultInfo();
    QFile file(QStringLiteral(":/%1/DrumInsts.txt").arg(model->modelNumber()));
    QStringList names;
    if (!file.open(QIODevice::ReadOnly))
        return names;
    while (!file.atEnd()) {
        const QString line = QString::fromLatin1(file.readLine()).trimmed();
        // A line short of its name keeps its place, so every later name keeps its value.
        names << line.split(u'\t', Qt::KeepEmptyParts).value(2);
    }
    return names;
}

} // namespace

DrumEditorUnitWidgetForPublish::DrumEditorUnitWidgetForPublish(int instNumber, DrumEditorWidgetForPublish *owner)
    : EditorWidgetBase(owner), ownerEditor(owner), ui(new Ui::DrumEditorUnitWidgetForPublish), instNumber(instNumber)
{
    ui->setupUi(this);
}

DrumEditorUnitWidgetForPublish::~DrumEditorUnitWidgetForPublish()
{
    delete ui;
}

int DrumEditorUnitWidgetForPublish::category() const
{
    return PS::Drum;
}

QStringList DrumEditorUnitWidgetForPublish::drumInstrumentNames()
{
    // Acquire pairs with the release store below, so a thread that sees true also sees the filled
    // list and can skip the mutex.
    if (!drumInstNamesLoaded.load(std::memory_order_acquire)) {
        static QMutex mutex;
        const QMutexLocker lock(&mutex);
        // A second look, as another thread may have read the file while this one waited; the mutex
        // already gives the ordering, so relaxed is enough.
        if (!drumInstNamesLoaded.load(std::memory_order_relaxed)) {
            drumInstNames = readDrumInstNames();
            drumInstNamesLoaded.store(true, std::memory_order_release);
        }
    }
    return drumInstNames;
}

void DrumEditorUnitWidgetForPublish::loadDrumInstList()
{
    data::PsItemStringTable::instance().addItems(PS::Drum, DRUM_DRUM_INSTRUMENTS_SPLITS_UI_NUMBER,
                                                 drumInstrumentNames());
}

void DrumEditorUnitWidgetForPublish::reloadLists()
{
    loadDrumInstList();
    QStringList groups{QStringLiteral("OFF")};
    for (int i = 1; i <= 15; ++i)
        groups << QString::number(i);
    data::PsItemStringTable::instance().addItems(PS::Drum, DRUM_DRUM_INSTRUMENTS_ASSIGN_GROUP, groups);
}

// Registers a dial that works at half the stored scale and lists it in halfScaleDials, which is
// how setPsDataValue and reloadWidget know to convert. A maximum of 127 becomes 63 and a centre of
// 64 becomes 32.
void DrumEditorUnitWidgetForPublish::registerHalfScaleDial(EditorPartsDial2 *dial, uint psId, const BlockNumber &block)
{
    // Registration comes first because the lines below halve the maximum and centre the dial holds
    // afterwards.
    registerParts(dial, psId, block, 0);
    dial->setMinimum(0);
    dial->setMaximum(dial->maximum() / 2);
    dial->setCenterValue(dial->centerValue() / 2);
    dial->setValue(dial->centerValue());
    dial->updateDragStep();
    halfScaleDials << dial;
}

void DrumEditorUnitWidgetForPublish::setupEditor()
{
    const BlockNumber b{quint16(instNumber)};
    registerParts(ui->instselect, DRUM_DRUM_INSTRUMENTS_SPLITS_UI_NUMBER, b, 0);
    registerParts(ui->rxNoteOff, DRUM_DRUM_INSTRUMENTS_RX_NOTEOFF, b, 0);
    registerHalfScaleDial(ui->volume, DRUM_DRUM_INSTRUMENTS_VOLUME, b);
    registerParts(ui->reverbSend, DRUM_DRUM_INSTRUMENTS_REVERB_SEND, b, 0);
    registerParts(ui->assignGroup, DRUM_DRUM_INSTRUMENTS_ASSIGN_GROUP, b, 0);
    registerParts(ui->pan, DRUM_DRUM_INSTRUMENTS_PAN, b, 0);
    registerParts(ui->chorusSend, DRUM_DRUM_INSTRUMENTS_CHORUS_SEND, b, 0);
    registerParts(ui->delaySend, DRUM_DRUM_INSTRUMENTS_DELAY_SEND, b, 0);
    registerParts(ui->dspButton, DRUM_DRUM_INSTRUMENTS_DSP, b, 0);
    // Second block number 0 is the envelope's start level; 1, below, is the rate leading to the
    // next point. setInstNumber leaves this second number alone.
    registerHalfScaleDial(ui->pitchInitLevel, DRUM_DRUM_INSTRUMENTS_PITCH_ENVELOPE_LEVEL, {quint16(instNumber), 0});
    registerParts(ui->pitchAttackTime, DRUM_DRUM_INSTRUMENTS_PITCH_ENVELOPE_RATE, {quint16(instNumber), 1}, 0);
    // A signed time in place of the range left by registration; these limits are the ones
    // pitchDialValueToRate clamps to.
    ui->pitchAttackTime->setRange(-64, 63);
    ui->pitchAttackTime->setDefaultValue(0);
    ui->pitchAttackTime->setCenterValue(0);
    ui->pitchAttackTime->updateDragStep();
    registerHalfScaleDial(ui->tvfCutOff, DRUM_DRUM_INSTRUMENTS_TVF_CUTOFF, b);
    registerHalfScaleDial(ui->tvfResonance, DRUM_DRUM_INSTRUMENTS_TVF_RESONANCE, b);
    registerParts(ui->tvfEnvelopeDepth, DRUM_DRUM_INSTRUMENTS_TVF_ENVELOPE_DEPTH, b, 0);
    registerHalfScaleDial(ui->tvfInitLevel, DRUM_DRUM_INSTRUMENTS_TVF_ENVELOPE_INIT_LEVEL, b);
    registerHalfScaleDial(ui->tvfAttackTime, DRUM_DRUM_INSTRUMENTS_TVF_ENVELOPE_ATTACK_TIME, b);
    registerHalfScaleDial(ui->tvfAttackLevel, DRUM_DRUM_INSTRUMENTS_TVF_ENVELOPE_ATTACK_LEVEL, b);
    registerHalfScaleDial(ui->tvfDecayTime, DRUM_DRUM_INSTRUMENTS_TVF_ENVELOPE_DECAY_TIME, b);
    registerHalfScaleDial(ui->tvfDecayLevel, DRUM_DRUM_INSTRUMENTS_TVF_ENVELOPE_DECAY_LEVEL, b);
    registerHalfScaleDial(ui->tvaInitLevel, DRUM_DRUM_INSTRUMENTS_TVA_ENVELOPE_INIT_LEVEL, b);
    registerHalfScaleDial(ui->tvaAttackTime, DRUM_DRUM_INSTRUMENTS_TVA_ENVELOPE_ATTACK_TIME, b);
    registerHalfScaleDial(ui->tvaAttackLevel, DRUM_DRUM_INSTRUMENTS_TVA_ENVELOPE_ATTACK_LEVEL, b);
    registerHalfScaleDial(ui->tvaDecayTime, DRUM_DRUM_INSTRUMENTS_TVA_ENVELOPE_DECAY_TIME, b);
    registerHalfScaleDial(ui->tvaDecayLevel, DRUM_DRUM_INSTRUMENTS_TVA_ENVELOPE_DECAY_LEVEL, b);

    // Both tune dials edit the key-and-cent pitch; the page's synchronizer tells them apart by
    // these properties.
    registerParts(ui->dcoCoarse, DRUM_DRUM_INSTRUMENTS_PITCH_PITCH_KEY_CENT, b, 0);
    const int coarseCentre = ui->dcoCoarse->centerValue();
    ui->dcoCoarse->setMinimum(coarseCentre - kDrumUnitCoarseRange);
    ui->dcoCoarse->setMaximum(coarseCentre + kDrumUnitCoarseRange);
    ui->dcoCoarse->updateDragStep();
    ui->dcoCoarse->setProperty("COARSE_TUNE", true);
    registerParts(ui->dcoFine, DRUM_DRUM_INSTRUMENTS_PITCH_PITCH_KEY_CENT, b, 0);
    const int cent = CentConverter().offset();
    ui->dcoFine->setCenterValue(2 * cent);
    ui->dcoFine->setMinimum(cent);
    ui->dcoFine->setMaximum(2 * cent + 255);
    ui->dcoFine->updateDragStep();
    ui->dcoFine->setProperty("FINE_TUNE", true);

    keyNames = data::noteNames();
    ui->instGroupBox->setTitle(QStringLiteral("%1").arg(keyNames.value(instNumber)));

    const QList<QPair<ToneEnvGraphWidgetSub *, QWidget *>> graphs{
        {new DrumPitchEnvGraphWidgetSub(this), ui->pitchEnvelopeGraph},
        {new DrumFilterEnvGraphWidgetSub(this), ui->filterEnvelopeGraph},
        {new DrumAmpEnvGraphWidgetSub(this), ui->ampEnvelopeGraph},
    };
    for (const auto &[holder, place] : graphs)
        adoptInContainer(place, holder);
    // Both heights at 0 fold the panel; toggleEnvelope reads a minimum height of 0 as closed.
    for (QWidget *panel : {ui->pitchEnvelopeWidget, ui->filterEnvelopeWidget, ui->ampEnvelopeWidget}) {
        panel->setMinimumHeight(0);
        panel->setMaximumHeight(0);
    }

    // Without a synchronizer the set-up ends here and syncButton stays null, which syncControl
    // then returns.
    PartsSynchronizer *synchronizer = partsSynchronizer();
    if (!synchronizer)
        return;
    const QString group = QString::number(instNumber);
    syncButton = new PartsSyncButton(synchronizer, group, this);
    ui->syncButtonBase->layout()->addWidget(syncButton);
    synchronizer->addController(syncButton);
    synchronizer->registerParts(parts(), group);
    syncButton->setState(false);
}

void DrumEditorUnitWidgetForPublish::setInstNumber(int n)
{
    for (EditorPartsMixin *part : parts()) {
        BlockNumber block = part->psBlock();
        if (block.isEmpty())
            continue;
        // Only the key changes: {5, 1} becomes {17, 1} for n = 17, so the pitch rate remains a
        // rate.
        block[0] = quint16(n);
        part->setPsBlock(block);
    }
    // Before the reload: the pitch graph asks for the rate of this unit's key.
    instNumber = n;
    reloadAllParts();
    ui->instGroupBox->setTitle(keyNames.value(n));
}

// Envelope panels ----------------------------------------------------------------------------

void DrumEditorUnitWidgetForPublish::togglePitchEnvelope()
{
    toggleEnvelope({ui->pitchEnvelopeWidget, ui->pitchEnvelopeButton, kDrumUnitPitchPanelHeight,
                    ui->pitchEnvelopeGroupBox, ui->pitchGroupBox});
}

void DrumEditorUnitWidgetForPublish::toggleFilterEnvelope()
{
    toggleEnvelope({ui->filterEnvelopeWidget, ui->filterEnvelopeButton, kDrumUnitPanelHeight,
                    ui->filterEnvelopeGroupBox, ui->filterGroupBox});
}

void DrumEditorUnitWidgetForPublish::toggleAmpEnvelope()
{
    toggleEnvelope({ui->ampEnvelopeWidget, ui->ampEnvelopeButton, kDrumUnitPanelHeight, ui->ampEnvelopeGroupBox,
                    ui->ampGroupBox});
}

// Flips one panel, taking the current state from its minimum height and not from the button.
void DrumEditorUnitWidgetForPublish::toggleEnvelope(const Panel &panel)
{
    const bool open = panel.panel->minimumHeight() == 0;
    const int height = open ? panel.openHeight : 0;
    panel.panel->setMinimumHeight(height);
    panel.panel->setMaximumHeight(height);
    // The click landed on one unit's button only; the other units get their checked state here.
    panel.button->setChecked(open);
    // The envelope's box comes first and the unit itself last, so the unit is adjusted after what
    // it holds.
    for (QWidget *w : {panel.envelopeBox, panel.sectionBox, static_cast<QWidget *>(ui->root),
                       static_cast<QWidget *>(ui->instGroupBox), static_cast<QWidget *>(this)})
        adjustMinimumHeight(w);
}

void DrumEditorUnitWidgetForPublish::on_pitchEnvelopeButton_clicked()
{
    ownerEditor->togglePitchEnvelopes();
}

void DrumEditorUnitWidgetForPublish::on_filterEnvelopeButton_clicked()
{
    ownerEditor->toggleFilterEnvelopes();
}

void DrumEditorUnitWidgetForPublish::on_ampEnvelopeButton_clicked()
{
    ownerEditor->toggleAmpEnvelopes();
}

// Conversions --------------------------------------------------------------------------------

bool DrumEditorUnitWidgetForPublish::isTunePart(const QWidget *partWidget) const
{
    return partWidget == ui->dcoCoarse || partWidget == ui->dcoFine;
}

bool DrumEditorUnitWidgetForPublish::isHalfScaleDial(QWidget *partWidget) const
{
    return halfScaleDials.contains(partWidget);
}

// Uses the container unchecked: reloadWidget and envelopePointPart test it for null before they
// call this.
int DrumEditorUnitWidgetForPublish::storedValue(QWidget *partWidget) const
{
    return int(psDataContainer()->valueByKey(psDataKey(partWidget)));
}

// Writes one changed part to the container in stored units; does nothing without a container.
// Halved and tune dials are read directly, so value counts only for the pitch attack time and the
// base class path.
void DrumEditorUnitWidgetForPublish::setPsDataValue(QWidget *partWidget, const QString &value)
{
    data::PsDataContainer *container = psDataContainer();
    if (!container)
        return;
    if (isHalfScaleDial(partWidget)) {
        auto *dial = static_cast<EditorPartsDial2 *>(partWidget);
        const uint maximum = uint(skpr::sysex::PsGetParameterAttrib(PS::Drum, partPsId(dial)).max);
        dial->setValueToPsData(container,
                               QString::number(HalvedDialConverter::toStored(dial->value(), dial->maximum(), maximum)));
        return;
    }
    if (isTunePart(partWidget)) {
        // Key and cent are one stored number, so a move of either dial must join both; coarse -12
        // goes in as key 52.
        const qint64 joined = KeyCentConverter().fromKeyAndCent(ui->dcoCoarse->value() + kDrumUnitKeyFaderOffset,
                                                                ui->dcoFine->value());
        // The coarse dial writes for both: the two are registered under the same parameter and
        // block.
        ui->dcoCoarse->setValueToPsData(container, QString::number(joined));
        return;
    }
    if (partWidget == ui->pitchAttackTime) {
        // Dial value 1 is stored as rate 491 and -1 as 533: a longer time means a lower rate.
        container->setValueString(QString::number(pitchDialValueToRate(value.toInt())), partPsId(partWidget),
                                  partPsBlock(partWidget), 0, true);
        return;
    }
    // The key is sent before the choice is stored; if that fails, the container keeps its old
    // value.
    if (partWidget == ui->instselect && !writeDrumKeyToMemory(partWidget))
        return;
    EditorWidgetBase::setPsDataValue(partWidget, value);
}

// Returns true without sending when there is no current keyboard or it does not ask for the key,
// so the choice is still stored.
bool DrumEditorUnitWidgetForPublish::writeDrumKeyToMemory(QWidget *partWidget)
{
    const skpr::data::KeyboardInfo *current = skpr::data::currentKeyboardInfo;
    if (!current || !current->writesDrumKeyToMemory())
        return true;
    auto *communicator = skpr::comm::KeyboardCommunicator::instance();
    QString model = communicator->modelName();
    const uint revision = communicator->requestVersionNumber();
    // The model name and version are looked up afresh and must lead to the same entry; the mode
    // call runs only if they do.
    if (skpr::data::KeyboardInfo::find(model, revision) != current || !skpr::data::UimEnsureMode()) {
        skpr::gui::MessageDialog::requestCommunicationError();
        return false;
    }
    const BlockNumber block = partPsBlock(partWidget);
    const int key = block.isEmpty() ? instNumber : int(block.first());
    auto *ted = comm::KeyboardCommunicatorTed::instance();
    using enum skpr::sysex::PsParam::System::Id;
    // Address first, then the key as the data word; both go out before setPsDataValue stores the
    // instrument.
    ted->sendParameterValue(PS::System, SYSTEM_MEM_ADRS, int(current->drumKeyMemoryAddress()), 0, 0, {}, PS::Work);
    ted->sendParameterValue(PS::System, SYSTEM_MEM_WORD_DATA, key, 0, 0, {}, PS::Work);
    return true;
}

// The way back from setPsDataValue, from stored value to dial position. With no container the base
// class handles every part.
void DrumEditorUnitWidgetForPublish::reloadWidget(EditorPartsMixin *part)
{
    data::PsDataContainer *container = psDataContainer();
    QWidget *widget = part->widget();
    if (container && isTunePart(widget)) {
        bool ok = false;
        const uint stored = part->valueFromPsData(container).toUInt(&ok);
        qint64 key = 0;
        qint64 cent = 0;
        KeyCentConverter().toKeyAndCent(ok ? stored : 0, key, cent);
        auto *dial = static_cast<EditorPartsDial2 *>(widget);
        // Each dial takes its own share of the pitch: a stored key of 52 puts coarse at -12, and
        // the cent goes to fine unchanged.
        dial->setValue(int(widget == ui->dcoCoarse ? key - kDrumUnitKeyFaderOffset : cent));
        return;
    }
    if (container && widget == ui->pitchAttackTime) {
        ui->pitchAttackTime->setValue(pitchRateToDialValue(storedValue(widget)));
        return;
    }
    if (container && isHalfScaleDial(widget)) {
        static_cast<EditorPartsDial2 *>(widget)->setValue(HalvedDialConverter::toPosition(uint(storedValue(widget))));
        return;
    }
    EditorWidgetBase::reloadWidget(part);
}

// Gives a graph one coordinate on its 0..128 scale: the level of a point, or the time leading to
// it. Kinds 0, 1 and 2 are pitch, filter and amp, the numbers the graph holders return; an unknown
// kind or a missing container gives 0.
uint DrumEditorUnitWidgetForPublish::envelopePointPart(uint point, uint envelopeKind, bool level)
{
    if (!psDataContainer())
        return 0;
    // Halves the stored value, 127 to 63, and stops at 0, as a negative number would wrap in uint.
    const auto half = [this](QWidget *dial) { return uint(qMax(0, storedValue(dial) / 2)); };
    if (envelopeKind == 0) {
        // Pitch has a level parameter for its start only; it ends on the middle line.
        if (level)
            return point == 0 ? half(ui->pitchInitLevel) : kDrumGraphMiddle;
        // Shifts the signed time into the graph's scale: -64 gives 0, 0 gives 64, 63 gives 127.
        // Point 0 is the start and has no time.
        return point == 1 ? uint(pitchRateToDialValue(storedValue(ui->pitchAttackTime)) + int(kDrumGraphMiddle)) : 0;
    }
    if (envelopeKind > 2)
        return 0;
    const bool filter = envelopeKind == 1;
    switch (point) {
    case 0:
        return level ? half(filter ? ui->tvfInitLevel : ui->tvaInitLevel) : 0;
    case 1:
        return half(level ? (filter ? ui->tvfAttackLevel : ui->tvaAttackLevel)
                          : (filter ? ui->tvfAttackTime : ui->tvaAttackTime));
    case 2:
        return half(level ? (filter ? ui->tvfDecayLevel : ui->tvaDecayLevel)
                          : (filter ? ui->tvfDecayTime : ui->tvaDecayTime));
    case 3:
        return kDrumGraphMiddle;
    default:
        return 0;
    }
}

} // namespace kub::ted::gui

#include "moc_DrumEditorUnitWidgetForPublish.cpp"
