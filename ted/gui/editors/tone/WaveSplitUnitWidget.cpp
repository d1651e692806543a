/*
 * Edits a single wave split through controls bound to one block of the Split parameters, the block
 * number being the split number. The constructor only stores the number and titles the box;
 * setupEditor() binds the controls, and setSplitNumber() later moves those same controls to
 * another block and reloads them. Copy and paste work on the block of the current splitNumber_ and
 * leave the key range out.
 */
#include <ted/gui/editors/tone/WaveSplitUnitWidget.h>

#include "ui_WaveSplitUnitWidget.h"

#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::Split::Id;

constexpr uint kWaveUnitKeyHigh = SPLIT_WAVE_SPLITS_KEY_HIGH;
constexpr uint kWaveUnitWaveNumber = SPLIT_WAVE_SPLITS_WAVE_NUMBER;
constexpr uint kGainOffset = SPLIT_WAVE_SPLITS_GAIN_OFFSET;
constexpr uint kCutoffOffset = SPLIT_WAVE_SPLITS_CUTOFF_OFFSET;
constexpr uint kAmpOffset = SPLIT_WAVE_SPLITS_AMP_OFFSET;
constexpr uint kKffEnv = SPLIT_WAVE_SPLITS_KFF_ENV_NUMBER;
constexpr uint kTvfEnv = SPLIT_WAVE_SPLITS_TVF_ENV_NUMBER;
constexpr uint kTvaEnv = SPLIT_WAVE_SPLITS_TVA_ENV_NUMBER;
constexpr uint kWaveStart = SPLIT_WAVE_SPLITS_WAVE_START_TYPE;
constexpr uint kWaveLoop = SPLIT_WAVE_SPLITS_WAVE_LOOP_TYPE;
constexpr int kLastSplit = 15;

const QString kWaveUnitCopyKey = QStringLiteral("WaveSplitBlock");

} // namespace

WaveSplitUnitWidget::WaveSplitUnitWidget(int splitNumber, QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::WaveSplitUnitWidget), splitNumber_(splitNumber)
{
    ui->setupUi(this);
    setTitle();
}

WaveSplitUnitWidget::~WaveSplitUnitWidget()
{
    delete ui;
}

int WaveSplitUnitWidget::category() const
{
    return PS::Split;
}

// Lets the window reload just this control after it has rebuilt the key ranges.
EditorPartsMixin *WaveSplitUnitWidget::keyRangeHighPart() const
{
    return ui->keyRangeHigh;
}

void WaveSplitUnitWidget::setTitle()
{
    ui->rootGroupBox->setTitle(tr("Split %1").arg(splitNumber_ + 1));
}

void WaveSplitUnitWidget::setSplitNumber(int n)
{
    // The number is stored first because setTitle() reads it. Unit 3 on page 2 gets 2 * 4 + 3 = 11
    // from the window and is titled "Split 12".
    splitNumber_ = n;
    setTitle();
    const BlockNumber block{quint16(n)};
    for (EditorPartsMixin *part : parts())
        part->setPsBlock(block);
    // The last split always ends at the top key.
    ui->keyRangeHigh->setEnabled(n != kLastSplit);
    // The reload comes after the loop, so that the controls read from the new block and not the
    // old one.
    reloadAllParts();
}

void WaveSplitUnitWidget::setupEditor()
{
    const BlockNumber block{quint16(splitNumber_)};
    // Taking the address is possible only because PsGetParameterAttrib() returns a reference and
    // not a temporary.
    const auto attrib = [](uint psId) { return &skpr::sysex::PsGetParameterAttrib(PS::Split, psId); };

    registerParts(ui->waveNumber, kWaveUnitWaveNumber, block, 0);
    // The wave number refers to a WaveParam set, so this control works with that category although
    // the value itself is a Split parameter.
    ui->waveNumber->category = PS::WaveParam;
    ui->waveNumber->connectPsFileSpecified(this, SIGNAL(otherEditorRequired(int,QString)));

    // The offsets show 0 at their defaults, whatever a per-key override says.
    const std::pair<SimpleFader *, std::pair<uint, int>> offsets[] = {
        {ui->freqOffset, {kGainOffset, 128}}, {ui->cutoff, {kCutoffOffset, 64}}, {ui->tvaOffset, {kAmpOffset, 128}}};
    for (const auto &[fader, binding] : offsets) {
        registerParts(fader, binding.first, block, 0);
        fader->setParameterAttrib(attrib(binding.first));
        fader->setDisplayOffset(binding.second);
    }

    registerParts(ui->keyRangeHigh, kWaveUnitKeyHigh, block, 0);
    registerParts(ui->waveStartType, kWaveStart, block, 0);
    registerParts(ui->waveLoopType, kWaveLoop, block, 0);
    registerParts(ui->kffEnvType, kKffEnv, block, 0);
    registerParts(ui->tvfEnvType, kTvfEnv, block, 0);
    registerParts(ui->tvaEnvType, kTvaEnv, block, 0);

    // The page has to be the direct parent here. Once the window sets its layout on unitFrame,
    // parentWidget() is that frame and the cast gives null.
    if (auto *page = qobject_cast<EditorWidgetBase *>(parentWidget()))
        setPsDataContainerAndReload(page->psDataContainer());

    const QString name = tr("WaveSplit %1").arg(splitNumber_ + 1);
    addContextAction(tr("Copy %1 (except KeyRange)").arg(name), SLOT(copyWaveSplitBlock()), this);
    addContextAction(tr("Paste %1 (except KeyRange)").arg(name), SLOT(pasteWaveSplitBlock()), this);
}

void WaveSplitUnitWidget::reloadWidget(EditorPartsMixin *part)
{
    data::PsDataContainer *container = psDataContainer();
    if (part == ui->keyRangeHigh && container) {
        // A set without a high key gets the top one (a busy container drops the write).
        const QString key = part->psDataKey(container);
        // The check keeps an existing high key untouched. The write comes before the base reload,
        // so that the control shows the value just stored.
        if (!container->containsKey(key))
            container->setValueStringByKey(key, QString::number(ui->keyRangeHigh->maximum()));
    }
    EditorWidgetBase::reloadWidget(part);
}

void WaveSplitUnitWidget::copyWaveSplitBlock()
{
    // The lookahead rejects names that go on with KEY_: SPLIT_WAVE_SPLITS_KEY_HIGH is left out,
    // SPLIT_WAVE_SPLITS_WAVE_NUMBER is copied. Key ranges depend on the neighbouring splits, so
    // they stay with their split.
    copyBlockData({quint16(splitNumber_)}, QStringLiteral("SPLIT_WAVE_SPLITS_(?!KEY_)"), kWaveUnitCopyKey);
}

void WaveSplitUnitWidget::pasteWaveSplitBlock()
{
    // The key must be the one used for copying, or the copied block would not be found.
    pasteBlockData({quint16(splitNumber_)}, kWaveUnitCopyKey);
}

} // namespace kub::ted::gui

#include "moc_WaveSplitUnitWidget.cpp"
