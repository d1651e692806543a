/*
 * Runs the layer tone page: its common parts, six oscillator units and two LFO wave selectors.
 * reloadLists fills the shared item table with split, wave and note names. setupEditor sets the
 * synchronizer, binds the common parts and builds the units at once or leaves them until their
 * container is first shown. Code that needs the units goes through ensureOscillatorsBuilt,
 * directly or by editorUnits. The split list is shared by all pages of the process and is read
 * under a lock.
 */
#include <ted/gui/editors/envelope/LayerToneEditorWidget.h>

#include <ted/gui/editors/envelope/LayerToneOscUnitWidget.h>
#include <ted/gui/editors/envelope/LayerTonePartsSynchronizer.h>
#include "ui_LayerToneEditorWidget.h"

#include <ted/gui/editors/envelope/LayerToneOscUnitWidgetForPublish.h>

#include <sk/source/comm/KeyboardCommunicatorTed.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/NoteNames.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/data/layertone/LayerToneSplitConversion.h>
#include <ted/gui/framework/controls/LFOWaveSelectWidget.h>

#include <QFile>
#include <QHBoxLayout>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::LayerTone::Id;
using enum skpr::sysex::PsParam::Spec::Id;

constexpr uint kVibWave = LAYERTONE_LAYERTONE_LFO_VIB_WAVE;
constexpr uint kLfoWave = LAYERTONE_LAYERTONE_LFO_LFO_WAVE;
// Bound three times in setupEditor, with index 0, 1 and 2, one for each pair lock.
constexpr uint kPitchLock = LAYERTONE_LAYERTONE_PITCH_LOCK;
constexpr int kInitByWave = SPEC_INIT_BY_WAVE;
constexpr int kOscillatorCount = 6;

// The key parameters whose items are the note names: key range, the key-follow bases.
constexpr uint kKeyParameters[] = {
    LAYERTONE_LAYERTONE_OSC_KEY_RANGE_LOW,
    LAYERTONE_LAYERTONE_OSC_KEY_RANGE_HIGH,
    LAYERTONE_LAYERTONE_OSC_PITCH_KEY_FOLLOW_BASE,
    LAYERTONE_LAYERTONE_OSC_FILTER_KEY_FOLLOW_BASE,
    LAYERTONE_LAYERTONE_OSC_AMP_KEY_FOLLOW_BASE,
    LAYERTONE_LAYERTONE_OSC_ADDITIONAL_FILTER_HIGH_KEY_FOLLOW_BASE,
    LAYERTONE_LAYERTONE_OSC_ADDITIONAL_AMP_HIGH_KEY_FOLLOW_BASE,
};

// The split list, process-wide: read on first use under the mutex, only read afterwards.
struct SplitList {
    // Runs parallel to indexes: entry i of both describes the same split.
    QStringList names;
    QList<uint> indexes;
    // Maps a split's UI number to its split number. If a UI number occurs twice, the last entry
    // wins here, while both stay in the lists.
    QHash<uint, uint> numbers;
    // Set only after the containers are filled, so a thread that sees true without taking the
    // mutex also sees the complete data.
    std::atomic<bool> loaded{false};
    // Counts attempts, including one that fails to open the file.
    std::atomic<int> reads{0};
    QMutex mutex;
};

SplitList &splitList()
{
    static SplitList list;
    return list;
}

void readSplitList(SplitList &list)
{
    QFile file(QStringLiteral(":/451/LayerToneSplits.txt"));
    ++list.reads;
    // A failed open leaves the list empty. loadSplitList still marks it as loaded, so there is no
    // second attempt.
    if (!file.open(QIODevice::ReadOnly))
        return;
    for (const data::LayerToneSplit &split : data::parseLayerToneSplits(file.readAll())) {
        list.indexes << split.uiNumber;
        list.names << split.name;
        list.numbers.insert(split.uiNumber, split.splitNumber);
    }
}

} // namespace

LayerToneEditorWidget::LayerToneEditorWidget(QWidget *parent) : EditorWidgetBase(parent), ui(new Ui::LayerToneEditorWidget)
{
    ui->setupUi(this);
}

LayerToneEditorWidget::~LayerToneEditorWidget()
{
    delete ui;
}

void LayerToneEditorWidget::prepareToExport()
{
}

int LayerToneEditorWidget::category() const
{
    return PS::LayerTone;
}

QList<EditorWidgetBase *> LayerToneEditorWidget::editorUnits() const
{
    // With postponed building, oscUnits would be empty until the container is first shown.
    ensureOscillatorsBuilt();
    return oscUnits;
}

