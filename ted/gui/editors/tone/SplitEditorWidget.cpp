/*
 * Binds the controls of one Split set to its parameters and converts the two whose fader position
 * is not the stored number. Reading goes through reloadWidget and writing through setPsDataValue;
 * both single out the fine pitch and the resonance by widget and leave the rest to the base.
 * setupEditor must bind a fader before its range is adjusted. The five windows share the page's
 * container, which they are handed before the base reloads, and each is tied to a button that
 * opens it and is given back when it closes.
 */
#include <sk/source/base/CheckedConnect.h>
#include <ted/gui/editors/tone/SplitEditorWidget.h>
#include "ui_SplitEditorWidget.h"

#include <ted/gui/editors/tone/ResonanceConverter.h>
#include <ted/gui/editors/tone/WaveSplitEditorWidget.h>

#include <sk/source/ps/PsParameterNames.h>
#include <ted/gui/editors/envelope/SplitEnvelopeEditorWidgets.h>
#include <ted/gui/framework/converters/CentConverter.h>
#include <ted/gui/framework/converters/KeyCentConverter.h>

#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::Split::Id;

// The two parameters with converted faders. These ids serve the binding alone: reloading and
// writing recognise the faders by their widgets.
constexpr uint kPitchCent = SPLIT_PITCH_KEYCENT_PITCH_CENT;
constexpr uint kResonance = SPLIT_TVF_RESONANCE;

} // namespace

SplitEditorWidget::SplitEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent)
    , ui(new Ui::SplitEditorWidget)
    , waveSplit(new WaveSplitEditorWidget(this))
    , kffEnvelope(new SplitKffEnvelopeEditorWidget(this))
    , tvaEnvelope(new SplitTvaEnvelopeEditorWidget(this))
    , tvfEnvelope(new SplitTvfEnvelopeEditorWidget(this))
    , pitchEnvelope(new SplitPitchEnvelopeEditorWidget(this))
{
    // setupUi comes first because the button list below reads the button pointers it fills in.
    ui->setupUi(this);
    const QList<QPair<EditorWidgetBase *, QPushButton *>> buttons{{waveSplit, ui->waveSplitButton},
                                                                  {kffEnvelope, ui->kffEnvButton},
                                                                  {tvaEnvelope, ui->tvaEnvButton},
                                                                  {tvfEnvelope, ui->tvfEnvButton},
                                                                  {pitchEnvelope, ui->dcoPitchEnvButton}};
    // The flag of closed(bool) goes straight into the button's enabled state; it is the
    // counterpart of the setEnabled(false) in the click slots.
    for (const auto &[window, button] : buttons)
        kub::checkedConnect(window, SIGNAL(closed(bool)), button, SLOT(setEnabled(bool)));
    for (EditorWidgetBase *window : windows())
        window->close();
}

SplitEditorWidget::~SplitEditorWidget()
{
    // Deletes just the form object with its pointers. The controls and the windows were created
    // with the page as parent, so Qt's parent ownership takes care of them.
    delete ui;
}

int SplitEditorWidget::category() const
{
    return PS::Split;
}

QList<EditorWidgetBase *> SplitEditorWidget::windows() const
{
    return {waveSplit, kffEnvelope, tvaEnvelope, tvfEnvelope, pitchEnvelope};
}

