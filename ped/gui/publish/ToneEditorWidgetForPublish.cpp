/*
 * Edits the tone of one zone, with its dials, LFO waves, envelopes, DSP page and graphs bound to
 * tone parameters. Seventeen envelope dials and two halved dials show something other than the
 * stored value: setPsDataValue converts on the way into the container and reloadWidget on the way
 * back, while the other parts go to the base. An envelope edit enters through
 * setPsDataValueFromParts, which keeps the old texts for undo around the write. A layer-tone page
 * can take over three of the boxes, and effect sends changed in the stage setting are copied into
 * the tone.
 */
#include <ped/gui/publish/ToneEditorWidgetForPublish.h>

#include <ped/gui/publish/ToneDspEditorWidgetForPublish.h>
#include <ped/gui/publish/ToneEnvGraphWidgetSubs.h>
#include <ped/gui/publish/ToneEnvelopeValues.h>
#include "ui_ToneEditorWidgetForPublish.h"

#include <sk/source/base/CheckedConnect.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/gui/editors/tone/ToneEditorWidget.h>
#include <ted/gui/editors/zone/AssignAndPartLists.h>
#include <ted/gui/framework/controls/DataNameLineEdit.h>
#include <ted/gui/framework/controls/LFOWaveSelectWidget.h>
#include <ted/gui/framework/converters/HalvedDialConverter.h>

#include <QLayout>

