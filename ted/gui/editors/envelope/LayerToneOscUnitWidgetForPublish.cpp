#include <ted/gui/editors/envelope/LayerToneOscUnitWidgetForPublish.h>

#include "ui_LayerToneOscUnitWidget.h"

#include <ted/gui/editors/envelope/LayerToneEditorWidget.h>

#include <sk/source/comm/KeyboardCommunicatorTed.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/gui/services/MessageDialog.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/gui/framework/controls/LookupComboBox.h>
#include <ted/gui/framework/page/CopyAndPasteUndoBufferItem.h>
#include <ted/gui/framework/page/PartsSynchronizer.h>

#include <QDebug>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <functional>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::LayerTone::Id;
using enum skpr::sysex::PsParam::Split::Id;

constexpr uint kPublishSplitNumber = LAYERTONE_LAYERTONE_OSC_SPLIT_NUMBER;
constexpr uint kPublishSplitUiNumber = LAYERTONE_LAYERTONE_OSC_SPLIT_UI_NUMBER;

// The wave tables by resource path, each read once.
struct InitByWaveTables {
    QMutex mutex;
    QHash<QString, QList<data::SplitSound>> rows;
    int reads = 0;
};

InitByWaveTables &initByWaveTables()
{
    static InitByWaveTables tables;
    return tables;
}

QString initByWavePath()
{
    const skpr::data::KeyboardInfo *info = skpr::data::currentKeyboardInfo;
    return QStringLiteral(":/") + (info ? info->modelNumber() : QStringLiteral("451")) + QStringLiteral("/InitByWave.csv");
}

// The Split set the instrument holds for a wave-table row: its filter and key centre, the pitch
// envelope by step, the filter and amplifier envelopes of its first layer by step.
void writeSplitRow(data::PsDataContainer &split, const data::SplitSound &row)
{
    const auto set = [&split](uint psId, const BlockNumber &blocks, int value) {
        split.setValue(uint(value), psId, blocks, 0, true);
    };
    set(SPLIT_TVF_CUTOFF, {}, row.cutoff);
    set(SPLIT_TVF_RESONANCE, {}, row.resonance);
    set(SPLIT_TVF_FILTER_TYPE, {}, row.filterType);
    set(SPLIT_PITCH_KEYCENT_PITCH_KEY, {}, row.key);
    set(SPLIT_PITCH_KEYCENT_PITCH_CENT, {}, row.cent);
    for (int i = 0; i < row.pitchLevels.size(); ++i) {
        set(SPLIT_PITCH_ENV_LEVEL, {quint16(i)}, row.pitchLevels[i]);
        set(SPLIT_PITCH_ENV_RATE, {quint16(i)}, row.pitchRates.value(i));
    }
    for (int i = 0; i < row.filterLevels.size(); ++i) {
        set(SPLIT_TVF_ENV_STEP_RATE_LEVEL_LEVEL, {0, quint16(i)}, row.filterLevels[i]);
        set(SPLIT_TVF_ENV_STEP_RATE_LEVEL_RATE, {0, quint16(i)}, row.filterRates.value(i));
    }
    for (int i = 0; i < row.ampLevels.size(); ++i) {
        set(SPLIT_TVA_ENV_STEP_RATE_LEVEL_LEVEL, {0, quint16(i)}, row.ampLevels[i]);
        set(SPLIT_TVA_ENV_STEP_RATE_LEVEL_RATE, {0, quint16(i)}, row.ampRates.value(i));
    }
}

