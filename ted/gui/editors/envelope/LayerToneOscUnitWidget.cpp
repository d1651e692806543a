/*
 * Binds one oscillator's dials, boxes and buttons to their stored parameters and converts values
 * between the two. In setupEditor, bindParts registers the parts, link hands them to the page's
 * synchronizer, and then the container's change signal is connected. Edits arrive through
 * setPsDataValue, which shifts, rescales or holds back some values, and reloadWidget converts the
 * other way for display. Paste and the fill from a split write the data first and refresh the
 * parts afterwards. Binding, undo lists and graph lookups share the envelopes table that the
 * constructor fills.
 */
#include <ted/gui/editors/envelope/LayerToneOscUnitWidget.h>

#include <sk/source/base/CheckedConnect.h>
#include <ted/gui/editors/envelope/LayerToneEditorWidget.h>
#include "ui_LayerToneOscUnitWidget.h"

#include <ted/gui/editors/envelope/LayerToneEnvGraphWidgetSubs.h>

#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsTemplate.h>
#include <ted/data/layertone/LayerToneSplitConversion.h>
#include <ted/gui/framework/converters/HalvedDialConverter.h>
#include <ted/gui/framework/page/PartsSyncButton.h>
#include <ted/gui/framework/page/PartsSynchronizer.h>
#include <ted/gui/framework/undo/ChangeAction.h>
#include <ted/gui/framework/undo/UserAction.h>

#include <QHBoxLayout>
#include <QSignalBlocker>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::LayerTone::Id;
using enum skpr::sysex::PsParam::Split::Id;

// LayerTone parameters.
constexpr uint kSplitNumber = LAYERTONE_LAYERTONE_OSC_SPLIT_NUMBER;
constexpr uint kSplitUiNumber = LAYERTONE_LAYERTONE_OSC_SPLIT_UI_NUMBER;
constexpr uint kCutoff = LAYERTONE_LAYERTONE_OSC_FILTER_CUTOFF;
constexpr uint kResonance = LAYERTONE_LAYERTONE_OSC_FILTER_RESONANCE;
constexpr uint kFilterType = LAYERTONE_LAYERTONE_OSC_FILTER_TYPE;
constexpr uint kPitchKey = LAYERTONE_LAYERTONE_OSC_PITCH_PITCH_KEYCENT_PITCH_KEY;
constexpr uint kPitchCent = LAYERTONE_LAYERTONE_OSC_PITCH_PITCH_KEYCENT_PITCH_CENT;
constexpr uint kPan = LAYERTONE_LAYERTONE_OSC_AMP_PAN;
constexpr uint kVolume = LAYERTONE_LAYERTONE_OSC_AMP_VOLUME;
constexpr uint kPitchLevel = LAYERTONE_LAYERTONE_OSC_PITCH_PITCH_ENVELOPE_LEVEL;
constexpr uint kPitchTime = LAYERTONE_LAYERTONE_OSC_PITCH_PITCH_ENVELOPE_TIME;
constexpr uint kFilterLevel = LAYERTONE_LAYERTONE_OSC_FILTER_FILTER_ENVELOPE_LEVEL;
constexpr uint kFilterTime = LAYERTONE_LAYERTONE_OSC_FILTER_FILTER_ENVELOPE_TIME;
constexpr uint kAmpLevel = LAYERTONE_LAYERTONE_OSC_AMP_AMP_ENVELOPE_LEVEL;
constexpr uint kAmpTime = LAYERTONE_LAYERTONE_OSC_AMP_AMP_ENVELOPE_TIME;

// Split parameters.
constexpr uint kSplitPitchKey = SPLIT_PITCH_KEYCENT_PITCH_KEY;
constexpr uint kSplitPitchCent = SPLIT_PITCH_KEYCENT_PITCH_CENT;
constexpr uint kSplitPitchLevel = SPLIT_PITCH_ENV_LEVEL;
constexpr uint kSplitPitchRate = SPLIT_PITCH_ENV_RATE;
constexpr uint kSplitFilterType = SPLIT_TVF_FILTER_TYPE;
constexpr uint kSplitResonance = SPLIT_TVF_RESONANCE;
constexpr uint kSplitCutoff = SPLIT_TVF_CUTOFF;
constexpr uint kSplitFilterLevel = SPLIT_TVF_ENV_STEP_RATE_LEVEL_LEVEL;
constexpr uint kSplitFilterRate = SPLIT_TVF_ENV_STEP_RATE_LEVEL_RATE;
constexpr uint kSplitAmpLevel = SPLIT_TVA_ENV_STEP_RATE_LEVEL_LEVEL;
constexpr uint kSplitAmpRate = SPLIT_TVA_ENV_STEP_RATE_LEVEL_RATE;