namespace kub::ted::gui {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::Tone::Id;
using enum skpr::sysex::PsParam::Patch::Id;
using data::PsDataContainer;

namespace {

constexpr uint kPublishPitchLevel = TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_PITCH_ENV_LEVEL;
constexpr uint kPublishPitchRate = TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_PITCH_ENV_RATE;
constexpr uint kPublishFilterLevel = TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_ENV_LEVEL;
constexpr uint kPublishFilterRate = TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_ENV_RATE;
constexpr uint kPublishAmpLevel = TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVA_ENV_LEVEL;
constexpr uint kPublishAmpRate = TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVA_ENV_RATE;

// The middle of the graphs' 0..128 scale, for points the page has no parameter of.
constexpr uint kPublishGraphMiddle = 64;
// Marks a point that an envelope does not have; it lies far outside the graphs' scale and cannot
// be mistaken for a value.
constexpr uint kPublishNoPoint = uint(-1);

// The object name from the form decides the conversion: pitchReleaseLevel is a level,
// pitchReleaseTime a time. Renaming a dial in the form can therefore change how its value is
// stored and shown.
bool isPublishLevelDial(const QWidget *dial)
{
    return dial->objectName().contains(QLatin1String("Level"), Qt::CaseSensitive);
}

} // namespace

ToneEditorWidgetForPublish::ToneEditorWidgetForPublish(QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::ToneEditorWidgetForPublish)
{
    ui->setupUi(this);
    // Membership in this list is what gives a dial the envelope conversion and the undo over
    // several blocks. A dial registered with registerEnvelopeDial but left out here would be
    // stored and shown as a plain part. The form must be set up first, as the pointers come from
    // it.
    envelopeParts = {ui->pitchInitLevel,   ui->pitchAttackTime,   ui->pitchReleaseTime,  ui->pitchReleaseLevel,
                     ui->filterInitLevel,  ui->filterAttackTime,  ui->filterAttackLevel, ui->filterDecayTime,
                     ui->filterDecayLevel, ui->filterReleaseTime, ui->filterReleaseLevel, ui->ampInitLevel,
                     ui->ampAttackTime,    ui->ampAttackLevel,    ui->ampDecayTime,      ui->ampDecayLevel,
                     ui->ampReleaseTime};
}

ToneEditorWidgetForPublish::~ToneEditorWidgetForPublish()
{
    // The generated form object is no QObject and has no parent to delete it; the widgets it
    // points to belong to the widget tree.
    delete ui;
}

int ToneEditorWidgetForPublish::category() const
{
    return PS::Tone;
}

// The layer-tone page moves this box and the two below into its own form. The pointers stay valid
// and the controls inside stay registered with this page, so their edits still reach this tone.
QWidget *ToneEditorWidgetForPublish::toneBaseWidget() const
{
    return ui->toneBase;
}

QWidget *ToneEditorWidgetForPublish::dspWidget() const
{
    return ui->dspEditorWidgetForPublish;
}

QWidget *ToneEditorWidgetForPublish::portamentoWidget() const
{
    return ui->portamentoWidget;
}

void ToneEditorWidgetForPublish::reloadLists()
{
    auto &table = data::PsItemStringTable::instance();
    table.addLfoWaveList(PS::Tone, TONE_TONE_LFO_VIB_WAVE);
    table.addLfoWaveList(PS::Tone, TONE_TONE_LFO_LFO_WAVE);
}

// Works from the range the dial has at the call: 0..255 with its centre at 128 becomes 0..127 with
// its centre at 64. It must run once per dial and after registerParts, since a second call would
// halve the range again. The value stands at the centre until the part is loaded.
void ToneEditorWidgetForPublish::halveDial(EditorPartsDial2 *dial)
{
    dial->setMinimum(0);
    dial->setMaximum(dial->maximum() / 2);
    dial->setCenterValue(dial->centerValue() / 2);
    dial->setValue(dial->centerValue());
    dial->updateDragStep();
}

// The block is the envelope point whose value the dial shows. The range is set after registering,
// so that the dial ends up with the shown scale of -64..63 around 0 and not one meant for stored
// values.
void ToneEditorWidgetForPublish::registerEnvelopeDial(EditorPartsDial2 *dial, uint psId, quint16 block)
{
    registerParts(dial, psId, {block}, 0);
    // The end of a drag is reported separately, because the edits made during it are gathered into
    // one undo step.
    kub::checkedConnect(dial, SIGNAL(sliderReleased()), this, SLOT(recordEnvelopeDrag()));
    dial->setRange(-64, 63);
    dial->setDefaultValue(0);
    dial->setCenterValue(0);
    dial->updateDragStep();
}

void ToneEditorWidgetForPublish::setupEditor()
{
    registerParts(ui->level, TONE_TONE_LEVEL, {}, 0);
    registerParts(ui->tvfTouchSense, TONE_TONE_KEYON_PRONOUNCE_TVF_TOUCH_SENS, {}, 0);
    registerParts(ui->tvaTouchSense, TONE_TONE_KEYON_PRONOUNCE_TVA_TOUCH_SENS, {}, 0);
    registerParts(ui->octaveShift, TONE_TONE_OCT_SHIFT, {}, 0);
    registerParts(ui->tvfCutoff, TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_CUTOFF, {}, 0);
    halveDial(ui->tvfCutoff);
    registerParts(ui->tvfResonance, TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_RESONANCE, {}, 0);
    halveDial(ui->tvfResonance);
    registerParts(ui->tvfEnvelopeDepth, TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_ENVELOPE_DEPTH, {}, 0);
    registerParts(ui->stretchTuning, TONE_TONE_STRETCH_TUNING, {}, 0);
    registerParts(ui->lfoVibRate, TONE_TONE_LFO_VIB_RATE, {}, 0);
    registerParts(ui->lfoVibAutoDelay, TONE_TONE_LFO_VIB_AUTO_DELAY, {}, 0);
    registerParts(ui->lfoVibAutoRise, TONE_TONE_LFO_VIB_AUTO_RISE, {}, 0);
    registerParts(ui->lfoVibAutoDepth, TONE_TONE_LFO_VIB_AUTO_DEPTH, {}, 0);
    registerParts(ui->lfoVibModDepth, TONE_TONE_LFO_VIB_MOD_DEPTH, {}, 0);
    registerParts(ui->lfoAmpRate, TONE_TONE_LFO_LFO_RATE, {}, 0);
    registerParts(ui->lfoAmpAutoDelay, TONE_TONE_LFO_LFO_AMP_AUTO_DELAY, {}, 0);
    registerParts(ui->lfoAmpAutoRise, TONE_TONE_LFO_LFO_AMP_AUTO_RISE, {}, 0);
    registerParts(ui->lfoAmpAutoDepth, TONE_TONE_LFO_LFO_AMP_AUTO_DEPTH, {}, 0);
    registerParts(ui->lfoAmpModDepth, TONE_TONE_LFO_LFO_AMP_MOD_DEPTH, {}, 0);
    registerParts(ui->lfoFilterAutoDelay, TONE_TONE_LFO_LFO_FIL_AUTO_DELAY, {}, 0);
    registerParts(ui->lfoFilterAutoRise, TONE_TONE_LFO_LFO_FIL_AUTO_RISE, {}, 0);
    registerParts(ui->lfoFilterAutoDepth, TONE_TONE_LFO_LFO_FIL_AUTO_DEPTH, {}, 0);
    registerParts(ui->lfoFilterModDepth, TONE_TONE_LFO_LFO_FIL_MOD_DEPTH, {}, 0);

    LFOWaveSelectWidget::addToPage(this, TONE_TONE_LFO_VIB_WAVE, ui->lfoVibWave);
    LFOWaveSelectWidget::addToPage(this, TONE_TONE_LFO_LFO_WAVE, ui->lfoAmpWave);

    registerParts(ui->chorusSend, TONE_TONE_SYS_FX_SEND_CHO_SEND, {}, 0);
    registerParts(ui->reverbSend, TONE_TONE_SYS_FX_SEND_REV_SEND, {}, 0);
    registerParts(ui->delaySend, TONE_TONE_SYS_FX_SEND_DEL_SEND, {}, 0);
    registerParts(ui->dynamicPanning, TONE_TONE_DYNAMIC_PANNING, {}, 0);
    registerParts(ui->panPosition, TONE_TONE_DSPPAN, {}, 0);
    ui->panPosition->setTitle(tr("Pan Position"));

    registerParts(ui->keyOffVelocityMode, TONE_TONE_KEYOFF_VELOCITY_SELECTOR, {}, 0);
    ui->keyOffVelocityMode->setMinimumWidth(90);
    // Registered although hidden, so the control is already bound when arrangeForLayerTone shows
    // the group.
    ui->keyOffVelocityModeGroup->hide();

    // Block 0 is the start, 1 the attack, 2 the decay and 5 the release; the pitch envelope has no
    // decay dial and uses block 2 for its release. A level and a time of one point share the block
    // number and differ in the parameter.
    registerEnvelopeDial(ui->pitchInitLevel, kPublishPitchLevel, 0);
    registerEnvelopeDial(ui->pitchAttackTime, kPublishPitchRate, 1);
    registerEnvelopeDial(ui->pitchReleaseTime, kPublishPitchRate, 2);
    registerEnvelopeDial(ui->pitchReleaseLevel, kPublishPitchLevel, 2);
    registerEnvelopeDial(ui->filterInitLevel, kPublishFilterLevel, 0);
    registerEnvelopeDial(ui->filterAttackTime, kPublishFilterRate, 1);
    registerEnvelopeDial(ui->filterAttackLevel, kPublishFilterLevel, 1);
    registerEnvelopeDial(ui->filterDecayTime, kPublishFilterRate, 2);
    registerEnvelopeDial(ui->filterDecayLevel, kPublishFilterLevel, 2);
    registerEnvelopeDial(ui->filterReleaseTime, kPublishFilterRate, 5);
    registerEnvelopeDial(ui->filterReleaseLevel, kPublishFilterLevel, 5);
    registerEnvelopeDial(ui->ampInitLevel, kPublishAmpLevel, 0);
    registerEnvelopeDial(ui->ampAttackTime, kPublishAmpRate, 1);
    registerEnvelopeDial(ui->ampAttackLevel, kPublishAmpLevel, 1);
    registerEnvelopeDial(ui->ampDecayTime, kPublishAmpRate, 2);
    registerEnvelopeDial(ui->ampDecayLevel, kPublishAmpLevel, 2);
    registerEnvelopeDial(ui->ampReleaseTime, kPublishAmpRate, 5);

    registerParts(ui->portamentoOnOff, TONE_TONE_ADDITIONAL_PORTAMENTO_ONOFF, {}, 0);
    registerParts(ui->portamentoTime, TONE_TONE_ADDITIONAL_PORTAMENTO_TIME, {}, 0);

    auto *dsp = new ToneDspEditorWidgetForPublish(this);
    adoptInContainer(ui->dspEditorWidgetForPublish, dsp);

    const QList<QPair<ToneEnvGraphWidgetSub *, QWidget *>> graphs{
        {new TonePitchEnvGraphWidgetSub(this), ui->pitchEnvelopeGraph},
        {new ToneFilterEnvGraphWidgetSub(this), ui->filterEnvelopeGraph},
        {new ToneAmpEnvGraphWidgetSub(this), ui->ampEnvelopeGraph},
    };
    for (const auto &[holder, place] : graphs)
        adoptInContainer(place, holder);

    // The form has no place for the name, so its field is bound but kept hidden.
    nameLineEdit_ = new DataNameLineEdit(this);
    registerParts(nameLineEdit_, TONE_TONE_NAME, {}, 0);
    nameLineEdit_->hide();

    ui->scrollArea->installFilterToChildren();
    ui->portamentoWidget->layout()->setContentsMargins(3, 3, 3, 3);

    // Area 1 gets the ID "ToneEdit1" and, for its first tab, the title "Tone Z2 Tab": the ID
    // counts from 0, the title from 1.
    const int area = psDataContainer() ? psDataContainer()->number : 0;
    ui->tabWidget->setProperty("ID", QStringLiteral("ToneEdit%1").arg(area));
    for (int i = 0; i < ui->tabWidget->count(); ++i) {
        const QString middle = i == 0 ? QStringLiteral(" ") : ui->tabWidget->tabText(i);
        ui->tabWidget->setDetachedWindowTitle(ui->tabWidget->tabContainer(i),
                                              QStringLiteral("Tone Z%1%2Tab").arg(area + 1).arg(middle));
    }

    // The first firmware revision has no portamento; asked once, when the page is built.
    const skpr::data::KeyboardInfo *model = skpr::data::currentKeyboardInfo;
    // With no keyboard known yet the portamento box stays visible.
    if (model && !model->hasPortamento())
        ui->portamentoWidget->hide();
}

void ToneEditorWidgetForPublish::reloadAllParts()
{
    EditorWidgetBase::reloadAllParts();
    // Any full reload marks the tone as changed, whatever caused it, and does so after the parts
    // have taken their values.
    ToneEditorWidget::markToneChanged(psDataContainer());
}

// Called by the layer-tone page once it has taken the tone box. It takes back parts of
// setupEditor, such as the margins of the portamento box and the hidden key-off velocity group,
// and so has to run after it.
void ToneEditorWidgetForPublish::arrangeForLayerTone()
{
    ui->portamentoWidget->layout()->setContentsMargins(0, 0, 0, 0);
    ui->keyOffVelocityModeGroup->show();
    ui->keyOffVelocityMode->setMinimumWidth(100);
    QLayout *etc = ui->keyOffVelocityModeGroup->layout();
    // Removing the widget and adding it again moves it to the end of the group's layout.
    etc->removeWidget(ui->stretchTuningWidget);
    etc->addWidget(ui->stretchTuningWidget);
    ui->toneBase->setFixedHeight(105);
    // 80 px, unless the box's switch and dial need more: our dial is taller than the old one and
    // would be cut off.
    ui->portamentoWidget->setMaximumHeight(qMax(80, ui->portamentoWidget->minimumSizeHint().height()));
}

// Replaces the zone ID that setupEditor gave, so a call before setupEditor would be overwritten.
void ToneEditorWidgetForPublish::setDummyTabId()
{
    ui->tabWidget->setProperty("ID", QStringLiteral("Dummy"));
}

void ToneEditorWidgetForPublish::reloadKeyOnTimbreNumberWidget(QString)
{
}

void ToneEditorWidgetForPublish::reloadKeyOffTimbreNumberWidget(QString)
{
}

void ToneEditorWidgetForPublish::setDetachedWindowVisibles(bool visible)
{
    ui->tabWidget->setDetachedWindowVisibles(visible);
    EditorWidgetBase::setDetachedWindowVisibles(visible);
}

void ToneEditorWidgetForPublish::resetWidgetTabPosition()
{
    ui->tabWidget->setCurrentIndex(0);
}

// Conversions ---------------------------------------------------------------------------------

EditorPartsMixin *ToneEditorWidgetForPublish::envelopePart(QWidget *partWidget) const
{
    // The part interface is not a QWidget, so it takes a dynamic cast to get from one to the
    // other. The result is null for a widget that is no part and for a part outside the envelope
    // list.
    auto *part = dynamic_cast<EditorPartsMixin *>(partWidget);
    return part && envelopeParts.contains(part) ? part : nullptr;
}

bool ToneEditorWidgetForPublish::isHalvedDial(const QWidget *partWidget) const
{
    // These must be the same two dials that setupEditor passes to halveDial, or the range and the
    // conversion would no longer match.
    return partWidget == ui->tvfCutoff || partWidget == ui->tvfResonance;
}

// The way from a dial to the container; reloadWidget holds the way back. Text that is no number
// counts as 0.
QString ToneEditorWidgetForPublish::storedEnvelopeText(EditorPartsMixin *part, const QString &shown)
{
    const int value = shown.toInt();
    return QString::number(isPublishLevelDial(part->widget()) ? storedLevelFromLevel(value)
                                                              : rateOffsetFromTime(value));
}

// Names the values that one dial writes. The blocks come from the same function that
// setPsDataValue uses, so undo covers exactly the blocks written.
QStringList ToneEditorWidgetForPublish::envelopeKeys(EditorPartsMixin *part) const
{
    QStringList keys;
    const uint psId = partPsId(part->widget());
    for (quint16 block : envelopePointBlocks(part->widget()->objectName()))
        keys << PsDataContainer::makeKey(PS::Tone, psId, {block}, 0);
    return keys;
}

// Tries the envelope dials first, then the halved ones, and leaves the rest to the base. Without a
// container nothing is written.
void ToneEditorWidgetForPublish::setPsDataValue(QWidget *partWidget, const QString &value)
{
    PsDataContainer *container = psDataContainer();
    if (!container)
        return;
    if (EditorPartsMixin *part = envelopePart(partWidget)) {
        const QString stored = storedEnvelopeText(part, value);
        const uint psId = partPsId(partWidget);
        // The converted text goes unchanged into each block that belongs to the dial, so a dial
        // standing for several points gives them one value.
        for (quint16 block : envelopePointBlocks(partWidget->objectName()))
            container->setValueString(stored, psId, {block}, 0, true);
        return;
    }
    if (isHalvedDial(partWidget)) {
        // The position is taken from the dial and not from the text passed in. Both maxima are
        // handed over because the dial covers half the parameter's range. The cast holds since
        // isHalvedDial accepts nothing but two dials of this form.
        auto *dial = static_cast<EditorPartsDial2 *>(partWidget);
        const uint maximum = uint(skpr::sysex::PsGetParameterAttrib(PS::Tone, partPsId(dial)).max);
        dial->setValueToPsData(container,
                               QString::number(HalvedDialConverter::toStored(dial->value(), dial->maximum(), maximum)));
        return;
    }
    EditorWidgetBase::setPsDataValue(partWidget, value);
}

bool ToneEditorWidgetForPublish::setPsDataValueFromParts(QWidget *partWidget, const QString &value)
{
    EditorPartsMixin *part = envelopePart(partWidget);
    PsDataContainer *container = psDataContainer();
    if (!part || !container)
        return EditorWidgetBase::setPsDataValueFromParts(partWidget, value);

    // A Decay or Release dial writes more blocks than its own; undo gives them all back. While
    // the dial is dragged, the texts from before the drag are kept for the step its end records.
    for (const QString &key : envelopeKeys(part))
        envelopeUndo_.noteBefore(container, key);
    // The order matters: the old texts are noted above before this write replaces them, and the
    // undo step can be recorded only once the new ones are stored.
    setPsDataValue(partWidget, value);
    envelopeUndo_.recordIfSettled(this, part);
    return false;
}

// The sender is the dial whose release registerEnvelopeDial connected. Called directly, without a
// signal, there is no sender and nothing is recorded.
void ToneEditorWidgetForPublish::recordEnvelopeDrag()
{
    if (auto *part = dynamic_cast<EditorPartsMixin *>(sender()))
        envelopeUndo_.recordIfSettled(this, part);
}

void ToneEditorWidgetForPublish::reloadWidget(EditorPartsMixin *part)
{
    PsDataContainer *container = psDataContainer();
    QWidget *widget = part->widget();
    if (container && envelopeParts.contains(part)) {
        // Only the dial's own block is read, even where the dial writes several. If those blocks
        // differ in loaded data, the dial shows its own one, and the others stay as they are until
        // the dial is moved.
        const BlockNumber block = partPsBlock(widget);
        const int stored = container->valueString(partPsId(widget), block, 0).toInt();
        const int shown = isPublishLevelDial(widget) ? levelFromStoredLevel(stored) : timeFromRateOffset(stored);
        part->setValue(QString::number(shown));
        return;
    }
    if (container && isHalvedDial(widget)) {
        // Brings the stored value down to the halved range; setPsDataValue scales it up again.
        part->setValue(QString::number(HalvedDialConverter::toPosition(part->valueFromPsData(container).toUInt())));
        return;
    }
    EditorWidgetBase::reloadWidget(part);
}

// Needs a container, which envelopePointPart checks before it calls. Text that is no number reads
// as 0.
int ToneEditorWidgetForPublish::storedToneValue(uint psId, quint16 block)
{
    return psDataContainer()->valueString(psId, {block}, 0).toInt();
}

// Gives the level or the time of one graph point from the stored values. The kinds are 0 for
// pitch, 1 for filter and 2 for amplitude, in the order of the table rows. An unknown kind or a
// missing container gives 0, a point the envelope lacks gives the no-point mark.
uint ToneEditorWidgetForPublish::envelopePointPart(uint point, uint envelopeKind, bool level)
{
    if (!psDataContainer() || envelopeKind > 2)
        return 0;
    // A point's value is a parameter's, or fixed where the page has no parameter for it.
    constexpr uint kFixed = uint(-1);
    // When psId is kFixed, the value is in fixed and the block means nothing; otherwise fixed is
    // not looked at.
    struct Source {
        uint psId;
        quint16 block;
        uint fixed;
    };
    // The start always lies at time 0, as no parameter moves it.
    constexpr Source kStart{kFixed, 0, 0};
    constexpr Source kMiddle{kFixed, 0, kPublishGraphMiddle};
    constexpr Source kNone{kFixed, 0, kPublishNoPoint};
    // Per kind the level and time source of each point.
    static const Source levels[3][4] = {
        {{kPublishPitchLevel, 0, 0}, kMiddle, {kPublishPitchLevel, 2, 0}, kNone},
        {{kPublishFilterLevel, 0, 0}, {kPublishFilterLevel, 1, 0}, {kPublishFilterLevel, 2, 0},
         {kPublishFilterLevel, 5, 0}},
        {{kPublishAmpLevel, 0, 0}, {kPublishAmpLevel, 1, 0}, {kPublishAmpLevel, 2, 0}, kMiddle},
    };
    // Rows and columns match the level table, so a point has its level and its time in the same
    // place. The pitch envelope ends after three points. The amplitude's last point has a time
    // parameter but no level parameter and is drawn at the middle.
    static const Source times[3][4] = {
        {kStart, {kPublishPitchRate, 1, 0}, {kPublishPitchRate, 2, 0}, kNone},
        {kStart, {kPublishFilterRate, 1, 0}, {kPublishFilterRate, 2, 0}, {kPublishFilterRate, 5, 0}},
        {kStart, {kPublishAmpRate, 1, 0}, {kPublishAmpRate, 2, 0}, {kPublishAmpRate, 5, 0}},
    };
    // Checked before the tables are read, as a row has four entries.
    if (point > 3)
        return kPublishNoPoint;
    const Source &source = level ? levels[envelopeKind][point] : times[envelopeKind][point];
    if (source.psId == kFixed)
        return source.fixed;
    const int stored = storedToneValue(source.psId, source.block);
    // A stored level is halved to fit the graph: 200 gives 100, and a negative one counts as 0. A
    // time is shifted by 64 to start at zero: -64 gives 0, 0 gives 64 and 63 gives 127.
    return level ? uint(qMax(0, stored) / 2) : uint(timeFromRateOffset(stored) + int(kPublishGraphMiddle));
}

// The stage setting's effect sends ------------------------------------------------------------

void ToneEditorWidgetForPublish::applyPsDataChanged(PsDataContainer *changed, const QString &key)
{
    PsDataContainer *container = psDataContainer();
    // Changes of the stage setting are looked at from whichever container announced them; those of
    // other categories are ignored.
    if (!changed || !container || changed->category() != PS::Patch)
        return;
    data::PsDataKey parsed;
    // The first block number is the part, and it must equal this container's number: the page of
    // area 0 follows part 0 and ignores part 1. A key that cannot be split or has no block is
    // dropped before its first number is read.
    if (!changed->splitKey(key, parsed) || parsed.block.isEmpty() || int(parsed.block.first()) != container->number)
        return;
    // The zone's part and its tone play one send, so the tone's copy follows the part's, not
    // sent again; a part send written on another tab is an edit of the tone too.
    const std::optional<uint> tonePsId = toneSendOfPartSend(parsed.psId);
    // Part parameters that have no matching send in the tone end here.
    if (!tonePsId)
        return;
    // The part's key cannot be used for the tone, so a new one is made with the tone's category
    // and no block; the value itself is taken over as it is.
    relayValue(PsDataContainer::makeKey(PS::Tone, *tonePsId, {}, 0), changed->valueByKey(key));
}

} // namespace kub::ted::gui

#include "moc_ToneEditorWidgetForPublish.cpp"
