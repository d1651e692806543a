/*
 * Binds the controls of the page to the parameters of one wave and converts where a control does
 * not show a parameter one to one. A pitch shared by two faders and a header split over two are
 * taken apart in reloadWidget and joined again in setPsDataValue; other parts go through
 * EditorWidgetBase. The join reads the faders and not the set, so both halves must show the stored
 * value before an edit. setupEditor registers the parts first, and only then do the two selectors
 * give the start and loop controls their block number.
 */
#include <ted/gui/editors/table/WaveParamEditorWidget.h>
#include "ui_WaveParamEditorWidget.h"

#include <sk/source/base/CheckedConnect.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/gui/framework/converters/KeyCentConverter.h>

#include <QLineEdit>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::WaveParam::Id;

// The header fader shows the upper 24 bits of the 32-bit header, so that header * 256 + low byte
// stays within the parameter.
constexpr quint64 kHeaderUpperMaximum = 0xFFFFFF;
// Both maxima joined give 0xFFFFFF * 256 + 0xFF = 0xFFFFFFFF, the largest 32-bit value.
constexpr quint64 kLowByteMaximum = 0xFF;

// The copy and the paste slot of a block kind must pass the same key, or the paste would ask for
// something the copy did not store.
const QString kStartCopyKey = QStringLiteral("Start");
const QString kLoopCopyKey = QStringLiteral("Loop");

// A part's stored text as an unsigned 32-bit decimal number; 0 when it is none.
quint32 storedValue(EditorPartsMixin *part, data::PsDataContainer *container)
{
    bool ok = false;
    // toUInt reads base 10 and fails on empty text, a minus sign or a number above 4294967295.
    const quint32 value = part->valueFromPsData(container).toUInt(&ok);
    return ok ? value : 0;
}

} // namespace

WaveParamEditorWidget::WaveParamEditorWidget(QWidget *parent) : EditorWidgetBase(parent), ui(new Ui::WaveParamEditorWidget)
{
    ui->setupUi(this);
    // Signal and slot are named as text here, so the compiler does not notice when a slot is
    // renamed.
    kub::checkedConnect(ui->startTypeWidget, SIGNAL(currentIndexChanged(int)), this, SLOT(changeStartBlock(int)));
    kub::checkedConnect(ui->loopTypeWidget, SIGNAL(currentIndexChanged(int)), this, SLOT(changeLoopBlock(int)));
}

WaveParamEditorWidget::~WaveParamEditorWidget()
{
    // Frees only the struct of pointers; the controls belong to their Qt parents.
    delete ui;
}

int WaveParamEditorWidget::category() const
{
    return PS::WaveParam;
}

QList<SimpleFader *> WaveParamEditorWidget::startBlockControls() const
{
    // showBlock gives these controls the start selector's index as their block number. A start
    // control missing from the list would keep the empty block number it gets in setupEditor.
    return {ui->startAddressWidget,   ui->startInitBaseAmpWidget, ui->startInitHeaderDecWidget,
            ui->startInitHeaderWidget, ui->startInitNextAmpWidget, ui->startInitNexttoNextAmpWidget,
            ui->startInitPreAmpWidget};
}

QList<SimpleFader *> WaveParamEditorWidget::loopBlockControls() const
{
    // The same rule holds here for the loop selector.
    return {ui->loopTuneCoarseFineWidget, ui->loopTuneRateWidget,      ui->loopTopWidget,
            ui->loopPointWidget,          ui->loopEndWidget,           ui->loopInitBaseAmpWidget,
            ui->loopInitHeaderDecWidget,  ui->loopInitHeaderWidget,    ui->loopInitNextAmpWidget,
            ui->loopInitNexttoNextAmpWidget, ui->loopInitPreAmpWidget};
}