constexpr int kCentOffset = 256; // the fine-tune dial's centre: 0 cent
constexpr int kCoarseSpan = 24;  // semitones either side of the coarse tune's centre
// Steps of the filter and amplifier envelopes, and the size of the arrays in Envelope; the pitch
// envelope uses only the first 4.
constexpr int kEnvelopeSteps = 7;

// With no keyboard information the answer is yes, so the high key follow rows stay visible and
// their pairs are kept in order.
bool hasHighKeyFollow()
{
    const skpr::data::KeyboardInfo *info = skpr::data::currentKeyboardInfo;
    return !info || info->hasHighKeyFollow();
}

// The style hint asks for a fixed-pitch family when the named font is not installed.
QFont keyNameFont()
{
    QFont font(QStringLiteral("MS Gothic"));
    font.setStyleHint(QFont::TypeWriter, QFont::PreferDefault);
    return font;
}

// The part of a Split set that an oscillator takes over: its first filter and amplifier envelopes.
data::SplitSound splitSound(data::PsDataContainer *split)
{
    // Reads a parameter at index 0 as an int; parameters that occur once per split leave the block
    // list empty.
    const auto value = [split](uint psId, const BlockNumber &blocks = {}) { return int(split->value(psId, blocks, 0)); };
    data::SplitSound sound;
    sound.cutoff = value(kSplitCutoff);
    sound.resonance = value(kSplitResonance);
    sound.filterType = value(kSplitFilterType);
    sound.key = value(kSplitPitchKey);
    sound.cent = value(kSplitPitchCent);
    // Pitch steps are addressed by one block number. The lists are filled in step order, so entry
    // i of the rates and entry i of the levels belong to the same step.
    for (int i = 0; i < data::SplitSound::PitchSteps; ++i) {
        sound.pitchRates << value(kSplitPitchRate, {quint16(i)});
        sound.pitchLevels << value(kSplitPitchLevel, {quint16(i)});
    }
    for (int s = 0; s < data::SplitSound::EnvelopeSteps; ++s) {
        // Filter and amplifier steps take two block numbers: the envelope, here 0, and the step
        // within it.
        const BlockNumber step{0, quint16(s)};
        sound.filterRates << value(kSplitFilterRate, step);
        sound.filterLevels << value(kSplitFilterLevel, step);
        sound.ampRates << value(kSplitAmpRate, step);
        sound.ampLevels << value(kSplitAmpLevel, step);
    }
    return sound;
}

} // namespace

// The parent widget may be holder, but page stays the controlling page: the synchronizer, the
// envelope buttons and the switch used while pasting are reached through it.
LayerToneOscUnitWidget::LayerToneOscUnitWidget(int oscIndex, LayerToneEditorWidget *page, QWidget *holder)
    : EditorWidgetBase(holder ? holder : page), ui(new Ui::LayerToneOscUnitWidget), oscIndex(oscIndex), page(page)
{
    ui->setupUi(this);
    const QFont font = keyNameFont();
    for (LookupComboBox *box : {ui->pitchKeyFollowBase, ui->ampKeyFollowBase, ui->ampHighKeyFollowBase,
                                ui->filterKeyFollowBase, ui->filterHighKeyFollowBase})
        box->applyFont(font);

    // The first index is the envelope kind (0 pitch, 1 filter, 2 amplifier) and the position in
    // each list is the point. Pitch names four points, so its entries 4 to 6 stay null, and code
    // that walks the arrays has to test for null.
    envelopes[0].levels = {ui->pitchInitLevel, ui->pitchAttackLevel, ui->pitchDecayLevel, ui->pitchReleaseLevel};
    envelopes[0].times = {nullptr, ui->pitchAttackTime, ui->pitchDecayTime, ui->pitchReleaseTime};
    envelopes[1].levels = {ui->filterInitLevel,   ui->filterAttackLevel,   ui->filterDecay1Level,  ui->filterDecay2Level,
                           ui->filterDecay3Level, ui->filterRelease1Level, ui->filterRelease2Level};
    envelopes[1].times = {nullptr,              ui->filterAttackTime,   ui->filterDecay1Time,  ui->filterDecay2Time,
                          ui->filterDecay3Time, ui->filterRelease1Time, ui->filterRelease2Time};
    envelopes[2].levels = {ui->ampInitLevel,   ui->ampAttackLevel,   ui->ampDecay1Level, ui->ampDecay2Level,
                           ui->ampDecay3Level, ui->ampRelease1Level, nullptr};
    envelopes[2].times = {nullptr,           ui->ampAttackTime,   ui->ampDecay1Time,  ui->ampDecay2Time,
                          ui->ampDecay3Time, ui->ampRelease1Time, ui->ampRelease2Time};
}