// Shows a split pick the list does not hold as the list entry of the oscillator's split number,
// or as the first entry when the list has none, and stores what it shows.
void reloadSplitUiNumber(const QString &valueText, data::PsDataContainer *container, EditorPartsComboBox *combo,
                         int oscillator, uint sourcePsId, uint shownPsId, const std::function<int(uint)> &converter)
{
    if (combo->findText(valueText, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0) {
        combo->setValue(valueText);
        return;
    }
    const BlockNumber osc{quint16(oscillator)};
    const int uiNumber = converter(container->value(sourcePsId, osc, 0));
    const QString shown =
        uiNumber < 0 ? QString() : container->itemString(container->category(), shownPsId, uint(uiNumber), osc, 0);
    // Only an item the list holds is shown; anything else would be refused by the list.
    if (shown.isEmpty() || combo->findText(shown, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        combo->setCurrentIndex(0);
    else
        combo->setValue(shown);
    container->setValueStringByKey(
        data::PsDataContainer::makeKey(container->category(), EditorWidgetBase::partPsId(combo),
                                       EditorWidgetBase::partPsBlock(combo), EditorWidgetBase::partPsIndex(combo)),
        combo->currentText());
}

// The split list's entry of a split number; -1 for a split number it does not hold.
int uiNumberOfSplit(uint splitNumber)
{
    const QHash<uint, uint> &numbers = LayerToneEditorWidget::splitNumbers();
    for (auto it = numbers.cbegin(); it != numbers.cend(); ++it)
        if (it.value() == splitNumber)
            return int(it.key());
    return -1;
}

} // namespace

void LayerToneOscUnitWidgetForPublish::setupEditor()
{
    ui->pronounciationKeyOffLabel->hide();
    LayerToneOscUnitWidget::setupEditor();
}

int LayerToneOscUnitWidgetForPublish::unitVariant() const
{
    return 2;
}

void LayerToneOscUnitWidgetForPublish::setPsDataValue(QWidget *partWidget, const QString &value)
{
    LayerToneOscUnitWidget::setPsDataValue(partWidget, value);
    if (partWidget == ui->splitUiNumber)
        followSplitChange();
}

bool LayerToneOscUnitWidgetForPublish::setPsDataValueFromParts(QWidget *partWidget, const QString &value)
{
    data::PsDataContainer *container = psDataContainer();
    if (partWidget != ui->splitUiNumber || !container)
        return LayerToneOscUnitWidget::setPsDataValueFromParts(partWidget, value);
    // Undo and redo send the pick first, on which the instrument sets the split number and, with
    // Init By Wave on, fills the oscillator from the split's wave again; every value sent after it
    // puts back what the state it returns to holds, whatever the pick made of it.
    QList<PastedValue> written;
    for (const QString &key : splitChoiceKeys())
        written << PastedValue{key, container->valueStringByKey(key), QString()};
    LayerToneOscUnitWidget::setPsDataValueFromParts(partWidget, value);
    for (PastedValue &entry : written)
        entry.newText = container->valueStringByKey(entry.key);
    if (written.first().oldText != written.first().newText)
        appendUndoBufferItem(CopyAndPasteUndoBufferItem(this, written));
    return false;
}

void LayerToneOscUnitWidgetForPublish::partsToDefault(EditorPartsMixin *part)
{
    if (part->widget() != ui->splitUiNumber) {
        LayerToneOscUnitWidget::partsToDefault(part);
        return;
    }
    // Written by key, the split would reach the instrument, which refills the oscillator from the
    // wave, without the page following it; and a linked change stores the default before the
    // unit sees it, so the pick would look like no change and be undone only on the linked
    // oscillators. Shown on the list, the default reports itself as a pick.
    const QString split = defaultValue(part);
    if (part->valueString() != split) {
        part->setValue(split);
        return;
    }
    // A list already on it reports nothing, and the oscillator keeps what it holds; its linked
    // oscillators still follow, each as a pick of its own within the one action. Unlinked, nothing.
    if (PartsSynchronizer *links = partsSynchronizer(); links && !links->isApplying())
        links->propagateChange(part, split, split);
}

QStringList LayerToneOscUnitWidgetForPublish::splitChoiceKeys() const
{
    const BlockNumber osc{quint16(oscillatorIndex())};
    QStringList keys{data::PsDataContainer::makeKey(PS::LayerTone, kPublishSplitUiNumber, osc, 0),
                     data::PsDataContainer::makeKey(PS::LayerTone, kPublishSplitNumber, osc, 0)};
    // The values do not matter here, only where they go.
    for (const data::OscillatorValue &v : data::oscillatorFromSplit(data::SplitSound(), oscillatorIndex()))
        keys << data::PsDataContainer::makeKey(PS::LayerTone, v.psId, v.blocks, 0);
    return keys;
}

void LayerToneOscUnitWidgetForPublish::followSplitChange()
{
    data::PsDataContainer *own = psDataContainer();
    // Everything written from here on mirrors what the instrument did by itself.
    const data::PsDataContainer::SendLevelScope unsent(own);
    const std::optional<uint> split = readSplitNumber();
    if (!split)
        return;
    own->setValue(*split, kPublishSplitNumber, {quint16(oscillatorIndex())}, 0, false);

    bool ok = false;
    const int initByWave = comm::KeyboardCommunicatorTed::instance()->requestParameterValue(
        PS::Spec, skpr::sysex::PsParam::Spec::SPEC_INIT_BY_WAVE, 0, 0, {}, PS::Work, &ok);
    if (!ok) {
        skpr::gui::MessageDialog::requestCommunicationError();
        return;
    }
    if (initByWave != 0 && !initializeByWave())
        return;
    // Read, not chosen: the pick stays one step, and its undo leaves the setting to whoever made it.
    if (auto *page = qobject_cast<LayerToneEditorWidget *>(parentEditor()))
        page->showInitByWaveRead(initByWave != 0);
}

std::optional<uint> LayerToneOscUnitWidgetForPublish::readSplitNumber()
{
    bool ok = false;
    const int split = comm::KeyboardCommunicatorTed::instance()->requestParameterValue(
        PS::LayerTone, kPublishSplitNumber, 0, psDataContainer()->number, {quint16(oscillatorIndex())}, PS::Work, &ok);
    if (!ok) {
        skpr::gui::MessageDialog::requestCommunicationError();
        return std::nullopt;
    }
    return uint(split);
}

bool LayerToneOscUnitWidgetForPublish::initializeByWave()
{
    const std::optional<uint> split = readSplitNumber();
    if (!split)
        return false;
    const std::optional<data::SplitSound> row = readInitByWaveEntry(int(*split));
    if (!row) {
        qDebug().noquote() << QStringLiteral("Init By Wave: no table row for split %1").arg(*split);
        return true;
    }
    QObject owner;
    auto *splitSet = new data::PsDataContainer(PS::Split, &owner);
    splitSet->setLocation(PS::Work, 0);
    splitSet->endBusy();
    const data::PsDataContainer::SendLevelScope unsent(splitSet);
    writeSplitRow(*splitSet, *row);
    initializeFromSplitData(splitSet);
    return true;
}

std::optional<data::SplitSound> LayerToneOscUnitWidgetForPublish::readInitByWaveEntry(int splitNumber)
{
    const QString path = initByWavePath();
    InitByWaveTables &tables = initByWaveTables();
    const QMutexLocker lock(&tables.mutex);
    auto it = tables.rows.find(path);
    if (it == tables.rows.end()) {
        QFile file(path);
        ++tables.reads;
        it = tables.rows.insert(path, file.open(QIODevice::ReadOnly) ? data::parseInitByWaveTable(file.readAll())
                                                                     : QList<data::SplitSound>());
    }
    if (splitNumber < 0 || splitNumber >= it->size() || !it->at(splitNumber).complete)
        return std::nullopt;
    return it->at(splitNumber);
}

int LayerToneOscUnitWidgetForPublish::initByWaveTableReadCount()
{
    InitByWaveTables &tables = initByWaveTables();
    const QMutexLocker lock(&tables.mutex);
    return tables.reads;
}

void LayerToneOscUnitWidgetForPublish::reloadWidget(EditorPartsMixin *part)
{
    if (part->widget() != ui->splitUiNumber) {
        LayerToneOscUnitWidget::reloadWidget(part);
        return;
    }
    reloadSplitUiNumber(partValueOrDefault(part), psDataContainer(), ui->splitUiNumber, oscillatorIndex(),
                        kPublishSplitNumber, kPublishSplitUiNumber, uiNumberOfSplit);
}

} // namespace kub::ted::gui

#include "moc_LayerToneOscUnitWidgetForPublish.cpp"
