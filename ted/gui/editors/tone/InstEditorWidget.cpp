/*
 * Binds the controls of the Inst page to one instrument set and keeps four envelope windows on the
 * same set. Most controls are read and written by EditorWidgetBase. The exceptions are the pitch,
 * one number on two faders, and the resonance, which goes through ResonanceConverter; reloadWidget
 * and setPsDataValue pick these out and must treat the same controls. windows() is the one list of
 * the envelope windows, used both to attach them in setupEditor and to hand them a new container.
 */
#include <ted/gui/editors/tone/InstEditorWidget.h>
#include "ui_InstEditorWidget.h"

#include <ted/gui/editors/tone/ResonanceConverter.h>

#include <ted/gui/editors/envelope/InstEnvelopeEditorWidgets.h>
#include <ted/gui/framework/converters/KeyCentConverter.h>

#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::Inst::Id;

// Holds key and cent in one number; both pitch faders are registered with it.
constexpr uint kInstPitchKeyCent = INST_PITCH_KEYCENT_PITCH_KEY_CENT;
constexpr uint kInstWaveNumber = INST_WAVE_NUMBER;
constexpr uint kInstResonance = INST_TVF_RESONANCE;

} // namespace

InstEditorWidget::InstEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent)
    , ui(new Ui::InstEditorWidget)
    , kffEnvelope(new InstKffEnvelopeEditorWidget(this))
    , tvaEnvelope(new InstTvaEnvelopeEditorWidget(this))
    , tvfEnvelope(new InstTvfEnvelopeEditorWidget(this))
    , pitchEnvelope(new InstPitchEnvelopeEditorWidget(this))
{
    ui->setupUi(this);
}

InstEditorWidget::~InstEditorWidget()
{
    // Frees only the struct of pointers; the controls belong to their Qt parents.
    delete ui;
}

int InstEditorWidget::category() const
{
    return PS::Inst;
}

QList<EditorWidgetBase *> InstEditorWidget::windows() const
{
    // A window missing from this list would be neither attached to the page nor given its
    // container.
    return {kffEnvelope, tvaEnvelope, tvfEnvelope, pitchEnvelope};
}

void InstEditorWidget::setupEditor()
{
    // Setting up the faders below reports their values: nothing of it may reach the set.
    data::PsDataContainer::BusyScope busy(psDataContainer());

    // The key fader starts at semitone -63: -64 is shown as -63 with a negative cent.
    const KeyCentConverter converter;
    registerParts(ui->dcoCoarse, kInstPitchKeyCent, {}, 0);
    // The offset turns positions into keys: with a minimum of -64, position 1 shows -63 and
    // position 64 shows 0, the value set below.
    ui->dcoCoarse->setRange(1, quint64(converter.keyMaximum() - converter.keyMinimum()));
    ui->dcoCoarse->setDisplayOffset(-converter.keyMinimum());
    ui->dcoCoarse->setValue(quint64(-converter.keyMinimum()));
    const quint64 centSteps = quint64(1) << converter.centBits();
    registerParts(ui->dcoFine, kInstPitchKeyCent, {}, 0);
    // With 9 cent bits a key has 512 steps: positions 0 to 1023 show -512 to +511. Key -63 with
    // cent -512 is therefore the same pitch as key -64.
    ui->dcoFine->setRange(0, 2 * centSteps - 1);
    ui->dcoFine->setDisplayOffset(qint64(centSteps));
    ui->dcoFine->setValue(centSteps);

    const QList<QPair<EditorPartsMixin *, uint>> bindings{
        {ui->waveNumber, kInstWaveNumber},
        {ui->waveStartType, INST_WAVE_START_TYPE},
        {ui->waveLoopType, INST_WAVE_LOOP_TYPE},
        {ui->kffFilterGain, INST_KFF_GAIN},
        {ui->kffFilterType, INST_KFF_FILTER_TYPE},
        {ui->kffFilterTouchDepth, INST_KFF_TOUCHDEPTH},
        {ui->kffFilterTouchDepthTable, INST_KFF_TOUCH_TBL},
        {ui->tvfFilterType, INST_TVF_FILTER_TYPE},
        {ui->tvfFilterResonance, kInstResonance},
        {ui->tvfFilterTouchDepth, INST_TVF_TOUCHDEPTH},
        {ui->tvfFilterTouchDepthTable, INST_TVF_TOUCH_TBL},
        {ui->kffFilterCutoff, INST_KFF_CUTOFF},
        {ui->tvfFilterCutoff, INST_TVF_CUTOFF},
        {ui->ampVolume, INST_VOLUME},
        {ui->ampTouchDepth, INST_AMP_TOUCHDEPTH},
        {ui->ampTouchTable, INST_AMP_TOUCH_TBL},
        {ui->tvaTouchDepth, INST_TVA_TOUCH_DEPTH},
        {ui->tvaTouchDepthTable, INST_TVA_TOUCH_TBL},
        {ui->tvaAttackRateTouchTable, INST_TVF_TVA_ATTACK_RATE_TOUCH_TBL},
    };
    for (const auto &[part, psId] : bindings)
        registerParts(part, psId, {}, 0);
    // The converter is used in three places that belong together: the setup here, the reload in
    // reloadWidget and the write in setPsDataValue.
    ResonanceConverter().setUp(ui->tvfFilterResonance);

    // The wave number picks a WaveParam set, so a request to open it in its editor carries that
    // category.
    ui->waveNumber->category = PS::WaveParam;
    ui->waveNumber->connectPsFileSpecified(this, SIGNAL(otherEditorRequired(int,QString)));

    for (EditorWidgetBase *window : windows())
        addDetachedChildEditor(window);

    addCopyAndPasteActions(this, tr("All Inst"), QStringLiteral(".+"));
    addCopyAndPasteActions(ui->dcoGroupBox, tr("DCO"), QStringLiteral("INST_PITCH_"));
    // After TVF_ only the listed words match, so INST_TVF_TVA_ATTACK_RATE_TOUCH_TBL stays out here
    // and is taken by the Amp and TVA entry below.
    addCopyAndPasteActions(ui->filterGroupBox, tr("Filter"),
                           QStringLiteral("INST_((KFF)|(LOOP_ENV_CONTROL_TVF)|(TVF_((TOUCH)|(FILTER)|(CUTOFF)|(ENV))))"));
    addCopyAndPasteActions(ui->waveGroupBox, tr("Wave"), QStringLiteral("INST_WAVE_"));
    // The doubled ampersand shows as a single one; alone it would mark a keyboard shortcut in Qt.
    addCopyAndPasteActions(ui->ampTvaGroupBox, tr("Amp&&TVA"),
                           QStringLiteral("INST_((VOLUME)|(AMP)|(TVF_TVA)|(TVA)|(LOOP_ENV_CONTROL_TVA))"));
}