// The generated ui struct is not a QObject, so parent ownership does not free it; the widgets it
// points to belong to this unit's widget tree.
LayerToneOscUnitWidget::~LayerToneOscUnitWidget()
{
    delete ui;
}

int LayerToneOscUnitWidget::category() const
{
    return PS::LayerTone;
}

int LayerToneOscUnitWidget::unitVariant() const
{
    return 1;
}

void LayerToneOscUnitWidget::setupEditor()
{
    ui->oscBase->setTitle(QStringLiteral("Osc %1").arg(oscIndex + 1));
    // Has to come before link(), which passes parts() to the synchronizer: a part registered after
    // that would be missing from the group.
    bindParts();

    auto *pitchGraph = new LayerTonePitchEnvGraphWidgetSub(this);
    auto *filterGraph = new LayerToneFilterEnvGraphWidgetSub(this);
    auto *ampGraph = new LayerToneAmpEnvGraphWidgetSub(this);
    adoptInContainer(ui->pitchEnvelopeGraph, pitchGraph);
    adoptInContainer(ui->filterEnvelopeGraph, filterGraph);
    adoptInContainer(ui->ampEnvelopeGraph, ampGraph);

    ui->splitNumber_longStyle->category = PS::Split;
    ui->splitNumber_longStyle->connectPsFileSpecified(this, SIGNAL(otherEditorRequired(int,QString)));

    const QFont font = keyNameFont();
    ui->keyRangeLow->applyFont(font);
    ui->keyRangeHigh->applyFont(font);

    const QString osc = QStringLiteral("Osc %1").arg(oscIndex + 1);
    addContextAction(tr("Copy %1").arg(osc), SLOT(copyOscBlock()), this);
    addContextAction(tr("Paste %1").arg(osc), SLOT(pasteOscBlock()), this);

    link();

    // The string-based connection compares signatures as text at run time, so the argument types
    // here must be spelled with the same full namespaces as in the declarations.
    kub::checkedConnect(psDataContainer(),
                        SIGNAL(changed(kub::skpr::sysex::PS::Category,uint,kub::skpr::sysex::BlockNumber,uint)), this,
                        SLOT(onChangedPsData(kub::skpr::sysex::PS::Category,uint,kub::skpr::sysex::BlockNumber,uint)));
    // A unit made after its set was filled starts from what the set holds.
    currentSplitNumber = psDataContainer()->value(kSplitNumber, {quint16(oscIndex)}, 0);

    // A fixed height of 0 is the folded state. toggleEnvelope reads the minimum height to tell
    // folded from open, so both limits start at 0.
    for (QWidget *panel : {ui->pitchEnvelopeWidget, ui->filterEnvelopeWidget, ui->ampEnvelopeWidget}) {
        panel->setMinimumHeight(0);
        panel->setMaximumHeight(0);
    }

    // bindParts has already registered the parts in these rows, so they stay bound while hidden.
    // The remaining key follow row then needs no label that sets it apart from a high one.
    if (!hasHighKeyFollow()) {
        for (QWidget *row : {ui->filterHighKeyFollowWidget, ui->filterHighKeyFollowBaseWidget, ui->ampHighKeyFollowWidget,
                             ui->ampHighKeyFollowBaseWidget})
            row->hide();
        ui->filterKeyFollowLabel->setText(tr("Key Follow"));
        ui->ampKeyFollowLabel->setText(tr("Key Follow"));
        ui->filterKeyFollowBaseLabel->setText(tr("KeyFollow\nBase"));
        ui->ampKeyFollowBaseLabel->setText(tr("KeyFollow\nBase"));
    }
}