// Const so that const getters such as editorUnits can trigger the postponed building.
void LayerToneEditorWidget::ensureOscillatorsBuilt() const
{
    buildLeftFor(ui->testWidget);
}

bool LayerToneEditorWidget::oscillatorsBuilt() const
{
    return !isLeftFor(ui->testWidget);
}

QList<PartsSyncButton *> LayerToneEditorWidget::syncButtons() const
{
    // The units come first, so that the base class works on the complete page.
    ensureOscillatorsBuilt();
    return EditorWidgetBase::syncButtons();
}

const QHash<uint, uint> &LayerToneEditorWidget::splitNumbers()
{
    // Does not load anything itself: the map is empty until loadSplitList has run.
    return splitList().numbers;
}

int LayerToneEditorWidget::splitListReadCount()
{
    return splitList().reads;
}

void LayerToneEditorWidget::loadSplitList()
{
    SplitList &list = splitList();
    // The first test spares the mutex once the list is loaded; the second catches a thread that
    // waited while another one read the file.
    if (!list.loaded) {
        QMutexLocker lock(&list.mutex);
        if (!list.loaded) {
            readSplitList(list);
            list.loaded = true;
        }
    }
    // Runs on each call, outside the lock, even if the list was loaded long before.
    data::PsItemStringTable &table = data::PsItemStringTable::instance();
    table.addItemsWithValues(PS::LayerTone, LAYERTONE_LAYERTONE_OSC_SPLIT_UI_NUMBER, list.names, list.indexes);
    table.addUserPsNames(PS::LayerTone, LAYERTONE_LAYERTONE_OSC_SPLIT_NUMBER, PS::Split);
}

LayerToneOscUnitWidget *LayerToneEditorWidget::createOscUnit(int index)
{
    return new LayerToneOscUnitWidget(index, this);
}

QHBoxLayout *LayerToneEditorWidget::createOscLayout(QWidget *parent)
{
    return new QHBoxLayout(parent);
}

void LayerToneEditorWidget::addOscUnitToLayout(QLayout *layout, QWidget *unit, int stretch)
{
    // Any other kind of layout is left as it is, and the unit is not added.
    if (auto *row = qobject_cast<QHBoxLayout *>(layout))
        row->addWidget(unit, stretch);
}

void LayerToneEditorWidget::reloadLists()
{
    loadSplitList();
    data::PsItemStringTable &table = data::PsItemStringTable::instance();
    table.addLfoWaveList(PS::LayerTone, kVibWave);
    table.addLfoWaveList(PS::LayerTone, kLfoWave);
    const QStringList keys = data::noteNames();
    for (const uint psId : kKeyParameters)
        table.addItems(PS::LayerTone, psId, keys);
}

void LayerToneEditorWidget::setupEditor()
{
    // Before any unit exists, so that every unit adopted below shares it.
    setPartsSynchronizer(new LayerTonePartsSynchronizer(psDataContainer(), this));

    // Each row holds a part, its parameter id and an index. The index tells apart parts that share
    // a parameter, as the three pitch locks do.
    const std::tuple<EditorPartsMixin *, uint, int> bindings[] = {
        {ui->volume, 43, 0},
        {ui->lfoVibRate, 47, 0},
        {ui->lfoVibAutoDelay, 48, 0},
        {ui->lfoVibAutoRise, 49, 0},
        {ui->lfoVibAutoDepth, 50, 0},
        {ui->lfoVibModDepth, 51, 0},
        {ui->lfoVibAfterDepth, 52, 0},
        {ui->lfoAmpRate, 54, 0},
        {ui->lfoAmpAutoDelay, 60, 0},
        {ui->lfoAmpAutoRise, 61, 0},
        {ui->lfoAmpAutoDepth, 62, 0},
        {ui->lfoAmpModDepth, 63, 0},
        {ui->lfoAmpAfterDepth, 64, 0},
        {ui->lfoFilterAutoDelay, 55, 0},
        {ui->lfoFilterAutoRise, 56, 0},
        {ui->lfoFilterAutoDepth, 57, 0},
        {ui->lfoFilterModDepth, 58, 0},
        {ui->lfoFilterAfterDepth, 59, 0},
        {ui->pitch1and2Lock, kPitchLock, 0},
        {ui->pitch3and4Lock, kPitchLock, 1},
        {ui->pitch5and6Lock, kPitchLock, 2},
        {ui->detuneNumber, 44, 0},
    };
    for (const auto &[part, psId, index] : bindings)
        registerParts(part, psId, {}, index);

    // Adopted late, they still come before the LFO selectors.
    oscillatorsPosition = childEditors().size();
    // On the postponed path oscUnits stays empty when setupEditor returns.
    if (oscillatorsOnFirstShow)
        setupOnFirstShow(ui->testWidget, [this] { return makeLateOscillators(); });
    else
        createOscillators();

    auto *vibrato = new LFOWaveSelectWidget(PS::LayerTone, kVibWave, this);
    auto *lfo = new LFOWaveSelectWidget(PS::LayerTone, kLfoWave, this);
    adoptInContainer(ui->lfoVibWave, vibrato);
    adoptInContainer(ui->lfoAmpWave, lfo);

    addCopyAndPasteActions(this, tr("All Layertone"), QStringLiteral(".+"));
    // Units built later are not there yet to be reached by this call, so makeLateOscillators
    // installs the filter on their container itself.
    ui->scrollArea->installFilterToChildren();
}