// The windows are not reloaded here: the base reloads them with the page, on the new container.
void InstEditorWidget::setPsDataContainerAndReload(data::PsDataContainer *container)
{
    for (EditorWidgetBase *window : windows())
        window->setPsDataContainer(container);
    EditorWidgetBase::setPsDataContainerAndReload(container);
}

void InstEditorWidget::reloadLists()
{
    auto &table = data::PsItemStringTable::instance();
    table.addPresetPsNames(PS::Inst, kInstWaveNumber, PS::WaveParam);
    // These ids are plain numbers, so a change in the numbering of the Inst parameters has to be
    // followed here by hand.
    for (const uint psId : {9, 14, 18, 16, 20})
        table.addTableList(PS::Inst, psId);
}

bool InstEditorWidget::isPitchPart(const QWidget *widget) const
{
    return widget == ui->dcoCoarse || widget == ui->dcoFine;
}

// A reload of either pitch fader sets both: an undo reloads only the part it recorded, and a
// fader left behind would join a stale half into the next write.
void InstEditorWidget::reloadWidget(EditorPartsMixin *part)
{
    if (isPitchPart(part->widget())) {
        qint64 key = 0;
        qint64 cent = 0;
        KeyCentConverter().toKeyAndCent(storedNumber(part, psDataContainer()), key, cent);
        ui->dcoCoarse->setValue(quint64(key));
        ui->dcoFine->setValue(quint64(cent));
    } else if (part->widget() == ui->tvfFilterResonance) {
        ResonanceConverter().reload(ui->tvfFilterResonance, psDataContainer());
    } else {
        EditorWidgetBase::reloadWidget(part);
    }
}

// Either pitch fader writes the two joined, through the key fader's binding.
void InstEditorWidget::setPsDataValue(QWidget *partWidget, const QString &value)
{
    if (isPitchPart(partWidget)) {
        // Takes the fader positions and not the value argument: with 512 cent steps, 5/+300 goes
        // in as 69 and 812.
        const qint64 joined =
            KeyCentConverter().fromKeyAndCent(qint64(ui->dcoCoarse->value()), qint64(ui->dcoFine->value()));
        ui->dcoCoarse->setValueToPsData(psDataContainer(), QString::number(joined));
    } else if (partWidget == ui->tvfFilterResonance) {
        ResonanceConverter().write(ui->tvfFilterResonance, psDataContainer(), value);
    } else {
        EditorWidgetBase::setPsDataValue(partWidget, value);
    }
}

void InstEditorWidget::on_kffEnvButton_clicked()
{
    // setupUi connects this slot and the three below by name, so each must match the object name
    // of its button. A click while the window is already shown changes nothing.
    kffEnvelope->setVisible(true);
}

void InstEditorWidget::on_tvaEnvButton_clicked()
{
    tvaEnvelope->setVisible(true);
}

void InstEditorWidget::on_pitchEnvButton_clicked()
{
    pitchEnvelope->setVisible(true);
}

void InstEditorWidget::on_tvfEnvButton_clicked()
{
    tvfEnvelope->setVisible(true);
}

} // namespace kub::ted::gui

#include "moc_InstEditorWidget.cpp"