// Gives each part its address: parameter, block numbers and index 0. Values that occur once per
// oscillator use the block {oscillator}, envelope points use {oscillator, step}; step 3 of the
// unit with oscIndex 2 is {2, 3}.
void LayerToneOscUnitWidget::bindParts()
{
    const BlockNumber osc{quint16(oscIndex)};
    const auto bind = [&](EditorPartsMixin *part, uint psId) { registerParts(part, psId, osc, 0); };
    const auto bindStep = [&](EditorPartsMixin *part, uint psId, int step) {
        registerParts(part, psId, {quint16(oscIndex), quint16(step)}, 0);
    };

    // The part is bound first and its limits are narrowed afterwards. With a centre of 64, for
    // example, the coarse tune would run from 40 to 88. updateDragStep follows because the range
    // has changed.
    bind(ui->pitchKey, kPitchKey);
    ui->pitchKey->setMinimum(ui->pitchKey->centerValue() - kCoarseSpan);
    ui->pitchKey->setMaximum(ui->pitchKey->centerValue() + kCoarseSpan);
    ui->pitchKey->updateDragStep();
    bind(ui->pitchCent, kPitchCent);
    // The dial shows the signed cent value shifted up by 256: positions 0 to 511 stand for -256 to
    // 255. setPsDataValue and reloadWidget undo and apply the same shift.
    ui->pitchCent->setCenterValue(kCentOffset);
    ui->pitchCent->setMinimum(0);
    ui->pitchCent->setMaximum(2 * kCentOffset - 1);
    ui->pitchCent->updateDragStep();
    // The depths move in steps of two on the dial.
    const std::pair<EditorPartsDial *, uint> depths[] = {
        {ui->pitchLFODepth, LAYERTONE_LAYERTONE_OSC_PITCH_LFO_LAYER_DEPTH},
        {ui->filterLFODepth, LAYERTONE_LAYERTONE_OSC_FILTER_LFO_LAYER_DEPTH},
        {ui->ampLFODepth, LAYERTONE_LAYERTONE_OSC_AMP_LFO_LAYER_DEPTH},
    };
    for (const auto &[dial, psId] : depths) {
        bind(dial, psId);
        dial->setMinimum(0);
        // Integer division, so a maximum of 127 becomes 63. The limit is derived from the dial's
        // current one, so a second pass over the same dial would halve it again.
        dial->setMaximum(dial->maximum() / 2);
        dial->updateDragStep();
    }
    // A whole-set transfer sends the split numbers first, so later values land on the right split.
    data::PsAddPriorityParameter(PS::LayerTone, kSplitNumber);

    bind(ui->onoff, LAYERTONE_LAYERTONE_OSC_ONOFF);
    ui->splitNumber_longStyle->hide();
    const std::pair<EditorPartsMixin *, uint> common[] = {
        {ui->splitUiNumber, kSplitUiNumber},
        {ui->pan, kPan},
        {ui->volume, kVolume},
        {ui->reverbSend, LAYERTONE_LAYERTONE_OSC_REVERB_SEND},
        {ui->chorusSend, LAYERTONE_LAYERTONE_OSC_CHORUS_SEND},
        {ui->delaySend, LAYERTONE_LAYERTONE_OSC_DELAY_SEND},
        {ui->keyRangeLow, LAYERTONE_LAYERTONE_OSC_KEY_RANGE_LOW},
        {ui->keyRangeHigh, LAYERTONE_LAYERTONE_OSC_KEY_RANGE_HIGH},
        {ui->velocityRangeLow, LAYERTONE_LAYERTONE_OSC_VELOCITY_RANGE_LOW},
        {ui->velocityRangeHigh, LAYERTONE_LAYERTONE_OSC_VELOCITY_RANGE_HIGH},
        {ui->pronounciationKeyOff, LAYERTONE_LAYERTONE_OSC_PRONOUNCIATION_KEYOFF},
    };
    for (const auto &[part, psId] : common)
        bind(part, psId);
    ui->pronounciationKeyOff->setTitle(tr("Start Trigger"));

    const std::pair<EditorPartsMixin *, uint> sections[] = {
        {ui->pitchOctaveShift, LAYERTONE_LAYERTONE_OSC_PITCH_OCTAVE_SHIFT},
        {ui->pitchSplitShift, LAYERTONE_LAYERTONE_OSC_PITCH_SPLIT_SHIFT},
        {ui->pitchKeyFollowBase, LAYERTONE_LAYERTONE_OSC_PITCH_KEY_FOLLOW_BASE},
        {ui->pitchKeyFollow, LAYERTONE_LAYERTONE_OSC_PITCH_KEY_FOLLOW},
        {ui->filterType, kFilterType},
        {ui->filterCutoff, kCutoff},
        {ui->filterResonance, kResonance},
        {ui->filterTouchSense, LAYERTONE_LAYERTONE_OSC_FILTER_TOUCH_SENSITIVITY},
        {ui->filterEnvelopeDepth, LAYERTONE_LAYERTONE_OSC_FILTER_ENVELOPE_DEPTH},
        {ui->filterKeyFollowBase, LAYERTONE_LAYERTONE_OSC_FILTER_KEY_FOLLOW_BASE},
        {ui->filterKeyFollow, LAYERTONE_LAYERTONE_OSC_FILTER_KEY_FOLLOW},
        {ui->ampTouchSense, LAYERTONE_LAYERTONE_OSC_AMP_TOUCH_SENSITIVITY},
        {ui->ampKeyFollowBase, LAYERTONE_LAYERTONE_OSC_AMP_KEY_FOLLOW_BASE},
        {ui->ampKeyFollow, LAYERTONE_LAYERTONE_OSC_AMP_KEY_FOLLOW},
        {ui->dspButton, LAYERTONE_LAYERTONE_OSC_DSP},
    };
    for (const auto &[part, psId] : sections)
        bind(part, psId);

    // Each envelope in form order: point 0's level, then each further point's time and level.
    const auto bindEnvelope = [&](const Envelope &envelope, uint levelId, uint timeId, int points) {
        for (int p = 0; p < points; ++p) {
            // A null entry is a point without a dial, such as point 0's time or the amplifier's
            // last level; nothing is registered for it.
            if (envelope.times[size_t(p)])
                bindStep(envelope.times[size_t(p)], timeId, p);
            if (envelope.levels[size_t(p)])
                bindStep(envelope.levels[size_t(p)], levelId, p);
        }
    };
    bindEnvelope(envelopes[0], kPitchLevel, kPitchTime, 4);
    const std::pair<EditorPartsMixin *, uint> highKeyFollow[] = {
        {ui->filterHighKeyFollowBase, LAYERTONE_LAYERTONE_OSC_ADDITIONAL_FILTER_HIGH_KEY_FOLLOW_BASE},
        {ui->filterHighKeyFollow, LAYERTONE_LAYERTONE_OSC_ADDITIONAL_FILTER_HIGH_KEY_FOLLOW},
        {ui->ampHighKeyFollowBase, LAYERTONE_LAYERTONE_OSC_ADDITIONAL_AMP_HIGH_KEY_FOLLOW_BASE},
        {ui->ampHighKeyFollow, LAYERTONE_LAYERTONE_OSC_ADDITIONAL_AMP_HIGH_KEY_FOLLOW},
    };
    for (const auto &[part, psId] : highKeyFollow)
        bind(part, psId);
    bindEnvelope(envelopes[1], kFilterLevel, kFilterTime, kEnvelopeSteps);
    bindEnvelope(envelopes[2], kAmpLevel, kAmpTime, kEnvelopeSteps);
}