void WaveParamEditorWidget::setupEditor()
{
    // Ranges and defaults set below report values: none of them may reach the set.
    data::PsDataContainer::BusyScope busy(psDataContainer());
    // The pitch parameter and both header parameters appear twice, once for each fader that shows
    // a share of them. The block number is empty for all at first.
    const QList<QPair<EditorPartsMixin *, uint>> bindings{
        {ui->samplingRateWidget, WAVEPARAM_SAMPLING_RATE},
        {ui->waveFormatWidget, WAVEPARAM_WAVE_FORMAT},
        {ui->normalizationWidget, WAVEPARAM_NORMALIZATION_VALUE},
        {ui->coarseWidget, WAVEPARAM_PITCH_KEYCENT_PITCH_KEY_CENT},
        {ui->fineWidget, WAVEPARAM_PITCH_KEYCENT_PITCH_KEY_CENT},
        {ui->originalKeyWidget, WAVEPARAM_ORIGINAL_KEY},
        {ui->startAddressWidget, WAVEPARAM_START_POINTS_POINT},
        {ui->loopTuneCoarseFineWidget, WAVEPARAM_LOOP_TUNE_LEVEL},
        {ui->loopTuneRateWidget, WAVEPARAM_LOOP_TUNE_RATE},
        {ui->loopTopWidget, WAVEPARAM_LOOP_POINTS_TOP},
        {ui->loopPointWidget, WAVEPARAM_LOOP_POINTS_POINT},
        {ui->loopEndWidget, WAVEPARAM_LOOP_POINTS_END},
        {ui->startInitPreAmpWidget, WAVEPARAM_START_POINTS_WAVE_DATA_INIT_VALUE_PRE_AMP},
        {ui->startInitBaseAmpWidget, WAVEPARAM_START_POINTS_WAVE_DATA_INIT_VALUE_BASE_AMP},
        {ui->startInitNextAmpWidget, WAVEPARAM_START_POINTS_WAVE_DATA_INIT_VALUE_NEXT_AMP},
        {ui->startInitNexttoNextAmpWidget, WAVEPARAM_START_POINTS_WAVE_DATA_INIT_VALUE_NEXT_TO_NEXT_AMP},
        {ui->startInitHeaderWidget, WAVEPARAM_START_POINTS_WAVE_DATA_INIT_VALUE_HEADER},
        {ui->startInitHeaderDecWidget, WAVEPARAM_START_POINTS_WAVE_DATA_INIT_VALUE_HEADER},
        {ui->loopInitPreAmpWidget, WAVEPARAM_LOOP_POINTS_WAVE_DATA_INIT_VALUE_PRE_AMP},
        {ui->loopInitBaseAmpWidget, WAVEPARAM_LOOP_POINTS_WAVE_DATA_INIT_VALUE_BASE_AMP},
        {ui->loopInitNextAmpWidget, WAVEPARAM_LOOP_POINTS_WAVE_DATA_INIT_VALUE_NEXT_AMP},
        {ui->loopInitNexttoNextAmpWidget, WAVEPARAM_LOOP_POINTS_WAVE_DATA_INIT_VALUE_NEXT_TO_NEXT_AMP},
        {ui->loopInitHeaderWidget, WAVEPARAM_LOOP_POINTS_WAVE_DATA_INIT_VALUE_HEADER},
        {ui->loopInitHeaderDecWidget, WAVEPARAM_LOOP_POINTS_WAVE_DATA_INIT_VALUE_HEADER},
    };
    for (const auto &[part, psId] : bindings)
        registerParts(part, psId, {}, 0);

    const KeyCentConverter converter;
    // The fader counts from 0, so a key is held shifted by the key minimum: with a minimum of -64,
    // position 0 shows -64 and position 64 shows 0.
    const quint64 keyOffset = quint64(-converter.keyMinimum());
    ui->coarseWidget->setRange(0, quint64(converter.keyMaximum() - converter.keyMinimum()));
    ui->coarseWidget->setDisplayOffset(qint64(keyOffset));
    ui->coarseWidget->setValue(keyOffset);
    const quint64 centSteps = quint64(1) << converter.centBits();
    // With 9 cent bits a key has 512 steps: the fader runs from 0 to 1023, shows -512 to +511, and
    // starts at 512, shown as 0.
    ui->fineWidget->setRange(0, 2 * centSteps - 1);
    ui->fineWidget->setDisplayOffset(qint64(centSteps));
    ui->fineWidget->setValue(centSteps);

    // The header ranges have to be set before the width loop below, which counts the digits of
    // maximum().
    for (SimpleFader *header : {ui->startInitHeaderWidget, ui->loopInitHeaderWidget})
        header->setRange(0, kHeaderUpperMaximum);
    for (SimpleFader *lowByte : {ui->startInitHeaderDecWidget, ui->loopInitHeaderDecWidget})
        lowByte->setRange(0, kLowByteMaximum);

    for (SimpleFader *hex : {ui->startAddressWidget, ui->loopTopWidget, ui->loopPointWidget, ui->loopEndWidget,
                             ui->startInitHeaderWidget, ui->startInitHeaderDecWidget, ui->startInitPreAmpWidget,
                             ui->startInitBaseAmpWidget, ui->startInitNextAmpWidget, ui->startInitNexttoNextAmpWidget,
                             ui->loopInitHeaderWidget, ui->loopInitHeaderDecWidget, ui->loopInitPreAmpWidget,
                             ui->loopInitBaseAmpWidget, ui->loopInitNextAmpWidget, ui->loopInitNexttoNextAmpWidget}) {
        hex->setDisplayBase(SimpleFader::Hexadecimal);
        // Room for every digit of the largest value.
        if (auto *text = hex->findChild<QLineEdit *>()) {
            // A maximum of 0xFFFFFF has six digits, so the text measured is FFFFFF.
            const QString widest(QString::number(hex->maximum(), 16).size(), u'F');
            text->setMinimumWidth(text->fontMetrics().horizontalAdvance(widest) + 12);
        }
    }

    // Called directly, because the selectors report only a change of index and the block controls
    // have no block number yet.
    changeStartBlock(ui->startTypeWidget->currentIndex());
    changeLoopBlock(ui->loopTypeWidget->currentIndex());

    addCopyAndPasteActions(this, tr("All WaveParam"), QStringLiteral(".+"));
    // Anchored at the start: it takes only text that begins with the bar and a capital letter,
    // while the start and loop patterns below find their bar anywhere.
    addCopyAndPasteActions(ui->commonGroupBox, tr("Common Group"), QStringLiteral("^\\|[A-Z]"));
    addCopyAndPasteActions(ui->startGroupBox, tr("All Start Block"), QStringLiteral("\\|WAVEPARAM_START_POINTS_"));
    addCopyAndPasteActions(ui->loopGroupBox, tr("All Loop Block"), QStringLiteral("\\|WAVEPARAM_LOOP_"));
    // These actions find their slots by name, and each hangs on the group box of the block it
    // copies or pastes.
    addContextAction(tr("Copy Current Start Block"), SLOT(copyCurrentStartBlock()), ui->startGroupBox);
    addContextAction(tr("Paste Current Start Block"), SLOT(pasteCurrentStartBlock()), ui->startGroupBox);
    addContextAction(tr("Copy Current Loop Block"), SLOT(copyCurrentLoopBlock()), ui->loopGroupBox);
    addContextAction(tr("Paste Current Loop Block"), SLOT(pasteCurrentLoopBlock()), ui->loopGroupBox);
}