void SplitEditorWidget::setupEditor()
{
    // Setting up the faders below reports their values: nothing of it may reach the set.
    data::PsDataContainer::BusyScope busy(psDataContainer());

    // The fine pitch shows the stored cent itself (-256..767): its display offset is the
    // conversion's own, over twice the cent steps of a semitone.
    const quint64 centSteps = quint64(1) << KeyCentConverter().centBits();
    registerParts(ui->dcoFine, kPitchCent, {}, 0);
    ui->dcoFine->setDisplayOffset(CentConverter().offset());
    // The cents -256..767 make 1024 positions, twice 512 steps, so the fader runs 0..1023 and
    // position 256 stands for cent 0.
    ui->dcoFine->setRange(0, 2 * centSteps - 1);

    const QList<QPair<EditorPartsMixin *, uint>> bindings{
        {ui->dcoCoarse, SPLIT_PITCH_KEYCENT_PITCH_KEY},
        {ui->dcoCentPerKey, SPLIT_CENT_PER_KEY},
        {ui->kffFilterType, SPLIT_KFF_FILTER_TYPE},
        {ui->kffFilterGain, SPLIT_KFF_GAIN},
        {ui->kffFilterCutoff, SPLIT_KFF_CUTOFF},
        {ui->kffFilterTouchDepth, SPLIT_KFF_TOUCHDEPTH},
        {ui->kffFilterTouchDepthTable, SPLIT_KFF_TOUCH_TBL},
        {ui->kffFilterCutoffTable, SPLIT_KFF_CUTOFF_KEYSCALING_TBL},
        {ui->kffDecayRateKsTable, SPLIT_KFF_DECAYRATE_KEYSCALING_TBL},
        {ui->kffGainKsTable, SPLIT_KFF_GAIN_KEYSCALING_TBL},
        {ui->tvfFilterType, SPLIT_TVF_FILTER_TYPE},
        {ui->tvfFilterCutoff, SPLIT_TVF_CUTOFF},
        {ui->tvfFilterCutoffTable, SPLIT_TVF_CUTOFF_KEYSCALING_TBL},
        {ui->tvfFilterResonance, kResonance},
        {ui->tvfFilterTouchDepth, SPLIT_TVF_TOUCHDEPTH},
        {ui->tvfFilterTouchDepthTable, SPLIT_TVF_TOUCH_TBL},
        {ui->tvfDecayRateKsTable, SPLIT_TVF_DECAYRATE_KEYSCALING_TBL},
        {ui->ampVolume, SPLIT_VOLUME},
        {ui->ampPan, SPLIT_PAN},
        {ui->ampTouchDepth, SPLIT_AMP_TOUCHDEPTH},
        {ui->ampTouchDepthTable, SPLIT_AMP_TOUCH_TBL},
        {ui->ampKsTable, SPLIT_AMP_KEYSCALING_TBL},
        {ui->tvaAttackRateTouchTable, SPLIT_TVF_TVA_ATTACK_RATE_TOUCH_TBL},
        {ui->tvaDecayRateKsTable, SPLIT_TVA_DECAYRATE_KEYSCALING_TBL},
    };
    // These parameters belong to the set as a whole, not to a layer, key or split, hence the empty
    // block number.
    for (const auto &[part, psId] : bindings)
        registerParts(part, psId, {}, 0);
    // Stays behind the loop, which binds the fader: the range becomes 0x3FFF >> 7 = 127, in
    // converted steps instead of the 14 stored bits.
    ResonanceConverter().setUp(ui->tvfFilterResonance);

    for (EditorWidgetBase *window : windows())
        addDetachedChildEditor(window);

    // The pattern picks the parameters by name, so a parameter added to a group box also has to be
    // covered by that box's pattern to be copied with it.
    addCopyAndPasteActions(this, tr("All Split"), QStringLiteral(".+"));
    addCopyAndPasteActions(ui->dcoGroupBox, tr("Dco"), QStringLiteral("(SPLIT_PITCH)|(SPLIT_CENT_PER_KEY)"));
    addCopyAndPasteActions(ui->filterGroupBox, tr("Filter"),
                           QStringLiteral("(SPLIT_KFF_GAIN)|(SPLIT_TVF_CUTOFF)|(SPLIT_TVF_TOUCHDEPTH)|(SPLIT_TVF_TOUCH_TBL)|"
                                          "(SPLIT_TVF_FILTER_TBL)|(SPLIT_TVF_ENV_)|(SPLIT_LOOP_ENV_CONTROL_TVF)"));
    addCopyAndPasteActions(ui->waveSplitGroupBox, tr("WaveSplit"), QStringLiteral("SPLIT_WAVE_SPLITS_"));
    // The doubled ampersand is Qt's escape for a literal one in action text. SPLIT_TVF_TVA_ is
    // part of the pattern because the attack rate touch table carries that prefix.
    addCopyAndPasteActions(ui->ampTvaGroupBox, tr("Amp&&Tva"),
                           QStringLiteral("(SPLIT_VOLUME)|(SPLIT_PAN)|(SPLIT_AMP_)|(SPLIT_TVF_TVA_)|(SPLIT_TVA_)|"
                                          "(SPLIT_LOOP_ENV_CONTROL_TVA_)"));
}