// Puts the sync button and this unit's parts in one group named after the oscillator index, "0"
// for the first. Both registrations must use the same name. Without a synchronizer on the page no
// button is made and syncButton stays null.
void LayerToneOscUnitWidget::link()
{
    PartsSynchronizer *synchronizer = page->partsSynchronizer();
    if (!synchronizer)
        return;
    const QString group = QString::number(oscIndex);
    syncButton = new PartsSyncButton(synchronizer, group, this);
    ui->syncButtonBase->layout()->addWidget(syncButton);
    synchronizer->addController(syncButton);
    synchronizer->registerParts(parts(), group);
    syncButton->setState(false);
}

void LayerToneOscUnitWidget::setSyncButtonState(bool on)
{
    // The button is missing when link() found no synchronizer.
    if (syncButton)
        syncButton->setState(on);
}

// Values --------------------------------------------------------------------------------------

void LayerToneOscUnitWidget::setPsDataValue(QWidget *partWidget, const QString &value)
{
    // Values that need special treatment are caught first: the fine tune, then the low/high pairs,
    // then the LFO depths. Whatever is left goes to the base class unchanged.
    auto *part = dynamic_cast<EditorPartsMixin *>(partWidget);
    if (partWidget == ui->pitchCent) {
        // Negative cents are stored as 16-bit two's complement: position 255 is -1 and is stored
        // as 65535, position 256 is 0 and position 257 is 1.
        const quint16 cent = quint16(value.toInt() - kCentOffset);
        part->setValueToPsData(psDataContainer(), QString::number(cent));
        return;
    }
    // A true answer means the value broke the order of its pair, so it is not passed on from here.
    if (keepsRangeOrder(partWidget))
        return;
    for (EditorPartsDial *dial : {ui->pitchLFODepth, ui->filterLFODepth, ui->ampLFODepth}) {
        if (partWidget != dial)
            continue;
        // Both limits go to the converter, because doubling alone cannot reach an odd maximum: 127
        // halves to 63, and 63 doubled is 126.
        const uint stored = HalvedDialConverter::toStored(
            value.toInt(), dial->maximum(), uint(skpr::sysex::PsGetParameterAttrib(PS::LayerTone, partPsId(dial)).max));
        part->setValueToPsData(psDataContainer(), QString::number(stored));
        return;
    }
    EditorWidgetBase::setPsDataValue(partWidget, value);
}