void WaveParamEditorWidget::showBlock(const QList<SimpleFader *> &controls, int index)
{
    // Held to the end of the method, because the faders report the values that the reloads give
    // them, and those reports must not count as edits.
    data::PsDataContainer::BusyScope busy(psDataContainer());
    // All controls move to the new block before the first one is reloaded, so no reload runs while
    // part of the group still points at the old block.
    for (SimpleFader *control : controls)
        control->setPsBlock({quint16(index)});
    for (SimpleFader *control : controls)
        reloadWidget(control);
}

void WaveParamEditorWidget::changeStartBlock(int index)
{
    showBlock(startBlockControls(), index);
}

void WaveParamEditorWidget::changeLoopBlock(int index)
{
    showBlock(loopBlockControls(), index);
}

bool WaveParamEditorWidget::isPitchPart(const QWidget *widget) const
{
    return widget == ui->coarseWidget || widget == ui->fineWidget;
}

SimpleFader *WaveParamEditorWidget::headerPairOf(const QWidget *widget) const
{
    // Either half stands for the whole pair: both lead to the upper fader, whose binding carries
    // the write. A null result tells setPsDataValue that the widget is no header half.
    if (widget == ui->startInitHeaderWidget || widget == ui->startInitHeaderDecWidget)
        return ui->startInitHeaderWidget;
    if (widget == ui->loopInitHeaderWidget || widget == ui->loopInitHeaderDecWidget)
        return ui->loopInitHeaderWidget;
    return nullptr;
}

SimpleFader *WaveParamEditorWidget::lowBytePairOf(const QWidget *widget) const
{
    // A null header fails both tests and gives null. A header that is not the start one can only
    // be the loop one, as headerPairOf returns no third fader.
    const SimpleFader *header = headerPairOf(widget);
    return header == ui->startInitHeaderWidget ? ui->startInitHeaderDecWidget
           : header                            ? ui->loopInitHeaderDecWidget
                                               : nullptr;
}

