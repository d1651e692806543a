#include <ted/gui/editors/tone/WaveSplitEditorWidget.h>

#include <sk/source/base/CheckedConnect.h>
#include <ted/gui/framework/controls/SimpleFader.h>
#include <ted/gui/editors/tone/WaveSplitUnitWidget.h>
#include "ui_WaveSplitEditorWidget.h"

#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>

#include <QHBoxLayout>
#include <QMutex>

#include <algorithm>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::Split::Id;

constexpr uint kKeyLow = SPLIT_WAVE_SPLITS_KEY_LOW;
constexpr uint kKeyHigh = SPLIT_WAVE_SPLITS_KEY_HIGH;
constexpr uint kWaveNumber = SPLIT_WAVE_SPLITS_WAVE_NUMBER;
constexpr int kSplitCount = 16;
constexpr int kUnitCount = 4;
constexpr int kTopKey = 127;

// Only turns away a rebuild that starts while another runs (the changes its own writes announce,
// or another window's rebuild started from inside it); never waited on.
QMutex &refreshMutex()
{
    static QMutex mutex;
    return mutex;
}

} // namespace

WaveSplitEditorWidget::WaveSplitEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::WaveSplitEditorWidget)
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("WaveSplitEditor"));
}

WaveSplitEditorWidget::~WaveSplitEditorWidget()
{
    delete ui;
}

int WaveSplitEditorWidget::category() const
{
    return PS::Split;
}

void WaveSplitEditorWidget::setupEditor()
{
    data::PsItemStringTable::instance().addPresetPsNames(PS::Split, kWaveNumber, PS::WaveParam);

    followKeyChanges(psDataContainer());
    kub::checkedConnect(ui->blockSelectComboBox, SIGNAL(currentIndexChanged(int)), this, SLOT(changeSplitNumbers(int)));

    auto *layout = new QHBoxLayout;
    for (int i = 0; i < kUnitCount; ++i) {
        auto *unit = new WaveSplitUnitWidget(i, this);
        SimpleFader::widenDragStrips(unit); // before adoption fixes the unit's minimum size
        addChildEditor(unit);
        layout->addWidget(unit);
        units_ << unit;
    }
    ui->unitFrame->setLayout(layout);
    SimpleFader::widenDragStrips(this);

    ui->psNameLabel->setText(psDataContainer()->name);
    changeSplitNumbers(ui->blockSelectComboBox->currentIndex());
}

void WaveSplitEditorWidget::followKeyChanges(data::PsDataContainer *container)
{
    keyChanges_ = kub::checkedConnect(
        container, SIGNAL(changed(kub::skpr::sysex::PS::Category, unsigned, kub::skpr::sysex::BlockNumber, unsigned)),
        this, SLOT(updateKeySplit(kub::skpr::sysex::PS::Category, unsigned, kub::skpr::sysex::BlockNumber, unsigned)));
}

void WaveSplitEditorWidget::setPsDataContainer(data::PsDataContainer *container)
{
    const bool following = keyChanges_ && container == psDataContainer();
    EditorWidgetBase::setPsDataContainer(container);
    // Once set up, the key ranges follow the container the window shows, not the one it was set
    // up on: the Split page hands its windows every new container, and one handed after the
    // container followed was destroyed (taking the connection along) is followed too.
    if (units_.isEmpty() || following)
        return;
    disconnect(keyChanges_);
    if (container)
        followKeyChanges(container);
}

void WaveSplitEditorWidget::changeSplitNumbers(int baseNumber)
{
    for (int i = 0; i < units_.size(); ++i)
        units_[i]->setSplitNumber(baseNumber * kUnitCount + i);
}

void WaveSplitEditorWidget::updateKeySplit(PS::Category, uint psId, BlockNumber, uint)
{
    if (psId == kKeyLow || psId == kKeyHigh)
        refreshKeySplits();
}

void WaveSplitEditorWidget::reloadAllParts()
{
    EditorWidgetBase::reloadAllParts();
    refreshKeySplits();
}

void WaveSplitEditorWidget::refreshKeySplits()
{
    data::PsDataContainer *container = psDataContainer();
    if (!container || !refreshMutex().tryLock())
        return;

    QList<int> high;
    for (int n = 0; n < kSplitCount; ++n)
        high << int(container->numericValue(kKeyHigh, {quint16(n)}, 0));
    for (int j = 0; j + 1 < kSplitCount; ++j) {
        if (high[j] >= high[j + 1])
            high[j + 1] = high[j] + 1;
    }
    high[kSplitCount - 1] = kTopKey;

    const uint maxKey = skpr::sysex::PsGetParameterAttrib(PS::Split, kKeyHigh).max;
    for (int n = 0; n < kSplitCount; ++n) {
        const BlockNumber block{quint16(n)};
        const uint low = n == 0 ? 0 : std::min(uint(high[n - 1] + 1), maxKey);
        container->setValue(low, kKeyLow, block, 0, true);
        container->setValue(std::min(uint(high[n]), maxKey), kKeyHigh, block, 0, true);
    }

    // With the container busy, so that the faders' reports are not written back.
    for (WaveSplitUnitWidget *unit : std::as_const(units_))
        unit->reloadPartIfRegistered(unit->keyRangeHighPart());

    // The view gets the ranges unclamped: drawing stops at the first that reaches the top key.
    ui->keySplitView->setHighKeys(high);
    ui->keySplitView->repaint();

    refreshMutex().unlock();
}

} // namespace kub::ted::gui

#include "moc_WaveSplitEditorWidget.cpp"