bool LayerToneOscUnitWidget::keepsRangeOrder(QWidget *sender)
{
    if (sender == ui->keyRangeLow || sender == ui->keyRangeHigh) {
        // The correction below changes sender itself; with its signals blocked, that change does
        // not come back as another edit.
        const QSignalBlocker quiet(sender);
        return EditorPartsComboBox::keepRangeOrder(qobject_cast<QComboBox *>(sender), ui->keyRangeLow, ui->keyRangeHigh,
                                                   true);
    }
    if (sender == ui->velocityRangeLow || sender == ui->velocityRangeHigh) {
        const int low = ui->velocityRangeLow->value();
        const int high = ui->velocityRangeHigh->value();
        // Equal ends are allowed. With low at 100 and high at 80 the code goes on: if low was
        // moved it is set to 80, if high was moved it is set to 100. The end that was not touched
        // keeps its value.
        if (low <= high)
            return false;
        const QSignalBlocker quiet(sender);
        if (sender == ui->velocityRangeLow)
            ui->velocityRangeLow->setValue(high);
        else
            ui->velocityRangeHigh->setValue(low);
        return true;
    }
    // Without high key follow the high boxes are hidden, so a low base must not be held back by a
    // value that is not on screen.
    if (!hasHighKeyFollow())
        return false;
    const std::pair<LookupComboBox *, LookupComboBox *> bases[] = {
        {ui->filterKeyFollowBase, ui->filterHighKeyFollowBase}, {ui->ampKeyFollowBase, ui->ampHighKeyFollowBase}};
    // In each pair the ordinary key follow base is the low end and the high key follow base the
    // high end.
    for (const auto &[low, high] : bases) {
        if (sender == low || sender == high) {
            const QSignalBlocker quiet(sender);
            return EditorPartsComboBox::keepRangeOrder(qobject_cast<QComboBox *>(sender), low, high, true);
        }
    }
    return false;
}

void LayerToneOscUnitWidget::reloadWidget(EditorPartsMixin *part)
{
    // The counterpart of setPsDataValue: the fine tune and the three LFO depths are converted
    // here, and the base class shows the other parts as stored.
    QWidget *w = part->widget();
    const bool depth = w == ui->pitchLFODepth || w == ui->filterLFODepth || w == ui->ampLFODepth;
    if (w != ui->pitchCent && !depth) {
        EditorWidgetBase::reloadWidget(part);
        return;
    }
    const uint stored = part->valueFromPsData(psDataContainer()).toUInt();
    // The cast holds because only the fine tune and depth dials get past the return above; a part
    // of another type must not be let through.
    auto *dial = static_cast<EditorPartsDial *>(w);
    // The qint16 cast brings the sign back: a stored 65535 is -1 and shows at position 255, a
    // stored 0 shows at the centre, 256.
    dial->setValue(w == ui->pitchCent ? int(qint16(quint16(stored))) + kCentOffset
                                      : HalvedDialConverter::toPosition(stored));
}

QList<EditorPartsMixin *> LayerToneOscUnitWidget::envelopeDials() const
{
    // Form order: pitch, filter, amplifier; within each, point 0's level, then time and level.
    QList<EditorPartsMixin *> dials;
    // Null entries are left out, so callers can use each pointer without a test. That gives 7
    // pitch, 13 filter and 12 amplifier dials, 32 in all.
    for (const Envelope &envelope : envelopes) {
        for (size_t p = 0; p < envelope.levels.size(); ++p) {
            if (envelope.times[p])
                dials << envelope.times[p];
            if (envelope.levels[p])
                dials << envelope.levels[p];
        }
    }
    return dials;
}

QList<EditorPartsMixin *> LayerToneOscUnitWidget::relatedParts(EditorPartsMixin *part)
{
    if (part->widget() != ui->splitUiNumber)
        return EditorWidgetBase::relatedParts(part);
    // The list has to cover what initializeFromSplitData writes. A parameter added to that fill
    // but not to this list would be missing from what undo restores.
    QList<EditorPartsMixin *> related{part, ui->filterCutoff, ui->filterResonance, ui->filterType, ui->pitchKey,
                                      ui->pitchCent};
    related << envelopeDials() << ui->pan << ui->volume;
    return related;
}