void WaveParamEditorWidget::reloadWidget(EditorPartsMixin *part)
{
    QWidget *widget = part->widget();
    // One stored number yields key and cent together, so a reload of either fader sets both.
    if (isPitchPart(widget)) {
        qint64 key = 0;
        qint64 cent = 0;
        KeyCentConverter().toKeyAndCent(storedValue(part, psDataContainer()), key, cent);
        ui->coarseWidget->setValue(quint64(key));
        ui->fineWidget->setValue(quint64(cent));
    } else if (widget == ui->startInitHeaderWidget || widget == ui->loopInitHeaderWidget) {
        // A header of 0x12345678 shows as 0x123456 here and as 0x78 on the low byte fader. Unlike
        // the pitch, each half is reloaded on its own.
        static_cast<SimpleFader *>(widget)->setValue(storedValue(part, psDataContainer()) >> 8);
    } else if (widget == ui->startInitHeaderDecWidget || widget == ui->loopInitHeaderDecWidget) {
        static_cast<SimpleFader *>(widget)->setValue(storedValue(part, psDataContainer()) & 0xFF);
    } else if (widget == ui->startAddressWidget || widget == ui->loopEndWidget || widget == ui->loopTopWidget) {
        // The stored text is decimal while these faders show hexadecimal, so they are given the
        // parsed number.
        static_cast<SimpleFader *>(widget)->setValue(storedValue(part, psDataContainer()));
    } else {
        EditorWidgetBase::reloadWidget(part);
    }
}

void WaveParamEditorWidget::setPsDataValue(QWidget *partWidget, const QString &value)
{
    if (isPitchPart(partWidget)) {
        const KeyCentConverter pitch;
        // These are fader positions, not the numbers shown: with a key minimum of -64 and 512 cent
        // steps, 5/+300 goes in as 69 and 812. The value argument is ignored, since the write
        // needs both faders.
        const qint64 key = qint64(ui->coarseWidget->value());
        const qint64 cent = qint64(ui->fineWidget->value());
        ui->coarseWidget->setValueToPsData(psDataContainer(), QString::number(pitch.fromKeyAndCent(key, cent)));
        // Both faders show the stored pitch as a reload splits it: a pair has more than one
        // spelling of a pitch (5/+300 is 6/-212), and one beyond the range was stored clamped.
        const data::PsDataContainer::BusyScope shown(psDataContainer());
        reloadWidget(ui->coarseWidget);
    } else if (SimpleFader *header = headerPairOf(partWidget)) {
        // Positions 0x123456 and 0x78 join to 0x12345678, which is written as the decimal text
        // 305419896.
        const quint64 joined = header->value() * 256 + lowBytePairOf(partWidget)->value();
        header->setValueToPsData(psDataContainer(), QString::number(joined));
    } else if (partWidget == ui->loopTopWidget) {
        // Writes decimal text, the form that storedValue reads back, whatever text came in as the
        // value.
        ui->loopTopWidget->setValueToPsData(psDataContainer(), QString::number(ui->loopTopWidget->value()));
    } else {
        EditorWidgetBase::setPsDataValue(partWidget, value);
    }
}

bool WaveParamEditorWidget::isPcmWaveFormat() const
{
    // Compares the text on display, so a renamed entry in the wave format list must be renamed
    // here too.
    static const QStringList pcmFormats{QStringLiteral("PCM"), QStringLiteral("PCM Reverse")};
    return pcmFormats.contains(ui->waveFormatWidget->currentText());
}

void WaveParamEditorWidget::copyCurrentStartBlock()
{
    // The pattern limits the copy to the start parameters, and the block number to the entry
    // selected now.
    copyBlockData({quint16(ui->startTypeWidget->currentIndex())}, QStringLiteral("WAVEPARAM_START_"), kStartCopyKey);
}

// The pasted block is the one shown: its controls show the pasted values, so that the next edit of
// a header half joins it with the pasted other half.
void WaveParamEditorWidget::pasteCurrentStartBlock()
{
    // The target is the block selected at the time of the paste: copy with entry 0 selected,
    // switch to entry 2, and block 2 receives the values.
    pasteBlockData({quint16(ui->startTypeWidget->currentIndex())}, kStartCopyKey);
    reloadAllParts();
}

void WaveParamEditorWidget::copyCurrentLoopBlock()
{
    copyBlockData({quint16(ui->loopTypeWidget->currentIndex())}, QStringLiteral("WAVEPARAM_LOOP_"), kLoopCopyKey);
}

void WaveParamEditorWidget::pasteCurrentLoopBlock()
{
    pasteBlockData({quint16(ui->loopTypeWidget->currentIndex())}, kLoopCopyKey);
    // Without this the loop header faders would keep their old halves, and the next edit of one
    // would write the other's old half over the pasted header.
    reloadAllParts();
}

} // namespace kub::ted::gui

#include "moc_WaveParamEditorWidget.cpp"