// The windows are not reloaded here: the base reloads them with the page, on the new container.
void SplitEditorWidget::setPsDataContainerAndReload(data::PsDataContainer *container)
{
    // Must precede the base call: its reload takes in the windows, which would otherwise still
    // read the previous container.
    for (EditorWidgetBase *window : windows())
        window->setPsDataContainer(container);
    EditorWidgetBase::setPsDataContainerAndReload(container);
}

void SplitEditorWidget::reloadLists()
{
    // The touch, key-scaling and attack tables, 20 too although no control shows it.
    for (const uint psId : {28, 26, 10, 7, 9, 12, 23, 18, 16, 19, 20, 22})
        data::PsItemStringTable::instance().addTableList(PS::Split, psId);
}

// Counterpart of setPsDataValue. A fader with a conversion needs a branch in both, or it would
// show one scale and store another.
void SplitEditorWidget::reloadWidget(EditorPartsMixin *part)
{
    if (part->widget() == ui->dcoFine) {
        // A cent below -256 would give a negative fader value: shown at the lowest position.
        const qint32 fader = qint32(CentConverter().toFaderValue(int(storedNumber(part, psDataContainer()))));
        // A reading of 4294966996 becomes -300 as an int and converts to -44; without qMax the
        // cast to quint64 would turn that into a huge position.
        ui->dcoFine->setValue(quint64(qMax(fader, 0)));
    } else if (part->widget() == ui->tvfFilterResonance) {
        ResonanceConverter().reload(ui->tvfFilterResonance, psDataContainer());
    } else {
        EditorWidgetBase::reloadWidget(part);
    }
}

void SplitEditorWidget::setPsDataValue(QWidget *partWidget, const QString &value)
{
    if (partWidget == ui->dcoFine) {
        // Converts the fader's own position; the text passed in value is not used for this
        // control.
        const qint64 cent = CentConverter().toPsValue(qint64(ui->dcoFine->value()));
        ui->dcoFine->setValueToPsData(psDataContainer(), QString::number(cent));
    } else if (partWidget == ui->tvfFilterResonance) {
        // Here the text is what counts: "64" is stored as 64 * 128 = 8192.
        ResonanceConverter().write(ui->tvfFilterResonance, psDataContainer(), value);
    } else {
        EditorWidgetBase::setPsDataValue(partWidget, value);
    }
}

// setupUi connects this slot and the four below by name (on_, object name, _clicked), so renaming
// a button in the form means renaming its slot.
void SplitEditorWidget::on_waveSplitButton_clicked()
{
    waveSplit->setVisible(true);
    ui->waveSplitButton->setEnabled(false);
}

void SplitEditorWidget::on_dcoPitchEnvButton_clicked()
{
    pitchEnvelope->setVisible(true);
    // Has to be the button paired with pitchEnvelope in the constructor; disabling another one
    // would leave it disabled after this window closes.
    ui->dcoPitchEnvButton->setEnabled(false);
}

void SplitEditorWidget::on_kffEnvButton_clicked()
{
    kffEnvelope->setVisible(true);
    ui->kffEnvButton->setEnabled(false);
}

void SplitEditorWidget::on_tvfEnvButton_clicked()
{
    tvfEnvelope->setVisible(true);
    ui->tvfEnvButton->setEnabled(false);
}

void SplitEditorWidget::on_tvaEnvButton_clicked()
{
    tvaEnvelope->setVisible(true);
    ui->tvaEnvButton->setEnabled(false);
}

} // namespace kub::ted::gui

#include "moc_SplitEditorWidget.cpp"