uint LayerToneOscUnitWidget::envelopePointPart(uint point, uint envelopeKind, bool level)
{
    // An unknown kind or point answers 0 and must not reach the arrays. Points 4 to 6 of the pitch
    // envelope pass this test and are caught by the null test below.
    if (envelopeKind >= envelopes.size() || point >= uint(kEnvelopeSteps))
        return 0;
    const Envelope &envelope = envelopes[envelopeKind];
    EditorPartsDial *dial = level ? envelope.levels[point] : envelope.times[point];
    // A point without a dial also answers 0: the amplifier's level at point 6, or the time of
    // point 0 in each envelope.
    if (!dial || !psDataContainer())
        return 0;
    // The value comes from the container and not from the dial, at the address the dial was bound
    // to.
    const uint value = uint(psDataContainer()->valueString(partPsId(dial), partPsBlock(dial), partPsIndex(dial)).toInt());
    // Pitch levels are scaled down for the graph, so a stored 512 is drawn as 128; pitch times are
    // left alone.
    return envelopeKind == 0 && level ? value / 4 : value;
}

// Envelope panels -----------------------------------------------------------------------------

void LayerToneOscUnitWidget::togglePitchEnvelope()
{
    // The number is the panel's height in pixels when open. The two boxes after it are the ones
    // around the panel, inner one first.
    toggleEnvelope({ui->pitchEnvelopeWidget, ui->pitchEnvelopeButton, 420, ui->pitchEnvelopeGroupBox, ui->pitchGroupBox});
}

void LayerToneOscUnitWidget::toggleFilterEnvelope()
{
    toggleEnvelope({ui->filterEnvelopeWidget, ui->filterEnvelopeButton, 620, ui->filterEnvelopeGroupBox, ui->filterGroupBox});
}

void LayerToneOscUnitWidget::toggleAmpEnvelope()
{
    toggleEnvelope({ui->ampEnvelopeWidget, ui->ampEnvelopeButton, 570, ui->ampEnvelopeGroupBox, ui->ampGroupBox});
}

void LayerToneOscUnitWidget::toggleEnvelope(const Panel &panel)
{
    // The panel's own minimum height is the only record of its state, so code that changes it
    // elsewhere would confuse the next toggle.
    const bool open = panel.panel->minimumHeight() == 0;
    const int height = open ? panel.openHeight : 0;
    // Equal minimum and maximum heights pin the panel to one size, so the layout can neither
    // stretch nor squeeze it.
    panel.panel->setMinimumHeight(height);
    panel.panel->setMaximumHeight(height);
    // setChecked does not emit clicked(), so updating the button does not call the page again.
    panel.button->setChecked(open);
    // The boxes are adjusted from the inside out, because the height an outer box needs depends on
    // the boxes within it.
    for (QWidget *w : {panel.envelopeBox, panel.sectionBox, static_cast<QWidget *>(ui->oscBase), static_cast<QWidget *>(this)})
        adjustMinimumHeight(w);
}

// A click goes to the page and not straight to this unit's panel, so the units of the row open and
// fold together; the page reaches this unit through togglePitchEnvelope().
void LayerToneOscUnitWidget::on_pitchEnvelopeButton_clicked()
{
    page->togglePitchEnvelopes();
}

void LayerToneOscUnitWidget::on_filterEnvelopeButton_clicked()
{
    page->toggleFilterEnvelopes();
}

void LayerToneOscUnitWidget::on_ampEnvelopeButton_clicked()
{
    page->toggleAmpEnvelopes();
}

// Copy and paste ------------------------------------------------------------------------------

namespace {

// The copy keys and name patterns of an oscillator's envelope points.
struct EnvelopeCopy {
    // %1 becomes the point number, which gives "Osc_PitchEnv0" to "Osc_PitchEnv3" for pitch. Copy
    // and paste both build their keys from this table, so they match.
    const char *key;
    // The common start of the names of the envelope's level and time parameters, so one entry
    // covers both.
    const char *pattern;
    int points;
};
constexpr EnvelopeCopy kEnvelopeCopies[] = {
    {"Osc_PitchEnv%1", "LAYERTONE_LAYERTONE_OSC_PITCH_PITCH_ENVELOPE_", 4},
    {"Osc_FilterEnv%1", "LAYERTONE_LAYERTONE_OSC_FILTER_FILTER_ENVELOPE_", kEnvelopeSteps},
    {"Osc_AmpEnv%1", "LAYERTONE_LAYERTONE_OSC_AMP_AMP_ENVELOPE_", kEnvelopeSteps},
};
const QString kOscCopyKey = QStringLiteral("Osc");

} // namespace