void LayerToneEditorWidget::createOscillators()
{
    auto *units = new QHBoxLayout;
    for (int i = 0; i < kOscillatorCount; ++i) {
        // Made where it is shown: moving a built unit restyles every widget in it.
        auto *unit = new LayerToneOscUnitWidgetForPublish(i, this, ui->testWidget);
        oscUnits << unit;
        // The position was taken before the LFO selectors were adopted. If four children came
        // first, unit 2 is inserted at 4 + 2 = 6, even when it is built late.
        addChildEditor(unit, oscillatorsPosition + i);
        units->addWidget(unit, 0);
    }
    // The units already have this widget as their parent, so taking over the layout does not move
    // them to a new one.
    ui->testWidget->setLayout(units);
    ui->testWidget->setContentsMargins(0, 0, 0, 0);
}

QList<QWidget *> LayerToneEditorWidget::makeLateOscillators()
{
    createOscillators();
    ui->scrollArea->installFilterTo(ui->testWidget);
    // Building from iterators converts each unit pointer to a QWidget pointer; a list of derived
    // pointers does not convert by itself.
    return {oscUnits.cbegin(), oscUnits.cend()};
}

void LayerToneEditorWidget::resetWidgetTabPosition()
{
    ui->tabWidget->setCurrentIndex(0);
}

bool LayerToneEditorWidget::initByWaveState() const
{
    return ui->overrideFromSplit->state();
}

void LayerToneEditorWidget::setInitByWaveState(bool on)
{
    ui->overrideFromSplit->setState(on);
}

// Updates the switch and calls no send itself; sending starts in on_overrideFromSplit_clicked.
void LayerToneEditorWidget::showInitByWaveRead(bool on)
{
    setInitByWaveState(on);
}

void LayerToneEditorWidget::on_overrideFromSplit_clicked()
{
    sendInitByWave(ui->overrideFromSplit->state());
}

// isVisible() is also false while a parent is hidden, so nothing is sent from a page that is not
// on screen.
void LayerToneEditorWidget::sendInitByWave(bool on)
{
    // The parameter edit mode hides this switch and shows a bound one of its own instead.
    if (!ui->overrideFromSplit->isVisible())
        return;
    comm::KeyboardCommunicatorTed::instance()->sendParameterValue(PS::Spec, kInitByWave, on ? 1 : 0, 0, 0, {}, PS::Work);
}

void LayerToneEditorWidget::togglePitchEnvelopes()
{
    toggleEnvelopes(&LayerToneOscUnitWidget::togglePitchEnvelope);
}

void LayerToneEditorWidget::toggleAmpEnvelopes()
{
    toggleEnvelopes(&LayerToneOscUnitWidget::toggleAmpEnvelope);
}

void LayerToneEditorWidget::toggleFilterEnvelopes()
{
    toggleEnvelopes(&LayerToneOscUnitWidget::toggleFilterEnvelope);
}

// The member pointer lets the three public toggles share one loop. Each unit flips its own state,
// so units that differ before the call still differ after it. editorUnits() builds postponed units
// first.
void LayerToneEditorWidget::toggleEnvelopes(void (LayerToneOscUnitWidget::*toggle)())
{
    // The panels' state lives in the units alone.
    for (EditorWidgetBase *unit : editorUnits())
        if (auto *osc = qobject_cast<LayerToneOscUnitWidget *>(unit))
            (osc->*toggle)();
    // Comes after the loop, so that the height is computed once with all panels in their new
    // state.
    adjustOscillatorsHeight();
}

void LayerToneEditorWidget::adjustOscillatorsHeight()
{
    // The hint comes from the layout and not from the minimum set earlier, so the height can
    // shrink again when panels close.
    ui->testWidget->setMinimumHeight(ui->testWidget->minimumSizeHint().height());
}

} // namespace kub::ted::gui

#include "moc_LayerToneEditorWidget.cpp"