void LayerToneOscUnitWidget::copyOscBlock()
{
    const ChangeAction copy;
    // Values held once per oscillator are copied under a single key. If that fails, the envelope
    // points are not tried.
    if (!copyBlockData({quint16(oscIndex)}, QStringLiteral(".+"), kOscCopyKey))
        return;
    // Envelope points have a second block number, so each is copied separately under a key of its
    // own. Pitch stops after point 3, which makes 4 + 7 + 7 = 18 copies. Inside the loop the name
    // copy means the table entry; the ChangeAction it hides lives until the method returns.
    for (int p = 0; p < kEnvelopeSteps; ++p) {
        for (const EnvelopeCopy &copy : kEnvelopeCopies) {
            if (p < copy.points)
                copyBlockData({quint16(oscIndex), quint16(p)}, QLatin1String(copy.pattern),
                              QString::fromLatin1(copy.key).arg(p));
        }
    }
}

void LayerToneOscUnitWidget::pasteOscBlock()
{
    const ChangeAction change;
    // Asked before the user action is opened and the switch is touched, so a refusal leaves the
    // page as it was.
    if (!mayChangePage())
        return;
    const UserAction user(undoBuffer());
    // A pasted split must not fill the oscillator from the split's own data.
    savedInitByWaveState = page->initByWaveState();
    if (savedInitByWaveState)
        page->setInitByWaveState(false);
    // The keys carry no oscillator number, and the target block is this unit's own index. An
    // oscillator copied from one unit can therefore be pasted into another.
    pasteBlockData({quint16(oscIndex)}, kOscCopyKey);
    for (int p = 0; p < kEnvelopeSteps; ++p) {
        for (const EnvelopeCopy &copy : kEnvelopeCopies) {
            if (p < copy.points)
                pasteBlockData({quint16(oscIndex), quint16(p)}, QString::fromLatin1(copy.key).arg(p));
        }
    }
    // Refreshes the parts once after the last block, not after each one.
    reloadAllParts();
    // No return lies between switching the state off and this line. An early exit added in between
    // would leave the page's switch off.
    page->setInitByWaveState(savedInitByWaveState);
}

// Initialisation from a split -----------------------------------------------------------------

int LayerToneOscUnitWidget::TransLayerTonePitchPsLevel(int level)
{
    return data::layerTonePitchLevel(level);
}

void LayerToneOscUnitWidget::initializeFromSplitData(data::PsDataContainer *split)
{
    data::PsDataContainer *own = psDataContainer();
    // The split's values are gathered first, then turned into entries of parameter, block numbers
    // and value for this oscillator, and written in the order of that list.
    for (const data::OscillatorValue &v : data::oscillatorFromSplit(splitSound(split), oscIndex))
        own->setValue(v.value, v.psId, v.blocks, 0, true);
    // The parts that show the split number are left alone, as the fill does not choose a different
    // split.
    reloadPartsExceptSplit();
}

void LayerToneOscUnitWidget::reloadPartsExceptSplit()
{
    // Does nothing while reloading is locked or before there is a container to read from.
    if (isReloadLocked() || !psDataContainer())
        return;
    // Held until the method returns, so it spans this unit's parts and the child editors.
    const data::PsDataContainer::BusyScope busy(psDataContainer());
    for (EditorPartsMixin *part : parts()) {
        const uint psId = partPsId(part->widget());
        if (psId != kSplitNumber && psId != kSplitUiNumber)
            reloadWidget(part);
    }
    // Child editors are reloaded in full; the split number is skipped only among this unit's own
    // parts.
    for (EditorWidgetBase *child : childEditors())
        child->reloadAllParts();
}

void LayerToneOscUnitWidget::onChangedPsData(kub::skpr::sysex::PS::Category category, uint psId,
                                             kub::skpr::sysex::BlockNumber blocks, uint index)
{
    // Ignores other categories, other parameters and other oscillators. The test for empty blocks
    // must stay ahead of first(), which needs at least one element.
    if (category != PS::LayerTone || psId != kSplitNumber || blocks.isEmpty() || blocks.first() != oscIndex)
        return;
    // The signal carries only the address of the change, so the new number is read back from the
    // container.
    currentSplitNumber = psDataContainer()->value(psId, blocks, index);
}

} // namespace kub::ted::gui

#include "moc_LayerToneOscUnitWidget.cpp"
